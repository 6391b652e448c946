/*
 * Builds the first page of the firmware assistant: the shared page setup with a title, then one
 * label per precaution line, with a closing stretch keeping them at the top.
 */
#include "firmware/firmwarestartwidget.h"

#include "firmware/calibrationpage.h"

#include <QLabel>
#include <QVBoxLayout>

FirmwareStartWidget::FirmwareStartWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *title = new QLabel(tr("Start Firmware Management"), this);
    title->setObjectName(QStringLiteral("label"));
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, title);
    const QStringList texts = {
        tr("<b>[Precautions]</b>"), tr("- Do NOT unplug USB2Kestrix or Portavo from PC."),
        tr("- Do NOT cut off power to Kestrix unless instructed to do so."),
        tr("- Do NOT disconnect Kestrix from USB2Kestrix or Portavo unless instructed to do so."),
        tr("- At update, there should be NO same ID at 57600 bps and default baudrate.")};
    for (int i = 0; i < texts.size(); ++i) {
        auto *label = new QLabel(texts.at(i), this);
        // Names run from label_2 to label_6, because the title already holds "label".
        label->setObjectName(QStringLiteral("label_%1").arg(i + 2));
        label->setMargin(5);
        label->setIndent(5);
        // With five texts, only indices 3 and 4, the two longest lines, wrap.
        label->setWordWrap(i >= texts.size() - 2);
        layout->addWidget(label);
    }
    layout->addStretch();
}
