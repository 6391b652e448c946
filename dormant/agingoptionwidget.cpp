/*
 * Keeps a single-device aging record and a three-column table (value, play time, delay time) in
 * step, with mode, interval and repeat controls beside it and a preview plot of one pass. Every
 * edit path ends in updateOption: a button, a control, a cell change, a paste or a key.
 * updateOption rebuilds the record's whole step list from the table and the controls, then redraws
 * the preview. Import runs the other way: the file fills the record, and showRecord rebuilds the
 * table and the controls from it.
 */
#include "dormant/agingoptionwidget.h"
#include "ui_agingoptionwidget.h"

#include "dormant/agingfile.h"
#include "dormant/agingtable.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>

using namespace kes::agingtable;

AgingOptionWidget::AgingOptionWidget(kes::AgingOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AgingOptionWidget)
    , m_option(option)
{
    ui->setupUi(this);
    ui->tableView->installEventFilter(this);
    // The model's clear() drops the header labels, so they are kept here for showRecord and
    // resetWriteItems to set again.
    m_headerLabels = QStringList{tr("Value"), tr("Play Time"), tr("Delay Time")};

    m_writeModel = new QStandardItemModel(0, 3, this);
    ui->tableView->setModel(m_writeModel);
    // setupUi has already connected the on_ slots by name, which is why showRecord blocks the
    // controls' signals; the cell connection is made only after the table is filled.
    showRecord(numberAlignment);
    connect(m_writeModel, &QStandardItemModel::itemChanged, this,
            &AgingOptionWidget::onItemChanged);

    initPreview();
    updatePreview();
}

AgingOptionWidget::~AgingOptionWidget()
{
    delete ui;
}

// Fills the table and the controls from the record without writing anything back.
void AgingOptionWidget::showRecord(Qt::Alignment alignment)
{
    m_writeModel->clear();
    m_writeModel->setColumnCount(3);
    m_writeModel->setHorizontalHeaderLabels(m_headerLabels);
    for (const kes::AgingItem &item : qAsConst(m_option->items))
        m_writeModel->appendRow({numberCell(item.value, alignment),
                                 numberCell(item.playTime, alignment),
                                 numberCell(item.delayTime, alignment)});
    // Without these blockers, setting the mode would run updateOption while the interval and
    // repeat boxes still show old values, writing those over the record before they are set.
    const QSignalBlocker mode(ui->modeComboBox);
    const QSignalBlocker interval(ui->intervalSpinBox);
    const QSignalBlocker repeat(ui->repeatSpinBox);
    ui->modeComboBox->setCurrentIndex(m_option->mode);
    ui->intervalSpinBox->setValue(m_option->interval);
    ui->repeatSpinBox->setValue(m_option->repeat);
}

void AgingOptionWidget::on_addWriteButton_clicked()
{
    // appendRow raises no item change, so the record is rewritten here directly.
    m_writeModel->appendRow({numberCell(0), numberCell(0), numberCell(0)});
    updateOption();
}

void AgingOptionWidget::on_removeWriteButton_clicked()
{
    removeWriteItems();
}

void AgingOptionWidget::on_upWriteButton_clicked()
{
    moveWriteItem(-1);
}

void AgingOptionWidget::on_downWriteButton_clicked()
{
    moveWriteItem(1);
}

void AgingOptionWidget::on_exportButton_clicked()
{
    // The document is built from the record at the click, which is current because every edit has
    // already been written into it.
    kes::exportAgingFile(this, &m_lastFolder, tr("Save File"), QStringLiteral("%1/untitle.xml"),
                         tr("XML (*.xml)"), kes::agingDocument(*m_option));
}

void AgingOptionWidget::on_importButton_clicked()
{
    const QByteArray document =
        kes::importAgingFile(this, &m_lastFolder, tr("Open File"), tr("XML (*.xml)"));
    // A null result means cancelled or unreadable; a failed read leaves the record untouched, so
    // the table stays as it is.
    if (document.isNull() || !kes::readAgingDocument(document, m_option))
        return;
    // the record already holds the file; rebuilding the table raises no item change, so it
    // is not copied back
    showRecord(Qt::Alignment());
    updatePreview();
}

void AgingOptionWidget::on_modeComboBox_currentTextChanged(const QString &)
{
    updateOption();
}

void AgingOptionWidget::on_intervalSpinBox_valueChanged(int)
{
    updateOption();
}

void AgingOptionWidget::on_repeatSpinBox_valueChanged(int)
{
    updateOption();
}

void AgingOptionWidget::onItemChanged(QStandardItem *)
{
    updateOption();
}

void AgingOptionWidget::keyPressEvent(QKeyEvent *event)
{
    // Delete is tested before the focus check, so it removes the selected rows whichever child
    // passed the key up to the page.
    if (event->key() == Qt::Key_Delete) {
        removeWriteItems();
        return;
    }
    if (!ui->tableView->hasFocus())
        return;
    if (event->matches(QKeySequence::Copy)) {
        const QString text = copySelection(ui->tableView, m_writeModel);
        // A null text means nothing is selected, and the clipboard is then left as it was.
        if (!text.isNull())
            QApplication::clipboard()->setText(text);
    } else if (event->matches(QKeySequence::Paste)) {
        // Each pasted cell is written with setText, raising an item change and so one updateOption
        // per cell.
        pasteText(ui->tableView, m_writeModel, QApplication::clipboard()->text());
    }
}

void AgingOptionWidget::initPreview()
{
    m_previewPlot = new QwtPlot(ui->previewGroupBox);
    auto *layout = new QVBoxLayout(ui->previewGroupBox);
    layout->addWidget(m_previewPlot);
    m_previewPlot->axisWidget(QwtPlot::xBottom)->setMinBorderDist(20, 20);

    auto *canvas = new QwtPlotCanvas;
    canvas->setPalette(QPalette(Qt::black));
    m_previewPlot->setCanvas(canvas);

    m_previewPlot->setAxisScale(QwtPlot::xBottom, 0, 10);
    m_previewPlot->setAxisScale(QwtPlot::yLeft, 0, 10);
    m_previewPlot->setAxisAutoScale(QwtPlot::xBottom, true);
    m_previewPlot->setAxisAutoScale(QwtPlot::yLeft, true);

    auto *grid = new QwtPlotGrid;
    grid->setPen(Qt::gray, 0.0, Qt::DotLine);
    grid->attach(m_previewPlot);

    auto *vertical = new QwtPlotMarker;
    vertical->setLineStyle(QwtPlotMarker::VLine);
    vertical->setLinePen(Qt::gray, 0.0, Qt::SolidLine);
    vertical->setXValue(0.0);
    vertical->attach(m_previewPlot);
    auto *horizontal = new QwtPlotMarker;
    horizontal->setLineStyle(QwtPlotMarker::HLine);
    horizontal->setLinePen(Qt::gray, 0.0, Qt::SolidLine);
    horizontal->setYValue(0.0);
    horizontal->attach(m_previewPlot);

    m_previewCurve = new QwtPlotCurve(QString());
    m_previewCurve->setRenderHint(QwtPlotItem::RenderAntialiased);
    m_previewCurve->setYAxis(QwtPlot::yLeft);
    m_previewCurve->setPen(Qt::green, 2.0, Qt::SolidLine);
    m_previewCurve->attach(m_previewPlot);
}

// One pass drawn as ramps and holds. The first step is drawn last: the pass starts from the
// first value and ends by ramping back to it, which is where the next repetition begins.
void AgingOptionWidget::updatePreview()
{
    m_previewPoints.clear();
    const QVector<kes::AgingItem> &items = m_option->items;
    // With two steps or fewer the curve is emptied. Example with steps (10, 1, 2), (50, 2, 1),
    // (20, 3, 0) as value, play, delay: start (0, 10); step two gives (2, 50) and (3, 50); step
    // three gives (6, 20) twice; the first step, drawn last, gives (7, 10) and (9, 10).
    if (items.size() > 2) {
        m_previewPoints << QPointF(0, items.at(0).value);
        double t = 0;
        auto addStep = [&](const kes::AgingItem &item) {
            t += item.playTime;
            m_previewPoints << QPointF(t, item.value);
            t += item.delayTime;
            m_previewPoints << QPointF(t, item.value);
        };
        for (int i = 1; i < items.size(); ++i)
            addStep(items.at(i));
        addStep(items.at(0));
    }
    m_previewCurve->setSamples(m_previewPoints);
    m_previewPlot->replot();
}

void AgingOptionWidget::updateOption()
{
    // The mode is stored as the combo box index, the same number showRecord sets back.
    m_option->mode = ui->modeComboBox->currentIndex();
    m_option->interval = ui->intervalSpinBox->value();
    m_option->repeat = ui->repeatSpinBox->value();
    m_option->items.clear();
    // A cell without a decimal number, such as "1.5" or "abc", is stored as 0 while the cell keeps
    // its text.
    for (int row = 0; row < m_writeModel->rowCount(); ++row)
        m_option->items << kes::AgingItem{cellNumber(m_writeModel, row, 0),
                                          cellNumber(m_writeModel, row, 1),
                                          cellNumber(m_writeModel, row, 2)};
    updatePreview();
}

void AgingOptionWidget::resetWriteItems()
{
    m_writeModel->clear();
    m_writeModel->setHorizontalHeaderLabels(m_headerLabels);
    m_writeModel->appendRow({numberCell(0), numberCell(0), numberCell(0)});
}

void AgingOptionWidget::removeWriteItems()
{
    removeSelectedRows(ui->tableView, m_writeModel);
    // The table never stays empty: removing every row leaves one zero row in its place.
    if (m_writeModel->rowCount() == 0)
        resetWriteItems();
    if (QStandardItem *first = m_writeModel->item(0, 0))
        first->setEditable(true);
    updateOption();
}

void AgingOptionWidget::moveWriteItem(int step)
{
    // The record is rewritten only when a row actually moved; takeRow and insertRow raise no item
    // change.
    if (moveSelectedRow(ui->tableView, m_writeModel, step))
        updateOption();
}

// The table view would copy only its current cell and keep the key from the page.
bool AgingOptionWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only Copy is taken here; Paste and every other key reach the view as usual.
    if (watched == ui->tableView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
