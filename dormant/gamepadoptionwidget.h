#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class GamepadOptionWidget;
}

// The gamepad page: the polling rate in hertz, an integer its creator hands over (none: the
// page writes nothing). A rate outside 10 to 1000 is shown clamped and kept until the user
// changes the spin box.
class GamepadOptionWidget : public QWidget
{
    Q_OBJECT

public:
    GamepadOptionWidget(qint32 *rate, QWidget *parent = nullptr);
    ~GamepadOptionWidget() override;

private slots:
    void on_rateSpin_valueChanged(int value);

private:
    void storeRate();

    std::unique_ptr<Ui::GamepadOptionWidget> ui;
    qint32 *m_rate;
};
