#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TriggerOptionWidget;
}
namespace kes {
struct TriggerOption;
}

// The graph trigger page: a start and a stop trigger, each switched on or off, with an item,
// a value and a comparison. The record is taken only once the controls show it, so building
// the page writes nothing; every later change writes the whole record.
class TriggerOptionWidget : public QWidget
{
    Q_OBJECT

public:
    TriggerOptionWidget(kes::TriggerOption *option, QWidget *parent = nullptr);
    ~TriggerOptionWidget() override;

private slots:
    void on_startGroupBox_toggled(bool on);
    void on_startComboBox_currentTextChanged(const QString &text);
    void on_startValueSpinBox_valueChanged(int value);
    void on_startConditionComboBox_currentIndexChanged(int index);
    void on_stopGroupBox_toggled(bool on);
    void on_stopComboBox_currentTextChanged(const QString &text);
    void on_stopValueSpinBox_valueChanged(int value);
    void on_stopConditionComboBox_currentIndexChanged(int index);

private:
    void storeTrigger();

    std::unique_ptr<Ui::TriggerOptionWidget> ui;
    kes::TriggerOption *m_option = nullptr;
};
