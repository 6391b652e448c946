/*
 * Shows the record's multi-graph items in a four-column table (colour, ID, item, Y axis) and keeps
 * options->multiGraph in step with it. Each colour is stored in the first cell under ColorRole and
 * shown by a QLabel set over that cell. Selecting a row copies it into the editor controls, and
 * Apply writes those controls back into the selected row. Every table or setting change ends in
 * storeItems, which rebuilds the record's item list from the table and copies the interval.
 */
#include "dormant/multigraphoptionwidget.h"

#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "options/optionsmessage.h"
#include "ui_multigraphoptionwidget.h"

#include <QColorDialog>
#include <QLabel>
#include <QStandardItemModel>

namespace {

QStandardItem *centredItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

MultiGraphOptionWidget::MultiGraphOptionWidget(kes::Options *options, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::MultiGraphOptionWidget>())
    , m_options(options)
    , m_model(std::make_unique<QStandardItemModel>(0, 4))
{
    ui->setupUi(this);
    m_model->setHorizontalHeaderLabels({tr("Color"), tr("ID"), tr("Item"), tr("Y-Axis")});
    ui->readView->setModel(m_model.get());
    ui->readView->header()->setDefaultAlignment(Qt::AlignCenter);
    // Widths in header order: Color, ID, Item, Y-Axis.
    const int widths[] = {60, 60, 160, 60};
    for (int column = 0; column < 4; ++column)
        ui->readView->setColumnWidth(column, widths[column]);
    const QVector<kes::MultiGraphItem> items = m_options->multiGraph.items;
    // The table is filled before the controls are set because setting them can run storeItems,
    // which rebuilds the record's items from the table; done the other way round, an empty table
    // would wipe the stored list.
    for (const kes::MultiGraphItem &item : items)
        appendRow(item.color, item.id, item.name, item.yAxis);
    ui->itemComboBox->addItems(m_options->graph.itemNames);
    // The slots connected by name are live here: a value that differs from the form's writes
    // the record back.
    const kes::MultiGraphOption stored = m_options->multiGraph;
    ui->readIntervalSpinBox->setValue(stored.interval);
    ui->withAgingCheckBox->setChecked(stored.withMultiAging);
    ui->fastCheckBox->setChecked(stored.fast);
    connect(ui->readView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MultiGraphOptionWidget::onSelectionChanged);
}

MultiGraphOptionWidget::~MultiGraphOptionWidget() = default;

// --- the table --------------------------------------------------------------------------------

void MultiGraphOptionWidget::appendRow(const QColor &color, int id, const QString &name, int yAxis)
{
    auto *colorCell = new QStandardItem;
    colorCell->setData(color, ColorRole);
    m_model->appendRow({colorCell, centredItem(QString::number(id)), new QStandardItem(name),
                        centredItem(QString::number(yAxis))});
    // The label is the only visible form of the colour; the cell itself holds no text.
    setColorLabel(m_model->rowCount() - 1, color);
}

void MultiGraphOptionWidget::setColorLabel(int row, const QColor &color)
{
    auto *label = new QLabel;
    label->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
    // Setting a new index widget replaces the one already at that cell.
    ui->readView->setIndexWidget(m_model->index(row, 0), label);
}

int MultiGraphOptionWidget::selectedRow() const
{
    const QModelIndexList indexes = ui->readView->selectionModel()->selectedIndexes();
    // The row of the first selected index, or -1 when nothing is selected.
    return indexes.isEmpty() ? -1 : indexes.first().row();
}

void MultiGraphOptionWidget::storeItems()
{
    kes::MultiGraphOption &option = m_options->multiGraph;
    option.items.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        kes::MultiGraphItem item;
        // ID and Y axis are parsed back from cell text, so text that is not a number stores 0.
        item.color = m_model->item(row, 0)->data(ColorRole).value<QColor>();
        item.id = m_model->item(row, 1)->text().toInt();
        item.name = m_model->item(row, 2)->text();
        item.yAxis = m_model->item(row, 3)->text().toInt();
        option.items.append(item);
    }
    // The interval is copied as well, so every storeItems call also leaves the record's interval
    // equal to the spin box.
    option.interval = ui->readIntervalSpinBox->value();
}

void MultiGraphOptionWidget::setColor(const QColor &color)
{
    m_color = color;
    ui->colorButton->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
}

void MultiGraphOptionWidget::moveSelectedRow(int offset)
{
    const int row = selectedRow();
    const int target = row + offset;
    // With 3 rows, moving row 2 down gives target 3, which is not below 3, so nothing happens;
    // moving row 0 up gives -1.
    if (row < 0 || target < 0 || target >= m_model->rowCount())
        return;
    // The colour is read before the row is taken out, and a new swatch is made at the target,
    // because the old label went with the removed row.
    const QColor color = m_model->item(row, 0)->data(ColorRole).value<QColor>();
    m_model->insertRow(target, m_model->takeRow(row));
    setColorLabel(target, color);
    // Re-selecting the moved row lets repeated clicks keep moving the same row; the selection
    // change also reloads the editor from it.
    ui->readView->selectionModel()->select(
        m_model->index(target, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    storeItems();
}

// --- buttons ----------------------------------------------------------------------------------

void MultiGraphOptionWidget::on_addButton_clicked()
{
    // The record's count matches the table rows because storeItems runs after every change.
    if (m_options->multiGraph.items.size() >= maxReadItems) {
        kes::showOptionsWarning(this, tr("Graph read item is FULL!!!") + QLatin1Char('\n') +
                                          tr("The maximum number of graph read items is 10.") +
                                          QLatin1Char('\n') + tr("Retry after remove items."));
        return;
    }
    // Colours cycle by row count: with a palette of n colours, the (n+1)-th row reuses the first.
    const QColor color(kes::curveColors.at(m_model->rowCount() % kes::curveColors.size()));
    appendRow(color, ui->idSpin->value(), ui->itemComboBox->currentText(),
              ui->yAxisCombo->currentText().toInt());
    storeItems();
}

void MultiGraphOptionWidget::on_removeButton_clicked()
{
    const QModelIndexList rows = ui->readView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Only the first selected row is removed.
    m_model->removeRow(rows.first().row());
    storeItems();
}

void MultiGraphOptionWidget::on_upButton_clicked()
{
    moveSelectedRow(-1);
}

void MultiGraphOptionWidget::on_downButton_clicked()
{
    moveSelectedRow(1);
}

void MultiGraphOptionWidget::onSelectionChanged(const QItemSelection &selected,
                                                const QItemSelection &)
{
    // A change that only deselects leaves the editor alone.
    if (selected.indexes().isEmpty())
        return;
    const int row = selected.indexes().first().row();
    setColor(m_model->item(row, 0)->data(ColorRole).value<QColor>());
    ui->idSpin->setValue(m_model->item(row, 1)->text().toInt());
    ui->itemComboBox->setCurrentText(m_model->item(row, 2)->text());
    ui->yAxisCombo->setCurrentText(m_model->item(row, 3)->text());
}

void MultiGraphOptionWidget::on_applyButton_clicked()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Apply replaces the swatch as well as the stored colour, so the two stay in step.
    setColorLabel(row, m_color);
    m_model->item(row, 0)->setData(m_color, ColorRole);
    m_model->item(row, 1)->setText(QString::number(ui->idSpin->value()));
    m_model->item(row, 2)->setText(ui->itemComboBox->currentText());
    m_model->item(row, 3)->setText(ui->yAxisCombo->currentText());
    storeItems();
}

void MultiGraphOptionWidget::on_colorButton_clicked()
{
    const QColor chosen = QColorDialog::getColor(m_color, nullptr, QString());
    // An invalid colour means the dialog was cancelled, so the current colour is kept.
    if (chosen.isValid())
        setColor(chosen);
}

// --- settings ---------------------------------------------------------------------------------

void MultiGraphOptionWidget::on_readIntervalSpinBox_valueChanged(int value)
{
    // storeItems also writes the interval from the spin box, here the same value, and rebuilds the
    // items.
    m_options->multiGraph.interval = value;
    storeItems();
}

void MultiGraphOptionWidget::on_withAgingCheckBox_stateChanged(int state)
{
    // storeItems then rebuilds the items from the table; it does not touch this flag.
    m_options->multiGraph.withMultiAging = state == Qt::Checked;
    storeItems();
}

void MultiGraphOptionWidget::on_fastCheckBox_stateChanged(int state)
{
    m_options->multiGraph.fast = state == Qt::Checked;
    storeItems();
}
