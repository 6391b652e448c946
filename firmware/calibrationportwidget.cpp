/*
 * A port choice page: a title banner, a bold Port combo box in a group box, and a red rich-text
 * note that only one device may be on the port. The combo holds the available serial ports that
 * have a number, in numeric order. portName returns the combo's current text.
 */
#include "firmware/calibrationportwidget.h"

#include "comm/serialports.h"
#include "firmware/calibrationpage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CalibrationPortWidget::CalibrationPortWidget(QWidget *parent)
    : QWidget(parent)
    , m_ports(new QComboBox(this))
{
    QVBoxLayout *layout =
        kes::calibrationpage::setUp(this, new QLabel(tr("Select Communication Port"), this));
    auto *box = new QGroupBox(this);
    auto *row = new QHBoxLayout(box);
    auto *label = new QLabel(tr("Port :"), box);
    label->setStyleSheet(QStringLiteral("font: bold 14px;"));
    m_ports->setObjectName(QStringLiteral("portComboBox"));
    m_ports->setStyleSheet(QStringLiteral("font: bold 14px;"));
    m_ports->setMinimumSize(100, 30);
    row->addWidget(label);
    row->addWidget(m_ports);
    row->addStretch();
    layout->addWidget(box);
    auto *note = new QLabel(
        tr("<b><font color=\"#ff0000\">Only ONE(1)</font> Kestrix must be connected to the "
           "selected port when calibrating Kestrix.</b>"),
        this);
    note->setTextFormat(Qt::RichText);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    // The list is filled only here, so ports plugged in later do not appear, and portName is empty
    // when no port matches.
    m_ports->addItems(kes::calibrationpage::numberedPorts(kes::availableSerialPorts()));
}

QString CalibrationPortWidget::portName() const
{
    return m_ports->currentText();
}
