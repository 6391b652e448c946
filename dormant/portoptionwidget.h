#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PortOptionWidget;
}
namespace kes {
struct PortOption;
}

// The serial line page: data bits, parity, stop bits and flow control of the scan options.
// Every choice is stored into the settings at once; building the page stores only what it
// has to show differently from the stored value.
class PortOptionWidget : public QWidget
{
    Q_OBJECT

public:
    PortOptionWidget(kes::PortOption *option, QWidget *parent = nullptr);
    ~PortOptionWidget() override;

private slots:
    void on_dataBitsCombo_currentIndexChanged(int index);
    void on_parityCombo_currentIndexChanged(int index);
    void on_stopBitsCombo_currentIndexChanged(int index);
    void on_flowCombo_currentIndexChanged(int index);

private:
    std::unique_ptr<Ui::PortOptionWidget> ui;
    kes::PortOption *m_option;
};
