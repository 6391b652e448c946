/*
 * Lists the log table's columns as check entries taken from its header items, keeps the "Select
 * All" entry in step with them, and on OK hides each column whose entry is not fully checked. One
 * user action on an entry arrives as both a click and a change signal, so takeReport lets only the
 * first of the pair act. The state shown is read from the table's hidden columns at construction.
 */
#include "diagnosis/resultfilterdialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column entries never set this role, so their data converts to 0 and only the first entry
// matches.
constexpr int markRole = Qt::UserRole + 1; // -1 on the "Select All" entry

bool isSelectAll(const QListWidgetItem *item)
{
    return item->data(markRole).toInt() == -1;
}

QListWidgetItem *checkableEntry(const QString &text, Qt::CheckState state)
{
    auto *entry = new QListWidgetItem(text);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(state);
    return entry;
}

} // namespace

ResultFilterDialog::ResultFilterDialog(QTableWidget *table, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_table(table)
{
    setWindowTitle(tr("Filter"));
    resize(400, 500);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setAlternatingRowColors(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item {\n\tpadding: 3px;\n}\n"));
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    // Its starting state is overwritten by updateSelectAll below, once the column entries exist.
    QListWidgetItem *all = checkableEntry(tr("Select All"), Qt::Unchecked);
    all->setData(markRole, -1);
    m_list->addItem(all);
    for (int c = 0; m_table && c < m_table->columnCount(); ++c) {
        const QTableWidgetItem *header = m_table->horizontalHeaderItem(c);
        if (!header)
            continue;
        m_list->addItem(checkableEntry(header->text(),
                                       m_table->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked));
    }
    // With no table or no headed columns, nothing is unchecked, so "Select All" starts checked.
    updateSelectAll();

    // Connects on_okButton_clicked and on_cancelButton_clicked through the object names set above,
    // so those names must be set first.
    QMetaObject::connectSlotsByName(this);
    connect(m_list, &QListWidget::itemClicked, this, &ResultFilterDialog::onItemClicked);
    connect(m_list, &QListWidget::itemChanged, this, &ResultFilterDialog::onItemChanged);
}

void ResultFilterDialog::updateSelectAll()
{
    // Blocking keeps this check-state change from being reported as itemChanged, which would pass
    // through takeReport and break the click/change pairing.
    const QSignalBlocker blocker(m_list);
    bool every = true; // partly checked counts as checked
    for (int i = 1; i < m_list->count(); ++i)
        every = every && m_list->item(i)->checkState() != Qt::Unchecked;
    m_list->item(0)->setCheckState(every ? Qt::Checked : Qt::Unchecked);
}

void ResultFilterDialog::sync(QListWidgetItem *changed)
{
    if (!isSelectAll(changed)) {
        updateSelectAll();
        return;
    }
    // Each column entry takes the new state of "Select All", with signals blocked for the same
    // reason as in updateSelectAll.
    const QSignalBlocker blocker(m_list);
    for (int i = 1; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(changed->checkState());
}

bool ResultFilterDialog::takeReport(QListWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return false;
    if (m_handled) {
        m_handled = false;
        return false;
    }
    m_handled = true;
    return true;
}

void ResultFilterDialog::onItemClicked(QListWidgetItem *item)
{
    if (!takeReport(item))
        return;
    // This toggle makes the list report a change next; takeReport passes over that report and
    // resets m_handled.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    sync(item);
}

void ResultFilterDialog::onItemChanged(QListWidgetItem *item)
{
    if (takeReport(item))
        sync(item);
}

void ResultFilterDialog::on_okButton_clicked()
{
    // Entry i stands for column i - 1; a partly checked entry hides its column here, though
    // updateSelectAll counts it as checked.
    for (int i = 1; m_table && i < m_list->count(); ++i)
        m_table->setColumnHidden(i - 1, m_list->item(i)->checkState() != Qt::Checked);
    accept();
}

void ResultFilterDialog::on_cancelButton_clicked()
{
    reject();
}
