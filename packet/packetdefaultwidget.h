#pragma once

#include <QWidget>

// The empty composer page, shown for an instruction without parameters of its own.
class PacketDefaultWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketDefaultWidget(QWidget *parent = nullptr);
};
