/*
 * Shows the record's packet-monitor items in a five-column table (colour, ID, model name, item, Y
 * axis) and keeps options->packetMonitor.items in step with it. DataRole holds the colour in the
 * first cell and the model number in the model cell, beside the model name as text. The registry
 * supplies the model names for the combo and turns a chosen name into its number when a row is
 * added or applied. Selecting a row loads it into the editor, Apply writes the editor back, and
 * every table change ends in storeItems.
 */
#include "dormant/packetmonitoroptionwidget.h"

#include "devmodel/constants.h"
#include "devmodel/modelnames.h"
#include "devmodel/options.h"
#include "dormant/modelselectdialog.h"
#include "options/optionsmessage.h"
#include "ui_packetmonitoroptionwidget.h"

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

PacketMonitorOptionWidget::PacketMonitorOptionWidget(kes::Options *options,
                                                     const kes::ModelRegistry *registry,
                                                     QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketMonitorOptionWidget>())
    , m_registry(registry)
    , m_options(options)
    , m_model(std::make_unique<QStandardItemModel>(0, 5))
{
    ui->setupUi(this);
    m_model->setHorizontalHeaderLabels(
        {tr("Color"), tr("ID"), tr("Model Name"), tr("Item"), tr("Y-Axis")});
    ui->monitorView->setModel(m_model.get());
    ui->monitorView->header()->setDefaultAlignment(Qt::AlignCenter);
    // Widths in header order: Color, ID, Model Name, Item, Y-Axis.
    const int widths[] = {60, 60, 160, 160, 60};
    for (int column = 0; column < 5; ++column)
        ui->monitorView->setColumnWidth(column, widths[column]);
    // appendRow does not call storeItems, so filling the table at start-up leaves the record as it
    // was.
    for (const kes::PacketMonitorItem &item : qAsConst(m_options->packetMonitor.items))
        appendRow(item.color, item.id, item.modelName, item.modelNumber, item.name, item.yAxis);
    ui->modelCombo->addItems(kes::modelNames(*m_registry));
    ui->itemComboBox->addItems(m_options->graph.itemNames);
    connect(ui->monitorView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PacketMonitorOptionWidget::onSelectionChanged);
}

PacketMonitorOptionWidget::~PacketMonitorOptionWidget() = default;

// --- the table --------------------------------------------------------------------------------

void PacketMonitorOptionWidget::appendRow(const QColor &color, int id, const QString &modelName,
                                          int modelNumber, const QString &name, int yAxis)
{
    auto *colorCell = new QStandardItem;
    // DataRole holds a different thing per column: a QColor here and the model number in the model
    // cell.
    colorCell->setData(color, DataRole);
    auto *modelCell = new QStandardItem(modelName);
    // The number is kept next to the name, so storeItems reads it from the cell without looking
    // the name up again.
    modelCell->setData(modelNumber, DataRole);
    m_model->appendRow({colorCell, centredItem(QString::number(id)), modelCell,
                        new QStandardItem(name), centredItem(QString::number(yAxis))});
    setColorLabel(m_model->rowCount() - 1, color);
}

void PacketMonitorOptionWidget::setColorLabel(int row, const QColor &color)
{
    auto *label = new QLabel;
    label->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
    ui->monitorView->setIndexWidget(m_model->index(row, 0), label);
}

int PacketMonitorOptionWidget::selectedRow() const
{
    const QModelIndexList indexes = ui->monitorView->selectionModel()->selectedIndexes();
    // The row of the first selected index, or -1 when nothing is selected.
    return indexes.isEmpty() ? -1 : indexes.first().row();
}

void PacketMonitorOptionWidget::setColor(const QColor &color)
{
    m_color = color;
    ui->colorButton->setStyleSheet(QStringLiteral("background: %1").arg(color.name()));
}

void PacketMonitorOptionWidget::storeItems()
{
    QVector<kes::PacketMonitorItem> &items = m_options->packetMonitor.items;
    items.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        kes::PacketMonitorItem item;
        // Columns are read by fixed position (0 colour, 1 ID, 2 model, 3 item, 4 Y axis); ID and Y
        // axis text that is not a number stores 0.
        item.color = m_model->item(row, 0)->data(DataRole).value<QColor>();
        item.id = m_model->item(row, 1)->text().toInt();
        item.name = m_model->item(row, 3)->text();
        item.yAxis = m_model->item(row, 4)->text().toInt();
        item.modelName = m_model->item(row, 2)->text();
        // The number comes from the cell, so a row keeps the number it was given when it was added
        // or applied.
        item.modelNumber = m_model->item(row, 2)->data(DataRole).toInt();
        items.append(item);
    }
}

void PacketMonitorOptionWidget::moveSelectedRow(int offset)
{
    const int row = selectedRow();
    const int target = row + offset;
    // With 3 rows, moving row 2 down gives target 3 and moving row 0 up gives -1; both return
    // without a change.
    if (row < 0 || target < 0 || target >= m_model->rowCount())
        return;
    // The colour is read before the row is taken out, and a new swatch is made at the target,
    // because the old label went with the removed row.
    const QColor color = m_model->item(row, 0)->data(DataRole).value<QColor>();
    m_model->insertRow(target, m_model->takeRow(row));
    setColorLabel(target, color);
    // Re-selecting the moved row lets repeated clicks keep moving it and reloads the editor from
    // it.
    ui->monitorView->selectionModel()->select(
        m_model->index(target, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    storeItems();
}

// --- slots ------------------------------------------------------------------------------------

void PacketMonitorOptionWidget::onSelectionChanged(const QItemSelection &selected,
                                                   const QItemSelection &)
{
    // A change that only deselects leaves the editor alone.
    if (selected.indexes().isEmpty())
        return;
    const int row = selected.indexes().first().row();
    setColor(m_model->item(row, 0)->data(DataRole).value<QColor>());
    ui->idSpin->setValue(m_model->item(row, 1)->text().toInt());
    ui->modelCombo->setCurrentText(m_model->item(row, 2)->text());
    ui->itemComboBox->setCurrentText(m_model->item(row, 3)->text());
    ui->yAxisCombo->setCurrentText(m_model->item(row, 4)->text());
}

void PacketMonitorOptionWidget::on_addButton_clicked()
{
    // The record's count equals the table rows because storeItems runs after every change.
    if (m_options->packetMonitor.items.size() >= maxItems) {
        kes::showOptionsWarning(this, tr("Graph read item is FULL!!!") + QLatin1Char('\n') +
                                          tr("The maximum number of graph read items is 10.") +
                                          QLatin1Char('\n') + tr("Retry after remove items."));
        return;
    }
    // Colours cycle by row count, so once the palette is used up the first colour comes round
    // again.
    const QColor color(kes::curveColors.at(m_model->rowCount() % kes::curveColors.size()));
    const QString model = ui->modelCombo->currentText();
    // The model name is turned into its number once, here, and both are stored in the new row's
    // model cell.
    appendRow(color, ui->idSpin->value(), model, kes::modelNumberOf(*m_registry, model),
              ui->itemComboBox->currentText(), ui->yAxisCombo->currentText().toInt());
    storeItems();
}

void PacketMonitorOptionWidget::on_removeButton_clicked()
{
    const QModelIndexList rows = ui->monitorView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Only the first selected row is removed.
    m_model->removeRow(rows.first().row());
    storeItems();
}

void PacketMonitorOptionWidget::on_upButton_clicked()
{
    moveSelectedRow(-1);
}

void PacketMonitorOptionWidget::on_downButton_clicked()
{
    moveSelectedRow(1);
}

void PacketMonitorOptionWidget::on_colorButton_clicked()
{
    const QColor chosen = QColorDialog::getColor(m_color, nullptr, QString());
    // An invalid colour means the dialog was cancelled, so the current colour is kept.
    if (chosen.isValid())
        setColor(chosen);
}

void PacketMonitorOptionWidget::on_modelButton_clicked()
{
    ModelSelectDialog dialog(this);
    // Only an accepted dialog changes the combo; no table row changes until Add or Apply.
    if (dialog.exec() == QDialog::Accepted)
        ui->modelCombo->setCurrentText(dialog.modelName);
}

void PacketMonitorOptionWidget::on_applyButton_clicked()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The swatch and the stored colour are replaced together, so they stay in step.
    setColorLabel(row, m_color);
    m_model->item(row, 0)->setData(m_color, DataRole);
    m_model->item(row, 1)->setText(QString::number(ui->idSpin->value()));
    const QString model = ui->modelCombo->currentText();
    m_model->item(row, 2)->setText(model);
    // Name and number of the model cell are rewritten together, so the stored number always
    // belongs to the name shown.
    m_model->item(row, 2)->setData(kes::modelNumberOf(*m_registry, model), DataRole);
    m_model->item(row, 3)->setText(ui->itemComboBox->currentText());
    m_model->item(row, 4)->setText(ui->yAxisCombo->currentText());
    storeItems();
}
