/*
 * Shows how the firmware installation is going. Each engine signal replaces one instruction text,
 * and a progress bar stays hidden until the bootloader has been entered. The assistant connects
 * these slots to its engine.
 */
#include "firmware/calibrationprogresswidget.h"

#include "firmware/calibrationpage.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

CalibrationProgressWidget::CalibrationProgressWidget(QWidget *parent)
    : QWidget(parent)
    , m_info(new QLabel(this))
    , m_status(new QLabel(this))
    , m_progress(new QProgressBar(this))
{
    QVBoxLayout *layout =
        kes::calibrationpage::setUp(this, new QLabel(tr("Installing Calibration Firmware"), this));
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setWordWrap(true);
    m_info->setText(tr("Please turn off the power to Kestrix and wait for a few seconds, then "
                       "turn on the power."));
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setMinimumHeight(40);
    m_progress->setValue(0);
    // The bar stays hidden until onFirmwareBootloaderEntry, so none shows before the transfer
    // starts.
    m_progress->hide();
    layout->addSpacing(10);
    layout->addWidget(m_info);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addStretch();
}

void CalibrationProgressWidget::onFirmwareBootloaderEntry()
{
    m_info->setText(tr("Do NOT turn off the power or unplug the cable until the process is "
                       "completed."));
    m_progress->show();
}

void CalibrationProgressWidget::onFirmwareProgress(int progress)
{
    // QProgressBar uses its default 0 to 100 range here and ignores values outside it.
    m_progress->setValue(progress);
}

void CalibrationProgressWidget::onFirmwareSucceed()
{
    m_info->setText(tr("Completed"));
}

void CalibrationProgressWidget::onFirmwareFailed(const QString &error)
{
    m_info->setText(error);
}
