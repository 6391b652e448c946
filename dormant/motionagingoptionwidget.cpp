/*
 * Edits a kes::MotionAgingOption record held by pointer, so the record must outlive the widget.
 * The widget offers six address and timing spin boxes, a one-row ID table with one column per
 * device, and a step table with a delay column plus three columns per device. showRecord copies
 * the record into the widgets without raising edits. Every later user edit, whether a spin box
 * change, a cell change or a row button, runs updateOption, which rebuilds the whole record from
 * the widgets. Import replaces the record and redraws it, and export writes the record as an XML
 * document.
 */
#include "dormant/motionagingoptionwidget.h"
#include "ui_motionagingoptionwidget.h"

#include "dormant/agingfile.h"
#include "dormant/agingtable.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QShortcut>
#include <QStandardItemModel>

#include <algorithm>

using namespace kes::agingtable;

// Column 0 holds the pause; device k (from 0) has its goal position, profile acceleration and
// profile velocity in the three columns from 1 + 3k.
namespace {
constexpr int firstColumnOf(int device)
{
    return 1 + 3 * device;
}
} // namespace

MotionAgingOptionWidget::MotionAgingOptionWidget(kes::MotionAgingOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MotionAgingOptionWidget)
    , m_option(option)
{
    ui->setupUi(this);
    // The filter lets this widget catch Copy on the step table before the view handles it.
    ui->tableView->installEventFilter(this);
    ui->idTable->verticalHeader()->hide();
    ui->idTable->horizontalHeader()->setMinimumSectionSize(60);
    ui->idTable->horizontalHeader()->setDefaultSectionSize(60);
    ui->tableView->horizontalHeader()->setDefaultSectionSize(80);

    // Both models start with one column; showRecord then fills them.
    m_idModel = new QStandardItemModel(0, 1, this);
    ui->idTable->setModel(m_idModel);
    m_writeModel = new QStandardItemModel(0, 1, this);
    ui->tableView->setModel(m_writeModel);
    showRecord();

    auto *insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    // Insert and Delete act only while the step table has focus, so they do nothing while the user
    // types elsewhere in the widget.
    connect(insert, &QShortcut::activated, this, [this] {
        if (ui->tableView->hasFocus())
            on_addWriteButton_clicked();
    });
    auto *remove = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    connect(remove, &QShortcut::activated, this, [this] {
        if (ui->tableView->hasFocus())
            removeWriteItems();
    });
    // Any cell edit in either table rewrites the whole record.
    connect(m_idModel, &QStandardItemModel::itemChanged, this,
            &MotionAgingOptionWidget::onItemChanged);
    connect(m_writeModel, &QStandardItemModel::itemChanged, this,
            &MotionAgingOptionWidget::onItemChanged);
}

MotionAgingOptionWidget::~MotionAgingOptionWidget()
{
    delete ui;
}

// Fills the controls and both tables from the record; nothing of it raises an edit.
void MotionAgingOptionWidget::showRecord()
{
    {
        const QSignalBlocker interval(ui->intervalSpinBox);
        const QSignalBlocker repeat(ui->repeatSpinBox);
        const QSignalBlocker moving(ui->movingSpin);
        const QSignalBlocker goal(ui->goalPositionSpin);
        const QSignalBlocker velocity(ui->profileVelocitySpin);
        const QSignalBlocker acceleration(ui->profileAccelerationSpin);
        ui->intervalSpinBox->setValue(m_option->inPositionInterval);
        ui->repeatSpinBox->setValue(m_option->repeat);
        ui->movingSpin->setValue(m_option->movingAddress);
        ui->goalPositionSpin->setValue(m_option->goalPositionAddress);
        ui->profileVelocitySpin->setValue(m_option->profileVelocityAddress);
        ui->profileAccelerationSpin->setValue(m_option->profileAccelerationAddress);
    }

    // clear also drops the header labels, which setStepTitles restores below.
    m_idModel->clear();
    QList<QStandardItem *> idRow;
    for (int id : qAsConst(m_option->ids))
        idRow << numberCell(id, Qt::AlignCenter);
    if (idRow.isEmpty()) {
        // an empty ID row still shows one (empty) column
        m_idModel->setColumnCount(1);
        m_idModel->setRowCount(1);
    } else {
        m_idModel->appendRow(idRow);
    }

    m_writeModel->clear();
    for (const kes::MotionStep &step : qAsConst(m_option->motions)) {
        QList<QStandardItem *> row{numberCell(step.delay)};
        // A step's lists may differ in length. The longest sets the device count, and value()
        // fills missing entries with 0. For example, 2 goal positions and 1 velocity give 6 device
        // cells, with the second velocity set to 0.
        const int devices = std::max({step.goalPositions.size(), step.profileVelocities.size(),
                                      step.profileAccelerations.size()});
        // The cells follow the order position, acceleration, velocity, matching firstColumnOf.
        for (int k = 0; k < devices; ++k)
            row << numberCell(step.goalPositions.value(k))
                << numberCell(step.profileAccelerations.value(k))
                << numberCell(step.profileVelocities.value(k));
        m_writeModel->appendRow(row);
    }
    // "Pos1", "Accel1" and "Vel1" are always there
    setStepTitles(std::clamp(m_option->degreesOfFreedom, 1, kes::maxAgingCount));
}

void MotionAgingOptionWidget::setStepTitles(int devices)
{
    // Titles follow the three-per-device column order. For example, 2 devices give Delay, Pos1,
    // Accel1, Vel1, Pos2, Accel2, Vel2.
    QStringList titles{tr("Delay"), tr("Pos1"), tr("Accel1"), tr("Vel1")};
    for (int i = 2; i <= devices; ++i)
        titles << tr("Pos%1").arg(i) << tr("Accel%1").arg(i) << tr("Vel%1").arg(i);
    m_writeModel->setHorizontalHeaderLabels(titles);
}

void MotionAgingOptionWidget::on_intervalSpinBox_valueChanged(int)
{
    // Every spin box change copies the whole widget state into the record.
    updateOption();
}

void MotionAgingOptionWidget::on_repeatSpinBox_valueChanged(int)
{
    updateOption();
}

void MotionAgingOptionWidget::on_movingSpin_valueChanged(int)
{
    updateOption();
}

void MotionAgingOptionWidget::on_goalPositionSpin_valueChanged(int)
{
    updateOption();
}

void MotionAgingOptionWidget::on_profileVelocitySpin_valueChanged(int)
{
    updateOption();
}

void MotionAgingOptionWidget::on_profileAccelerationSpin_valueChanged(int)
{
    updateOption();
}

// The new device reaches the record with the next edit, not at once. Columns are inserted
// with their cells, which raises no item change (setting a cell afterwards would).
void MotionAgingOptionWidget::on_addIdButton_clicked()
{
    auto *id = new QStandardItem;
    id->setTextAlignment(Qt::AlignCenter);
    m_idModel->insertColumn(m_idModel->columnCount(), {id});

    // With no rows, three empty columns are inserted; otherwise each new column gets a 0 cell for
    // every row.
    const int first = m_writeModel->columnCount();
    if (m_writeModel->rowCount() == 0) {
        m_writeModel->insertColumns(first, 3);
    } else {
        for (int column = first; column < first + 3; ++column) {
            QList<QStandardItem *> cells;
            for (int row = 0; row < m_writeModel->rowCount(); ++row)
                cells << numberCell(0);
            m_writeModel->insertColumn(column, cells);
        }
    }
    setStepTitles(m_idModel->columnCount());
}

void MotionAgingOptionWidget::on_removeIdButton_clicked()
{
    // The last device cannot be removed, so at least one ID column stays.
    if (m_idModel->columnCount() <= 1)
        return;
    m_idModel->removeColumn(m_idModel->columnCount() - 1);
    // Removes the last three step columns, or fewer if the table has under three. For example, 7
    // columns lose columns 4 to 6.
    m_writeModel->removeColumns(std::max(0, m_writeModel->columnCount() - 3),
                                std::min(3, m_writeModel->columnCount()));
    updateOption();
}

void MotionAgingOptionWidget::on_addWriteButton_clicked()
{
    QList<QStandardItem *> row{numberCell(0)};
    // A new step has a 0 delay and 0 in all three columns of each device in the ID table.
    for (int i = 0; i < 3 * m_idModel->columnCount(); ++i)
        row << numberCell(0);
    m_writeModel->appendRow(row);
    updateOption();
}

void MotionAgingOptionWidget::on_removeWriteButton_clicked()
{
    removeWriteItems();
}

void MotionAgingOptionWidget::on_upWriteButton_clicked()
{
    // The record is rewritten only when a row actually moved.
    if (moveSelectedRow(ui->tableView, m_writeModel, -1))
        updateOption();
}

void MotionAgingOptionWidget::on_downWriteButton_clicked()
{
    if (moveSelectedRow(ui->tableView, m_writeModel, 1))
        updateOption();
}

void MotionAgingOptionWidget::on_exportButton_clicked()
{
    // Import and export pass the same m_lastFolder to their helpers.
    kes::exportAgingFile(this, &m_lastFolder, tr("Save File"),
                         QStringLiteral("%1/motion_untitle.xml"), tr("XML (*.xml)"),
                         kes::agingDocument(*m_option));
}

void MotionAgingOptionWidget::on_importButton_clicked()
{
    const QByteArray document =
        kes::importAgingFile(this, &m_lastFolder, tr("Open File"), tr("XML (*.xml)"));
    // When the document is null or readAgingDocument rejects it, the widgets are left untouched;
    // otherwise the record that was read is shown.
    if (document.isNull() || !kes::readAgingDocument(document, m_option))
        return;
    showRecord();
}

void MotionAgingOptionWidget::onItemChanged(QStandardItem *)
{
    updateOption();
}

void MotionAgingOptionWidget::keyPressEvent(QKeyEvent *event)
{
    // Enter is ignored. Other keys reach the Copy and Paste handling only while the step table has
    // focus, and are not passed on to QWidget.
    if (event->key() == Qt::Key_Enter || !ui->tableView->hasFocus())
        return;
    if (event->matches(QKeySequence::Copy)) {
        const QString text = copySelection(ui->tableView, m_writeModel);
        if (!text.isNull())
            QApplication::clipboard()->setText(text);
    } else if (event->matches(QKeySequence::Paste)) {
        pasteText(ui->tableView, m_writeModel, QApplication::clipboard()->text());
    }
}

void MotionAgingOptionWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}

void MotionAgingOptionWidget::updateOption()
{
    m_option->inPositionInterval = ui->intervalSpinBox->value();
    m_option->repeat = ui->repeatSpinBox->value();
    m_option->movingAddress = ui->movingSpin->value();
    m_option->goalPositionAddress = ui->goalPositionSpin->value();
    m_option->profileAccelerationAddress = ui->profileAccelerationSpin->value();
    m_option->profileVelocityAddress = ui->profileVelocitySpin->value();
    // The device count is the number of ID columns, and the IDs are read from the ID row, one per
    // column.
    m_option->degreesOfFreedom = m_idModel->columnCount();
    m_option->ids.clear();
    for (int column = 0; column < m_option->degreesOfFreedom; ++column)
        m_option->ids << cellNumber(m_idModel, 0, column);
    m_option->motions.clear();
    for (int row = 0; row < m_writeModel->rowCount(); ++row) {
        kes::MotionStep step;
        step.delay = cellNumber(m_writeModel, row, 0);
        // Each step stores one ID per device, copied from the ID row, next to that device's three
        // values read from the columns at firstColumnOf(k). For example, device 1 reads columns 4,
        // 5 and 6.
        for (int k = 0; k < m_option->degreesOfFreedom; ++k) {
            step.itemIds << m_option->ids.at(k);
            step.goalPositions << cellNumber(m_writeModel, row, firstColumnOf(k));
            step.profileAccelerations << cellNumber(m_writeModel, row, firstColumnOf(k) + 1);
            step.profileVelocities << cellNumber(m_writeModel, row, firstColumnOf(k) + 2);
        }
        m_option->motions << step;
    }
}

void MotionAgingOptionWidget::resetWriteItems()
{
    // Rebuilds the step table with headers for the current devices and a single all-zero step, so
    // removing every step still leaves one row.
    m_writeModel->clear();
    const int devices = m_idModel->columnCount();
    QStringList titles{tr("Delay")};
    for (int i = 1; i <= devices; ++i)
        titles << tr("Pos%1").arg(i) << tr("Accel%1").arg(i) << tr("Vel%1").arg(i);
    m_writeModel->setHorizontalHeaderLabels(titles);
    QList<QStandardItem *> row{numberCell(0)};
    for (int i = 0; i < 3 * devices; ++i)
        row << numberCell(0);
    m_writeModel->appendRow(row);
}

void MotionAgingOptionWidget::removeWriteItems()
{
    removeSelectedRows(ui->tableView, m_writeModel);
    if (m_writeModel->rowCount() == 0)
        resetWriteItems();
    if (QStandardItem *first = m_writeModel->item(0, 0))
        first->setEditable(true);
    updateOption();
}

// The table view would copy only its current cell and keep the key from the page.
bool MotionAgingOptionWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only a Copy key press is taken from the view and handled as this widget's own key press.
    // Returning true keeps the view from seeing it.
    if (watched == ui->tableView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
