#pragma once

#include <QWidget>

// One step page of the calibration assistant: where to turn the marking on the output's
// serration gear, with a picture of it. The four steps differ only in texts and picture.
class CalibrationStepWidget : public QWidget
{
    Q_OBJECT
public:
    // step: 1 to 4
    explicit CalibrationStepWidget(int step, QWidget *parent = nullptr);
};
