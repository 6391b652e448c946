/*
 * Keeps the bulk read composer's device list in a three-column table model and turns it into the
 * protocol 1.0 or 2.0 parameter block, and back again for an imported packet. The last row serves
 * as the entry row. Edits reach itemChanged, which lets updateRows append a fresh entry row once
 * the last one is fully filled and then emit packetChanged. The m_quiet flag stops that path while
 * the widget itself rebuilds or trims rows, so setParameters, initRows and removeSelectedRows can
 * change the model without each change passing through updateRows.
 */
#include "packet/packetbulkreadwidget.h"

#include "packet/numdelegate.h"
#include "ui_packetbulkreadwidget.h"
#include "widgets/tablerows.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStandardItemModel>

namespace {
// Column order of the model, matching the header labels set in setHeaders.
enum { IdColumn, AddressColumn, LengthColumn };

// Appends a 16-bit value low byte first, e.g. 0x0184 gives 0x84 then 0x01.
void appendLe16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}
} // namespace

PacketBulkReadWidget::PacketBulkReadWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketBulkReadWidget>())
    , m_model(new QStandardItemModel(0, 3, this))
    , m_delegate(std::make_unique<NumDelegate>())
{
    ui->setupUi(this);
    ui->tableView->setModel(m_model);
    ui->tableView->setItemDelegate(m_delegate.get());
    initRows();
    connect(m_model, &QStandardItemModel::itemChanged, this, &PacketBulkReadWidget::itemChanged);
}

PacketBulkReadWidget::~PacketBulkReadWidget() = default;

QString PacketBulkReadWidget::cell(int row, int column) const
{
    // item() gives null for a cell outside the model, which reads as empty text.
    const QStandardItem *item = m_model->item(row, column);
    return item ? item->text() : QString();
}

QByteArray PacketBulkReadWidget::parameters(kes::Protocol version) const
{
    QByteArray out;
    const bool v1 = version == kes::Protocol::Version1;
    // Modbus and any other version get an empty block.
    if (!v1 && version != kes::Protocol::Version2)
        return out;
    // Protocol 1.0 starts with the reserved zero byte.
    if (v1)
        out.append('\0');
    // The last row is the entry row and is left out, whether or not it is partly filled.
    for (int row = 0; row + 1 < m_model->rowCount(); ++row) {
        const int id = cell(row, IdColumn).toInt();
        // A text beyond 16 bits reads as 0, as the editor only keeps digits.
        const quint16 address = cell(row, AddressColumn).toUShort();
        const quint16 length = cell(row, LengthColumn).toUShort();
        // Example for ID 1, address 132, length 4: protocol 1.0 gives 04 01 84 after the reserved
        // byte, keeping only the low byte of each value, while 2.0 gives 01 84 00 04 00.
        if (v1) {
            out.append(char(length & 0xFF));
            out.append(char(id & 0xFF));
            out.append(char(address & 0xFF));
        } else {
            out.append(char(id & 0xFF));
            appendLe16(out, address);
            appendLe16(out, length);
        }
    }
    return out;
}

// Protocol 1.0 blocks start with one reserved byte, which the window strips before handing
// the block over, then hold (length, ID, address) per device; 2.0 blocks hold (ID, address,
// length) with 16-bit address and length. A partial group at the end is ignored.
void PacketBulkReadWidget::setParameters(kes::Protocol version, const QByteArray &parameters)
{
    const bool v1 = version == kes::Protocol::Version1;
    if (!v1 && version != kes::Protocol::Version2)
        return;
    // Blocking the widget's signals keeps packetChanged silent, and m_quiet keeps itemChanged from
    // running updateRows while rows are appended.
    const QSignalBlocker blocker(this);
    m_quiet = true;
    // clear() drops the column count and the header labels too, so both are set again.
    m_model->clear();
    m_model->setColumnCount(3);
    setHeaders();
    const auto byte = [&](int i) { return quint8(parameters.at(i)); };
    const int group = v1 ? 3 : 5;
    // Example with protocol 1.0 bytes 04 01 84: one row with ID 1, address 132 and length 4.
    for (int at = 0; at + group <= parameters.size(); at += group) {
        if (v1) {
            appendRow(QString::number(byte(at + 1)), QString::number(byte(at + 2)),
                      QString::number(byte(at)));
        } else {
            appendRow(QString::number(byte(at)),
                      QString::number(byte(at + 1) | (byte(at + 2) << 8)),
                      QString::number(byte(at + 3) | (byte(at + 4) << 8)));
        }
    }
    // The entry row goes last, as parameters and updateRows expect.
    appendRow(QString(), QString(), QString());
    m_quiet = false;
}

void PacketBulkReadWidget::initRows()
{
    // The caller's quiet state is restored rather than cleared, as updateRows and
    // removeSelectedRows call this while already quiet.
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    m_model->clear();
    m_model->setColumnCount(3);
    setHeaders();
    // One default device (ID 1, address 1, length 0) followed by the entry row.
    appendRow(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"));
    appendRow(QString(), QString(), QString());
    m_quiet = wasQuiet;
}

void PacketBulkReadWidget::setHeaders()
{
    // Called after every clear() and on a language change, as the labels live in the model and not
    // in the form.
    m_model->setHorizontalHeaderLabels({tr("ID"), tr("Address"), tr("Length")});
}

void PacketBulkReadWidget::appendRow(const QString &id, const QString &address,
                                     const QString &length)
{
    m_model->appendRow(
        {new QStandardItem(id), new QStandardItem(address), new QStandardItem(length)});
}

void PacketBulkReadWidget::itemChanged(QStandardItem *)
{
    if (!m_quiet)
        updateRows();
}

void PacketBulkReadWidget::updateRows()
{
    m_quiet = true;
    // A model left with fewer than two rows gets the default rows back.
    if (m_model->rowCount() < 2)
        initRows();
    const int last = m_model->rowCount() - 1;
    // Only a last row with all three cells filled becomes a device row; a new empty entry row then
    // follows it.
    if (!cell(last, IdColumn).isEmpty() && !cell(last, AddressColumn).isEmpty() &&
        !cell(last, LengthColumn).isEmpty())
        appendRow(QString(), QString(), QString());
    m_quiet = false;
    // Emitted on every pass, also when no row was added.
    emit packetChanged();
}

void PacketBulkReadWidget::removeSelectedRows()
{
    // At two rows or fewer only one device row and the entry row remain, and nothing is removed.
    if (m_model->rowCount() <= 2)
        return;
    m_quiet = true;
    kes::removeSelectedRows(ui->tableView, m_model);
    // Removing every row, the entry row included, falls back to the default rows.
    if (m_model->rowCount() < 2)
        initRows();
    m_quiet = false;
}

void PacketBulkReadWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        // updateRows follows to restore the entry row and announce the change, which it does even
        // when nothing was removed.
        removeSelectedRows();
        updateRows();
    }
}

void PacketBulkReadWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Both the form's texts and the model's header labels are translated again, and the event
        // is not passed on to QWidget.
        ui->retranslateUi(this);
        setHeaders();
        return;
    }
    QWidget::changeEvent(event);
}
