#pragma once

#include <QWidget>

class QComboBox;

// A page of the calibration assistant that lists the numbered serial ports. It is stacked with
// the others, but the assistant never shows it.
class CalibrationPortWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationPortWidget(QWidget *parent = nullptr);

    QString portName() const;

private:
    QComboBox *m_ports;
};
