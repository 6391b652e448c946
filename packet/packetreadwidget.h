#pragma once

#include "devmodel/constants.h"
#include "packet/packetfieldspage.h"

#include <memory>

namespace Ui {
class PacketReadWidget;
}

// Composer page of a Read: device ID, first control-table address and number of bytes.
class PacketReadWidget : public PacketFieldsPage
{
    Q_OBJECT
public:
    explicit PacketReadWidget(QWidget *parent = nullptr);
    ~PacketReadWidget() override;

    int length() const { return third(); }
    // the protocol version changes nothing on this page
    void setVersion(kes::Protocol version);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::PacketReadWidget> ui;
};
