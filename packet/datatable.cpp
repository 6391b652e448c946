/*
 * Reads and edits a QStandardItemModel of Address, Length and Data rows in which every row but the
 * last is an entry and the last is a trailing row whose Address is the next free address. Each
 * method that writes cells holds a DataTableBusy guard; nested writers such as appendInitialRows
 * calling appendRow just raise the count twice. Readers treat a missing or non-decimal cell as 0,
 * and encodedData turns the entry rows into bytes through appendValue.
 */
#include "packet/datatable.h"

#include <QStandardItemModel>

#include <algorithm>

namespace {
QStandardItem *textItem(const QString &text)
{
    return new QStandardItem(text);
}

// A cell with no item (never set) is skipped instead of being created.
void setLook(QStandardItem *item, Qt::GlobalColor colour, bool editable)
{
    if (!item)
        return;
    item->setForeground(QBrush(colour));
    item->setEditable(editable);
}
} // namespace

DataTable::DataTable(QStandardItemModel *model)
    : m_model(model)
{
}

int DataTable::rowCount() const
{
    return m_model->rowCount();
}

QString DataTable::text(int row, int column) const
{
    const QStandardItem *item = m_model->item(row, column);
    return item ? item->text() : QString();
}

qint64 DataTable::number(int row, int column) const
{
    bool ok = false;
    // Only base 10 is read: "-5" gives -5, while "1A" or an empty cell gives 0.
    const qint64 value = text(row, column).toLongLong(&ok, 10);
    return ok ? value : 0;
}

int DataTable::firstAddress() const
{
    // Returns 0 when the table is empty, since the missing cell reads as 0.
    return int(number(0, AddressColumn));
}

int DataTable::entryLengthSum() const
{
    qint64 sum = 0;
    // row + 1 < rowCount() leaves out the trailing row; with three rows, only the first two
    // Lengths are summed.
    for (int row = 0; row + 1 < rowCount(); ++row)
        sum += number(row, LengthColumn);
    return int(sum);
}

void DataTable::appendValue(QByteArray &out, qint64 value, int length, Encoding encoding)
{
    // The value is made unsigned so the shifts are well defined for negative numbers; -1 with
    // Length 2 in Bytes gives FF FF.
    const auto v = quint64(value);
    if (encoding == Encoding::Bytes) {
        // Any other Length appends nothing for this row.
        if (length != 1 && length != 2 && length != 4)
            return;
        for (int i = 0; i < length; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
        return;
    }
    if (length != 1 && length != 2)
        return;
    // Each register goes out high byte first; a two-register value sends its low word first.
    for (int word = 0; word < length; ++word) {
        // Worked example: 0x12345678 with Length 2 as ModbusWords gives 56 78 12 34.
        const quint16 w = quint16((v >> (16 * word)) & 0xFFFF);
        out.append(char(w >> 8));
        out.append(char(w & 0xFF));
    }
}

QByteArray DataTable::encodedData(Encoding encoding, bool skipEmptyData) const
{
    QByteArray out;
    for (int row = 0; row + 1 < rowCount(); ++row) {
        // Without skipEmptyData, an empty Data cell is encoded as 0 in its row's Length.
        if (skipEmptyData && text(row, DataColumn).isEmpty())
            continue;
        appendValue(out, number(row, DataColumn), int(number(row, LengthColumn)), encoding);
    }
    return out;
}

void DataTable::appendRow(const QString &address, const QString &length, const QString &data)
{
    DataTableBusy busy(*this);
    m_model->appendRow({textItem(address), textItem(length), textItem(data)});
}

void DataTable::appendInitialRows()
{
    DataTableBusy busy(*this);
    appendRow(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"));
    appendRow(QStringLiteral("1"), QString(), QString());
    // The trailing row's Address is grey and read-only because chainAddresses derives it.
    setLook(m_model->item(rowCount() - 1, AddressColumn), Qt::gray, false);
}

void DataTable::chainAddresses()
{
    DataTableBusy busy(*this);
    // Each next Address is this Address plus this Length; rows starting at 10 with Lengths 2 and 4
    // give 10, 12 and 16 for the trailing row.
    for (int row = 0; row + 1 < rowCount(); ++row) {
        const QString next =
            QString::number(number(row, AddressColumn) + number(row, LengthColumn));
        QStandardItem *item = m_model->item(row + 1, AddressColumn);
        // A cell is written only when it is missing or differs, so unchanged addresses raise no
        // change signals.
        if (!item)
            m_model->setItem(row + 1, AddressColumn, textItem(next));
        else if (item->text() != next)
            item->setText(next);
    }
}

// Choosing a Length in the trailing row turns it into an entry (Data 0 unless typed) and
// opens a new trailing row behind it. Returns whether a row was added.
bool DataTable::extendTrailingRow()
{
    const int last = rowCount() - 1;
    // A trailing row without a Length is not yet an entry, so nothing changes.
    if (last < 0 || text(last, LengthColumn).isEmpty())
        return false;
    DataTableBusy busy(*this);
    if (text(last, DataColumn).isEmpty()) {
        if (QStandardItem *data = m_model->item(last, DataColumn))
            data->setText(QStringLiteral("0"));
        else
            m_model->setItem(last, DataColumn, textItem(QStringLiteral("0")));
    }
    // The new trailing row begins right after the new entry; Address 12 with Length 4 gives 16.
    appendRow(QString::number(number(last, AddressColumn) + number(last, LengthColumn)), QString(),
              QString());
    return true;
}

void DataTable::styleAfterEdit()
{
    DataTableBusy busy(*this);
    const int last = rowCount() - 1;
    // Every entry Address becomes black and read-only, and then only the first is made editable,
    // because the rest follow from it.
    for (int row = 0; row < last; ++row)
        setLook(m_model->item(row, AddressColumn), Qt::black, false);
    if (last > 0)
        m_model->item(0, AddressColumn)->setEditable(true);
    if (last >= 0)
        setLook(m_model->item(last, AddressColumn), Qt::gray, false);
}

void DataTable::styleAfterImport()
{
    DataTableBusy busy(*this);
    const int last = rowCount() - 1;
    for (int row = 0; row < last; ++row) {
        // Only the first entry's Address is black and editable; the others are grey because they
        // are derived.
        setLook(m_model->item(row, AddressColumn), row == 0 ? Qt::black : Qt::gray, row == 0);
        setLook(m_model->item(row, LengthColumn), Qt::black, true);
        setLook(m_model->item(row, DataColumn), Qt::black, true);
    }
    if (last >= 0) {
        setLook(m_model->item(last, AddressColumn), Qt::gray, false);
        // In the trailing row only Length stays editable, and choosing one there is what
        // extendTrailingRow turns into an entry.
        setLook(m_model->item(last, LengthColumn), Qt::gray, true);
        setLook(m_model->item(last, DataColumn), Qt::gray, false);
    }
}

// One entry row per byte (signed) or per register (signed 16-bit, a lone last byte
// ignored), each one unit long, then the trailing row.
void DataTable::appendImportedRows(int address, const QByteArray &data, Encoding encoding)
{
    DataTableBusy busy(*this);
    const int unit = encoding == Encoding::ModbusWords ? 2 : 1;
    // Integer division drops a lone last byte in ModbusWords; 5 bytes give 2 rows.
    const int rows = data.size() / unit;
    for (int k = 0; k < rows; ++k) {
        int value;
        if (encoding == Encoding::ModbusWords)
            value = qint16(quint16((quint8(data.at(2 * k)) << 8) | quint8(data.at(2 * k + 1))));
        else
            value = qint8(data.at(k));
        // The sum is done in qint64 so a large start address cannot overflow int.
        appendRow(QString::number(qint64(address) + k), QStringLiteral("1"),
                  QString::number(value));
    }
    appendRow(QString::number(qint64(address) + rows), QString(), QString());
}

void DataTable::removeRows(QList<int> rows)
{
    DataTableBusy busy(*this);
    // Sorting, removing duplicates and then deleting from the highest row down keeps the lower
    // indexes valid; out-of-range rows are ignored.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it >= 0 && *it < rowCount())
            m_model->removeRow(*it);
    }
}
