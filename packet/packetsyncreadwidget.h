#pragma once

#include "devmodel/constants.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class NumDelegate;
class QStandardItem;
class QStandardItemModel;

namespace Ui {
class PacketSyncReadWidget;
}

// Composer page of Sync Read and Fast Sync Read: one start address and length shared by a
// list of device IDs, ending in an empty row for the next ID.
class PacketSyncReadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketSyncReadWidget(QWidget *parent = nullptr);
    ~PacketSyncReadWidget() override;

    // the parameter block: address and length (16 bits each, low byte first), then the IDs
    QByteArray parameters() const;
    // import of a logged parameter block; emits nothing
    void setParameters(const QByteArray &parameters);
    // protocol 1.0 reads at most 248 bytes per device
    void setVersion(kes::Protocol version);

signals:
    void updatePacket();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_addressSpinBox_valueChanged(int);
    void on_lengthSpinBox_valueChanged(int);
    void itemChanged(QStandardItem *item);

private:
    void initRows();
    void updateRows();
    void removeSelectedRows();
    QString cell(int row) const;

    std::unique_ptr<Ui::PacketSyncReadWidget> ui;
    QStandardItemModel *m_model;
    std::unique_ptr<NumDelegate> m_delegate;
    const QStringList m_header{QStringLiteral("ID")};
    bool m_quiet = false;
};
