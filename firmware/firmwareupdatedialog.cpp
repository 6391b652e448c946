/*
 * Lists the updatable devices in a five-column model, where each row's Port cell is checkable and
 * carries its DeviceInfo pointer under DeviceRole. Next starts a run: updateRow walks down the
 * rows, marks the skipped ones and emits port_update for the first eligible row, then waits.
 * onFirmwareSucceed moves on to the next row, while onFirmwareFailed, like the end of the table,
 * calls finishRun. m_asking, m_waitingRow and m_cancelled coordinate engine reports with the
 * cancel question in reject(). The engine is started in the constructor and stopped in the
 * destructor.
 */
#include "firmware/firmwareupdatedialog.h"

#include "devmodel/constants.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"
#include "firmware/cancelquestion.h"
#include "firmware/firmwarepage.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace {

// The rate a protocol 1.0 device starts at after a new firmware: its factory code's; 0 when
// the code has no rate.
int defaultRate(const kes::DeviceInfo *device)
{
    return kes::baudRegister1.value(int(device->baudInit), 0);
}

// Rows are made only for non-null devices that have a port and are not a bridge, a group or one of
// the two controller-board models.
bool listable(const kes::DeviceInfo *device)
{
    return device && !device->portName.isEmpty() && device->deviceType != kes::bridgeType &&
           !device->isGroup && device->modelNumber != kes::boardModelNumber &&
           device->modelNumber != kes::miniBoardModelNumber;
}

} // namespace

FirmwareUpdateDialog::FirmwareUpdateDialog(QList<kes::DeviceInfo *> *devices, bool restore,
                                           QWidget *parent)
    : QDialog(parent)
    , m_devices(devices)
    , m_header(new QLabel(tr("Firmware Update"), this))
    , m_tree(new QTreeView(this))
    , m_restoreCheck(new QCheckBox(tr("Retains control table values after update"), this))
    , m_allButton(new QPushButton(tr("Select All"), this))
    , m_nextButton(new QPushButton(tr("Next"), this))
    , m_model(new QStandardItemModel(0, 5, this))
    , m_restore(restore)
{
    setObjectName(QStringLiteral("FirmwareUpdateDialog"));
    resize(650, 500);
    setWindowIcon(QIcon(QStringLiteral(":/image/image/ic_system_updateall_alt_24px.png")));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setWindowTitle(tr("Firmware Management"));
    setStyleSheet(QStringLiteral(
        "QWidget { font: 14px; }"
        "QTreeView { background: white; font: bold; selection-background-color: #1E88E5; }"));

    m_header->setObjectName(QStringLiteral("label"));
    m_header->setMinimumHeight(40);
    m_header->setMargin(5);
    m_header->setIndent(5);
    m_header->setStyleSheet(QStringLiteral("QLabel { font: bold 18px; color: white; "
                                           "background-color: #1565C0; border-radius: 5px; }"));
    m_tree->setObjectName(QStringLiteral("treeView"));
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing can be selected; the user acts only through the Port check boxes and the buttons.
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setAllColumnsShowFocus(true);
    m_restoreCheck->setObjectName(QStringLiteral("restoreCheck"));
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_allButton->setObjectName(QStringLiteral("allButton"));
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_allButton->setAutoDefault(false);
    // Enter presses Next and never Select All.
    m_nextButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_allButton);
    buttons->addStretch();
    buttons->addWidget(m_nextButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_tree);
    layout->addWidget(m_restoreCheck);
    layout->addWidget(line);
    layout->addLayout(buttons);

    m_model->setHorizontalHeaderLabels(
        {tr("Port"), tr("Baudrate"), tr("ID"), tr("Name"), tr("Progress")});
    m_tree->setModel(m_model);
    m_tree->setColumnWidth(PortColumn, 80);
    m_tree->setColumnWidth(BaudrateColumn, 80);
    m_tree->setColumnWidth(IdColumn, 50);
    m_tree->setColumnWidth(NameColumn, 150);
    listDevices();
    // Called explicitly because the rows were filled before itemChanged was connected.
    updateSelectButton();
    connect(m_model, &QStandardItemModel::itemChanged, this, &FirmwareUpdateDialog::onItemChanged);

    m_engine = kes::firmwarepage::startEngine(this, &m_thread);
    connect(m_engine, &KesComm::openFailed, this, &FirmwareUpdateDialog::onOpenFailed);
    connect(m_engine, &KesComm::openSucceed, this, &FirmwareUpdateDialog::onOpenSucceed);
    connect(m_engine, &KesFirmware::firmware_failed, this, &FirmwareUpdateDialog::onFirmwareFailed);
    connect(m_engine, &KesFirmware::firmware_succeed, this,
            &FirmwareUpdateDialog::onFirmwareSucceed);
    connect(m_engine, &KesFirmware::firmware_progress, this,
            &FirmwareUpdateDialog::onFirmwareProgress);
    connect(m_engine, &KesFirmware::firmware_bootloaderEntry, this,
            &FirmwareUpdateDialog::onFirmwareBootloaderEntry);
    connect(m_engine, &KesFirmware::firmware_deviceLeft, this,
            &FirmwareUpdateDialog::onFirmwareDeviceLeft);
    // This signal is the only way requests reach the engine; updateRow emits it once per device.
    connect(this, &FirmwareUpdateDialog::port_update, m_engine, &KesFirmware::firmware_update);
    // Binds the on_nextButton/on_allButton/on_restoreCheck slots through the object names set
    // above.
    QMetaObject::connectSlotsByName(this);
    // While hidden, the checkbox never changes m_restore, so it keeps the constructor's value.
    m_restoreCheck->hide();
}

FirmwareUpdateDialog::~FirmwareUpdateDialog()
{
    kes::firmwarepage::stopEngine(m_thread, m_engine, this);
}

// --- the table --------------------------------------------------------------------------------

void FirmwareUpdateDialog::listDevices()
{
    // A null list leaves the table empty, and Next then goes straight to finishRun.
    if (!m_devices)
        return;
    for (kes::DeviceInfo *device : qAsConst(*m_devices)) {
        if (!listable(device))
            continue;
        auto *port = new QStandardItem(device->portName);
        port->setCheckable(true);
        // Every row starts ticked. Even an empty table leaves m_allSelected true, so the button
        // reads "Deselect All".
        port->setCheckState(Qt::Checked);
        // The dialog never deletes these records, and deviceAt reads them back during the run, so
        // they must stay valid while it is open.
        port->setData(QVariant::fromValue(device), DeviceRole);
        m_model->appendRow({port, new QStandardItem(QString::number(device->baudRate)),
                            new QStandardItem(QString::number(device->id)),
                            new QStandardItem(device->modelName), new QStandardItem});
    }
}

void FirmwareUpdateDialog::updateSelectButton()
{
    // Any unticked row makes this false; a partially checked state counts as selected.
    m_allSelected = true;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row, PortColumn)->checkState() == Qt::Unchecked)
            m_allSelected = false;
    }
    m_allButton->setText(m_allSelected ? tr("Deselect All") : tr("Select All"));
}

void FirmwareUpdateDialog::on_allButton_clicked()
{
    // Toggles between ticking and unticking every row. Each setCheckState fires itemChanged, and
    // the final call covers an empty table.
    const Qt::CheckState state = m_allSelected ? Qt::Unchecked : Qt::Checked;
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->item(row, PortColumn)->setCheckState(state);
    updateSelectButton();
}

void FirmwareUpdateDialog::onItemChanged(QStandardItem *)
{
    updateSelectButton();
}

void FirmwareUpdateDialog::on_restoreCheck_stateChanged(int state)
{
    // The checkbox is disabled once a run starts, so m_restore is fixed for the run.
    m_restore = state == Qt::Checked;
}

kes::DeviceInfo *FirmwareUpdateDialog::deviceAt(int row) const
{
    return m_model->item(row, PortColumn)->data(DeviceRole).value<kes::DeviceInfo *>();
}

void FirmwareUpdateDialog::setProgress(int row, const QString &text)
{
    // A failure with where it left the device is longer than the column: the whole text shows
    // over it.
    QStandardItem *cell = m_model->item(row, ProgressColumn);
    cell->setText(text);
    cell->setToolTip(text);
}

// --- the run ----------------------------------------------------------------------------------

void FirmwareUpdateDialog::on_nextButton_clicked()
{
    if (m_finished) {
        accept();
        return;
    }
    // The controls stay disabled for the run; only finishRun re-enables Next.
    m_restoreCheck->setEnabled(false);
    m_allButton->setEnabled(false);
    m_nextButton->setEnabled(false);
    m_currentRow = 0;
    updateRow(0);
}

void FirmwareUpdateDialog::updateRow(int row)
{
    if (m_cancelled)
        return;
    // Skips unticked rows (PASS), special firmware at version 9 or below, and current firmware.
    // Version 41 with latest 45 goes on to the clash check, while 45 with latest 45 shows "No
    // update available".
    for (; row < m_model->rowCount(); ++row) {
        if (m_model->item(row, PortColumn)->checkState() == Qt::Unchecked) {
            setProgress(row, tr("PASS"));
            continue;
        }
        // Set before the checks, so the clash ERR text and the engine's later reports land on this
        // row.
        m_currentRow = row;
        kes::DeviceInfo *device = deviceAt(row);
        if (device->firmwareVersion <= 9) {
            setProgress(row, tr("Special Firmware is installed"));
            continue;
        }
        if (device->firmwareVersion >= device->latestFirmware) {
            setProgress(row, tr("No update available"));
            continue;
        }
        if (!clearOfClashes(device))
            return;
        setProgress(row, tr("Ready..."));
        // Stays true until the engine answers with success or failure; resultShown() reads it.
        m_updating = true;
        // Only one request is out at a time; the walk resumes from the engine's answer.
        emit port_update(kes::firmwarepage::updateRequest(*device, device->model));
        return;
    }
    // Reached only after the last row, when none is left to hand over.
    finishRun();
}

// The bootloader talks at 57600 bps, and a protocol 1.0 device also passes through its default
// rate: a second device with the same ID at either would answer with it. The store's tree says
// which devices are listed there.
bool FirmwareUpdateDialog::clearOfClashes(const kes::DeviceInfo *device)
{
    // For protocol 1.0, the default rate is checked only when it differs from the current one. A
    // device at 57600 whose code defaults to 1000000 is checked against devices of its ID at
    // 1000000.
    if (device->deviceType == kes::deviceTypeProtocol1) {
        const int rate = defaultRate(device);
        if (rate != device->baudRate && DeviceStore::sameIdListed(device, rate)) {
            setProgress(m_currentRow, tr("ERR: At update, there should be NO same ID at 57600 "
                                         "bps and default baudrate."));
            return false;
        }
    } else if (device->deviceType != kes::deviceTypeProtocol2) {
        return false;
    }
    // Applies to both protocols, and is skipped when the device already runs at the host rate.
    if (device->baudRate != kes::hostBaudRate &&
        DeviceStore::sameIdListed(device, kes::hostBaudRate)) {
        setProgress(m_currentRow, tr("ERR: At update, there should be NO same ID at 57600 bps."));
        return false;
    }
    return true;
}

void FirmwareUpdateDialog::takeDefaultRate(kes::DeviceInfo *device, int row)
{
    // Both the record and the Baudrate cell are updated, so the table matches what updateDevice
    // reports.
    if (device->deviceType != kes::deviceTypeProtocol1)
        return;
    device->baudRate = defaultRate(device);
    m_model->item(row, BaudrateColumn)->setText(QString::number(device->baudRate));
}

void FirmwareUpdateDialog::finishRun()
{
    // The engine is asked to cancel whenever a run ends, whether the table was completed or a row
    // failed.
    m_engine->requestCancel();
    // Makes the next press of Next accept the dialog.
    m_finished = true;
    m_nextButton->setText(tr("Close"));
    m_nextButton->setEnabled(true);
}

// --- engine reports ---------------------------------------------------------------------------

void FirmwareUpdateDialog::onOpenFailed() {}

void FirmwareUpdateDialog::onOpenSucceed() {}

void FirmwareUpdateDialog::onFirmwareBootloaderEntry() {}

void FirmwareUpdateDialog::onFirmwareProgress(int progress)
{
    // A report of 37 shows "37%" on the current row.
    setProgress(m_currentRow, QStringLiteral("%1%").arg(progress));
}

void FirmwareUpdateDialog::onFirmwareDeviceLeft(int baudRate, kes::Protocol protocol)
{
    // Kept until a success clears it or a failure appends it to its text.
    m_deviceLeft = kes::firmwarepage::deviceLeftText(baudRate, protocol);
}

void FirmwareUpdateDialog::onFirmwareSucceed()
{
    // After the user gave up, late reports change neither the table nor the records.
    if (m_cancelled)
        return;
    m_updating = false;
    m_deviceLeft.clear();
    setProgress(m_currentRow, tr("Completed"));
    kes::DeviceInfo *device = deviceAt(m_currentRow);
    // The record now counts as current, so a later run shows "No update available" for it.
    device->firmwareVersion = device->latestFirmware;
    takeDefaultRate(device, m_currentRow);
    emit updateDevice(device);
    // The user is being asked whether to give up: the next device waits for the answer.
    if (m_asking) {
        // m_asking is true only while reject()'s question is open. The row is parked there and
        // resumed once the user answers No.
        m_waitingRow = m_currentRow + 1;
        return;
    }
    updateRow(m_currentRow + 1);
}

void FirmwareUpdateDialog::onFirmwareFailed(const QString &error)
{
    if (m_cancelled)
        return;
    m_updating = false;
    // The row tells where the device may listen when the update moved it, as the firmware
    // assistant's page does.
    setProgress(m_currentRow,
                m_deviceLeft.isEmpty() ? error : error + QLatin1Char('\n') + m_deviceLeft);
    m_deviceLeft.clear();
    kes::DeviceInfo *device = deviceAt(m_currentRow);
    takeDefaultRate(device, m_currentRow);
    emit updateDevice(device);
    // A failure ends the run, and the rows below it get no text.
    finishRun();
}

void FirmwareUpdateDialog::reject()
{
    m_asking = true;
    // While the question is open, engine reports still arrive. A success parks its next row
    // instead of starting it.
    const bool cancel = kes::askCancelProcess(this);
    m_asking = false;
    if (!cancel) {
        // A device that finished meanwhile hands on to the next one now.
        const int row = std::exchange(m_waitingRow, -1);
        if (row >= 0)
            updateRow(row);
        return;
    }
    // No device starts after this, and what the engine reports from now on comes after the
    // dialog has closed: the caller follows the engine to its end and tells what it did.
    m_cancelled = true;
    m_waitingRow = -1;
    m_engine->retire();
    QDialog::reject();
}
