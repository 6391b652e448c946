#pragma once

#include "packet/packetdatatablepage.h"

#include <memory>

namespace Ui {
class PacketFc16Widget;
}

// Composer page of Modbus function 16 (write multiple registers): consecutive registers of one
// slave from one start register.
class PacketFc16Widget : public PacketDataTablePage
{
    Q_OBJECT
public:
    explicit PacketFc16Widget(QWidget *parent = nullptr);
    ~PacketFc16Widget() override;

protected:
    DataTable::Encoding encoding() const override;
    QStringList lengthChoices() const override;
    QStringList headerLabels() const override;
    void retranslateUi() override;

private:
    std::unique_ptr<Ui::PacketFc16Widget> ui;
};
