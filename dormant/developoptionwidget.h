#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

namespace Ui {
class DevelopOptionWidget;
}
namespace kes {
struct Options;
}

// The develop page: the read and write intervals and the network delay of the options, and
// the graph's Y-axis marker (colour, width, value). Building the page writes nothing; every
// later change writes all six settings.
class DevelopOptionWidget : public QWidget
{
    Q_OBJECT

public:
    DevelopOptionWidget(kes::Options *options, QWidget *parent = nullptr);
    ~DevelopOptionWidget() override;

private slots:
    void on_readIntervalSpin_valueChanged(int value);
    void on_writeIntervalSpin_valueChanged(int value);
    void on_networkDelaySpin_valueChanged(int value);
    void on_colorButton_clicked();
    void on_widthSpin_valueChanged(double value);
    void on_valueSpin_valueChanged(double value);

private:
    void storeDevelop();
    void setColor(const QColor &color);

    std::unique_ptr<Ui::DevelopOptionWidget> ui;
    kes::Options *m_options;
    QColor m_color;
};
