#pragma once

// A bus of simulated servos of one small model behind a pseudo-terminal, the program's record
// of that model, and .ctd files made for it: what the restore tests run against.

#include "devmodel/descriptionreader.h"
#include "devmodel/modelinfo.h"
#include "diagnosis/ctdfile.h"
#include "support/ptybus.h"
#include "support/simwriteguard.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

namespace restoretest {

constexpr int modelNumber = 2150;

// EEPROM and RAM items, a read-only one, one at each side of the protocol 1.0 limit, and a
// hidden one.
inline QByteArray description(int number = modelNumber)
{
    return QString::fromUtf8(
               R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Device Name="Tallis T5" BootLoaderName="T5-BOOT" ModelNumber="%1" Type="Kestrix2">
  <ControlItems>
    <Item Address="0" Memory="1" Length="2" Name="Model Number" RW="1" Init="%1"/>
    <Item Address="6" Memory="1" Length="1" Name="Firmware Version" RW="1" Init="45"/>
    <Item Address="7" Memory="1" Length="1" Name="ID" RW="3" Init="1"/>
    <Item Address="8" Memory="1" Length="1" Name="Baud Rate (Bus)" RW="3" Init="1"/>
    <Item Address="9" Memory="1" Length="1" Name="Return Delay Time" RW="3" Init="250"/>
    <Item Address="13" Memory="1" Length="1" Name="Protocol Type" RW="3" Init="2"/>
    <Item Address="20" Memory="1" Length="4" Name="Homing Offset" RW="3" Init="0"/>
    <Item Address="31" Memory="1" Length="1" Name="Temperature Limit" RW="3" Init="80"/>
    <Item Address="32" Memory="1" Length="2" Name="Max Voltage Limit" RW="3" Init="140"/>
    <Item Address="64" Memory="2" Length="1" Name="Torque Enable" RW="3" Init="0"/>
    <Item Address="65" Memory="2" Length="1" Name="LED" RW="3" Init="0"/>
    <Item Address="116" Memory="2" Length="4" Name="Goal Position" RW="3" Init="2048"/>
    <Item Address="199" Memory="1" Length="1" Name="Shadow Limit" RW="3" Init="0"/>
    <Item Address="200" Memory="1" Length="1" Name="Spare Limit" RW="3" Init="0"/>
    <Item Address="210" Memory="1" Length="2" Name="Factory Word" RW="3" Init="0" Hidden="1"/>
  </ControlItems>
</Device>
)xml")
        .arg(number)
        .toUtf8();
}

struct RestoreRig
{
    RestoreRig()
    {
        kes::ModelInfo model = kes::readDescription(description(), false).model;
        registry.insert(model.modelNumber, model);
    }
    ~RestoreRig() { pty.line.reset(); }

    // A servo of the model (or of another model number) at this ID.
    kestest::SimDevice *add(int id, int number = modelNumber)
    {
        kestest::SimDevice *d =
            pty.bus->addDevice(kestest::SimDescription::fromXml(description(number)), id);
        kestest::installWriteGuard(*d, kestest::SimWriteGuard());
        return d;
    }
    void open() { pty.open(); }
    QString port() const { return pty.port(); }
    kes::ModelInfo *model() { return &registry[modelNumber]; }

    template <typename F> auto sim(F f)
    {
        return pty.line->withBus([&](kestest::SimBus &bus) { return f(bus); });
    }
    quint32 value(int id, const char *item)
    {
        return sim([&](kestest::SimBus &bus) {
            return bus.device(id) ? bus.device(id)->itemValue(QLatin1String(item)) : 0xDEADu;
        });
    }

    // A .ctd file of these members; the path of it.
    QString file(const QJsonObject &members, const QString &name = QStringLiteral("t5.ctd"))
    {
        return bytes(kes::encodeCtdFile(members), name);
    }
    QString bytes(const QByteArray &content, const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    kes::ModelRegistry registry;
    kestest::PtyBus pty;
    QTemporaryDir dir;
};

} // namespace restoretest
