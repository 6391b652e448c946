/*
 * Shows a caller-owned list of bridge endpoints as a two-column table of address and port text.
 * Add and double-click open VantrelDialog, and remove drops a row. Each accepted change rebuilds
 * the whole list from the table through updateOption. The constructor only reads the list.
 */
#include "dormant/vantreloptionwidget.h"

#include "devmodel/options.h"
#include "dormant/vantreldialog.h"
#include "ui_vantreloptionwidget.h"

#include <QStandardItemModel>

const QString VantrelOptionWidget::defaultVantrelAddress = QStringLiteral("192.168.0.200");

VantrelOptionWidget::VantrelOptionWidget(QVector<kes::BridgeEndpoint> *list, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::VantrelOptionWidget>())
    , m_list(list)
    , m_model(new QStandardItemModel(0, 2, this))
{
    ui->setupUi(this);
    ui->vantrelView->setModel(m_model);
    m_model->setHorizontalHeaderLabels({QStringLiteral("IP Address"), QStringLiteral("Port")});
    for (const kes::BridgeEndpoint &endpoint : qAsConst(*m_list))
        m_model->appendRow({new QStandardItem(endpoint.address),
                            new QStandardItem(QString::number(endpoint.port))});
}

VantrelOptionWidget::~VantrelOptionWidget() = default;

void VantrelOptionWidget::on_addButton_clicked()
{
    VantrelDialog dialog(this);
    dialog.setAddress(defaultVantrelAddress, defaultVantrelPort);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new row goes last, so the new endpoint ends up last in the list.
    m_model->appendRow(
        {new QStandardItem(dialog.address), new QStandardItem(QString::number(dialog.port))});
    updateOption();
}

void VantrelOptionWidget::on_removeButton_clicked()
{
    const QItemSelectionModel *selection = ui->vantrelView->selectionModel();
    if (!selection)
        return;
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return;
    // Only the first selected row is removed, even when several are selected.
    m_model->removeRow(rows.first().row());
    updateOption();
}

void VantrelOptionWidget::on_vantrelView_doubleClicked(const QModelIndex &index)
{
    const int row = index.row();
    VantrelDialog dialog(this);
    // The port is read back from the cell text; toUShort gives 0 for text that is not a number
    // from 0 to 65535.
    dialog.setAddress(m_model->item(row, 0)->text(), m_model->item(row, 1)->text().toUShort());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_model->item(row, 0)->setText(dialog.address);
    m_model->item(row, 1)->setText(QString::number(dialog.port));
    updateOption();
}

void VantrelOptionWidget::updateOption()
{
    // Clearing and refilling makes the list follow the table's row order after any change.
    m_list->clear();
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_list->append({m_model->item(row, 0)->text(), m_model->item(row, 1)->text().toUShort()});
}
