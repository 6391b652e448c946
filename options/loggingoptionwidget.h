#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class LoggingOptionWidget;
}
namespace kes {
struct LoggingOption;
}

// The "Logging" page of the options dialog: graph logging with its interval, and packet
// logging. Any change of a control writes all three settings into the record the page was
// given; filling the controls writes nothing, so a stored interval outside the box's range
// stays as stored until the user changes something here.
class LoggingOptionWidget : public QWidget
{
    Q_OBJECT

public:
    LoggingOptionWidget(kes::LoggingOption *option, QWidget *parent = nullptr);
    ~LoggingOptionWidget() override;

private slots:
    void on_graphCheckBox_stateChanged(int state);
    void on_packetCheckBox_stateChanged(int state);
    void on_intervalSpinBox_valueChanged(int value);

private:
    void updateOption();

    std::unique_ptr<Ui::LoggingOptionWidget> ui;
    kes::LoggingOption *m_option = nullptr; // set once the controls are filled
};
