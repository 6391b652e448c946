#pragma once

#include <QWidget>

// The calibration assistant's first page: the precautions.
class CalibrationStartWiget : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationStartWiget(QWidget *parent = nullptr);
};
