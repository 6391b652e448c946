/*
 * Keeps a MultiAgingOption and two item models in step. The ID model has one row whose columns are
 * device IDs; the write model has one row per step holding play time, delay time and one value
 * column per device. showTables pushes the record into the models, and every edit path (controls,
 * cell edits, add, remove, move) ends in updateOption, which rebuilds ids and items from the
 * models. Signal blockers around programmatic control changes keep their auto-connected slots from
 * running updateOption on half-set state.
 */
#include "dormant/multiagingoptionwidget.h"
#include "ui_multiagingoptionwidget.h"

#include "dormant/agingfile.h"
#include "dormant/agingtable.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QShortcut>
#include <QStandardItemModel>

#include <algorithm>

using namespace kes::agingtable;

MultiAgingOptionWidget::MultiAgingOptionWidget(kes::MultiAgingOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MultiAgingOptionWidget)
    , m_option(option)
{
    ui->setupUi(this);
    // The filter routes the view's Copy key to keyPressEvent; see eventFilter.
    ui->tableView->installEventFilter(this);
    ui->idTable->verticalHeader()->hide();
    ui->idTable->horizontalHeader()->setMinimumSectionSize(60);
    ui->idTable->horizontalHeader()->setDefaultSectionSize(60);
    ui->tableView->horizontalHeader()->setDefaultSectionSize(80);

    m_idModel = new QStandardItemModel(0, 1, this);
    ui->idTable->setModel(m_idModel);
    m_writeModel = new QStandardItemModel(0, 3, this);
    ui->tableView->setModel(m_writeModel);

    {
        // Blocked because each of these controls' slots calls updateOption, which at this point
        // would read the still-empty models and overwrite the record's ids and steps.
        const QSignalBlocker mode(ui->modeComboBox);
        const QSignalBlocker interval(ui->intervalSpinBox);
        const QSignalBlocker repeat(ui->repeatSpinBox);
        const QSignalBlocker watchdog(ui->watchdogSpinBox);
        ui->modeComboBox->setCurrentIndex(m_option->mode);
        ui->intervalSpinBox->setValue(m_option->interval);
        ui->repeatSpinBox->setValue(m_option->repeat);
        ui->watchdogSpinBox->setValue(m_option->busWatchdogValue);
    }
    showTables(numberAlignment);

    auto *insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    // Insert and Delete act only while the step table has focus, so they do nothing while another
    // field on the page is being edited.
    connect(insert, &QShortcut::activated, this, [this] {
        if (ui->tableView->hasFocus())
            on_addWriteButton_clicked();
    });
    auto *remove = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    connect(remove, &QShortcut::activated, this, [this] {
        if (ui->tableView->hasFocus())
            removeWriteItems();
    });
    connect(m_idModel, &QStandardItemModel::itemChanged, this,
            &MultiAgingOptionWidget::onItemChanged);
    connect(m_writeModel, &QStandardItemModel::itemChanged, this,
            &MultiAgingOptionWidget::onItemChanged);

    // Blocked so that showing the stored state does not run on_watchdogCheckBox_stateChanged; the
    // spin box's enabled state is set directly on the next line instead.
    const QSignalBlocker check(ui->watchdogCheckBox);
    ui->watchdogCheckBox->setChecked(m_option->busWatchdog);
    ui->watchdogSpinBox->setEnabled(m_option->busWatchdog);
}

MultiAgingOptionWidget::~MultiAgingOptionWidget()
{
    delete ui;
}

// Rebuilds both tables from the record; neither rebuild raises an item change.
void MultiAgingOptionWidget::showTables(Qt::Alignment alignment)
{
    m_idModel->clear();
    QList<QStandardItem *> idRow;
    for (int id : qAsConst(m_option->ids))
        idRow << numberCell(id, Qt::AlignCenter);
    // With no stored IDs the model gets one row of one empty column, so there is always a cell to
    // type the first ID into; on_removeIdButton_clicked never drops below that one column.
    if (idRow.isEmpty()) {
        // an empty ID row still shows one (empty) column
        m_idModel->setColumnCount(1);
        m_idModel->setRowCount(1);
    } else {
        m_idModel->appendRow(idRow);
    }

    m_writeModel->clear();
    for (const kes::MultiAgingItem &item : qAsConst(m_option->items)) {
        QList<QStandardItem *> row{numberCell(item.playTime, alignment),
                                   numberCell(item.delayTime, alignment)};
        for (int value : item.values)
            row << numberCell(value, alignment);
        m_writeModel->appendRow(row);
    }
    // The clamp affects only how many value titles are shown; the value cells themselves come from
    // each item's values list.
    setValueTitles(std::clamp(m_option->idCount, 0, kes::maxAgingCount));
}

// "Play Time", "Delay Time" and one value title per device; "Value1" is always there.
void MultiAgingOptionWidget::setValueTitles(int count)
{
    // Value1 is always present, so a count of 0 or 1 gives three titles, while a count of 3 gives
    // Play Time, Delay Time, Value1, Value2, Value3.
    QStringList titles{tr("Play Time"), tr("Delay Time"), tr("Value1")};
    for (int i = 2; i <= count; ++i)
        titles << tr("Value%1").arg(i);
    m_writeModel->setHorizontalHeaderLabels(titles);
}

void MultiAgingOptionWidget::on_addWriteButton_clicked()
{
    // One zero value per ID column keeps the new step as wide as the header; appending does not
    // raise itemChanged, so updateOption is called explicitly.
    QList<QStandardItem *> row{numberCell(0), numberCell(0)};
    for (int i = 0; i < m_idModel->columnCount(); ++i)
        row << numberCell(0);
    m_writeModel->appendRow(row);
    updateOption();
}

void MultiAgingOptionWidget::on_removeWriteButton_clicked()
{
    removeWriteItems();
}

void MultiAgingOptionWidget::on_upWriteButton_clicked()
{
    // The record is rewritten only when a row was actually moved.
    if (moveSelectedRow(ui->tableView, m_writeModel, -1))
        updateOption();
}

void MultiAgingOptionWidget::on_downWriteButton_clicked()
{
    if (moveSelectedRow(ui->tableView, m_writeModel, 1))
        updateOption();
}

void MultiAgingOptionWidget::on_exportButton_clicked()
{
    kes::exportAgingFile(this, &m_lastFolder, tr("Save File"), QStringLiteral("%1/untitle.xml"),
                         tr("XML (*.xml)"), kes::agingDocument(*m_option));
}

void MultiAgingOptionWidget::on_importButton_clicked()
{
    const QByteArray document =
        kes::importAgingFile(this, &m_lastFolder, tr("Open File"), tr("XML (*.xml)"));
    // A cancelled dialog gives a null array; in that case, and when the document is not accepted,
    // the page is left as it is.
    if (document.isNull() || !kes::readAgingDocument(document, m_option))
        return;
    showTables(numberAlignment);
    // Blocked because setting the mode first would run updateOption, which would read the interval
    // box's old value and write it over the interval just imported.
    const QSignalBlocker mode(ui->modeComboBox);
    const QSignalBlocker interval(ui->intervalSpinBox);
    const QSignalBlocker repeat(ui->repeatSpinBox);
    ui->modeComboBox->setCurrentIndex(m_option->mode);
    ui->intervalSpinBox->setValue(m_option->interval);
    ui->repeatSpinBox->setValue(m_option->repeat);
}

void MultiAgingOptionWidget::on_modeComboBox_currentTextChanged(const QString &)
{
    updateOption();
}

void MultiAgingOptionWidget::on_intervalSpinBox_valueChanged(int)
{
    updateOption();
}

void MultiAgingOptionWidget::on_repeatSpinBox_valueChanged(int)
{
    updateOption();
}

void MultiAgingOptionWidget::on_watchdogSpinBox_valueChanged(int)
{
    updateOption();
}

void MultiAgingOptionWidget::on_watchdogCheckBox_stateChanged(int state)
{
    // The flag is written here directly because updateOption never copies it.
    m_option->busWatchdog = state == Qt::Checked;
    ui->watchdogSpinBox->setEnabled(m_option->busWatchdog);
}

void MultiAgingOptionWidget::onItemChanged(QStandardItem *)
{
    // Any cell edit in either table rewrites the whole record.
    updateOption();
}

void MultiAgingOptionWidget::on_addIdButton_clicked()
{
    // An ID column and a zero-filled value column are always added together, so the value columns
    // match the ID columns; with 5 write columns afterwards, setValueTitles gets 3 and titles run
    // up to Value3.
    auto *id = new QStandardItem;
    id->setTextAlignment(Qt::AlignCenter);
    const int idColumn = m_idModel->columnCount();
    m_idModel->insertColumn(idColumn);
    m_idModel->setItem(0, idColumn, id);

    const int valueColumn = m_writeModel->columnCount();
    m_writeModel->insertColumn(valueColumn);
    for (int row = 0; row < m_writeModel->rowCount(); ++row)
        m_writeModel->setItem(row, valueColumn, numberCell(0));
    setValueTitles(m_writeModel->columnCount() - 2);
    updateOption();
}

void MultiAgingOptionWidget::on_removeIdButton_clicked()
{
    // The last ID column is kept so the ID table never has zero columns; the last value column
    // goes with each removed ID so the two stay aligned.
    if (m_idModel->columnCount() <= 1)
        return;
    m_idModel->removeColumn(m_idModel->columnCount() - 1);
    m_writeModel->removeColumn(m_writeModel->columnCount() - 1);
    updateOption();
}

void MultiAgingOptionWidget::keyPressEvent(QKeyEvent *event)
{
    // Keys act only while the step table has focus; Enter is dropped whatever has focus.
    if (event->key() == Qt::Key_Enter || !ui->tableView->hasFocus())
        return;
    if (event->matches(QKeySequence::Copy)) {
        const QString text = copySelection(ui->tableView, m_writeModel);
        // A null result means there is nothing to copy, so the clipboard is left untouched.
        if (!text.isNull())
            QApplication::clipboard()->setText(text);
    } else if (event->matches(QKeySequence::Paste)) {
        pasteText(ui->tableView, m_writeModel, QApplication::clipboard()->text());
    }
}

void MultiAgingOptionWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retitling the mode list must not count as an edit
        const QSignalBlocker mode(ui->modeComboBox);
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}

void MultiAgingOptionWidget::updateOption()
{
    // Every control and both tables are read afresh, so the result does not depend on which edit
    // triggered the call.
    m_option->mode = ui->modeComboBox->currentIndex();
    m_option->interval = ui->intervalSpinBox->value();
    m_option->repeat = ui->repeatSpinBox->value();
    m_option->busWatchdogValue = ui->watchdogSpinBox->value();
    // idCount follows the ID columns, so the single empty column shown for a record without IDs
    // makes it 1.
    m_option->idCount = m_idModel->columnCount();
    m_option->ids.clear();
    for (int column = 0; column < m_option->idCount; ++column)
        m_option->ids << cellNumber(m_idModel, 0, column);
    m_option->items.clear();
    for (int row = 0; row < m_writeModel->rowCount(); ++row) {
        kes::MultiAgingItem item{
            cellNumber(m_writeModel, row, 0), cellNumber(m_writeModel, row, 1), {}};
        // Each step takes exactly idCount values starting at column 2; with two IDs that is
        // columns 2 and 3.
        for (int k = 0; k < m_option->idCount; ++k)
            item.values << cellNumber(m_writeModel, row, 2 + k);
        m_option->items << item;
    }
}

void MultiAgingOptionWidget::resetWriteItems()
{
    // Called when the last step is removed: rebuilds the titles and one zero step sized to the ID
    // columns, so the table never ends up without a step.
    m_writeModel->clear();
    const int devices = m_idModel->columnCount();
    QStringList titles{tr("Play Time"), tr("Delay Time")};
    for (int i = 1; i <= devices; ++i)
        titles << tr("Value%1").arg(i);
    m_writeModel->setHorizontalHeaderLabels(titles);
    QList<QStandardItem *> row{numberCell(0), numberCell(0)};
    for (int i = 0; i < devices; ++i)
        row << numberCell(0);
    m_writeModel->appendRow(row);
}

void MultiAgingOptionWidget::removeWriteItems()
{
    removeSelectedRows(ui->tableView, m_writeModel);
    if (m_writeModel->rowCount() == 0)
        resetWriteItems();
    // The first step's play-time cell is made editable after every removal, including after a
    // reset.
    if (QStandardItem *first = m_writeModel->item(0, 0))
        first->setEditable(true);
    updateOption();
}

// The table view would copy only its current cell and keep the key from the page.
bool MultiAgingOptionWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only Copy is taken from the view; returning true keeps the view from handling it itself, and
    // every other event goes on to the view as usual.
    if (watched == ui->tableView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
