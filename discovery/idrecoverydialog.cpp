/*
 * Runs the ID recovery wizard through four steps, Setting, Scan, List and Finish, with an
 * IdRecoveryPort worker that lives in its own thread. Requests leave as queued signals (scan,
 * shuffle, blink, changeIds, rebootAll). Each answer comes back as a signal, after which the
 * dialog reads the worker's deviceCount, scanData or shuffledDevices directly. The List step pairs
 * every shuffled device with a new ID across the two tree views, and Apply sends all pairs at
 * once. Closing sets stopRequested, quits the thread and calls done only after the thread's
 * finished signal, and m_closing makes late answers do nothing.
 */
#include "discovery/idrecoverydialog.h"

#include "comm/serialports.h"
#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "discovery/idrecoveryport.h"
#include "ui_idrecoverydialog.h"
#include "widgets/waitingspinnerwidget.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {
// The device rows keep the worker's temporary ID and the model number in these roles of their
// first cell.
constexpr int tempIdRole = Qt::UserRole + 1;
constexpr int modelNumberRole = Qt::UserRole + 2;
// The constructor looks up this many chips, device_01 to device_30, so the form must hold them
// all.
constexpr int chipCount = 30;
// At one tick every 200 ms, 425 ticks last 85000 ms, which is five passes of 17000 ms, and 100
// ticks last 20000 ms, which is five passes of 4000 ms.
constexpr int progressTickMs = 200;
// Progress ticks that cover the worker's five passes (17000 ms at 9600 bps, else 4000 ms).
constexpr int slowProgressTicks = 425;
constexpr int progressTicks = 100;
// This LED address is used when the registry has neither LED item for the model.
constexpr int defaultLedAddress = 65;
const QString greyChip = QStringLiteral(
    "QLabel { font: bold 12px; border-radius: 2px; background-color: #9ea7aa; color: black; }");
// The grey chip's font and corners stay, so every chip reads alike.
const QString pinkChip = QStringLiteral(
    "QLabel { font: bold 12px; border-radius: 2px; background-color: #FF4081; color: white; }");
const QColor clashColour(198, 0, 85);
const QColor setColour(0, 128, 0);
const QString messageBoxStyle =
    QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }");

// The ports with a number in their name, ordered by that number (COM9 before COM10).
QStandardItem *centred(const QString &text)
{
    // Each cell is made on the heap and is owned by the model it is appended to.
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}
} // namespace

IdRecoveryDialog::IdRecoveryDialog(const kes::ModelRegistry *registry, int dataBits, int parity,
                                   int stopBits, int flowControl, QWidget *parent, int passTimeMs)
    : QDialog(parent)
    , ui(std::make_unique<Ui::IdRecoveryDialog>())
    , m_deviceModel(new QStandardItemModel(this))
    , m_idModel(new QStandardItemModel(0, 2, this))
    , m_progressTimer(new QTimer(this))
    , m_registry(registry)
    , m_dataBits(dataBits)
    , m_parity(parity)
    , m_stopBits(stopBits)
    , m_flowControl(flowControl)
{
    // Registering the name lets ScanData travel across threads in the queued updateScanState
    // signal.
    qRegisterMetaType<ScanData>("ScanData");
    ui->setupUi(this);

    m_thread = new QThread(this);
    // The worker has no parent because an object with a parent cannot be moved to another thread;
    // the thread's finished signal deletes it instead.
    m_worker =
        new IdRecoveryPort(m_dataBits, m_parity, m_stopBits, m_flowControl, nullptr, passTimeMs);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // Because the worker lives in m_thread, these connections are queued, and each request runs in
    // the worker's thread in the order it was emitted.
    connect(this, &IdRecoveryDialog::scan, m_worker, &IdRecoveryPort::scan);
    connect(this, &IdRecoveryDialog::shuffle, m_worker, &IdRecoveryPort::shuffle);
    connect(this, &IdRecoveryDialog::blink, m_worker, &IdRecoveryPort::blink);
    connect(this, &IdRecoveryDialog::changeIds, m_worker, &IdRecoveryPort::changeIds);
    connect(this, &IdRecoveryDialog::rebootAll, m_worker, &IdRecoveryPort::rebootAll);
    connect(m_worker, &IdRecoveryPort::scanFinished, this, &IdRecoveryDialog::onScanFinished);
    connect(m_worker, &IdRecoveryPort::shuffleFinished, this,
            &IdRecoveryDialog::onShuffleIdFinished);
    connect(m_worker, &IdRecoveryPort::openFailed, this, &IdRecoveryDialog::onOpenFailed);
    connect(m_worker, &IdRecoveryPort::changeIdsCompleted, this,
            &IdRecoveryDialog::onChangeIdsCompleted);
    connect(m_worker, &IdRecoveryPort::updateScanState, this, &IdRecoveryDialog::onUpdateScanState);
    m_thread->start(QThread::InheritPriority);

    ui->portComboBox->setItemDelegate(new QStyledItemDelegate(ui->portComboBox));
    ui->baudComboBox->setItemDelegate(new QStyledItemDelegate(ui->baudComboBox));
    fillPortList();
    for (int rate : kes::baudRates)
        ui->baudComboBox->addItem(QString::number(rate));
    ui->baudComboBox->setCurrentText(QStringLiteral("57600"));

    m_spinner = new WaitingSpinnerWidget(this, true, true);

    m_spinner->useProgramLook();

    showStep(Step::Setting);

    m_deviceModel->setHorizontalHeaderLabels(headerLabels());
    ui->treeView->setModel(m_deviceModel);
    connect(ui->treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &IdRecoveryDialog::onSelectionChanged);
    ui->treeView->header()->setDefaultAlignment(Qt::AlignCenter);
    ui->idTreeView->setModel(m_idModel);
    connect(ui->idTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &IdRecoveryDialog::onIdSelectionChanged);

    m_progressTimer->setInterval(progressTickMs);
    connect(m_progressTimer, &QTimer::timeout, this, &IdRecoveryDialog::onProgressTimer);

    for (int n = 1; n <= chipCount; ++n) {
        // The chip names have two digits: n = 7 looks up device_07.
        auto *chip =
            findChild<QLabel *>(QStringLiteral("device_%1").arg(n, 2, 10, QLatin1Char('0')));
        Q_ASSERT(chip);
        chip->hide();
        m_chips << chip;
    }
}

IdRecoveryDialog::~IdRecoveryDialog()
{
    // The worker may be in a long shuffle ping; it stops at its next check, and the thread must
    // not be destroyed before.
    if (m_thread->isRunning()) {
        // Without an earlier finishWith the stop flag is set here; wait then blocks until the
        // worker's current call has returned and its loop has ended.
        if (!m_closing)
            m_worker->stopRequested = true;
        m_thread->quit();
        m_thread->wait();
    }
}

void IdRecoveryDialog::fillPortList()
{
    ui->portComboBox->addItems(kes::numberedPorts(kes::availableSerialPorts()));
}

int IdRecoveryDialog::baudrate() const
{
    // The combo box text, for example "57600", is the rate in bits per second.
    return ui->baudComboBox->currentText().toInt();
}

void IdRecoveryDialog::setTitle()
{
    switch (m_step) {
    case Step::Setting:
        ui->title->setText(tr("Step 1 - Scan Setting"));
        break;
    case Step::Scan:
        ui->title->setText(tr("Step 2 - Scan Kestrix"));
        break;
    case Step::List:
        ui->title->setText(tr("Step 3 - ID Setting"));
        break;
    case Step::Finish:
        ui->title->setText(tr("Finish"));
        break;
    }
}

void IdRecoveryDialog::showStep(Step step)
{
    m_step = step;
    setTitle();
    switch (step) {
    case Step::Setting:
        ui->settingFrame->hide();
        ui->scanButton->show();
        ui->scanButton->setEnabled(true);
        ui->nextButton->hide();
        ui->stack->setCurrentWidget(ui->startPage);
        break;
    case Step::Scan:
        // The summary frame repeats the chosen port and rate, for example 57600 bps.
        ui->port->setText(ui->portComboBox->currentText());
        ui->baudrate->setText(tr("%1 bps").arg(ui->baudComboBox->currentText()));
        ui->count->hide();
        ui->settingFrame->show();
        ui->infoLabel->setText(tr("Ready..."));
        ui->msgLabel->hide();
        ui->msgLabel->clear();
        ui->nextButton->setText(tr("Next"));
        ui->nextButton->show();
        ui->stack->setCurrentWidget(ui->scanPage);
        break;
    case Step::List:
        ui->stack->setCurrentWidget(ui->listPage);
        ui->scanButton->hide();
        ui->nextButton->setText(tr("Apply"));
        ui->nextButton->setEnabled(true);
        break;
    case Step::Finish:
        ui->stack->setCurrentWidget(ui->finishPage);
        ui->scanButton->hide();
        ui->nextButton->setText(tr("Finish"));
        ui->nextButton->setEnabled(true);
        break;
    }
}

void IdRecoveryDialog::on_scanButton_clicked()
{
    // The same button starts the first scan from the start page and scans again from the scan
    // page; on any other page it does nothing.
    if (ui->stack->currentWidget() == ui->startPage) {
        showStep(Step::Scan);
        startScan();
    } else if (ui->stack->currentWidget() == ui->scanPage) {
        startScan();
    }
}

QString IdRecoveryDialog::notFoundText() const
{
    return tr("Kestrix could not be found.\nPlease check the supported model and firmware "
              "version.");
}

QStringList IdRecoveryDialog::headerLabels() const
{
    return {tr("Num"), tr("ID"), tr("Model")};
}

void IdRecoveryDialog::startScan()
{
    // -1 means no scan has finished yet, so changeEvent shows no not-found message in the
    // meantime.
    m_found = -1;
    ui->count->hide();
    ui->scanButton->setEnabled(false);
    ui->nextButton->setEnabled(false);
    ui->progressBar->setValue(0);
    for (QLabel *chip : qAsConst(m_chips)) {
        chip->setStyleSheet(QStringLiteral("QLabel { background-color: #9ea7aa; color: black; }"));
        chip->hide();
    }
    emit scan(ui->portComboBox->currentText(), baudrate());
    // The maximum matches the tick count to the chosen rate, so a full bar matches the worker's
    // expected time.
    ui->progressBar->setMaximum(baudrate() == 9600 ? slowProgressTicks : progressTicks);
    ui->progressBar->setValue(0);
    m_progressTimer->start();
    ui->infoLabel->setText(tr("Scanning..."));
    ui->msgLabel->hide();
    ui->msgLabel->clear();
}

void IdRecoveryDialog::onProgressTimer()
{
    ui->progressBar->setValue(ui->progressBar->value() + 1);
}

void IdRecoveryDialog::resetChips()
{
    for (QLabel *chip : qAsConst(m_chips)) {
        chip->setStyleSheet(greyChip);
        chip->hide();
    }
}

// One chip per answering device, lowest IDs first; every device of a clashing ID is pink.
void IdRecoveryDialog::onUpdateScanState(ScanData scan_data)
{
    resetChips();
    // Every update redraws all chips from the full counts: one device at ID 1 and two at ID 3 show
    // chips 1, 3 and 3, with both 3s pink. Devices past the thirtieth get no chip.
    int k = 0;
    for (int id = 0; id < ScanData::idCount && k < chipCount; ++id) {
        const int n = scan_data.at(id);
        for (int i = 0; i < n && k < chipCount; ++i, ++k) {
            QLabel *chip = m_chips.at(k);
            chip->setText(QString::number(id));
            if (n != 1)
                chip->setStyleSheet(pinkChip);
            chip->show();
        }
    }
}

void IdRecoveryDialog::onScanFinished()
{
    if (m_closing)
        return;
    m_progressTimer->stop();
    // The bar jumps to full wherever the ticks had got to, since the worker can finish sooner or
    // later than the estimate.
    ui->progressBar->setValue(ui->progressBar->maximum());
    ui->infoLabel->setText(tr("Ready..."));
    // deviceCount is read only after the worker has signalled the end of the scan.
    m_found = m_worker->deviceCount;
    ui->count->setText(tr("%1 found").arg(m_found));
    ui->count->show();
    if (m_found == 0) {
        ui->msgLabel->setText(notFoundText());
        ui->msgLabel->show();
    }
    ui->scanButton->setEnabled(true);
    ui->nextButton->setEnabled(true);
}

void IdRecoveryDialog::on_nextButton_clicked()
{
    // Next does the step of the current page: from the scan page it leads to the list, on the list
    // page it applies the IDs, and on the finish page it closes.
    if (ui->stack->currentWidget() == ui->scanPage)
        startIdSetting();
    else if (ui->stack->currentWidget() == ui->listPage)
        applyIds();
    else if (ui->stack->currentWidget() == ui->finishPage)
        accept();
}

void IdRecoveryDialog::startIdSetting()
{
    showStep(Step::List);
    // clear also drops the header labels, so they are set again.
    m_deviceModel->clear();
    m_deviceModel->setHorizontalHeaderLabels(headerLabels());
    m_idModel->removeRows(0, m_idModel->rowCount());
    emit shuffle(ui->portComboBox->currentText(), baudrate());
    m_spinner->start();
}

void IdRecoveryDialog::onShuffleIdFinished()
{
    m_spinner->stop();
    // Once closing has begun or a stop has been asked for, the list is not filled for a dialog
    // about to finish.
    if (m_closing || m_worker->stopRequested)
        return;
    const ScanData &scanData = m_worker->scanData;
    int number = 0;
    for (RecoveryDevice &device : m_worker->shuffledDevices) {
        const auto model = m_registry->constFind(device.modelNumber);
        if (model != m_registry->constEnd()) {
            // The name and the torque-enable address come from the registry when it knows the
            // model; otherwise the worker's values stay.
            device.modelName = model->name;
            if (const kes::Item *torque = model->itemsByName.value(kes::itemTorqueEnable))
                device.torqueEnableAddress = torque->address;
        }
        QList<QStandardItem *> row;
        // Column 1 shows the device's own ID, while the temporary ID stays in the role and is what
        // blink and changeIds address.
        row << centred(QString::number(++number)) << centred(QString::number(device.orgId))
            << new QStandardItem(device.modelName);
        row[0]->setData(device.id, tempIdRole);
        row[0]->setData(device.modelNumber, modelNumberRole);
        // An own ID outside the bus range was never counted, so it cannot clash.
        if (scanData.at(device.orgId) > 1)
            for (QStandardItem *cell : qAsConst(row))
                cell->setForeground(clashColour);
        m_deviceModel->appendRow(row);
    }
}

void IdRecoveryDialog::onSelectionChanged(const QItemSelection &selected,
                                          const QItemSelection &deselected)
{
    if (selected.indexes().isEmpty())
        return;
    const auto tempId = [](const QModelIndex &index) {
        return index.sibling(index.row(), 0).data(tempIdRole).toUInt();
    };
    const int oldId =
        deselected.indexes().isEmpty() ? -1 : int(tempId(deselected.indexes().first()));
    const QModelIndex chosen = selected.indexes().first();
    const int newId = int(tempId(chosen));
    const auto modelNumber =
        quint16(chosen.sibling(chosen.row(), 0).data(modelNumberRole).toUInt());
    // A model with an LED item is lit with 1 at that address; one with only a red LED item is lit
    // with 255 at its address; an unknown model uses the default address with 1.
    int ledAddress = defaultLedAddress;
    int ledValue = 1;
    const auto model = m_registry->constFind(modelNumber);
    if (model != m_registry->constEnd()) {
        if (const kes::Item *led = model->itemsByName.value(kes::itemLed)) {
            ledAddress = led->address;
        } else if (const kes::Item *red = model->itemsByName.value(kes::itemLedRed)) {
            ledAddress = red->address;
            ledValue = 255;
        }
    }
    emit blink(oldId, newId, ledAddress, ledValue);
    // The offered IDs are rebuilt on every device choice, so IDs given out by Save since the last
    // rebuild drop out.
    rebuildIdList();
}

// Offers every ID that no device row shows now, except the controller board's.
void IdRecoveryDialog::rebuildIdList()
{
    m_idModel->removeRows(0, m_idModel->rowCount());
    QSet<int> used;
    // The used IDs come from column 1, which on_saveButton_clicked rewrites, not from the original
    // scan.
    for (int r = 0; r < m_deviceModel->rowCount(); ++r)
        used.insert(m_deviceModel->item(r, 1)->text().toInt());
    for (int id = 0; id < ScanData::idCount; ++id) {
        // the controller board's ID is never offered
        if (used.contains(id) || id == kes::boardId)
            continue;
        m_idModel->appendRow(
            {centred(QString::number(id)), new QStandardItem(tr("ID %1").arg(id))});
    }
    // Rebuilding drops the ID selection, so Save stays off until a new ID is chosen.
    ui->saveButton->setEnabled(false);
}

void IdRecoveryDialog::onIdSelectionChanged(const QItemSelection &, const QItemSelection &)
{
    ui->saveButton->setEnabled(true);
}

void IdRecoveryDialog::on_saveButton_clicked()
{
    if (!ui->treeView->selectionModel()->hasSelection() ||
        !ui->idTreeView->selectionModel()->hasSelection())
        return;
    const QModelIndex idIndex = ui->idTreeView->currentIndex();
    const QModelIndex deviceIndex = ui->treeView->currentIndex();
    if (!idIndex.isValid() || !deviceIndex.isValid())
        return;
    // The new ID is read from column 0 of the ID list, which holds the bare number.
    const int newId = m_idModel->item(idIndex.row(), 0)->text().toInt();
    const int r = deviceIndex.row();
    const int oldId = m_deviceModel->item(r, 1)->text().toInt();
    m_deviceModel->item(r, 1)->setText(QString::number(newId));
    const auto paint = [this](int row) {
        for (int c = 0; c < m_deviceModel->columnCount(); ++c)
            m_deviceModel->item(row, c)->setForeground(setColour);
    };
    // Green marks a row whose ID was set here.
    paint(r);
    // The device that kept the old ID is no longer in a clash when it is the only one left.
    QList<int> sharing;
    for (int row = 0; row < m_deviceModel->rowCount(); ++row)
        if (m_deviceModel->item(row, 1)->text().toInt() == oldId)
            sharing << row;
    // For example, rows A and B both at ID 5 are drawn in the clash colour; setting A to 7 paints
    // A green, and B, now alone at 5, turns green as well.
    if (sharing.size() <= 1)
        for (int row : qAsConst(sharing))
            paint(row);
}

void IdRecoveryDialog::applyIds()
{
    QByteArray param;
    for (int r = 0; r < m_deviceModel->rowCount(); ++r) {
        // Each row adds two bytes, its temporary ID and then its chosen ID, both cut to the low 8
        // bits: a row with temporary ID 201 set to 3 adds 201 and 3. Rows left unchanged send
        // their own ID.
        param.append(char(m_deviceModel->item(r, 0)->data(tempIdRole).toUInt() & 0xFF));
        param.append(char(m_deviceModel->item(r, 1)->text().toInt() & 0xFF));
    }
    emit changeIds(param);
    m_spinner->start();
}

void IdRecoveryDialog::onChangeIdsCompleted()
{
    m_spinner->stop();
    if (m_closing)
        return;
    showStep(Step::Finish);
}

void IdRecoveryDialog::onOpenFailed(QString port_name, int baudrate)
{
    // Timer and spinner stop first, so nothing keeps ticking or spinning when a closing dialog
    // ignores the failure.
    m_progressTimer->stop();
    m_spinner->stop();
    if (m_closing)
        return;
    // Back at the settings step the user can choose another port or rate.
    showStep(Step::Setting);
    warn(tr("Can not open %1, %2 bps!").arg(port_name).arg(baudrate));
}

void IdRecoveryDialog::warn(const QString &text)
{
    // The title is translated in the MainWindow context, so it follows that window's translation.
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"), text,
                    QMessageBox::Ok, this);
    box.setStyleSheet(messageBoxStyle);
    box.exec();
}

void IdRecoveryDialog::setRebootSettleMs(int ms)
{
    // The worker is idle until the first request, which the queued signal hands over after this.
    m_worker->setRebootSettleMs(ms);
}

void IdRecoveryDialog::reject()
{
    // While the spinner runs the dialog is disabled; a second cancel waits for the first.
    if (m_closing || m_spinner->isSpinning())
        return;
    QMessageBox box(
        QMessageBox::Warning, QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"),
        tr("Do you want to cancel the process?"), QMessageBox::Yes | QMessageBox::No, this);
    box.setStyleSheet(messageBoxStyle);
    box.setDefaultButton(QMessageBox::Yes);
    // m_closing is checked again because the modal box runs an event loop in which closing may
    // have begun.
    if (box.exec() != QMessageBox::Yes || m_closing)
        return;
    // Cancelling first asks every device to reboot, then waits m_cancelRebootMs before it stops
    // the worker and closes, so the reboot request has time to be handled.
    emit rebootAll();
    m_progressTimer->stop();
    m_spinner->start();
    QTimer::singleShot(m_cancelRebootMs, this, [this] {
        m_worker->stopRequested = true;
        finishWith(QDialog::Rejected);
    });
}

void IdRecoveryDialog::accept()
{
    if (m_closing)
        return;
    // The worker checks this flag between its steps; finishWith then waits for its thread to end.
    m_worker->stopRequested = true;
    finishWith(QDialog::Accepted);
}

// A scan pass or shuffle exchange can still take up to 17 s; the dialog stays disabled under
// the spinner until the worker has returned and its thread has ended.
void IdRecoveryDialog::finishWith(int result)
{
    // With m_closing set, every later answer from the worker returns early.
    m_closing = true;
    m_spinner->start();
    connect(m_thread, &QThread::finished, this, [this, result] {
        m_spinner->stop();
        done(result);
    });
    // quit ends the thread's event loop once the worker's current call returns; finished then
    // stops the spinner and closes the dialog with result.
    m_thread->quit();
}

void IdRecoveryDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts come back in the new language; the ones this dialog set follow.
        ui->retranslateUi(this);
        setTitle();
        ui->port->setText(ui->portComboBox->currentText());
        ui->baudrate->setText(tr("%1 bps").arg(ui->baudComboBox->currentText()));
        // The info text follows the timer: a running timer means a scan is under way.
        ui->infoLabel->setText(m_progressTimer->isActive() ? tr("Scanning...") : tr("Ready..."));
        ui->count->setText(tr("%1 found").arg(m_found));
        ui->msgLabel->setText(m_found == 0 ? notFoundText() : QString());
        ui->nextButton->setText(m_step == Step::List     ? tr("Apply")
                                : m_step == Step::Finish ? tr("Finish")
                                                         : tr("Next"));
        m_deviceModel->setHorizontalHeaderLabels(headerLabels());
        for (int r = 0; r < m_idModel->rowCount(); ++r)
            m_idModel->item(r, 1)->setText(tr("ID %1").arg(m_idModel->item(r, 0)->text()));
    }
    QDialog::changeEvent(event);
}
