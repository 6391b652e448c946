/*
 * Edits the graph page's record through a three-column table model (colour, item name, Y axis) and
 * the edit controls beside it. The table is the working copy: add, remove, move and apply change
 * the model first, and then updateOption rebuilds the record's item list and interval from it.
 * Selecting a row loads its colour, name and axis into the editors, and Apply writes them back to
 * that row. The check boxes and the interval box write their own fields straight into the record.
 */
#include "options/graphoptionwidget.h"

#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "options/optionsmessage.h"
#include "ui_graphoptionwidget.h"

#include <QColorDialog>
#include <QLabel>
#include <QStandardItemModel>

GraphOptionWidget::GraphOptionWidget(kes::GraphOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::GraphOptionWidget>())
    , m_model(new QStandardItemModel(0, 3, this))
    , m_option(option)
{
    ui->setupUi(this);
    m_model->setHorizontalHeaderLabels({tr("Color"), tr("Item"), tr("Y-Axis")});
    ui->readView->setModel(m_model);
    ui->readView->setColumnWidth(0, 60);
    ui->readView->setColumnWidth(1, 160);
    ui->readView->setColumnWidth(2, 60);
    // Rows go in before the check boxes are set. If setting a box changes its state, its
    // auto-connected slot runs updateOption, which rebuilds the items from the table, so the table
    // must already hold them.
    for (const kes::GraphItem &item : qAsConst(m_option->items))
        appendRow(item.color, item.name, item.yAxis);
    ui->itemComboBox->addItems(m_option->itemNames);
    ui->readIntervalSpinBox->setValue(m_option->interval);
    ui->withAgingCheckBox->setChecked(m_option->withAging);
    ui->speedModeCheckBox->setChecked(m_option->speedMode);
    ui->printModeCheckBox->setChecked(m_option->printMode);
    connect(ui->readView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GraphOptionWidget::onSelectionChanged);
    ui->withAgingCheckBox->hide();
}

GraphOptionWidget::~GraphOptionWidget() = default;

// --- the table --------------------------------------------------------------------------------

void GraphOptionWidget::appendRow(const QColor &color, const QString &name, int yAxis)
{
    auto *colorCell = new QStandardItem;
    // The colour is kept in ColorRole on the first cell because that cell shows a label widget
    // instead of text; updateOption and the selection handler read it back from there.
    colorCell->setData(color, ColorRole);
    m_model->appendRow(
        {colorCell, new QStandardItem(name), new QStandardItem(QString::number(yAxis))});
    setColorLabel(m_model->rowCount() - 1, color);
}

void GraphOptionWidget::setColorLabel(int row, const QColor &color)
{
    // Index widgets belong to a view cell and not to the model, so appending, moving and Apply
    // each call this to draw the label at the row's current position and colour.
    auto *label = new QLabel;
    label->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
    ui->readView->setIndexWidget(m_model->index(row, 0), label);
}

int GraphOptionWidget::selectedRow() const
{
    const QModelIndexList rows = ui->readView->selectionModel()->selectedIndexes();
    // Returns -1 when nothing is selected, and every caller treats a negative row as no selection.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void GraphOptionWidget::updateOption()
{
    // Rebuilds the whole list in table order. Scale and offset have no control on this page, so
    // each item gets 1.0 and 0.
    m_option->items.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        kes::GraphItem item;
        item.color = m_model->item(row, 0)->data(ColorRole).value<QColor>();
        item.name = m_model->item(row, 1)->text();
        item.yAxis = m_model->item(row, 2)->text().toInt();
        item.scale = 1.0;
        item.offset = 0;
        m_option->items.append(item);
    }
    m_option->interval = ui->readIntervalSpinBox->value();
}

void GraphOptionWidget::setColor(const QColor &color)
{
    m_color = color;
    ui->colorButton->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
}

// --- buttons ----------------------------------------------------------------------------------

void GraphOptionWidget::on_addButton_clicked()
{
    // Counts the record's items, which updateOption keeps equal to the table's rows, so ten rows
    // refuse an eleventh.
    if (m_option->items.size() >= maxReadItems) {
        kes::showOptionsWarning(this, tr("Graph read item is FULL!!!") + QLatin1Char('\n') +
                                          tr("The maximum number of graph read items is 10.") +
                                          QLatin1Char('\n') + tr("Retry after remove items."));
        return;
    }
    // Colours cycle through the curve palette by row count: with 3 rows, the new row takes palette
    // entry 3 modulo the palette's length.
    const QColor color(kes::curveColors.at(m_model->rowCount() % kes::curveColors.size()));
    appendRow(color, ui->itemComboBox->currentText(), ui->yAxisCombo->currentText().toInt());
    updateOption();
}

void GraphOptionWidget::on_removeButton_clicked()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_model->removeRow(row);
    updateOption();
}

void GraphOptionWidget::on_upButton_clicked()
{
    moveSelectedRow(-1);
}

void GraphOptionWidget::on_downButton_clicked()
{
    moveSelectedRow(1);
}

void GraphOptionWidget::moveSelectedRow(int offset)
{
    const int row = selectedRow();
    const int target = row + offset;
    // Returns with no selection or with a target outside the table; for example, moving row 0 up
    // gives -1, and nothing moves.
    if (row < 0 || target < 0 || target >= m_model->rowCount())
        return;
    // The colour is read before takeRow so that the label can be drawn again at the target row.
    const QColor color = m_model->item(row, 0)->data(ColorRole).value<QColor>();
    const QList<QStandardItem *> cells = m_model->takeRow(row);
    m_model->insertRow(target, cells);
    setColorLabel(target, color);
    QItemSelectionModel *selection = ui->readView->selectionModel();
    // Reselects the moved row, so repeated up or down presses keep moving the same item.
    selection->clearSelection();
    selection->select(m_model->index(target, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    updateOption();
}

void GraphOptionWidget::on_colorButton_clicked()
{
    // An invalid colour means the dialog was cancelled. A chosen colour changes only the editor
    // until Apply writes it to a row.
    const QColor chosen = QColorDialog::getColor(m_color, nullptr, QString());
    if (chosen.isValid())
        setColor(chosen);
}

void GraphOptionWidget::on_applyButton_clicked()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    setColorLabel(row, m_color);
    m_model->item(row, 0)->setData(m_color, ColorRole);
    m_model->item(row, 1)->setText(ui->itemComboBox->currentText());
    m_model->item(row, 2)->setText(ui->yAxisCombo->currentText());
    updateOption();
}

void GraphOptionWidget::onSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    // A pure deselection gives an empty selected set, and the editors keep their values.
    if (selected.indexes().isEmpty())
        return;
    const int row = selected.indexes().first().row();
    setColor(m_model->item(row, 0)->data(ColorRole).value<QColor>());
    const int item = ui->itemComboBox->findText(m_model->item(row, 1)->text());
    // A name or axis that is not in a combo box leaves that box as it was.
    if (item >= 0)
        ui->itemComboBox->setCurrentIndex(item);
    const int axis = ui->yAxisCombo->findText(m_model->item(row, 2)->text());
    if (axis >= 0)
        ui->yAxisCombo->setCurrentIndex(axis);
}

// --- flags and interval -----------------------------------------------------------------------

void GraphOptionWidget::on_withAgingCheckBox_stateChanged(int state)
{
    // Besides the flag, this also rebuilds the items and interval from the table, as the two mode
    // boxes below do.
    m_option->withAging = state == Qt::Checked;
    updateOption();
}

void GraphOptionWidget::on_speedModeCheckBox_stateChanged(int state)
{
    m_option->speedMode = state == Qt::Checked;
    updateOption();
}

void GraphOptionWidget::on_printModeCheckBox_stateChanged(int state)
{
    m_option->printMode = state == Qt::Checked;
    updateOption();
}

void GraphOptionWidget::on_readIntervalSpinBox_valueChanged(int value)
{
    // Writes only the interval and leaves the items as they are.
    m_option->interval = value;
}
