/*
 * The assistant's result page: a banner title over word-wrapped text. Both start with the success
 * wording and setTitle and setText replace them.
 */
#include "firmware/calibrationfinishwidget.h"

#include "firmware/calibrationpage.h"

#include <QLabel>
#include <QVBoxLayout>

CalibrationFinishWidget::CalibrationFinishWidget(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(tr("Finish"), this))
    , m_text(new QLabel(tr("Calibration is successfully completed."), this))
{
    // setUp puts the title banner first; the text goes below it.
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, m_title);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    layout->addSpacing(10);
    layout->addWidget(m_text);
    layout->addStretch();
}

void CalibrationFinishWidget::setTitle(const QString &title)
{
    m_title->setText(title);
}

void CalibrationFinishWidget::setText(const QString &text)
{
    m_text->setText(text);
}
