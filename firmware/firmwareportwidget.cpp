/*
 * Builds the recovery assistant's port page and keeps its texts in step with the chosen device.
 * The constructor lays out the title, the device and version badges, a fixed list of the serial
 * ports found at that moment and two warning labels. setInfo then fills the badges, preselects the
 * saved port and swaps the warnings between the controller board's bootloader steps and the
 * single-device warning. portName reads the choice back.
 */
#include "firmware/firmwareportwidget.h"

#include "comm/serialports.h"
#include "devmodel/constants.h"
#include "firmware/calibrationpage.h"
#include "firmware/firmwarepage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shared by the constructor and by setInfo, which puts it back after the board's text.
QString oneKestrixText()
{
    return FirmwarePortWidget::tr(
        "<html><head/><body><p><span style='font-weight:600; color:#ff0000;'>Only ONE(1)</span>"
        "<span style='font-weight:600;'> Kestrix must be connected to the selected port when "
        "recoverying the firmware.</span></p></body></html>");
}

QString multipleKestrixText()
{
    return FirmwarePortWidget::tr(
        "Connecting multiple Kestrix may cause malfunction or hardware damage.");
}

} // namespace

FirmwarePortWidget::FirmwarePortWidget(QWidget *parent)
    : QWidget(parent)
    , m_ports(new QComboBox(this))
    , m_info1(new QLabel(oneKestrixText(), this))
    , m_info2(new QLabel(multipleKestrixText(), this))
{
    auto *title = new QLabel(tr("Select Communication Port"), this);
    title->setObjectName(QStringLiteral("label"));
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, title);
    const QList<QLabel *> badges = kes::firmwarepage::addBadges(
        layout, this,
        {{QStringLiteral("device"), tr("Device")}, {QStringLiteral("version"), tr("Version")}});
    // addBadges returns the labels in the order given, so index 0 is the device badge and index 1
    // the version badge.
    m_device = badges.at(0);
    m_version = badges.at(1);

    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("groupBox"));
    auto *row = new QHBoxLayout(box);
    auto *label = new QLabel(tr("Port :"), box);
    label->setObjectName(QStringLiteral("label_2"));
    label->setStyleSheet(QStringLiteral("font: bold 14px;"));
    m_ports->setObjectName(QStringLiteral("portComboBox"));
    m_ports->setStyleSheet(QStringLiteral("font: bold 14px;"));
    m_ports->setMinimumSize(100, 30);
    // Not editable, so portName only yields a listed entry, or an empty string when no port was
    // found.
    m_ports->setEditable(false);
    row->addWidget(label);
    row->addWidget(m_ports);
    row->addStretch();
    layout->addWidget(box);

    for (QLabel *info : {m_info1, m_info2}) {
        info->setWordWrap(true);
        info->setMargin(5);
        info->setIndent(5);
        layout->addWidget(info);
    }
    m_info1->setObjectName(QStringLiteral("info1"));
    m_info2->setObjectName(QStringLiteral("info2"));
    // Only the first warning is forced to rich text, since setInfo's replacements for it are HTML
    // too.
    m_info1->setTextFormat(Qt::RichText);
    layout->addStretch();
    // The ports are listed once, when the page is built; ports plugged in later do not appear.
    m_ports->addItems(kes::numberedPorts(kes::availableSerialPorts()));
}

void FirmwarePortWidget::setInfo(const QString &deviceName, const QString &savedPort, int version)
{
    m_device->setText(deviceName);
    m_version->setText(kes::firmwarepage::versionText(version));
    // The saved name must match a listed entry exactly. With -1 (not listed) the current entry
    // stays, which is the first port on a fresh page.
    const int saved = m_ports->findText(savedPort, Qt::MatchExactly);
    if (saved >= 0)
        m_ports->setCurrentIndex(saved);
    // Only the controller board gets its manual bootloader steps; its second text uses "\n" line
    // breaks.
    if (deviceName == kes::boardName) {
        m_info1->setText(tr("<html><head/><body><p><span style='font-weight:600; "
                            "color:#ff0000;'>Only ONE(1)</span><span style='font-weight:600;'> "
                            "Controller must be connected to the selected port when recoverying "
                            "the firmware.</span></p></body></html>"));
        m_info2->setText(tr("If you are using the Micro-USB cable, Do not connect a Bluetooth "
                            "module.\n- Disconnect the controller from the PC.\n- Power off the "
                            "controller.\n- Hold the user button and power on the controller.\n- "
                            "Check for the green LED ON and release the user button.\n- Connect "
                            "the controller to the PC.\n- Click on [Next]."));
    } else {
        // The default texts are restored, so a page reused after the board was chosen no longer
        // shows the board's steps.
        m_info1->setText(oneKestrixText());
        m_info2->setText(multipleKestrixText());
    }
}

QString FirmwarePortWidget::portName() const
{
    // Empty when the list is empty.
    return m_ports->currentText();
}
