#pragma once

#include "comm/kesprotocol.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The replay dialog's table: one row per protocol 1.0 or 2.0 record of the play list, its
// cells made when a view asks for them. A file of many thousand packets is thus listed without
// a cell object per field; the records are the play list's own, shared with the port.
class PlayListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // the records and the column titles
    void setRecords(const QVector<KesProtocol::PacketItem> &records);
    void setHeaders(const QStringList &headers);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString cell(const KesProtocol::PacketItem &item, int column) const;

    QVector<KesProtocol::PacketItem> m_records;
    // the records listed, by row
    QVector<int> m_rows;
    QStringList m_headers;
};
