#pragma once

#include "packet/packetfieldspage.h"

#include <memory>

namespace Ui {
class PacketFc03Widget;
}

// Composer page of Modbus function 03 (read holding registers): slave, first register, count.
class PacketFc03Widget : public PacketFieldsPage
{
    Q_OBJECT
public:
    explicit PacketFc03Widget(QWidget *parent = nullptr);
    ~PacketFc03Widget() override;

    int length() const { return third(); }

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::PacketFc03Widget> ui;
};
