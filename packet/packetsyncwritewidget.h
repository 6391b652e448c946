#pragma once

#include "packet/packetmultiidpage.h"

namespace Ui {
class PacketSyncWriteWidget;
}

// Composer page of Sync Write: table 1 defines the items (start address and lengths) for all
// devices; tables 2 to 7 mirror its addresses and lengths and hold only their own data.
class PacketSyncWriteWidget : public PacketMultiIdPage
{
    Q_OBJECT
public:
    explicit PacketSyncWriteWidget(QWidget *parent = nullptr);
    ~PacketSyncWriteWidget() override;

    // values the packet assembly reads
    int address() const;
    int dataLength() const;
    QByteArray parameters() const;
    // import of a logged Sync Write: start address, bytes per device, then the device blocks
    // (ID and `length` data bytes each); emits nothing
    void setParameters(int address, int length, const QByteArray &parameters);

protected:
    QStringList headerLabels() const override;
    void retranslateUi() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::PacketSyncWriteWidget> ui;
    void itemTablePass();
    void resetAllTables();
    void mirrorItemTable();
    void style();
};
