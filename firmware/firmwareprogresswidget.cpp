/*
 * Runs one firmware installation page. It starts the engine and its thread when the page is built
 * and ends both when the page is destroyed. startUpdate and startRecovery emit the engine's
 * requests, which reach it across threads. The slots turn its reports into instructions, progress
 * and a final text, then re-emit success or failure to the assistant. A device-left report is held
 * until the failure that follows it and is appended there.
 */
#include "firmware/firmwareprogresswidget.h"

#include "devmodel/constants.h"
#include "firmware/calibrationpage.h"
#include "firmware/firmwarepage.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

namespace {

QString keepPowerText()
{
    return FirmwareProgressWidget::tr(
        "Do NOT turn off the power or unplug the cable until the process is completed.");
}

} // namespace

FirmwareProgressWidget::FirmwareProgressWidget(QWidget *parent)
    : QWidget(parent)
    , m_info(new QLabel(this))
    , m_status(new QLabel(this))
    , m_progress(new QProgressBar(this))
{
    auto *title = new QLabel(tr("Installing Firmware"), this);
    title->setObjectName(QStringLiteral("title"));
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, title);
    m_badges = kes::firmwarepage::addInstallBadges(layout, this);
    m_info->setObjectName(QStringLiteral("info"));
    m_status->setObjectName(QStringLiteral("status"));
    for (QLabel *label : {m_info, m_status}) {
        label->setWordWrap(true);
        label->setMargin(5);
        label->setIndent(5);
        layout->addWidget(label);
    }
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setMinimumHeight(40);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    layout->addStretch();

    // The thread is parented to this page; the engine has no parent and is deleted when its thread
    // finishes.
    m_engine = kes::firmwarepage::startEngine(this, &m_thread);
    // The engine lives in the other thread, so these requests are queued. UpdateParam can travel
    // that way only because startEngine registers it.
    connect(this, &FirmwareProgressWidget::port_recovery, m_engine,
            &KesFirmware::firmware_recovery);
    connect(this, &FirmwareProgressWidget::port_update, m_engine, &KesFirmware::firmware_update);
    connect(m_engine, &KesComm::openFailed, this, &FirmwareProgressWidget::onOpenFailed);
    connect(m_engine, &KesComm::openSucceed, this, &FirmwareProgressWidget::onOpenSucceed);
    connect(m_engine, &KesFirmware::firmware_failed, this,
            &FirmwareProgressWidget::onFirmwareFailed);
    connect(m_engine, &KesFirmware::firmware_succeed, this,
            &FirmwareProgressWidget::onFirmwareSucceed);
    connect(m_engine, &KesFirmware::firmware_progress, this,
            &FirmwareProgressWidget::onFirmwareProgress);
    connect(m_engine, &KesFirmware::firmware_bootloaderEntry, this,
            &FirmwareProgressWidget::onFirmwareBootloaderEntry);
    connect(m_engine, &KesFirmware::outputDebug, this, &FirmwareProgressWidget::outputDebug);
    connect(m_engine, &KesFirmware::firmware_deviceLeft, this,
            &FirmwareProgressWidget::onFirmwareDeviceLeft);
    // Hidden until an update starts or the engine reports that the bootloader was entered.
    m_progress->hide();
}

FirmwareProgressWidget::~FirmwareProgressWidget()
{
    // The engine is retired and cut off from this page, then the thread is given up to 2000 ms to
    // quit. If it has not finished by then, it is left to finish and delete itself.
    kes::firmwarepage::stopEngine(m_thread, m_engine, this);
}

void FirmwareProgressWidget::setInfo(const QString &deviceName, int version,
                                     const QString &portName)
{
    m_badges.setInfo(deviceName, version, portName);
}

void FirmwareProgressWidget::startUpdate(const KesFirmware::UpdateParam &param)
{
    m_info->setText(keepPowerText());
    // Reset so a previous run's value is not shown.
    m_progress->setValue(0);
    m_progress->show();
    emit port_update(param);
}

void FirmwareProgressWidget::startRecovery(const QString &portName, const QString &deviceName,
                                           const QString &filePath)
{
    // The controller board was started in its bootloader by hand on the port page.
    m_info->setText(deviceName == kes::boardName
                        ? keepPowerText()
                        : tr("Please turn off the power to Kestrix and wait for a few seconds, "
                             "then turn on the power."));
    m_progress->setValue(0);
    // A recovery shows its bar only once the engine reports the bootloader entry.
    m_progress->hide();
    emit port_recovery(portName, deviceName, filePath);
}

void FirmwareProgressWidget::cancel()
{
    // The user has confirmed: the request just sent must not start after this, as it would if
    // the engine had not taken it yet.
    m_engine->retire();
}

void FirmwareProgressWidget::onOpenFailed() {}

void FirmwareProgressWidget::onOpenSucceed() {}

void FirmwareProgressWidget::onFirmwareFailed(const QString &error)
{
    // A held device-left text goes on a second line, for example "<error>\nThe device may now
    // listen at 57600 bps…". Only a report that arrived before this failure is included.
    m_info->setText(m_deviceLeft.isEmpty() ? error : error + QLatin1Char('\n') + m_deviceLeft);
    // Cleared so that a later failure does not repeat where an earlier update left the device.
    m_deviceLeft.clear();
    emit firmwareFailed();
}

void FirmwareProgressWidget::onFirmwareDeviceLeft(int baudRate, kes::Protocol protocol)
{
    m_deviceLeft = kes::firmwarepage::deviceLeftText(baudRate, protocol);
}

void FirmwareProgressWidget::onFirmwareSucceed()
{
    m_info->setText(tr("Completed"));
    emit firmwareSucceed();
}

void FirmwareProgressWidget::onFirmwareProgress(int progress)
{
    m_progress->setValue(progress);
}

void FirmwareProgressWidget::onFirmwareBootloaderEntry()
{
    // Replaces the power-cycle instruction of a recovery, since the device is now taking the
    // image.
    m_info->setText(keepPowerText());
    m_progress->show();
}
