#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QStandardItemModel;

// An address/length/data table whose rows follow one another from one start address and end
// in a trailing row that takes the next entry. The composer pages that write item lists keep
// their rows in one; the page owns the model, this only edits and reads it.
class DataTable
{
public:
    enum Column { AddressColumn = 0, LengthColumn = 1, DataColumn = 2 };
    // How a row's Data becomes bytes: little-endian in Length bytes, or Modbus registers
    // (Length counts 16-bit registers, each sent high byte first).
    enum class Encoding { Bytes, ModbusWords };

    explicit DataTable(QStandardItemModel *model);

    QStandardItemModel *model() const { return m_model; }
    // True while the table writes cells itself, so a page's change slot can ignore the echo.
    bool isBusy() const { return m_busy > 0; }

    // reading; a cell that is empty or not a decimal number reads as 0
    int rowCount() const;
    QString text(int row, int column) const;
    qint64 number(int row, int column) const;
    int firstAddress() const;
    int entryLengthSum() const;
    QByteArray encodedData(Encoding encoding, bool skipEmptyData) const;
    static void appendValue(QByteArray &out, qint64 value, int length, Encoding encoding);

    // changing
    void appendRow(const QString &address, const QString &length, const QString &data);
    void appendInitialRows();
    void chainAddresses();
    bool extendTrailingRow();
    void styleAfterEdit();
    void styleAfterImport();
    void appendImportedRows(int address, const QByteArray &data, Encoding encoding);
    void removeRows(QList<int> rows);

private:
    friend class DataTableBusy;
    QStandardItemModel *m_model;
    int m_busy = 0;
};

// Marks a table busy for the lifetime of the guard.
class DataTableBusy
{
public:
    explicit DataTableBusy(DataTable &table)
        : m_table(table)
    {
        ++m_table.m_busy;
    }
    ~DataTableBusy() { --m_table.m_busy; }
    DataTableBusy(const DataTableBusy &) = delete;
    DataTableBusy &operator=(const DataTableBusy &) = delete;

private:
    DataTable &m_table;
};
