#pragma once

#include "packet/packetfieldspage.h"

#include <memory>

namespace Ui {
class PacketFc06Widget;
}

// Composer page of Modbus function 06 (write single register); the register takes the value's
// low 16 bits, so the field accepts both signed and unsigned forms.
class PacketFc06Widget : public PacketFieldsPage
{
    Q_OBJECT
public:
    explicit PacketFc06Widget(QWidget *parent = nullptr);
    ~PacketFc06Widget() override;

    int value() const { return third(); }

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::PacketFc06Widget> ui;
};
