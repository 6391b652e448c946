/*
 * Builds one calibration step page from a fixed table of four entries. The step number picks a
 * title, an instruction and a resource picture. These go into a banner, a word-wrapped text and a
 * centred fixed-size graphics view. The table holds untranslated source strings marked with
 * QT_TRANSLATE_NOOP under this class's context, and tr translates them when the page is built.
 */
#include "firmware/calibrationstepwidget.h"

#include "firmware/calibrationpage.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Where each step wants the marking: title, instruction and picture.
struct Step
{
    const char *title;
    const char *instruction;
    const char *picture;
};

// Indexed by step minus one, so the entries must stay in step order.
const Step steps[] = {
    {QT_TRANSLATE_NOOP("CalibrationStepWidget", "Calibration Step 1"),
     QT_TRANSLATE_NOOP("CalibrationStepWidget",
                       "Locate the marking on the serration gear to the 1st position(6 "
                       "o’clock), then click “OK” button."),
     ":image/image/calibration_step1.png"},
    {QT_TRANSLATE_NOOP("CalibrationStepWidget", "Calibration Step 2"),
     QT_TRANSLATE_NOOP("CalibrationStepWidget",
                       "Locate the marking on the serration gear to the 2nd position(3 "
                       "o’clock), then click “OK” button."),
     ":image/image/calibration_step2.png"},
    {QT_TRANSLATE_NOOP("CalibrationStepWidget", "Calibration Step 3"),
     QT_TRANSLATE_NOOP("CalibrationStepWidget",
                       "Locate the marking on the serration gear to the 3rd position(12 "
                       "o’clock), then click “OK” button."),
     ":image/image/calibration_step3.png"},
    {QT_TRANSLATE_NOOP("CalibrationStepWidget", "Calibration Step 4"),
     QT_TRANSLATE_NOOP("CalibrationStepWidget",
                       "Locate the marking on the serration gear to the 4th position(9 "
                       "o’clock), then click “OK” button."),
     ":image/image/calibration_step4.png"},
};

} // namespace

CalibrationStepWidget::CalibrationStepWidget(int step, QWidget *parent)
    : QWidget(parent)
{
    // Out-of-range steps are clamped, not rejected: 0 shows step 1 and 7 shows step 4.
    const Step &s = steps[qBound(1, step, 4) - 1];
    const QString title = tr(s.title);
    const QString instruction = tr(s.instruction);
    const QString picture = QLatin1String(s.picture);
    auto *banner = new QLabel(title, this);
    // Object names let style sheets and findChild reach these widgets by name.
    banner->setObjectName(QStringLiteral("label_9"));
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, banner, 20);
    auto *text = new QLabel(instruction, this);
    text->setObjectName(QStringLiteral("label_12"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *view = new QGraphicsView(this);
    view->setObjectName(QStringLiteral("centerImage"));
    // The view is 300 by 150 with both scroll bars off; showPicture below asks for 297 by 145, a
    // few pixels inside the view.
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
