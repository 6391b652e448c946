#pragma once

#include "comm/kesprotocol.h"

#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>

class QStandardItem;

namespace kes {

// The packet log's column titles for a packet version.
QStringList packetLogHeaders(const QString &version);
// One log row for a packet: Ver, Type ("T" sent, "R" received), Time, ID, instruction and Len,
// or a single "RAW : ..." cell when the bytes are too short to read. The first cell carries the
// whole item in Qt::UserRole + 1.
QList<QStandardItem *> packetLogRow(const KesProtocol::PacketItem &item);
constexpr int packetItemRole = Qt::UserRole + 1;

} // namespace kes

// Shows the log rows whose ID (column 3) and instruction (column 4) are in the filter lists;
// an empty list lets every row through.
class PacketLogFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setIdFilter(const QStringList &ids);
    void setInstructionFilter(const QStringList &instructions);

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    QStringList m_ids;
    QStringList m_instructions;
};
