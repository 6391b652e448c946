/*
 * Builds the static precautions page: the shared header from calibrationpage::setUp with its
 * title, a bold heading, then four warning lines, pushed to the top by a trailing stretch.
 */
#include "firmware/calibrationstartwiget.h"

#include "firmware/calibrationpage.h"

#include <QLabel>
#include <QVBoxLayout>

CalibrationStartWiget::CalibrationStartWiget(QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *layout =
        kes::calibrationpage::setUp(this, new QLabel(tr("Start Kestrix Calibration"), this));
    layout->addSpacing(20);
    layout->addWidget(new QLabel(tr("<b>[Precautions]</b>"), this));
    layout->addWidget(new QLabel(tr("- Do NOT unplug USB2Kestrix or Portavo from PC."), this));
    layout->addWidget(
        new QLabel(tr("- Do NOT cut off the power to Kestrix unless instructed to do so."), this));
    // Only these two lines set word wrap, so only they break at the page width.
    for (const QString &text :
         {tr("- Do NOT disconnect Kestrix from USB2Kestrix or Portavo unless instructed to do so."),
          tr("- Please use proper tool for calibration to avoid malfunction.")}) {
        auto *label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
}
