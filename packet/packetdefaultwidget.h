#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PacketDefaultWidget;
}

// The empty composer page, shown for an instruction without parameters of its own.
class PacketDefaultWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketDefaultWidget(QWidget *parent = nullptr);
    ~PacketDefaultWidget() override;

private:
    std::unique_ptr<Ui::PacketDefaultWidget> ui;
};
