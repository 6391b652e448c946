/*
 * Opens a self-diagnosis result file, decodes it, looks its model number up in the registry loaded
 * at construction, and shows the verdicts, the control table from the dump block and the log as a
 * table. A file that fails to read, decode or match a model stops the display part way, so labels
 * set before that point show the new file while the rest still shows the previous one. The copy
 * key copies the log table's whole selection as text, and the filter button hides log columns
 * through ResultFilterDialog.
 */
#include "diagnosis/resultviewdialog.h"

#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "devmodel/tableitemmodel.h"
#include "diagnosis/diagnosisresult.h"
#include "diagnosis/resultfilterdialog.h"
#include "diagnosis/resultlog.h"
#include "diagnosis/viewerpage.h"
#include "ui_resultviewdialog.h"
#include "widgets/filenames.h"

#include <QClipboard>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStandardItemModel>

namespace {

// The viewer's boxes have no parent and no title: they show only the text.
void showBox(const QString &text)
{
    QMessageBox box;
    box.setText(text);
    box.exec();
}

QString verdictText(bool pass)
{
    return pass ? ResultViewDialog::tr("Pass") : ResultViewDialog::tr("Fail");
}

} // namespace

ResultViewDialog::ResultViewDialog(kes::Options *options, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ResultViewDialog>())
    , m_options(options)
    , m_scene(new QGraphicsScene(this))
{
    ui->setupUi(this);
    kes::viewerpage::showIcon(ui->graphicsView, m_scene);
    // Fills m_registry, which openFile searches, so it must run before any file is opened.
    kes::viewerpage::loadDescriptions(m_registry, m_options);

    // The table view copies only its current cell on the copy key; the viewer copies the
    // whole selection in its own format.
    ui->tableWidget->installEventFilter(this);
}

ResultViewDialog::~ResultViewDialog()
{
    // The view is detached before the device's table model is deleted, so it never holds a pointer
    // to the freed model.
    ui->controlView->setModel(nullptr);
    if (m_device)
        delete m_device->tableModel;
}

void ResultViewDialog::on_open_clicked()
{
    const QString path = kes::askOpenFileName(this, tr("Open File"), QString(), tr("DAT (*.dat)"));
    if (!path.isEmpty())
        openFile(path);
}

void ResultViewDialog::openFile(const QString &path)
{
    QByteArray bytes;
    if (!kes::readBoundedFile(path, kes::maxDiagnosisResultBytes, &bytes)) {
        showBox(tr("File Open Failed"));
        return;
    }
    kes::DiagnosisResult result;
    // A decode failure returns without a message box and leaves the view unchanged.
    if (!kes::decodeDiagnosisResult(bytes, &result))
        return;

    // The number is shown before the lookup, so an unknown model still shows what number the file
    // held next to the error box.
    ui->modelNumber->setText(QString::number(result.modelNumber));
    const auto found = m_registry.find(result.modelNumber);
    if (found == m_registry.end()) {
        showBox(tr("Invalid Model Number : %1").arg(result.modelNumber));
        return;
    }
    // m_model points into m_registry, so it stays valid only while the registry is not rebuilt.
    m_model = &found.value();
    ui->modelName->setText(m_model->name);
    ui->fwVersion->setText(QString::number(result.firmwareVersion));
    ui->ledResult->setText(verdictText(result.led));
    ui->calibrationResult->setText(verdictText(result.calibration));
    ui->positionResult->setText(verdictText(result.position));
    ui->velocityResult->setText(verdictText(result.velocity));

    showControlTable(result.dump);
    showLog(result.log, result.limits.logAddress, result.limits.logLength);

    ui->controlView->setStyleSheet(QString());
    ui->tableWidget->setStyleSheet(QString());
}

void ResultViewDialog::showControlTable(const QByteArray &dump)
{
    // The view is set up for the model first, then the cells are filled from the dump; bytes a
    // short dump lacks read 0.
    kes::viewerpage::showTable(ui->controlView, m_model, m_device);
    kes::fillFromDump(dump, m_model, m_device.get());
}

void ResultViewDialog::showLog(const QByteArray &log, quint16 address, quint16 length)
{
    const kes::ResultLog table = kes::readResultLog(log, address, length, m_model);
    QTableWidget *view = ui->tableWidget;
    // Clearing removes the old header items and cells, and the counts are then set afresh, so a
    // file with fewer columns or rows leaves none of the previous file behind.
    view->clear();
    view->clearSpans();
    view->setColumnCount(table.columns.size());
    view->setRowCount(table.rows.size());
    for (int c = 0; c < table.columns.size(); ++c) {
        // The header text is what ResultFilterDialog lists, so its entries follow this column
        // order; the tooltip repeats the name for columns too narrow to show it.
        auto *header = new QTableWidgetItem(table.columns.at(c)->name);
        header->setToolTip(table.columns.at(c)->name);
        view->setHorizontalHeaderItem(c, header);
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVector<qint32> &values = table.rows.at(r);
        for (int c = 0; c < values.size(); ++c) {
            auto *cell = new QTableWidgetItem(QString::number(values.at(c)));
            cell->setTextAlignment(Qt::AlignCenter);
            view->setItem(r, c, cell);
        }
    }
}

void ResultViewDialog::on_filterButton_clicked()
{
    // The dialog runs modally and changes the table only when OK is pressed.
    ResultFilterDialog dialog(ui->tableWidget);
    dialog.exec();
}

QString ResultViewDialog::selectionText() const
{
    const QModelIndexList cells = ui->tableWidget->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return QString();
    // A newline goes between two cells of different rows and a tab between cells of one row; cells
    // (0,0), (0,1), (1,0) holding a, b, c give "a\tb\nc".
    QString text = cells.first().data().toString();
    for (int i = 1; i < cells.size(); ++i) {
        text += cells.at(i).row() != cells.at(i - 1).row() ? QLatin1Char('\n') : QLatin1Char('\t');
        text += cells.at(i).data().toString();
    }
    return text;
}

void ResultViewDialog::copySelection()
{
    // an empty selection leaves the clipboard as it was
    if (ui->tableWidget->selectionModel()->hasSelection())
        QGuiApplication::clipboard()->setText(selectionText());
}

void ResultViewDialog::keyPressEvent(QKeyEvent *event)
{
    // Returning before QDialog sees Escape keeps it from rejecting the dialog.
    if (event->key() == Qt::Key_Escape)
        return; // the viewer closes only by its window's close button
    if (event->matches(QKeySequence::Copy))
        copySelection();
    QDialog::keyPressEvent(event);
}

bool ResultViewDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The table's own copy handler never sees the copy key, because this filter handles it and
    // returns true.
    if (watched == ui->tableWidget && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
