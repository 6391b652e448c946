/*
 * Builds the Finish page: a title under the shared calibration header, then install badges for
 * device, version and port, then the outcome text. Both labels start with the success wording,
 * which the assistant's result slots overwrite; setInfo only forwards to the badges.
 */
#include "firmware/firmwarefinishwidget.h"

#include "firmware/calibrationpage.h"
#include "firmware/firmwarepage.h"

#include <QLabel>
#include <QVBoxLayout>

FirmwareFinishWidget::FirmwareFinishWidget(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(tr("Congratulations!"), this))
    , m_text(new QLabel(tr("Succeed to install Firmware!"), this))
{
    m_title->setObjectName(QStringLiteral("title"));
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, m_title);
    // The badges are held by value and filled later through setInfo.
    m_badges = kes::firmwarepage::addInstallBadges(layout, this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    m_text->setMargin(5);
    m_text->setIndent(5);
    layout->addSpacing(10);
    layout->addWidget(m_text);
    layout->addStretch();
}

void FirmwareFinishWidget::setInfo(const QString &deviceName, int version, const QString &portName)
{
    m_badges.setInfo(deviceName, version, portName);
}

void FirmwareFinishWidget::setTitle(const QString &title)
{
    m_title->setText(title);
}

void FirmwareFinishWidget::setText(const QString &text)
{
    m_text->setText(text);
}
