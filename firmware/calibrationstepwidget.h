#pragma once

#include <QWidget>

// One step page of the calibration assistant: where to turn the marking on the output's
// serration gear, with a picture of it. The four steps differ only in texts and picture.
class CalibrationStepWidget : public QWidget
{
    Q_OBJECT

protected:
    CalibrationStepWidget(const QString &title, const QString &instruction, const QString &picture,
                          QWidget *parent);
};

class CalibrationStep1Widget : public CalibrationStepWidget
{
    Q_OBJECT
public:
    explicit CalibrationStep1Widget(QWidget *parent = nullptr);
};

class CalibrationStep2Widget : public CalibrationStepWidget
{
    Q_OBJECT
public:
    explicit CalibrationStep2Widget(QWidget *parent = nullptr);
};

class CalibrationStep3Widget : public CalibrationStepWidget
{
    Q_OBJECT
public:
    explicit CalibrationStep3Widget(QWidget *parent = nullptr);
};

class CalibrationStep4Widget : public CalibrationStepWidget
{
    Q_OBJECT
public:
    explicit CalibrationStep4Widget(QWidget *parent = nullptr);
};
