#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

// Shows the log rows whose ID (column 3) and instruction (column 4) are in the filter lists;
// an empty list lets every row through.
class MySortFilterProxyModel : public QSortFilterProxyModel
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
