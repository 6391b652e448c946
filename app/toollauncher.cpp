#include "app/toollauncher.h"

#include "app/messageboxes.h"
#include "comm/kescomm.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"
#include "diagnosis/ctdfile.h"
#include "diagnosis/resultviewdialog.h"
#include "diagnosis/selfdiagnosisdialog.h"
#include "diagnosis/tablebackupdialog.h"
#include "diagnosis/tableviewdialog.h"
#include "discovery/idrecoverydialog.h"
#include "firmware/calibrationdialog.h"
#include "firmware/firmwaredialog.h"
#include "firmware/firmwareoutcome.h"
#include "firmware/firmwarepage.h"
#include "firmware/firmwareupdatedialog.h"
#include "firmware/kscleardialog.h"
#include "widgets/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardItem>
#include <QTimer>

#include <memory>

// The texts of the launchers keep the translation context of the main window, where the
// catalogues have them.

namespace {
// A transport that has not let go of its port by then is not waited for any longer.
constexpr int releaseCeilingMs = 2000;
} // namespace

ToolLauncher::ToolLauncher(QWidget *parent, kes::Options *options, kes::ModelRegistry *registry,
                           DeviceStore *store, DeviceConnection *connection,
                           DeviceOperations *operations, ControlWidget *control)
    : QObject(parent)
    , m_parent(parent)
    , m_options(options)
    , m_registry(registry)
    , m_store(store)
    , m_connection(connection)
    , m_ops(operations)
    , m_control(control)
{
}

kes::DeviceInfo *ToolLauncher::device() const
{
    return m_ops->device();
}

bool ToolLauncher::wasPortOpen() const
{
    return m_connection->isOpen();
}

void ToolLauncher::firmwareRecovery()
{
    handOverPort([this](bool wasOpen) {
        FirmwareOutcome *outcome = nullptr;
        {
            FirmwareDialog dialog(m_registry, m_options, false, -1, m_parent);
            outcome = new FirmwareOutcome(dialog.engine(), dialog.engineThread(), this);
            dialog.exec();
            setEngineCeiling(outcome, *dialog.engine());
        } // the assistant stops the engine's thread, or leaves it to end by itself
        // A recovery cancelled once the image was sent goes on starting the device; the scan
        // would meet the port still in the engine's hands.
        followFirmwareEngine(outcome, [this, outcome, wasOpen] {
            if (outcome->stopped())
                kes::runMessageBox(m_parent, QMessageBox::Warning, outcome->failure());
            if (wasOpen && !outcome->stuck())
                emit scanRequested();
        });
    });
}

void ToolLauncher::firmwareUpdateAll()
{
    handOverPort([this](bool wasOpen) {
        QList<kes::DeviceInfo *> devices = m_store->records();
        FirmwareOutcome *outcome = nullptr;
        bool resultShown = false;
        {
            FirmwareUpdateDialog dialog(&devices, m_options->backup.restoreAfterUpdate, m_parent);
            connect(&dialog, &FirmwareUpdateDialog::updateDevice, this,
                    &ToolLauncher::deviceChanged);
            outcome = new FirmwareOutcome(dialog.engine(), dialog.engineThread(), this);
            // One engine updates them all: a failure names its device.
            outcome->setNamesDevice(true);
            connect(&dialog, &FirmwareUpdateDialog::port_update, outcome,
                    &FirmwareOutcome::noteRequest);
            dialog.exec();
            setEngineCeiling(outcome, *dialog.engine());
            m_options->backup.restoreAfterUpdate = dialog.restoreChecked();
            emit optionsChanged();
            resultShown = dialog.resultShown();
        } // the dialog stops the engine's thread, or leaves it to end by itself
        followFirmwareOutcome(outcome, wasOpen, resultShown);
    });
}

void ToolLauncher::selfDiagnosis()
{
    kes::DeviceInfo *chosen = device();
    if (!chosen || !m_connection->hasTransport())
        return;
    handOverPort([this, chosen](bool wasOpen) {
        if (device() != chosen)
            return;
        auto model = m_registry->find(chosen->modelNumber);
        SelfDiagnosisDialog dialog(m_parent);
        dialog.setLastDir(m_datDir);
        dialog.setDevice(chosen, model != m_registry->end() ? &*model : nullptr);
        dialog.exec();
        m_datDir = dialog.lastDir();
        emit deviceChanged(chosen);
        if (wasOpen)
            emit reconnectRequested();
    });
}

void ToolLauncher::idRecovery()
{
    handOverPort([this](bool wasOpen) { runIdRecovery(wasOpen); });
}

void ToolLauncher::runIdRecovery(bool wasOpen)
{
    const kes::PortOption &port = m_options->scan.port;
    IdRecoveryDialog dialog(m_registry, port.dataBits, port.parity, port.stopBits, port.flowControl,
                            m_parent, m_idRecoveryPassMs);
    if (m_idRecoverySettleMs >= 0)
        dialog.setRebootSettleMs(m_idRecoverySettleMs);
    dialog.exec();
    if (!wasOpen)
        return;
    emit busyChanged(true);
    QTimer::singleShot(m_rescanDelayMs, this, [this] {
        emit scanRequested();
        emit busyChanged(false);
    });
}

void ToolLauncher::loadControlTable()
{
    handOverPort([this](bool wasOpen) { runRestore(wasOpen); });
}

// The connection's transport lets go of the port in its own thread, after the exchange it is
// in: until it reports the disconnect, an assistant that opens the same port would share it
// with the refresh and lose replies to it. The busy spinner holds the window meanwhile.
void ToolLauncher::handOverPort(std::function<void(bool wasOpen)> run)
{
    const bool wasOpen = wasPortOpen();
    emit releaseRequested();
    if (!wasOpen) {
        run(false);
        return;
    }
    emit busyChanged(true);
    auto *ceiling = new QTimer(this);
    ceiling->setSingleShot(true);
    auto fired = std::make_shared<bool>(false);
    auto proceed = [this, ceiling, fired, run] {
        if (*fired)
            return;
        *fired = true;
        ceiling->deleteLater();
        // From a fresh event, not from inside the connection's report; the spinner goes in
        // the same step as the assistant comes, so no click falls between them.
        QTimer::singleShot(0, this, [this, run] {
            emit busyChanged(false);
            run(true);
        });
    };
    connect(m_connection, &DeviceConnection::disconnected, ceiling, proceed);
    connect(ceiling, &QTimer::timeout, ceiling, proceed);
    ceiling->start(releaseCeilingMs);
}

void ToolLauncher::runRestore(bool wasOpen)
{
    TableBackupDialog dialog(m_options, m_registry, m_parent);
    dialog.setLastDir(m_ctdDir);
    dialog.exec();
    m_ctdDir = dialog.lastDir();
    const kes::BackupOption &chosen = dialog.options().backup;
    m_options->backup.includeId = chosen.includeId;
    m_options->backup.includeBaudrate = chosen.includeBaudrate;
    m_options->backup.includeProtocolType = chosen.includeProtocolType;
    m_options->backup.filePath = chosen.filePath;
    m_options->backup.restoreAfterUpdate = chosen.restoreAfterUpdate;
    emit optionsChanged();
    if (wasOpen)
        emit scanRequested();
}

void ToolLauncher::resultViewer()
{
    ResultViewDialog dialog(m_options, m_parent);
    dialog.exec();
}

void ToolLauncher::tableViewer()
{
    TableViewDialog dialog(m_options, m_parent);
    dialog.exec();
}

void ToolLauncher::encoderBatteryChange()
{
    const kes::ModelInfo *model = m_control->currentModel();
    if (!device() || !model)
        return;
    const kes::Item *torque = model->itemsByName.value(kes::itemTorqueEnable);
    if (torque && torque->value == 1) {
        kes::runMessageBox(m_parent, QMessageBox::Information,
                           QCoreApplication::translate(
                               "MainWindow", "This function works only in Torque Off state."));
        return;
    }
    m_connection->stopUpdate();
    KsClearDialog dialog(m_parent);
    connect(&dialog, &KsClearDialog::clear, m_ops, &DeviceOperations::clearMultiturn);
    connect(m_connection, &DeviceConnection::clearCompleted, &dialog,
            &KsClearDialog::onClearCompleted);
    dialog.exec();
    m_ops->resumeRefresh();
}

void ToolLauncher::calibration()
{
    if (!device())
        return;
    const kes::ModelInfo *model = device()->model;
    if (model && model->calibrationKind == 1)
        calibrateThroughConnection();
    else
        calibrateThroughPort();
}

// The assistant installs the self-calibration firmware through its own port.
void ToolLauncher::calibrateThroughPort()
{
    kes::DeviceInfo *chosen = device();
    handOverPort([this, chosen](bool wasOpen) {
        if (device() != chosen)
            return;
        emit busyChanged(true);
        CalibrationDialog dialog(m_parent);
        dialog.setDevice(chosen->portName, chosen->modelName);
        dialog.exec();
        if (!wasOpen) {
            emit busyChanged(false);
            return;
        }
        QTimer::singleShot(m_reopenDelayMs, this, [this] {
            emit reconnectRequested();
            emit busyChanged(false);
        });
    });
}

// The assistant talks to the device through the main transport; the refresh stays off from
// before the dialog opens until after it closes.
void ToolLauncher::calibrateThroughConnection()
{
    const kes::ModelInfo *model = device()->model;
    KesComm *kes = m_connection->transport();
    if (!model || model->calibrationKind != 1 || !m_connection->isConnected() || !kes ||
        kes->isModbus())
        return;
    m_ops->setRefreshHold(true);
    m_connection->stopUpdate();
    KesComm::CalibrationParam param;
    param.id = quint16(device()->id);
    const QString names[] = {kes::itemPositionRaw, kes::itemQcCommand, kes::itemQcResponse,
                             kes::itemQcAddress, kes::itemQcData};
    for (int i = 0; i < 5; ++i) {
        const kes::Item *item = model->itemsByName.value(names[i]);
        if (!item) {
            m_ops->setRefreshHold(false);
            m_ops->resumeRefresh();
            return;
        }
        param.address[i] = item->address;
        param.length[i] = item->length;
    }
    CalibrationDialog dialog(m_parent);
    dialog.setCalibrationParam(param);
    connect(&dialog, &CalibrationDialog::calibration_ready, kes, &KesComm::calibration_ready);
    connect(&dialog, &CalibrationDialog::calibration_next_step, kes,
            &KesComm::calibration_next_step);
    connect(&dialog, &CalibrationDialog::calibration_finish, kes, &KesComm::calibration_finish);
    connect(kes, &KesComm::calibration_readyFaild, &dialog,
            &CalibrationDialog::onCalibrationReadyFaild);
    connect(kes, &KesComm::calibration_readySucceed, &dialog,
            &CalibrationDialog::onCalibrationReadySucceed);
    connect(kes, &KesComm::calibration_nextFailed, &dialog,
            &CalibrationDialog::onCalibrationNextFailed);
    connect(kes, &KesComm::calibration_nextSucceed, &dialog,
            &CalibrationDialog::onCalibrationNextSucceed);
    connect(kes, &KesComm::calibration_finishFailed, &dialog,
            &CalibrationDialog::onCalibrationFinishFailed);
    connect(kes, &KesComm::calibration_finishSucceed, &dialog,
            &CalibrationDialog::onCalibrationFinishSucceed);
    dialog.exec();
    m_ops->setRefreshHold(false);
    m_ops->resumeRefresh();
}

bool ToolLauncher::firmwareUpdateAllowed(const kes::DeviceInfo *device, const kes::ModelInfo *model)
{
    if (device->firmwareVersion < 10 &&
        kes::runMessageBox(
            m_parent, QMessageBox::Warning,
            QCoreApplication::translate("MainWindow",
                                        "Special Firmware is installed.\nDo you want to continue?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    if (device->latestFirmware <= device->firmwareVersion) {
        kes::runProductBox(m_parent,
                           QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"),
                           QCoreApplication::translate("MainWindow", "Firmware is up to date."));
        return false;
    }
    const kes::Item *hardware = model->itemsByName.value(kes::itemHardwareErrorStatus);
    if (hardware && hardware->value != 0) {
        kes::runMessageBox(
            m_parent, QMessageBox::Warning,
            QCoreApplication::translate(
                "MainWindow",
                "Hardware Error Status is not normal.\nPlease try again with normal status."));
        return false;
    }
    const QString &type = device->deviceType;
    if (type != QLatin1String("Kestrix1") && type != QLatin1String("Kestrix2") &&
        type != QLatin1String("Controller2"))
        return false;
    // The bootloader talks at 57600 bps, and a protocol 1.0 device falls back to its
    // default rate: a second device with the same ID there would answer too.
    if (type == QLatin1String("Kestrix1")) {
        const int defaultBaud = kes::baudRegister1.value(int(device->baudInit), 0);
        if (device->baudRate != defaultBaud && DeviceStore::sameIdListed(device, defaultBaud)) {
            kes::runMessageBox(
                m_parent, QMessageBox::Warning,
                QCoreApplication::translate("MainWindow", "Same ID founded!!!") +
                    QLatin1Char('\n') +
                    QCoreApplication::translate(
                        "MainWindow",
                        "At update, there should be NO same ID at 57600 bps and default "
                        "baudrate.") +
                    QLatin1Char('\n') +
                    QCoreApplication::translate("MainWindow",
                                                "Please try again with non conflicting ID."));
            return false;
        }
    }
    if (device->baudRate != kes::hostBaudRate &&
        DeviceStore::sameIdListed(device, kes::hostBaudRate)) {
        kes::runMessageBox(
            m_parent, QMessageBox::Warning,
            QCoreApplication::translate("MainWindow", "Same ID founded!!!") + QLatin1Char('\n') +
                QCoreApplication::translate("MainWindow",
                                            "At update, there should be NO same ID at 57600 bps.") +
                QLatin1Char('\n') +
                QCoreApplication::translate("MainWindow",
                                            "Please try again with non conflicting ID."));
        return false;
    }
    return true;
}

void ToolLauncher::firmwareUpdate()
{
    kes::DeviceInfo *device = this->device();
    const kes::ModelInfo *model = m_control->currentModel();
    if (!device || device->isGroup || !model)
        return;
    if (!firmwareUpdateAllowed(device, model))
        return;
    handOverPort([this, device, model](bool wasOpen) {
        if (this->device() != device || m_control->currentModel() != model)
            return;
        runFirmwareUpdate(device, model, wasOpen);
    });
}

void ToolLauncher::runFirmwareUpdate(kes::DeviceInfo *device, const kes::ModelInfo *model,
                                     bool wasOpen)
{
    const KesFirmware::UpdateParam param = kes::firmwarepage::updateRequest(*device, model);

    FirmwareOutcome *outcome = nullptr;
    bool resultShown = false;
    {
        FirmwareDialog dialog(m_registry, m_options, m_options->backup.restoreAfterUpdate,
                              device->firmwareVersion, m_parent);
        dialog.setUpdateParam(param);
        outcome = new FirmwareOutcome(dialog.engine(), dialog.engineThread(), this);
        outcome->noteRequest(param);
        dialog.exec();
        setEngineCeiling(outcome, *dialog.engine());
        m_options->backup.restoreAfterUpdate = dialog.restoreChecked();
        emit optionsChanged();
        if (dialog.succeeded())
            takeInstalledFirmware(device, model);
        resultShown = dialog.resultShown();
    } // the assistant stops the engine's thread, or leaves it to end by itself
    followFirmwareOutcome(outcome, wasOpen, resultShown);
}

void ToolLauncher::setEngineCeiling(FirmwareOutcome *outcome, const KesFirmware &engine) const
{
    outcome->setCeilingMs(m_engineCeilingMs > 0 ? m_engineCeilingMs
                                                : FirmwareOutcome::ceilingFor(engine));
}

void ToolLauncher::followFirmwareEngine(FirmwareOutcome *outcome, std::function<void()> then)
{
    // A cancelled engine goes on to its next cancel point, or to its end once the image was
    // sent; the port is its until then. The outcome's ceiling ends the wait in any case.
    emit busyChanged(true);
    connect(outcome, &FirmwareOutcome::ended, this, [this, outcome, then] {
        emit busyChanged(false);
        then();
        outcome->deleteLater();
    });
    outcome->ownerGone();
}

void ToolLauncher::followFirmwareOutcome(FirmwareOutcome *outcome, bool wasOpen, bool resultShown)
{
    followFirmwareEngine(outcome, [this, outcome, wasOpen, resultShown] {
        afterFirmwareUpdate(*outcome, wasOpen, resultShown);
    });
}

void ToolLauncher::afterFirmwareUpdate(const FirmwareOutcome &outcome, bool wasOpen,
                                       bool resultShown)
{
    // A failure that came after the assistant or the update-all dialog had closed (the user
    // cancelled) has not been seen yet. The engine told where it moved the device, if it did.
    if (outcome.failed() && !resultShown)
        kes::runMessageBox(m_parent, QMessageBox::Warning, outcome.failure());
    // The window's device is no longer where its record says: a reconnection would look for it
    // in vain, so the window stays disconnected and says why. So it does while an engine that
    // would not stop may still hold the port. A device that moved elsewhere on the bus does not
    // keep the window from its own.
    const kes::DeviceInfo *shown = device();
    const bool shownMoved = outcome.failed() && outcome.deviceMoved() && shown &&
                            outcome.concerns(shown->portName, shown->id);
    if (shownMoved || outcome.stuck()) {
        // Update All's failure names its own device, which need not be the one the window
        // shows: it goes below the window's device, on a line of its own.
        emit firmwareUpdateFailed(outcome.namesDevice() ? QLatin1Char('\n') + outcome.failure()
                                                        : outcome.failure());
        return;
    }
    if (wasOpen)
        emit reconnectRequested();
}

// The device now runs its latest firmware, and so does its mate listed beside it (a device
// pair updated as one).
void ToolLauncher::takeInstalledFirmware(kes::DeviceInfo *device, const kes::ModelInfo *model)
{
    device->firmwareVersion = device->latestFirmware;
    emit deviceChanged(device);
    const kes::Item *mate = model->itemsByName.value(kes::itemMateId);
    if (!mate || !device->treeItem)
        return;
    const kes::DeviceInfo *group = DeviceStore::recordOf(device->treeItem->parent());
    for (kes::DeviceInfo *other : DeviceStore::membersOf(group)) {
        if (other->id != mate->value)
            continue;
        other->firmwareVersion = device->latestFirmware;
        emit deviceChanged(other);
    }
}

void ToolLauncher::saveControlTable()
{
    const kes::ModelInfo *model = m_control->currentModel();
    if (!device() || device()->isGroup || !model)
        return;
    if (m_ctdDir.isEmpty()) {
        m_ctdDir = kes::appDataPath;
        if (!QDir(m_ctdDir).exists())
            QDir().mkdir(m_ctdDir);
    }
    const QString proposed = QStringLiteral("%1/%2.ctd").arg(m_ctdDir, device()->modelName);
    const QString fileName =
        kes::askSaveFileName(m_parent, QCoreApplication::translate("MainWindow", "Save File"),
                             proposed, QCoreApplication::translate("MainWindow", "ctd (*.ctd)"));
    if (fileName.isEmpty())
        return;
    // remembered whether or not the file can be written
    m_ctdDir = QFileInfo(fileName).dir().path();
    QString error;
    if (!writeControlTable(fileName, *model, &error))
        kes::runMessageBox(m_parent, QMessageBox::Warning,
                           QCoreApplication::translate(
                               "MainWindow", "The control table could not be saved to %1.\n%2")
                               .arg(QDir::toNativeSeparators(fileName), error));
}

// Every item of the model with its last refreshed value, first those outside categories, then
// category by category; a later item of the same name replaces the earlier value. The file is
// replaced only when the whole of it was written.
bool ToolLauncher::writeControlTable(const QString &fileName, const kes::ModelInfo &model,
                                     QString *error)
{
    QJsonObject object;
    for (const kes::Item *item : model.items)
        object.insert(item->name, item->value);
    for (const kes::Category &category : model.categories) {
        for (const kes::Item *item : category.items)
            object.insert(item->name, item->value);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = kes::encodeCtdFile(object);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
