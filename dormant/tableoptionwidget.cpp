/*
 * Fills two list widgets from the control options and moves names between them. After each move
 * the hidden list is rebuilt from the hide list's rows, so while the page is open the hide list
 * widget decides what is stored. A move copies an item's text into a new item in the target list
 * and deletes the original.
 */
#include "dormant/tableoptionwidget.h"

#include "devmodel/options.h"
#include "ui_tableoptionwidget.h"

TableOptionWidget::TableOptionWidget(kes::ControlOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TableOptionWidget>())
    , m_option(option)
{
    ui->setupUi(this);
    // Hidden names are shown even when no description offers them, so they can be released.
    ui->hideList->addItems(m_option->hiddenItems);
    // A name that is both listed and hidden appears only in the hide list.
    for (const QString &name : qAsConst(m_option->tableItems)) {
        if (!m_option->hiddenItems.contains(name))
            ui->showList->addItem(name);
    }
}

TableOptionWidget::~TableOptionWidget() = default;

void TableOptionWidget::move(QListWidget *from, QListWidget *to,
                             const QList<QListWidgetItem *> &items)
{
    for (QListWidgetItem *item : items) {
        // The row is looked up for each item, because every earlier removal shifts the rows that
        // follow.
        to->addItem(item->text());
        delete from->takeItem(from->row(item));
    }
}

void TableOptionWidget::moveAll(QListWidget *from, QListWidget *to)
{
    // Walks from the last row down, so taking a row never shifts the rows still to visit.
    for (int row = from->count() - 1; row >= 0; --row) {
        to->addItem(from->item(row)->text());
        delete from->takeItem(row);
    }
}

void TableOptionWidget::updateOption()
{
    // Rebuilt in full, in the hide list's row order, instead of being edited in place.
    m_option->hiddenItems.clear();
    for (int row = 0; row < ui->hideList->count(); ++row)
        m_option->hiddenItems.append(ui->hideList->item(row)->text());
}

void TableOptionWidget::on_showButton_clicked()
{
    move(ui->hideList, ui->showList, ui->hideList->selectedItems());
    updateOption();
}

void TableOptionWidget::on_hideButton_clicked()
{
    move(ui->showList, ui->hideList, ui->showList->selectedItems());
    updateOption();
}

void TableOptionWidget::on_showAllButton_clicked()
{
    moveAll(ui->hideList, ui->showList);
    updateOption();
}

void TableOptionWidget::on_hideAllButton_clicked()
{
    moveAll(ui->showList, ui->hideList);
    updateOption();
}

void TableOptionWidget::on_showList_itemDoubleClicked(QListWidgetItem *item)
{
    // A double-clicked item is moved alone, whatever else is selected.
    move(ui->showList, ui->hideList, {item});
    updateOption();
}

void TableOptionWidget::on_hideList_itemDoubleClicked(QListWidgetItem *item)
{
    move(ui->hideList, ui->showList, {item});
    updateOption();
}
