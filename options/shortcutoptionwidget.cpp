/*
 * Builds a three-column table of shortcuts from a kes::ShortcutOption record and writes the record
 * back from that table. The constructor adds one row for each entry of kes::toolNames first. It
 * then adds one row for each stored shortcut whose command is not a tool name, and the CommandRole
 * data on column 0 tells the two kinds apart. Selecting a row loads it into the setting group (the
 * command label or the item combo box and value spin box, plus the key edit), and m_currentRow
 * remembers that row so the edit slots know where to write. Every edit, add and remove ends in
 * updateOption, which clears the record's list and rebuilds it from the rows in order.
 */
#include "options/shortcutoptionwidget.h"

#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "options/kesshortcutedit.h"
#include "options/optionsmessage.h"
#include "ui_shortcutoptionwidget.h"

#include <QKeyEvent>
#include <QStandardItemModel>

namespace {
// Fills the Value column of tool rows and the command label when no row is shown; updateOption
// reads it back as 0 because toInt fails on it.
const QString noValue = QStringLiteral("-");
} // namespace

ShortcutOptionWidget::ShortcutOptionWidget(kes::ShortcutOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ShortcutOptionWidget>())
    , m_model(nullptr)
    , m_option(option)
    , m_keyEdit(nullptr)
{
    m_columnTitles = QStringList{tr("Command"), tr("Value"), tr("Key")};
    // Display names are paired with kes::toolNames by position, so this list must keep the same
    // order as kes::toolNames.
    const QStringList displayNames = {
        tr("Knowbase"), tr("Scan"),     tr("Connect"), tr("Options"), tr("Graph"),
        tr("Packet"),   tr("Recovery"), tr("Update"),  tr("About"),   tr("Load Control Table")};
    for (int i = 0; i < kes::toolNames.size(); ++i)
        m_commandNames.insert(kes::toolNames.at(i), displayNames.at(i));
    // The form's widgets exist only after setupUi, so everything below that touches ui-> must
    // follow it.
    ui->setupUi(this);

    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(m_columnTitles);
    ui->shortcutView->setModel(m_model);
    ui->shortcutView->setColumnWidth(0, 200);
    // Every tool gets a row whether or not the record holds a shortcut for it, so tool rows always
    // come first and in kes::toolNames order.
    for (const QString &command : kes::toolNames)
        addToolRow(command);
    for (const kes::ShortcutItem &entry : qAsConst(m_option->shortcuts))
        if (!kes::toolNames.contains(entry.command))
            appendWriteRow(entry.item, entry.value, entry.key);

    // selectionModel() exists only once the view has a model, so this connect must follow
    // setModel.
    connect(ui->shortcutView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ShortcutOptionWidget::onListSelectionChanged);
    ui->itemComboBox->addItems(m_option->itemNames);

    // The key edit is made here rather than in the form and placed in cell (1, 1) of
    // settingLayout; it stays disabled until a row is selected.
    m_keyEdit = new KesShortcutEdit(this);
    m_keyEdit->setObjectName(QStringLiteral("keyEdit"));
    m_keyEdit->setFixedSize(150, 25);
    m_keyEdit->setPlaceholderText(tr("Press key sequence"));
    m_keyEdit->setClearButtonEnabled(true);
    m_keyEdit->setEnabled(false);
    ui->settingLayout->addWidget(m_keyEdit, 1, 1, Qt::AlignLeft);
    connect(m_keyEdit, &KesShortcutEdit::keyChanged, this, &ShortcutOptionWidget::onKeyChanged);

    // The setting group starts with only the command label and the disabled key edit visible.
    ui->itemComboBox->hide();
    ui->valueLabel->hide();
    ui->valueSpinBox->hide();
}

ShortcutOptionWidget::~ShortcutOptionWidget() = default;

// --- rows -------------------------------------------------------------------------------------

void ShortcutOptionWidget::addToolRow(const QString &command)
{
    QString key;
    // Takes the key of the first stored entry with this command; a tool with no stored entry gets
    // an empty Key cell.
    for (const kes::ShortcutItem &entry : qAsConst(m_option->shortcuts))
        if (entry.command == command) {
            key = entry.key;
            break;
        }
    // Column 0 shows the translated name, while CommandRole keeps the tool command that isToolRow
    // and updateOption compare with kes::toolNames.
    auto *name = new QStandardItem(m_commandNames.value(command));
    name->setData(command, CommandRole);
    m_model->appendRow({name, new QStandardItem(noValue), new QStandardItem(key)});
}

void ShortcutOptionWidget::appendWriteRow(const QString &item, int value, const QString &key)
{
    // A write row shows its item name and also keeps it under CommandRole, so renaming through the
    // combo box must update both.
    auto *name = new QStandardItem(item);
    name->setData(item, CommandRole);
    m_model->appendRow({name, new QStandardItem(QString::number(value)), new QStandardItem(key)});
}

bool ShortcutOptionWidget::isToolRow(int row) const
{
    // Decides by the row's CommandRole, not by its position in the table.
    return kes::toolNames.contains(m_model->item(row, 0)->data(CommandRole).toString());
}

void ShortcutOptionWidget::updateOption()
{
    // The list's order follows the table, so tool entries come before write entries after every
    // rebuild.
    m_option->shortcuts.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        kes::ShortcutItem entry;
        const QString name = m_model->item(row, 0)->data(CommandRole).toString();
        if (kes::toolNames.contains(name)) {
            entry.command = name;
        } else {
            // Write rows are stored under the common kes::commandWrite command, and the row's item
            // name goes into entry.item.
            entry.command = kes::commandWrite;
            entry.item = name;
        }
        // A tool row's Value cell holds "-", which stores as 0.
        entry.value = m_model->item(row, 1)->text().toInt();
        entry.key = m_model->item(row, 2)->text();
        m_option->shortcuts.append(entry);
    }
}

// --- the setting group ------------------------------------------------------------------------

void ShortcutOptionWidget::onListSelectionChanged(const QItemSelection &selected,
                                                  const QItemSelection &)
{
    // An empty selection (for example after clearSelection in removeSelected) leaves the setting
    // group as it is.
    if (selected.indexes().isEmpty())
        return;
    // m_currentRow is set before the widgets are filled, so the change slots they fire write this
    // row's own values back to this row.
    m_currentRow = selected.indexes().first().row();
    const int row = m_currentRow;
    const QString key = m_model->item(row, 2)->text();
    if (isToolRow(row)) {
        ui->commandLabel->setText(
            m_commandNames.value(m_model->item(row, 0)->data(CommandRole).toString()));
        ui->commandLabel->show();
        ui->itemComboBox->hide();
        ui->valueLabel->hide();
        ui->valueSpinBox->hide();
    } else {
        ui->commandLabel->hide();
        // A tool row's Remove disables these; a write row always has them to edit.
        ui->itemComboBox->setEnabled(true);
        ui->valueSpinBox->setEnabled(true);
        // An item name that is not in itemNames gives -1, and the combo box then keeps whatever it
        // showed before.
        const int index =
            ui->itemComboBox->findText(m_model->item(row, 0)->data(CommandRole).toString());
        if (index >= 0)
            ui->itemComboBox->setCurrentIndex(index);
        ui->itemComboBox->show();
        ui->valueLabel->show();
        ui->valueSpinBox->setValue(m_model->item(row, 1)->text().toInt());
        ui->valueSpinBox->show();
    }
    m_keyEdit->setText(key);
    m_keyEdit->setEnabled(true);
}

void ShortcutOptionWidget::showInitialLook()
{
    m_currentRow = -1;
    ui->commandLabel->setText(noValue);
    ui->commandLabel->show();
    ui->itemComboBox->hide();
    ui->valueLabel->hide();
    ui->valueSpinBox->hide();
    m_keyEdit->clear();
    m_keyEdit->setEnabled(false);
}

void ShortcutOptionWidget::on_itemComboBox_currentTextChanged(const QString &text)
{
    if (m_currentRow < 0)
        return;
    m_model->item(m_currentRow, 0)->setText(text);
    m_model->item(m_currentRow, 0)->setData(text, CommandRole);
    updateOption();
}

void ShortcutOptionWidget::on_valueSpinBox_valueChanged(int value)
{
    if (m_currentRow < 0)
        return;
    m_model->item(m_currentRow, 1)->setText(QString::number(value));
    updateOption();
}

void ShortcutOptionWidget::onKeyChanged(const QString &key)
{
    if (m_currentRow < 0)
        return;
    // The typed key is compared with every stored shortcut; on a match the edit is set back to the
    // row's current key and neither the row nor the record changes.
    for (const kes::ShortcutItem &entry : qAsConst(m_option->shortcuts))
        if (entry.key == key) {
            m_keyEdit->setText(m_model->item(m_currentRow, 2)->text());
            kes::showOptionsWarning(this, tr("Key you entered is in use."));
            return;
        }
    m_model->item(m_currentRow, 2)->setText(key);
    updateOption();
}

// --- add and remove ---------------------------------------------------------------------------

void ShortcutOptionWidget::on_addButton_clicked()
{
    // A new write row starts as kes::itemGoalPosition with value 0 and no key; selecting it below
    // loads it into the setting group.
    appendWriteRow(kes::itemGoalPosition, 0, QString());
    updateOption();
    // rowCount() - 1 is the row just appended.
    ui->shortcutView->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
}

void ShortcutOptionWidget::on_removeButton_clicked()
{
    removeSelected();
}

void ShortcutOptionWidget::removeSelected()
{
    const QModelIndexList selected = ui->shortcutView->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // Tool rows are never removed: only their key is cleared and the item and value editors are
    // disabled.
    if (isToolRow(row)) {
        ui->commandLabel->setText(
            m_commandNames.value(m_model->item(row, 0)->data(CommandRole).toString()));
        ui->itemComboBox->setEnabled(false);
        ui->valueSpinBox->setEnabled(false);
        m_model->item(row, 2)->setText(QString());
        m_keyEdit->clear();
    } else {
        m_model->removeRow(row);
        // The setting group showed the row that is gone: it goes back to its first look, and
        // nothing addresses the row number any more.
        ui->shortcutView->selectionModel()->clearSelection();
        showInitialLook();
    }
    // Runs for both kinds of row, so the record loses either the cleared key or the removed entry.
    updateOption();
}

// --- events -----------------------------------------------------------------------------------

void ShortcutOptionWidget::keyPressEvent(QKeyEvent *event)
{
    // Delete acts like the Remove button; every other key goes on to QWidget's handling.
    if (event->key() == Qt::Key_Delete)
        removeSelected();
    else
        QWidget::keyPressEvent(event);
}

void ShortcutOptionWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The command shown keeps the language it was made in, like the table.
        const QString command = ui->commandLabel->text();
        // retranslateUi sets the form's texts again, which would overwrite the label, so the label
        // is saved before and restored after.
        ui->retranslateUi(this);
        ui->commandLabel->setText(command);
    }
    QWidget::changeEvent(event);
}
