/*
 * Runs one scan in a worker object on a thread the dialog owns and mirrors the worker's signals in
 * the window. The constructor builds the worker and thread, wires the worker's signals to the
 * slots here, and emits startScan at once, so the scan is already running when the dialog appears.
 * Progress and found devices arrive queued and update the four stage labels, the progress bar and
 * the message list. Each found device is also re-emitted as the dialog's own deviceFound. After
 * finished, a timer counts down on the Skip button and then takes the same stopAndClose path as
 * Skip.
 */
#include "discovery/scandialog.h"

#include "discovery/scanport.h"
#include "ui_scandialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {
// The button shows Completed(3) at the finish, then 2, 1 and 0 on the next three ticks; the fourth
// tick takes the count to -1 and closes, about four seconds after the finish at the default tick.
constexpr int countdownStart = 3;
// How long Skip and the end of the countdown block for the worker before closing anyway.
constexpr int stopWaitMs = 5000;
} // namespace

ScanDialog::ScanDialog(const kes::ScanOption &option, int network_delay, bool broadcast,
                       QWidget *parent, int replyWindowMs)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(std::make_unique<Ui::ScanDialog>())
    , m_thread(new QThread(this))
    , m_worker(std::make_unique<ScanPort>())
    , m_finishTimer(new QTimer(this))
    , m_countdown(countdownStart)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // The stage labels stay hidden until the first progress report fills them and shows them
    // again.
    for (QWidget *label : {ui->port, ui->baudrate, ui->protocol, ui->id})
        label->hide();

    // before the scan starts: its first ping follows at once
    m_worker->setReplyWindowMs(replyWindowMs);
    // The worker is moved before the thread starts, so its slots, and the start connection made
    // below, run in the worker thread.
    m_worker->moveToThread(m_thread);
    m_thread->start();

    // Two connections to the same signal: the first relays the device outward and the second
    // writes its line to the list.
    connect(m_worker.get(), &ScanPort::deviceFound, this, &ScanDialog::deviceFound);
    connect(m_worker.get(), &ScanPort::deviceFound, this, &ScanDialog::onDeviceFound);
    connect(m_worker.get(), &ScanPort::progress, this, &ScanDialog::onProgress);
    connect(m_worker.get(), &ScanPort::finished, this, &ScanDialog::onFinishied);
    connect(m_worker.get(), &ScanPort::openFailed, this, &ScanDialog::onOpenFailed);
    // startScan crosses threads, so start runs there once the thread's event loop delivers it.
    connect(this, &ScanDialog::startScan, m_worker.get(), &ScanPort::start);

    m_finishTimer->setObjectName(QStringLiteral("countdownTimer"));
    m_finishTimer->setInterval(defaultCountdownTickMs);
    connect(m_finishTimer, &QTimer::timeout, this, &ScanDialog::onFinishTimer);

    // The worker's count reaches this total at the end of a full scan; a stopped scan leaves the
    // bar short.
    ui->progressBar->setMaximum(ScanPort::progressTotal(option, broadcast));
    emit startScan(option, network_delay, broadcast);
}

ScanDialog::~ScanDialog()
{
    // A scan still running ends after its current ping; the thread must not outlive this.
    m_worker->stop();
    // Unlike stopAndClose, this wait has no limit: the worker must not be deleted while its thread
    // still runs it.
    m_thread->quit();
    m_thread->wait();
}

void ScanDialog::setCountdownTickMs(int ms)
{
    m_finishTimer->setInterval(ms);
}

void ScanDialog::setBroadcastCollectMs(int ms)
{
    m_worker->setBroadcastCollectMs(ms);
}

void ScanDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would otherwise reject the dialog on Escape and close it while the scan runs.
    if (event->key() == Qt::Key_Escape)
        return; // the scan is left with Skip only
    QDialog::keyPressEvent(event);
}

void ScanDialog::closeEvent(QCloseEvent *event)
{
    // Alt+F4 or a close from the program: stop the scan before the window goes.
    if (m_thread->isRunning()) {
        m_worker->stop();
        m_thread->quit();
        m_thread->wait();
    }
    // Stops the countdown so no further tick can call stopAndClose on a window that is already
    // closing.
    m_finishTimer->stop();
    QDialog::closeEvent(event);
}

void ScanDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the Skip button to its text from the form, so the countdown text is
        // set again once the scan has finished.
        ui->retranslateUi(this);
        if (m_finished)
            setCompletedText();
    }
    QDialog::changeEvent(event);
}

void ScanDialog::onProgress(QString version, QString port_name, int baudrate, uchar id, int count)
{
    ui->protocol->setText(version);
    ui->port->setText(port_name);
    ui->baudrate->setText(QStringLiteral("%1 bps").arg(baudrate));
    ui->id->setText(QStringLiteral("ID: %1").arg(id));
    ui->progressBar->setValue(count);
    for (QWidget *label : {ui->port, ui->baudrate, ui->protocol, ui->id})
        label->show();
}

void ScanDialog::onDeviceFound(kes::DeviceInfo d)
{
    QString line;
    // Type 0 is a serial packet device and type 1 a networked one given by IP and TCP port; 2 is
    // Modbus RTU, and any other type adds an empty line.
    switch (d.connectionType) {
    case 0:
        line = tr("%1, %2 bps, Protocol %3, ID: %4 Found")
                   .arg(d.portName)
                   .arg(d.baudRate)
                   .arg(kes::protocolText(d.protocolVersion))
                   .arg(d.id);
        break;
    case 1:
        line = tr("%1:%2, %3 bps, Protocol %4, ID: %5 Found")
                   .arg(d.ipAddress)
                   .arg(d.tcpPort)
                   .arg(d.baudRate)
                   .arg(kes::protocolText(d.protocolVersion))
                   .arg(d.id);
        break;
    case 2:
        line = tr("%1, %2 bps, Modbus, ID: %3 Found").arg(d.portName).arg(d.baudRate).arg(d.id);
        break;
    default:
        break;
    }
    appendMessage(line);
}

void ScanDialog::onOpenFailed(QString port_name, int baudrate)
{
    appendMessage(tr("%1 %2 bps Connection failed").arg(port_name).arg(baudrate));
}

void ScanDialog::appendMessage(const QString &text)
{
    ui->msgList->addItem(text);
    // Selecting the newest row keeps the list scrolled to the latest message.
    ui->msgList->setCurrentRow(ui->msgList->count() - 1);
}

void ScanDialog::onFinishied()
{
    m_finished = true;
    setCompletedText();
    m_finishTimer->start();
}

void ScanDialog::setCompletedText()
{
    // The clamp shows 0 when a language change comes after the last tick has taken the count to
    // -1.
    ui->skipButton->setText(tr("Completed(%1)").arg(std::max(m_countdown, 0)));
}

void ScanDialog::onFinishTimer()
{
    --m_countdown;
    if (m_countdown < 0) {
        m_finishTimer->stop();
        stopAndClose(stopWaitMs);
        return;
    }
    setCompletedText();
}

void ScanDialog::on_skipButton_clicked()
{
    stopAndClose(stopWaitMs);
}

void ScanDialog::stopAndClose(int waitMs)
{
    m_worker->stop();
    // Once the thread has already ended, nothing would emit finished again, so the window closes
    // at once.
    if (m_thread->isFinished()) {
        close();
        return;
    }
    // UniqueConnection keeps a second Skip or a last tick after Skip from queuing a second close.
    // If the thread has not ended within waitMs, the window stays open until finished arrives
    // later.
    connect(m_thread, &QThread::finished, this, &QWidget::close, Qt::UniqueConnection);
    m_thread->quit();
    m_thread->wait(waitMs);
}
