// What a successful write of an identity or communication item changes: the device record,
// its entry in the device tree and the connection follow the device to its new ID, bus rate,
// protocol or Ethernet bridge address.
#include "app/mainwindow.h"

#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"
#include "discovery/devicelistwidget.h"
#include "ui_mainwindow.h"

#include <QEventLoop>
#include <QStandardItem>
#include <QTimer>

namespace {

// How long switchProtocol waits for the connection to report a state change after asking it to
// disconnect, before reopening anyway.
constexpr int switchDisconnectWaitMs = 500;
// Pause after releasing the port so the bridge can come back at its new network address before it
// is reached again.
constexpr int bridgeReconnectWaitMs = 2000;
constexpr int protocol1ReadLimit = 199; // a protocol 1.0 refresh ends at address 199

// The bit rate of a baud-rate code as the device's type reads it; false for a type whose codes
// are not known.
bool baudrateOfCode(const kes::DeviceInfo *device, int code, int &baudrate)
{
    // A code missing from the table yields a rate of 0 but still returns true; only a type other
    // than the two protocols returns false, and then baudrate keeps the value it had.
    if (device->deviceType == kes::deviceTypeProtocol1)
        baudrate = kes::baudRegister1.value(code, 0);
    else if (device->deviceType == kes::deviceTypeProtocol2)
        baudrate = kes::baudRegister2.value(code, 0);
    else
        return false;
    return true;
}

// The item's address, or -1 when the model has no item of that name; write addresses are unsigned
// 16-bit, so -1 never matches one, and a missing item switches its branch off.
int addressOf(const kes::ModelInfo *model, const QString &name)
{
    const kes::Item *item = model->itemsByName.value(name);
    return item ? int(item->address) : -1;
}

} // namespace

// --- write completions ------------------------------------------------------------------------

void MainWindow::onWrite1ByteCompleted(int result, uchar id, ushort address, uchar value,
                                       uchar error)
{
    if (completionFailed(result, id, error))
        return;
    kes::ModelInfo *model = panelModel();
    kes::DeviceInfo *device = m_currentDevice;
    if (!model || !device)
        return;
    // A bridge follows only a bus-rate write over a non-TCP link: the rate comes from the protocol
    // 2.0 code table, the tree entry is updated and the link is reopened at that rate.
    if (device->deviceType == kes::bridgeType) {
        // Over TCP the bridge's bus rate changes nothing on the link itself.
        if (address != addressOf(model, kes::itemBaudRateBus) ||
            device->connectionType == KesComm::TcpBridge)
            return;
        device->baudRate = kes::baudRegister2.value(value, 0);
        emit updateDevice(device);
        openConnection(device);
        return;
    }
    // Stays -1 unless the model has a protocol item and the written value is one of the three
    // protocol values; then no address can match it and the protocol branch below cannot fire.
    int protocolAddress = -1;
    bool modbusSwitch = false;
    if (const kes::Item *protocol = model->itemsByName.value(kes::itemProtocolType)) {
        if (value == 1 || value == 2 || value == kes::modbusProtocolType) {
            protocolAddress = protocol->address;
            // True when the item's decimal range includes 10: min 1 and max 10 give true, min 1
            // and max 2 give false. It chooses between the Modbus switch and a plain 1.0/2.0
            // change.
            modbusSwitch =
                !(protocol->min.toInt(nullptr, 10) > 10 || protocol->max.toInt(nullptr, 10) <= 9);
        }
    }
    // The new ID is stored, the tree and listeners hear of it, and the refresh restarts at the
    // configured read interval.
    if (address == addressOf(model, kes::itemId)) {
        m_store->setId(device, value);
        emit updateDevice(device);
        emit idChanged(value);
        startUpdate(m_options.develop.readInterval);
    } else if (address == addressOf(model, kes::itemBaudRateBus)) {
        // For a group only the written member and its mate change; for a single device the
        // connection is also reopened.
        if (device->isGroup)
            followGroupBaudrateChange(device, id, value);
        else
            followBaudrateChange(device, value);
    } else if (address == protocolAddress) {
        QString version;
        // With a Modbus-capable item, 2 means 2.0 and modbusProtocolType means Modbus; otherwise 1
        // means 1.0 and 2 means 2.0. Any other pairing leaves version empty and nothing follows.
        if (modbusSwitch && (value == 2 || value == kes::modbusProtocolType))
            version = value == 2 ? kes::protocolVersion2 : kes::protocolModbus;
        else if (!modbusSwitch && (value == 1 || value == 2))
            version = value == 1 ? kes::protocolVersion1 : kes::protocolVersion2;
        if (version.isEmpty())
            return;
        followProtocolChange(device, id, version, modbusSwitch);
        emit protocolChanged(value);
        startUpdate(m_options.develop.readInterval);
    }
}

// Applies the rate code to the mate named by the panel's mate-ID item first, then to the device,
// then reopens the connection so it runs at the new rate. If either record's type has no code
// table it stops there, without reopening.
void MainWindow::followBaudrateChange(kes::DeviceInfo *device, uchar value)
{
    int baudrate = 0;
    if (const kes::Item *mateItem = panelItem(kes::itemMateId)) {
        if (kes::DeviceInfo *mate = DeviceStore::mateOf(device, mateItem->value)) {
            if (!baudrateOfCode(mate, value, baudrate))
                return;
            mate->baudRate = baudrate;
            emit updateDevice(mate);
        }
    }
    if (!baudrateOfCode(device, value, baudrate))
        return;
    device->baudRate = baudrate;
    emit updateDevice(device);
    emit baudrateChanged(value);
    openConnection(device);
}

// The written member is found by its ID, and its mate by the ID in the member's reserved field (-1
// for none); both get the new rate, but nothing is reopened and baudrateChanged is not emitted. A
// missing member leaves everything unchanged.
void MainWindow::followGroupBaudrateChange(kes::DeviceInfo *group, uchar id, uchar value)
{
    kes::DeviceInfo *member = DeviceStore::memberWithId(group, id);
    if (!member)
        return;
    int baudrate = 0;
    if (member->reserved != -1) {
        if (kes::DeviceInfo *mate = DeviceStore::memberWithId(group, member->reserved)) {
            if (!baudrateOfCode(mate, value, baudrate))
                return;
            mate->baudRate = baudrate;
            emit updateDevice(mate);
        }
    }
    if (!baudrateOfCode(member, value, baudrate))
        return;
    member->baudRate = baudrate;
    emit updateDevice(member);
}

// Applies a protocol change to the written device and its mate (for a group: the member that
// was written and its mate, and the group record when it stands for that member).
void MainWindow::followProtocolChange(kes::DeviceInfo *device, uchar id, const QString &version,
                                      bool modbusSwitch)
{
    // switchProtocol disconnects and reopens over the new link type; applyProtocolVersion only
    // retags the record and refreshes the window.
    auto apply = [&](kes::DeviceInfo *record) {
        if (modbusSwitch)
            switchProtocol(record, version);
        else
            applyProtocolVersion(record, version);
    };
    if (!device->isGroup) {
        // A switch may rebuild the connection; the mate is looked up first.
        const kes::Item *mateItem = panelItem(kes::itemMateId);
        kes::DeviceInfo *mate = mateItem ? DeviceStore::mateOf(device, mateItem->value) : nullptr;
        apply(device);
        if (mate)
            apply(mate);
        return;
    }
    // A member missing from the group still lets the group record be updated below when its ID
    // matches.
    kes::DeviceInfo *member = DeviceStore::memberWithId(device, id);
    kes::DeviceInfo *mate = member && member->reserved != -1
                                ? DeviceStore::memberWithId(device, member->reserved)
                                : nullptr;
    if (member)
        apply(member);
    if (mate)
        apply(mate);
    // The group record itself is retagged only when it carries the written ID.
    if (device->id == id)
        apply(device);
}

// A write to the bridge's local-port item over a non-serial link keeps the record's IP, takes the
// new port and reaches the bridge there.
void MainWindow::onWrite2ByteCompleted(int result, uchar id, ushort address, ushort value,
                                       uchar error)
{
    if (completionFailed(result, id, error))
        return;
    kes::DeviceInfo *device = m_currentDevice;
    const kes::Item *item = panelItem(kes::itemLocalPort);
    if (!device || !item || device->deviceType != kes::bridgeType || address != item->address ||
        device->connectionType == KesComm::SerialPort)
        return;
    m_store->setBridgeAddress(device, device->ipAddress, value);
    followVantrelAddressChange(device);
}

void MainWindow::onWrite4ByteCompleted(int result, uchar id, ushort address, uint value,
                                       uchar error)
{
    if (completionFailed(result, id, error))
        return;
    kes::DeviceInfo *device = m_currentDevice;
    const kes::Item *item = panelItem(kes::itemLocalIp);
    if (!device || !item || device->deviceType != kes::bridgeType || address != item->address ||
        device->connectionType == KesComm::SerialPort)
        return;
    // The value holds the address lowest byte first: 0x0100A8C0 gives 192.168.0.1.
    const QString ip = QStringLiteral("%1.%2.%3.%4")
                           .arg(value & 0xFF)
                           .arg((value >> 8) & 0xFF)
                           .arg((value >> 16) & 0xFF)
                           .arg((value >> 24) & 0xFF);
    m_store->setBridgeAddress(device, ip, device->tcpPort);
    followVantrelAddressChange(device);
}

// The bridge restarts its network side at the new address: rename its entry and reach it there.
void MainWindow::followVantrelAddressChange(kes::DeviceInfo *device)
{
    // The tree is re-sorted because the record's address, which its entry shows, has changed.
    m_deviceList->sortAndExpand();
    releasePort();
    waitWithSpinner(bridgeReconnectWaitMs);
    // The connection is reopened only if this device is still the current one after the wait.
    if (m_currentDevice == device)
        openConnection(device);
}

// --- protocol changes -------------------------------------------------------------------------

void MainWindow::applyProtocolVersion(kes::DeviceInfo *device, QString version)
{
    // Without a transport nothing changes, not even the record's version.
    if (!device || !panelModel() || !m_connection->hasTransport())
        return;
    device->protocolVersion = version;
    emit kes_setVersion(version);
    // Modbus skips this block, so the actions, icon and row shading stay as they were; factory
    // reset and reboot are enabled only under 2.0.
    if (version == kes::protocolVersion1 || version == kes::protocolVersion2) {
        const bool two = version == kes::protocolVersion2;
        ui->actionFactoryReset->setEnabled(two);
        ui->actionReboot->setEnabled(two);
        DeviceStore::setProtocolIcon(device, version);
        shadeUnrefreshedRows(device, version);
    }
    showErrorButtons(version);
    clearErrorCount();
    setPanelErrorItems();
    m_control->updateEnabled();
}

// A protocol 1.0 refresh reads the first 200 bytes only: the rows behind them go dark, and
// get their usual colours back under protocol 2.0.
void MainWindow::shadeUnrefreshedRows(kes::DeviceInfo *device, const QString &version)
{
    const kes::ModelInfo *model = panelModel();
    const bool one = version == kes::protocolVersion1;
    // Only items above address 199 are shaded: under 1.0 they get alpha 200; otherwise items whose
    // rw is 1 get alpha 70 and the rest are cleared to transparent.
    for (kes::Item *item : model->itemsByAddress) {
        if (!item || item->address <= protocol1ReadLimit)
            continue;
        QBrush brush(Qt::transparent);
        if (one)
            brush = QBrush(QColor(0, 0, 0, 200));
        else if (item->rw == 1)
            brush = QBrush(QColor(0, 0, 0, 70));
        // Each shaded address is painted in all three cell maps of the record, wherever a cell
        // exists.
        for (const auto *cells : {&device->decimalCells, &device->hexCells, &device->actualCells})
            if (QStandardItem *cell = cells->value(item->address))
                cell->setBackground(brush);
    }
}

// Sets the record's link type (Modbus RTU for Modbus, serial port otherwise), disconnects and
// waits, then reopens the current device and refreshes the window for the new protocol.
void MainWindow::switchProtocol(kes::DeviceInfo *device, QString version)
{
    if (!device || !panelModel())
        return;
    device->protocolVersion = version;
    device->connectionType =
        version == kes::protocolModbus ? KesComm::ModbusRtu : KesComm::SerialPort;
    {
        // The loop quits at the first state change of a connection that has a transport, or after
        // 500 ms. The block ends before reconnecting, so the loop and timer are gone by then.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (m_connection->hasTransport())
            connect(m_connection, &DeviceConnection::stateChanged, &loop, &QEventLoop::quit);
        emit kes_disconnectFromKes();
        timer.start(switchDisconnectWaitMs);
        loop.exec();
    }
    // A scan during the wait has dropped every record.
    if (!m_currentDevice)
        return;
    // It is the current device that is reopened, which is not the passed record when this runs for
    // a mate or a group member.
    openConnection(m_currentDevice);
    const bool modbus = version == kes::protocolModbus;
    // Under 1.0 the reset and reboot actions and the icon are left as they were.
    if (modbus || version == kes::protocolVersion2) {
        ui->actionFactoryReset->setEnabled(!modbus);
        ui->actionReboot->setEnabled(!modbus);
        DeviceStore::setProtocolIcon(device, version);
    }
    showErrorButtons(version);
    clearErrorCount();
    setPanelErrorItems();
    // Checked again because the wait ran the event loop.
    if (!panelModel())
        return;
    m_control->updateEnabled();
    m_control->updateRowColors();
    if (m_currentDevice)
        emit updateDevice(m_currentDevice);
}
