/*
 * Builds control-table fixtures from XML text that each test writes inline. item() renders one
 * <Item> element from default attributes and any overrides. modelFrom() wraps such elements in a
 * fixed device header and parses them with readDescription. TableDevice fills a device record for
 * the parsed model and builds its table model. A test joins item() strings, passes them to
 * modelFrom, then gives the model's address to TableDevice. The record keeps that pointer, so the
 * model must outlive the TableDevice.
 */
#pragma once

// A model read from a description written in the test, and a device record of it with its
// control-table item model, as the device tree makes them.

#include "devmodel/descriptionreader.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/tableitemmodel.h"

#include <QRegularExpression>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>

#include <algorithm>

#include <memory>

namespace kestest {

// <Item> elements; a model header is put around them.
inline kes::ModelInfo modelFrom(const QString &items, const QString &header = QString(),
                                const QString &modes = QString())
{
    // The arguments fill %1, %2 and %3 in order, so `header` adds extra attributes to the Device
    // element, `items` goes inside ControlItems and `modes` inside Modes. An empty string leaves
    // that spot empty.
    const QString text =
        QStringLiteral("<?xml version=\"1.0\"?><Device Name=\"Test Servo\" ModelNumber=\"3000\" "
                       "AngleRange=\"360.0\" Type=\"Kestrix2\" MinMaxType=\"2\" "
                       "PositionMin=\"0\" PositionMax=\"4095\" Resolution=\"4096\" %1>"
                       "<ControlItems>%2</ControlItems><Modes>%3</Modes></Device>")
            .arg(header, items, modes);
    // A description the reader does not load stops the test at the assertion, with the reader's
    // refusal text as the message.
    kes::DescriptionRead read = kes::readDescription(text.toUtf8(), false);
    Q_ASSERT_X(read.result == kes::DescriptionResult::Loaded, "modelFrom",
               qPrintable(read.refusal));
    return read.model;
}

// One <Item>; attributes in `more` replace the defaults of the same name.
inline QString item(int address, int length, const QString &name, const QString &more = {},
                    int memory = 1, int rw = 3, int ui = 1)
{
    // The output keeps this order. Attributes from `more` that are not in the list are appended
    // after these, in the order they appear.
    QList<QPair<QString, QString>> attributes{{"Address", QString::number(address)},
                                              {"Memory", QString::number(memory)},
                                              {"Length", QString::number(length)},
                                              {"Name", name},
                                              {"RW", QString::number(rw)},
                                              {"Min", "0"},
                                              {"Max", "1023"},
                                              {"Init", "0"},
                                              {"Multi", "1"},
                                              {"UI", QString::number(ui)}};
    // The pattern matches Name="value" pairs, and the value may not contain a quote. For example,
    // `Direction="1024" Max="2047"` replaces Max in place and appends Direction at the end.
    const QRegularExpression pair(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    for (auto m = pair.globalMatch(more); m.hasNext();) {
        const QRegularExpressionMatch a = m.next();
        // This is a linear search by attribute name, so if `more` names an attribute twice, its
        // last value wins.
        auto it = std::find_if(attributes.begin(), attributes.end(),
                               [&](const auto &p) { return p.first == a.captured(1); });
        if (it != attributes.end())
            it->second = a.captured(2);
        else
            attributes.append({a.captured(1), a.captured(2)});
    }
    // item(64, 1, "LED") yields <Item Address="64" Memory="1" Length="1" Name="LED" RW="3" Min="0"
    // Max="1023" Init="0" Multi="1" UI="1"/>.
    QString text = QStringLiteral("<Item");
    for (const auto &a : attributes)
        text += QStringLiteral(" %1=\"%2\"").arg(a.first, a.second);
    return text + QStringLiteral("/>");
}

// A device of the model with its item model; it deletes the item model.
struct TableDevice
{
    // The device record the panel and the tests read. buildTableModel fills its tableModel,
    // decimalCells and addressCells.
    kes::DeviceInfo device;
    // Takes ownership of the device's tableModel, so the item model is deleted together with this
    // fixture.
    std::unique_ptr<QStandardItemModel> table;

    // The protocol text goes through protocolOf, and the firmware number is cut to 8 bits.
    TableDevice(const kes::ModelInfo *model, const QString &protocol = QStringLiteral("2.0"),
                int firmware = 40)
    {
        device.id = 1;
        device.modelNumber = model->modelNumber;
        device.modelName = model->name;
        device.protocolVersion = kes::protocolOf(protocol);
        device.firmwareVersion = quint8(firmware);
        device.connected = true;
        device.model = model;
        // Must run after model is set, because the build reads both the record and the model.
        // table.reset then takes the model the build stored in the record.
        kes::buildTableModel(&device, model);
        table.reset(device.tableModel);
    }

    // The address must belong to an item of the model. value() on a missing key returns a null
    // cell, which is then dereferenced.
    QBrush decimalBrush(int address) const
    {
        return device.decimalCells.value(quint16(address))->background();
    }
    QString addressText(int address) const
    {
        return device.addressCells.value(quint16(address))->text();
    }
    // the Address-column texts of the top-level rows
    QStringList topRows() const
    {
        QStringList rows;
        // Reads column 0 of each top-level row only; child rows are not visited.
        for (int r = 0; r < table->rowCount(); ++r)
            rows << table->item(r, 0)->text();
        return rows;
    }
};

} // namespace kestest
