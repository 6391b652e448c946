#pragma once

#include "devmodel/constants.h"

#include <QWidget>

#include <memory>

class NumDelegate;
class QStandardItem;
class QStandardItemModel;

namespace Ui {
class PacketBulkReadWidget;
}

// Composer page of Bulk Read and Fast Bulk Read: a list of devices, each with its own start
// address and length, ending in an empty row for the next device.
class PacketBulkReadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketBulkReadWidget(QWidget *parent = nullptr);
    ~PacketBulkReadWidget() override;

    // the parameter block for protocol 1.0 or 2.0 (none for others)
    QByteArray parameters(kes::Protocol version) const;
    // import of a logged parameter block; emits nothing
    void setParameters(kes::Protocol version, const QByteArray &parameters);

signals:
    void packetChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void itemChanged(QStandardItem *item);

private:
    void initRows();
    void setHeaders();
    void appendRow(const QString &id, const QString &address, const QString &length);
    void updateRows();
    void removeSelectedRows();
    QString cell(int row, int column) const;

    std::unique_ptr<Ui::PacketBulkReadWidget> ui;
    QStandardItemModel *m_model;
    std::unique_ptr<NumDelegate> m_delegate;
    bool m_quiet = false;
};
