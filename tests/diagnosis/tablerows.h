#pragma once

#include <QStandardItem>
#include <QString>

// The cell in column of the control-table row whose Name column (1) reads name, searched
// through the categories below parent; null when there is none.
inline QStandardItem *findRow(QStandardItem *parent, const QString &name, int column)
{
    for (int r = 0; r < parent->rowCount(); ++r) {
        if (parent->child(r, 1) && parent->child(r, 1)->text() == name)
            return parent->child(r, column);
        if (QStandardItem *found = findRow(parent->child(r, 0), name, column))
            return found;
    }
    return nullptr;
}
