/*
 * Keeps a one-column table of device IDs that always ends in an empty entry row, plus address and
 * length spin boxes, and packs them into a Sync Read parameter block. A table edit goes through
 * itemChanged to updateRows, which adds a fresh entry row once the last one is filled and then
 * emits updatePacket. m_quiet keeps the widget's own row edits from re-entering that path.
 * setParameters rebuilds the table from a logged block while this widget's signals are blocked, so
 * nothing is emitted.
 */
#include "packet/packetsyncreadwidget.h"

#include "devmodel/bytereader.h"
#include "packet/numdelegate.h"
#include "ui_packetsyncreadwidget.h"
#include "widgets/tablerows.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSpinBox>
#include <QStandardItemModel>

PacketSyncReadWidget::PacketSyncReadWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketSyncReadWidget>())
    , m_model(new QStandardItemModel(0, 1, this))
    , m_delegate(std::make_unique<NumDelegate>())
{
    ui->setupUi(this);
    ui->tableView->setModel(m_model);
    ui->tableView->setItemDelegate(m_delegate.get());
    m_model->setHorizontalHeaderLabels(m_header);
    initRows();
    connect(m_model, &QStandardItemModel::itemChanged, this, &PacketSyncReadWidget::itemChanged);
}

PacketSyncReadWidget::~PacketSyncReadWidget() = default;

QString PacketSyncReadWidget::cell(int row) const
{
    const QStandardItem *item = m_model->item(row, 0);
    return item ? item->text() : QString();
}

QByteArray PacketSyncReadWidget::parameters() const
{
    QByteArray out;
    const int address = ui->addressSpinBox->value();
    const int length = ui->lengthSpinBox->value();
    // Example: address 0x0084 and length 10 give the bytes 84 00 0A 00.
    out.append(char(address & 0xFF));
    out.append(char((address >> 8) & 0xFF));
    out.append(char(length & 0xFF));
    out.append(char((length >> 8) & 0xFF));
    // The last row is the entry row and is skipped; an empty or non-numeric cell gives 0, and an
    // ID above 255 keeps only its low byte.
    for (int row = 0; row + 1 < m_model->rowCount(); ++row)
        out.append(char(cell(row).toInt() & 0xFF));
    return out;
}

// A block too short to hold the address and length reads the missing bytes as 0.
void PacketSyncReadWidget::setParameters(const QByteArray &parameters)
{
    const QSignalBlocker blocker(this);
    m_quiet = true;
    // clear() also drops the column count and the header labels, so both are set again.
    m_model->clear();
    m_model->setColumnCount(1);
    m_model->setHorizontalHeaderLabels(m_header);
    ui->addressSpinBox->setValue(kes::le16At(parameters, 0));
    ui->lengthSpinBox->setValue(kes::le16At(parameters, 2));
    for (int i = 4; i < parameters.size(); ++i)
        m_model->appendRow(new QStandardItem(QString::number(kes::byteAt(parameters, i))));
    // Each byte from offset 4 has become one ID row; the entry row goes after them.
    m_model->appendRow(new QStandardItem());
    m_quiet = false;
}

void PacketSyncReadWidget::setVersion(kes::Protocol version)
{
    // Lowering the maximum clamps a larger current value, which emits valueChanged and so
    // updatePacket.
    ui->lengthSpinBox->setMaximum(version == kes::Protocol::Version1 ? 248 : 1024);
}

void PacketSyncReadWidget::initRows()
{
    // m_quiet is saved and restored so that callers which already set it, such as updateRows and
    // removeSelectedRows, do not have it cleared early.
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    // A fresh table starts with ID 1 followed by the entry row.
    m_model->appendRow(new QStandardItem(QStringLiteral("1")));
    m_model->appendRow(new QStandardItem());
    m_quiet = wasQuiet;
}

void PacketSyncReadWidget::on_addressSpinBox_valueChanged(int)
{
    emit updatePacket();
}

void PacketSyncReadWidget::on_lengthSpinBox_valueChanged(int)
{
    emit updatePacket();
}

void PacketSyncReadWidget::itemChanged(QStandardItem *)
{
    if (!m_quiet)
        updateRows();
}

void PacketSyncReadWidget::updateRows()
{
    m_quiet = true;
    if (m_model->rowCount() == 0)
        initRows();
    // Only one empty row is kept at the end: filling it adds another, while clearing an earlier
    // cell adds nothing.
    if (!cell(m_model->rowCount() - 1).isEmpty())
        m_model->appendRow(new QStandardItem());
    m_quiet = false;
    emit updatePacket();
}

void PacketSyncReadWidget::removeSelectedRows()
{
    // With two rows or fewer, at most one ID and the entry row remain, and deletion is refused.
    if (m_model->rowCount() <= 2)
        return;
    m_quiet = true;
    kes::removeSelectedRows(ui->tableView, m_model);
    // If the selection took every row, the table restarts from ID 1.
    if (m_model->rowCount() == 0)
        initRows();
    m_quiet = false;
}

void PacketSyncReadWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        removeSelectedRows();
        // updateRows restores a trailing entry row if the deletion removed it, then emits
        // updatePacket. Keys other than Delete are not forwarded to the base class.
        updateRows();
    }
}

void PacketSyncReadWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
