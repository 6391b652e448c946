// Device operations of the main window: identity and communication changes, factory reset,
// reboot, the backup kept inside the device, multi-turn clear, named writes and the scans.
// Each stops the refresh and sends its requests; the completions follow them up.
#include "app/mainwindow.h"

#include "app/mainwindowmessage.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "discovery/devicelistwidget.h"
#include "discovery/scandialog.h"
#include "ui_mainwindow.h"

#include <QEventLoop>
#include <QStandardItem>
#include <QTimer>

namespace {

constexpr quint16 controllerBoardModel = 400;
constexpr uchar bridgeId = 252;
constexpr int mateReadWaitMs = 500;
constexpr int groupWriteGapMs = 50;
constexpr int scanDisconnectWaitMs = 500;
constexpr int scanSettleMs = 500;

// The member records of a group entry, in the order of its rows.
QList<kes::DeviceInfo *> membersOf(const kes::DeviceInfo *group)
{
    QList<kes::DeviceInfo *> members;
    if (!group || !group->treeItem)
        return members;
    for (int row = 0; row < group->treeItem->rowCount(); ++row) {
        const QStandardItem *child = group->treeItem->child(row);
        auto *member =
            child ? child->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>() : nullptr;
        if (member)
            members.append(member);
    }
    return members;
}

// The IDs a whole-device operation goes to: every member of a group, or the device itself.
QList<int> targetIds(const kes::DeviceInfo *device)
{
    if (!device->isGroup)
        return {device->id};
    QList<int> ids;
    for (const kes::DeviceInfo *member : membersOf(device))
        ids.append(member->id);
    return ids;
}

} // namespace

// --- identity and communication ---------------------------------------------------------------

void MainWindow::changeId(int new_id)
{
    const kes::Item *item = panelItem(kes::itemId);
    if (!m_currentDevice || !item)
        return;
    emit kes_stopUpdate();
    emit kes_write1Byte(uchar(m_currentDevice->id), item->address, uchar(new_id), QString());
}

// Writes `value` to `item` of every member of the current group. Two-axis devices answer for
// their mate as well, so a member that another member named as its mate is not written.
void MainWindow::groupWrite(const kes::Item *item, int value)
{
    kes::DeviceInfo *group = m_currentDevice;
    const QList<kes::DeviceInfo *> members = membersOf(group);
    QList<kes::DeviceInfo *> targets;
    const kes::Item *mateItem = panelItem(kes::itemMateId);
    if (!mateItem) {
        targets = members;
    } else {
        QList<int> covered;
        for (kes::DeviceInfo *member : members) {
            if (covered.contains(member->id))
                continue;
            m_lastMateId = -1;
            QEventLoop loop;
            // The read completion, connected first, stores the answer before the loop ends.
            if (m_kes)
                connect(m_kes, &KesComm::read1ByteCompleted, &loop, &QEventLoop::quit);
            QTimer::singleShot(mateReadWaitMs, &loop, &QEventLoop::quit);
            emit kes_read1Byte(uchar(member->id), mateItem->address, member->protocolVersion);
            loop.exec();
            if (m_currentDevice != group)
                return;
            member->reserved = m_lastMateId; // the mate ID of the member
            covered.append(m_lastMateId);
            targets.append(member);
        }
    }
    for (kes::DeviceInfo *member : targets) {
        emit kes_write1Byte(uchar(member->id), item->address, uchar(value & 0xFF),
                            member->protocolVersion);
        waitInLoop(groupWriteGapMs);
        if (m_currentDevice != group)
            return;
    }
}

void MainWindow::changeBaudrate(int new_baudrate)
{
    const kes::Item *item = panelItem(kes::itemBaudRateBus);
    if (!m_currentDevice || !item)
        return;
    emit kes_stopUpdate();
    if (m_currentDevice->isGroup)
        groupWrite(item, new_baudrate);
    else
        emit kes_write1Byte(uchar(m_currentDevice->id), item->address, uchar(new_baudrate),
                            QString());
}

void MainWindow::changeProtocolType(int value)
{
    const kes::Item *item = panelItem(kes::itemProtocolType);
    if (!m_currentDevice || !item || !m_kes)
        return;
    emit kes_stopUpdate();
    if (m_currentDevice->isGroup)
        groupWrite(item, value);
    else
        emit kes_write1Byte(uchar(m_currentDevice->id), item->address, uchar(value), QString());
}

void MainWindow::changeProtocolVersion(int value)
{
    const kes::Item *item = panelItem(kes::itemProtocolType);
    if (!m_currentDevice || !item || !m_kes)
        return;
    if (value != 1 && value != 2)
        return;
    const QString target = value == 1 ? kes::protocolVersion1 : kes::protocolVersion2;
    if (m_kes->protocolVersion() == target)
        return;
    emit kes_stopUpdate();
    if (m_currentDevice->isGroup)
        groupWrite(item, value);
    else
        emit kes_write1Byte(uchar(m_currentDevice->id), item->address, uchar(value), QString());
}

void MainWindow::vantrel_changeBaudrate(int new_baudrate)
{
    const kes::Item *item = panelItem(kes::itemBaudRateBus);
    if (!m_currentDevice || !item)
        return;
    emit kes_stopUpdate();
    emit kes_write1Byte(bridgeId, item->address, uchar(new_baudrate), QString());
}

void MainWindow::vantrel_changePort(int new_port)
{
    const kes::Item *item = panelItem(kes::itemLocalPort);
    if (!m_currentDevice || !item)
        return;
    emit kes_stopUpdate();
    emit kes_write2Byte(bridgeId, item->address, ushort(new_port), QString());
}

void MainWindow::write(QString name, int value)
{
    const kes::Item *item = panelItem(name);
    if (!m_currentDevice || !item)
        return;
    const QList<int> ids = targetIds(m_currentDevice);
    for (int id : ids) {
        switch (item->length) {
        case 1:
            emit kes_write1Byte(uchar(id), item->address, uchar(value), QString());
            break;
        case 2:
            emit kes_write2Byte(uchar(id), item->address, ushort(value), QString());
            break;
        case 4:
            emit kes_write4Byte(uchar(id), item->address, uint(value), QString());
            break;
        default:
            return;
        }
    }
}

// --- whole-device operations ------------------------------------------------------------------

// Without a transport, or over Modbus, these operations get no completion, and the spinner
// they start would keep the window disabled for good; so they are not started.
bool MainWindow::canRunDeviceOperation() const
{
    return m_kes && !m_kes->isModbus();
}

void MainWindow::reset()
{
    kes::DeviceInfo *device = m_currentDevice;
    if (!device || device->id == -1 || !canRunDeviceOperation())
        return;
    const auto answer = kes::mainWindowBox(
        this, QMessageBox::Warning, tr("All values except ID and baudrate are initialized"),
        tr("Do you want to continue?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::No || m_currentDevice != device || !canRunDeviceOperation())
        return;
    emit kes_stopUpdate();
    for (int id : targetIds(device))
        emit kes_reset(uchar(id));
    startSpinner();
}

void MainWindow::reboot()
{
    const kes::DeviceInfo *device = m_currentDevice;
    if (!device || device->id == -1 || device->modelNumber == controllerBoardModel ||
        !canRunDeviceOperation())
        return;
    emit kes_stopUpdate();
    for (int id : targetIds(device))
        emit kes_reboot(uchar(id));
    startSpinner();
}

void MainWindow::on_actionFactoryReset_triggered()
{
    reset();
}

void MainWindow::on_actionReboot_triggered()
{
    reboot();
}

// Backup and restore tell the user of a device on another protocol, Modbus included, why they
// do nothing, before they check whether they could run.
void MainWindow::on_actionAuxBackup_triggered()
{
    kes::DeviceInfo *device = m_currentDevice;
    if (!device || device->id == -1)
        return;
    if (device->protocolVersion != kes::protocolVersion2) {
        kes::mainWindowNotice(this, QMessageBox::Information,
                              tr("This function works only in Protocol 2.0."));
        return;
    }
    if (!canRunDeviceOperation())
        return;
    const auto answer = kes::mainWindowBox(
        this, QMessageBox::Question, tr("Previously saved data will be deleted."),
        tr("Do you want to continue?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::No || m_currentDevice != device || !canRunDeviceOperation())
        return;
    emit kes_stopUpdate();
    for (int id : targetIds(device))
        emit kes_auxBackup(uchar(id));
    startSpinner();
}

void MainWindow::on_actionAuxRestore_triggered()
{
    const kes::DeviceInfo *device = m_currentDevice;
    if (!device || device->id == -1 || !panelModel())
        return;
    for (const QString &name : {kes::itemTorqueEnable, kes::itemMateTorqueEnable}) {
        const kes::Item *torque = panelItem(name);
        if (torque && torque->value == 1) {
            kes::mainWindowNotice(this, QMessageBox::Information,
                                  tr("This function works only in Torque Off state."));
            return;
        }
    }
    if (device->protocolVersion != kes::protocolVersion2) {
        kes::mainWindowNotice(this, QMessageBox::Information,
                              tr("This function works only in Protocol 2.0."));
        return;
    }
    if (device->isGroup) {
        kes::mainWindowNotice(this, QMessageBox::Information,
                              tr("This function only works on ONE Kestrix.\nPlease try again after "
                                 "select only one."));
        return;
    }
    if (!canRunDeviceOperation())
        return;
    emit kes_stopUpdate();
    emit kes_auxRestore(uchar(device->id));
    startSpinner();
}

void MainWindow::on_actionMultiturnClear_triggered()
{
    if (m_currentDevice)
        emit kes_clear(uchar(m_currentDevice->id), 1);
}

// --- scans ------------------------------------------------------------------------------------

void MainWindow::scan()
{
    if (m_scanRunning)
        return;
    m_scanRunning = true;
    QString message;
    if (!checkScanOptions(message)) {
        kes::mainWindowNotice(this, QMessageBox::Warning,
                              tr("Some of scan settings are missing. Please check scan options.") +
                                  QLatin1Char('\n') + message);
        if (!option()) {
            m_scanRunning = false;
            return;
        }
    }
    runScan(false);
    m_scanRunning = false;
}

void MainWindow::scanAll()
{
    runScan(true);
}

void MainWindow::runScan(bool broadcast)
{
    emit kes_stopUpdate();
    {
        // The scan opens the ports itself: the connection lets go of its port first.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (m_kes)
            connect(m_kes, &KesComm::stateChanged, &loop, &QEventLoop::quit);
        emit kes_disconnectFromKes();
        timer.start(scanDisconnectWaitMs);
        loop.exec();
    }
    clearDevices();
    m_connectAction->setEnabled(false);
    ui->actionConnect->setEnabled(false);
    {
        ScanDialog dialog(m_options.scan, m_options.develop.networkDelay, broadcast, this);
        connect(&dialog, &ScanDialog::deviceFound, this, &MainWindow::deviceFound);
        dialog.exec();
    }
    m_deviceList->setEnabled(false);
    waitInLoop(scanSettleMs);
    m_deviceList->selectFirstDevice();
    m_deviceList->setEnabled(true);
}

void MainWindow::on_actionScan_triggered()
{
    scan();
}

void MainWindow::on_actionScanAll_triggered()
{
    scanAll();
}

void MainWindow::on_actionConnect_triggered()
{
    connectKes();
}
