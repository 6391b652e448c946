#include "firmware/firmwarepage.h"

#include "devmodel/deviceinfo.h"
#include "devmodel/itemnames.h"
#include "devmodel/modelinfo.h"
#include "widgets/datafiles.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QThread>

namespace kes::firmwarepage {

namespace {
constexpr int kStopWaitMs = 2000;
} // namespace

QList<QLabel *> addBadges(QBoxLayout *layout, QWidget *page,
                          const QList<QPair<QString, QString>> &badges)
{
    auto *row = new QHBoxLayout;
    QList<QLabel *> labels;
    for (const auto &badge : badges) {
        auto *label = new QLabel(badge.second, page);
        label->setObjectName(badge.first);
        label->setMargin(3);
        label->setStyleSheet(QStringLiteral("QLabel { font: bold 14px; color: white; "
                                            "background-color: #FF4081; border-radius: 2px; }"));
        row->addWidget(label);
        labels << label;
    }
    row->addStretch();
    layout->addLayout(row);
    return labels;
}

InstallBadges addInstallBadges(QBoxLayout *layout, QWidget *page)
{
    // The pages that show these badges share the progress page's texts.
    const char *const context = "FirmwareProgressWidget";
    const QList<QLabel *> labels =
        addBadges(layout, page,
                  {{QStringLiteral("device"), QCoreApplication::translate(context, "Device")},
                   {QStringLiteral("version"), QCoreApplication::translate(context, "Version")},
                   {QStringLiteral("port"), QCoreApplication::translate(context, "Port")}});
    return {labels.at(0), labels.at(1), labels.at(2)};
}

void InstallBadges::setInfo(const QString &deviceName, int versionNumber,
                            const QString &portName) const
{
    device->setText(deviceName);
    version->setText(versionText(versionNumber));
    port->setText(portName);
}

void addModelWarning(QBoxLayout *layout, QWidget *page)
{
    // Both pages show the model page's text.
    auto *warning = new QLabel(
        QCoreApplication::translate("FirmwareSelectWidget",
                                    "<html><head/><body><p><span style=\"font-weight:600; "
                                    "color:#ff0000;\">Selecting incorrect model may cause "
                                    "malfunction or hardware damage.</span></p></body></html>"),
        page);
    warning->setObjectName(QStringLiteral("label_2"));
    warning->setWordWrap(true);
    layout->addWidget(warning);
}

QString versionText(int version)
{
    return version > 0 ? QStringLiteral("V%1").arg(version) : QStringLiteral("-");
}

QString deviceLeftText(int baudRate, kes::Protocol protocol)
{
    return QCoreApplication::translate("FirmwareProgressWidget",
                                       "The device may now listen at %1 bps with protocol %2. "
                                       "Firmware Recovery can bring it back.")
        .arg(baudRate)
        .arg(kes::protocolText(protocol));
}

void showMessage(QWidget *parent, const QString &text)
{
    kes::warningBox(parent, text);
}

KesFirmware *startEngine(QObject *owner, QThread **thread)
{
    // Requests carry it by value into the engine's thread.
    qRegisterMetaType<KesFirmware::UpdateParam>();
    *thread = new QThread(owner);
    auto *engine = new KesFirmware;
    engine->moveToThread(*thread);
    QObject::connect(*thread, &QThread::finished, engine, &QObject::deleteLater);
    (*thread)->start(QThread::InheritPriority);
    return engine;
}

void stopEngine(QThread *thread, KesFirmware *engine, QObject *owner)
{
    if (!thread)
        return;
    // The engine lives until its thread finishes, which only the quit below allows, so it can
    // still be told here; a result it sends from now on reaches nobody. A request still on its
    // way to it is refused, whenever the engine gets to it.
    if (engine) {
        engine->retire();
        QObject::disconnect(engine, nullptr, owner, nullptr);
    }
    // The cancel ends the catch of the bootloader and the transfer of the image. The thread is
    // not asked to stop: that would cut every exchange short, and past the image those are the
    // steps that give the device back its rate and protocol.
    thread->quit();
    if (thread->wait(kStopWaitMs))
        return;
    thread->setParent(nullptr);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // It may have finished between the wait and the connection.
    if (thread->isFinished())
        thread->deleteLater();
}

KesFirmware::UpdateParam updateRequest(const kes::DeviceInfo &device, const kes::ModelInfo *model)
{
    KesFirmware::UpdateParam param;
    param.portName = device.portName;
    param.baudRate = device.baudRate;
    param.id = quint8(device.id);
    param.protocolVersion = device.protocolVersion;
    param.protocolTypeAddress = device.protocolTypeAddress;
    param.modbusProtocolTypeAddress = device.modbusProtocolTypeAddress;
    param.modelName = device.modelName;
    param.deviceType = device.deviceType;
    param.baudRateInit = device.baudInit;
    param.baudRateAddress = device.baudAddress;
    param.latestFirmware = device.latestFirmware;
    param.firmwarePath = device.firmwarePath;
    param.restore = true;
    const kes::Item *torque = model ? model->itemsByName.value(kes::itemTorqueEnable) : nullptr;
    param.torqueEnableAddress = torque ? torque->address : -1;
    return param;
}

} // namespace kes::firmwarepage
