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
    const QList<QLabel *> badges =
        kes::firmwarepage::addBadges(layout, this,
                                     {{QStringLiteral("device"), tr("Device")},
                                      {QStringLiteral("version"), tr("Version")},
                                      {QStringLiteral("port"), tr("Port")}});
    m_device = badges.at(0);
    m_version = badges.at(1);
    m_port = badges.at(2);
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
    m_device->setText(deviceName);
    m_version->setText(kes::firmwarepage::versionText(version));
    m_port->setText(portName);
}

void FirmwareFinishWidget::setTitle(const QString &title)
{
    m_title->setText(title);
}

void FirmwareFinishWidget::setText(const QString &text)
{
    m_text->setText(text);
}
