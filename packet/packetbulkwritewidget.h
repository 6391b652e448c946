#pragma once

#include "packet/packetmultiidpage.h"

namespace Ui {
class PacketBulkWriteWidget;
}

// Composer page of Bulk Write: up to seven devices, each with its own start address and items.
class PacketBulkWriteWidget : public PacketMultiIdPage
{
    Q_OBJECT
public:
    explicit PacketBulkWriteWidget(QWidget *parent = nullptr);
    ~PacketBulkWriteWidget() override;

    // the parameter block: per included device ID, address, length and data
    QByteArray parameters() const;
    // import of a logged protocol-2.0 parameter block; emits nothing
    void setParameters(const QByteArray &parameters);

protected:
    QStringList headerLabels() const override;
    void retranslateUi() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::PacketBulkWriteWidget> ui;
    void itemChangePass(int row);
};
