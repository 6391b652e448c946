/*
 * Shows the dump options as a four-column table (check, colour, item name, Y axis) and writes
 * every change straight back into the kes::DumpOption. Each row keeps its colour under DataRole in
 * column 1 and its axis as text in column 3. The check box and the colour label are index widgets
 * over cells 0 and 1. storeDump maps each row back to the option's pwm, current, velocity,
 * position or goal item by the row name's place in kes::dumpItemNames, and saves the row number as
 * the order. Selecting a row loads its colour and axis into the side editors; Apply writes them
 * back to the row.
 */
#include "dormant/dumpoptionwidget.h"

#include "devmodel/options.h"
#include "ui_dumpoptionwidget.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>

DumpOptionWidget::DumpOptionWidget(kes::DumpOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::DumpOptionWidget>())
    , m_option(option)
    , m_model(std::make_unique<QStandardItemModel>(0, 4))
{
    ui->setupUi(this);
    m_model->setHorizontalHeaderLabels({QString(), tr("Color"), tr("Item"), tr("Y-Axis")});
    ui->readView->setModel(m_model.get());
    ui->readView->header()->setDefaultAlignment(Qt::AlignCenter);
    // Pixel widths of the check, colour, item and axis columns.
    const int widths[] = {30, 60, 160, 60};
    for (int column = 0; column < 4; ++column)
        ui->readView->setColumnWidth(column, widths[column]);
    // One row per place in the order, taken from the first item that holds it.
    for (int order = 0; order < 5; ++order) {
        // For each order 0 to 4, only the first non-null item holding it becomes a row. Orders
        // outside that range get no row, and an unused order leaves no gap. Example: items with
        // orders 0, 2, 2 and 3 give three rows, and the second item with order 2 is not shown.
        for (const QSharedPointer<kes::DumpItem> &item : qAsConst(m_option->items)) {
            if (!item || item->order != order)
                continue;
            auto *checkCell = new QStandardItem;
            checkCell->setData(item->checked, DataRole);
            auto *colorCell = new QStandardItem;
            colorCell->setData(item->color, DataRole);
            auto *axisCell = new QStandardItem(QString::number(item->yAxis));
            axisCell->setTextAlignment(Qt::AlignCenter);
            m_model->appendRow({checkCell, colorCell, new QStandardItem(item->name), axisCell});
            // The row must already exist so that its indexes can carry the widgets.
            setRowWidgets(m_model->rowCount() - 1, item->checked, item->color);
            break;
        }
    }
    // These blockers stay active to the end of the constructor, so loading the times does not call
    // storeDump.
    const QSignalBlocker dump(ui->dumpSpin);
    const QSignalBlocker step(ui->stepSpin);
    const QSignalBlocker interval(ui->intervalSpin);
    ui->dumpSpin->setValue(m_option->dumpTime);
    ui->stepSpin->setValue(m_option->stepTime);
    ui->intervalSpin->setValue(m_option->intervalTime);
    // Connected after setModel, since setModel replaces the view's selection model.
    connect(ui->readView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DumpOptionWidget::onSelectionChanged);
}

DumpOptionWidget::~DumpOptionWidget() = default;

// --- the table --------------------------------------------------------------------------------

void DumpOptionWidget::setRowWidgets(int row, bool checked, const QColor &color)
{
    auto *check = new QCheckBox;
    check->setStyleSheet(QStringLiteral("padding: 0px 0px 0px 7px;"));
    check->setChecked(checked);
    connect(check, &QCheckBox::stateChanged, this, &DumpOptionWidget::onCheckStateChanged);
    ui->readView->setIndexWidget(m_model->index(row, 0), check);
    setColorLabel(row, color);
}

void DumpOptionWidget::setColorLabel(int row, const QColor &color)
{
    auto *label = new QLabel;
    label->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
    ui->readView->setIndexWidget(m_model->index(row, 1), label);
}

// The checked state lives only in the check box widget, not in the model; a row without one reads
// as unchecked.
bool DumpOptionWidget::isRowChecked(int row) const
{
    const auto *check =
        qobject_cast<QCheckBox *>(ui->readView->indexWidget(m_model->index(row, 0)));
    return check && check->isChecked();
}

int DumpOptionWidget::selectedRow() const
{
    const QModelIndexList indexes = ui->readView->selectionModel()->selectedIndexes();
    return indexes.isEmpty() ? -1 : indexes.first().row();
}

void DumpOptionWidget::storeDump()
{
    m_option->dumpTime = ui->dumpSpin->value();
    m_option->stepTime = ui->stepSpin->value();
    m_option->intervalTime = ui->intervalSpin->value();
    const QSharedPointer<kes::DumpItem> kinds[] = {
        m_option->pwm, m_option->current, m_option->velocity, m_option->position, m_option->goal};
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // The name's place in kes::dumpItemNames selects the entry of kinds. Those names must
        // therefore be in the same order as pwm, current, velocity, position and goal.
        const int kind = kes::dumpItemNames.indexOf(m_model->item(row, 2)->text());
        // A row of no known kind, or a kind whose item the record lacks, is not written.
        if (kind < 0 || !kinds[kind])
            continue;
        kes::DumpItem &item = *kinds[kind];
        item.color = m_model->item(row, 1)->data(DataRole).value<QColor>();
        item.yAxis = m_model->item(row, 3)->text().toInt();
        // The row number becomes the item's order, which keeps the order after a move.
        item.order = row;
        item.checked = isRowChecked(row);
    }
}

void DumpOptionWidget::setColor(const QColor &color)
{
    m_color = color;
    ui->colorButton->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
}

// Example: moving row 2 up gives target 1. The first row cannot move up and the last cannot move
// down. The check state and colour are read before takeRow, and setRowWidgets rebuilds both
// widgets at the target. The whole target row is then selected and the new order is stored.
void DumpOptionWidget::moveSelectedRow(int offset)
{
    const int row = selectedRow();
    const int target = row + offset;
    if (row < 0 || target < 0 || target >= m_model->rowCount())
        return;
    const bool checked = isRowChecked(row);
    const QColor color = m_model->item(row, 1)->data(DataRole).value<QColor>();
    m_model->insertRow(target, m_model->takeRow(row));
    setRowWidgets(target, checked, color);
    ui->readView->selectionModel()->select(
        m_model->index(target, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    storeDump();
}

// --- slots ------------------------------------------------------------------------------------

void DumpOptionWidget::on_dumpSpin_valueChanged(int)
{
    storeDump();
}

void DumpOptionWidget::on_stepSpin_valueChanged(int)
{
    storeDump();
}

void DumpOptionWidget::on_intervalSpin_valueChanged(int)
{
    storeDump();
}

void DumpOptionWidget::onCheckStateChanged(int)
{
    storeDump();
}

void DumpOptionWidget::on_upButton_clicked()
{
    moveSelectedRow(-1);
}

void DumpOptionWidget::on_downButton_clicked()
{
    moveSelectedRow(1);
}

void DumpOptionWidget::onSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    // Only loads the row's colour and axis into the side editors; nothing is written until Apply.
    if (selected.indexes().isEmpty())
        return;
    const int row = selected.indexes().first().row();
    setColor(m_model->item(row, 1)->data(DataRole).value<QColor>());
    ui->yAxisCombo->setCurrentText(m_model->item(row, 3)->text());
}

void DumpOptionWidget::on_applyButton_clicked()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The colour goes to both the label and DataRole, because storeDump reads the model, not the
    // label.
    setColorLabel(row, m_color);
    m_model->item(row, 1)->setData(m_color, DataRole);
    m_model->item(row, 3)->setText(ui->yAxisCombo->currentText());
    storeDump();
}

void DumpOptionWidget::on_colorButton_clicked()
{
    // Only changes the pending colour; the row takes it on Apply.
    const QColor chosen = QColorDialog::getColor(m_color, nullptr, QString());
    if (chosen.isValid())
        setColor(chosen);
}
