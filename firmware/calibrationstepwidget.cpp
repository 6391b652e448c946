#include "firmware/calibrationstepwidget.h"

#include "firmware/calibrationpage.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CalibrationStepWidget::CalibrationStepWidget(const QString &title, const QString &instruction,
                                             const QString &picture, QWidget *parent)
    : QWidget(parent)
{
    auto *banner = new QLabel(title, this);
    banner->setObjectName(QStringLiteral("label_9"));
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, banner, 20);
    auto *text = new QLabel(instruction, this);
    text->setObjectName(QStringLiteral("label_12"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *view = new QGraphicsView(this);
    view->setObjectName(QStringLiteral("centerImage"));
    view->setFixedSize(300, 150);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(view);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    kes::calibrationpage::showPicture(view, this, picture, QSize(297, 145));
}

CalibrationStep1Widget::CalibrationStep1Widget(QWidget *parent)
    : CalibrationStepWidget(tr("Calibration Step 1"),
                            tr("Locate the marking on the serration gear to the 1st position(6 "
                               "o’clock), then click “OK” button."),
                            QStringLiteral(":image/image/calibration_step1.png"), parent)
{
}

CalibrationStep2Widget::CalibrationStep2Widget(QWidget *parent)
    : CalibrationStepWidget(tr("Calibration Step 2"),
                            tr("Locate the marking on the serration gear to the 2nd position(3 "
                               "o’clock), then click “OK” button."),
                            QStringLiteral(":image/image/calibration_step2.png"), parent)
{
}

CalibrationStep3Widget::CalibrationStep3Widget(QWidget *parent)
    : CalibrationStepWidget(tr("Calibration Step 3"),
                            tr("Locate the marking on the serration gear to the 3rd position(12 "
                               "o’clock), then click “OK” button."),
                            QStringLiteral(":image/image/calibration_step3.png"), parent)
{
}

CalibrationStep4Widget::CalibrationStep4Widget(QWidget *parent)
    : CalibrationStepWidget(tr("Calibration Step 4"),
                            tr("Locate the marking on the serration gear to the 4th position(9 "
                               "o’clock), then click “OK” button."),
                            QStringLiteral(":image/image/calibration_step4.png"), parent)
{
}
