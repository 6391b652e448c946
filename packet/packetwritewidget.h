#pragma once

#include "devmodel/constants.h"
#include "packet/packetdatatablepage.h"

#include <memory>

namespace Ui {
class PacketWriteWidget;
}

// Composer page of Write and Reg Write: the items of one device from one start address. Under
// Modbus the rows count registers instead of bytes.
class PacketWriteWidget : public PacketDataTablePage
{
    Q_OBJECT
public:
    explicit PacketWriteWidget(QWidget *parent = nullptr);
    ~PacketWriteWidget() override;

    // Starts the table over for the protocol; emits packetChanged.
    void setVersion(kes::Protocol version);

protected:
    DataTable::Encoding encoding() const override;
    QStringList lengthChoices() const override;
    QStringList headerLabels() const override;
    void retranslateUi() override;

private:
    std::unique_ptr<Ui::PacketWriteWidget> ui;
    kes::Protocol m_version = kes::Protocol::Unknown;
};
