/*
 * Loads a .ctd file into a control table that the dialog builds from its own registry of model
 * descriptions, and exports that model's items as CSV. Opening a file reads it within a size bound
 * and decodes it. The dialog then looks up the file's model number, and only when the registry
 * knows that number does it replace the shown table through viewerpage::showTable and fill in the
 * values. The shown table model belongs to m_device, so the destructor detaches the view before
 * deleting it.
 */
#include "diagnosis/tableviewdialog.h"

#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "devmodel/tableitemmodel.h"
#include "diagnosis/ctdfile.h"
#include "diagnosis/ctdtable.h"
#include "diagnosis/viewerpage.h"
#include "ui_tableviewdialog.h"
#include "widgets/filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTextStream>

TableViewDialog::TableViewDialog(kes::Options *options, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TableViewDialog>())
    , m_options(options)
    , m_scene(new QGraphicsScene(this))
{
    ui->setupUi(this);
    kes::viewerpage::showIcon(ui->graphicsView, m_scene);
    // The registry must be filled before the first file is opened, because loadFile passes over
    // any model number it cannot find there.
    kes::viewerpage::loadDescriptions(m_registry, m_options);
}

TableViewDialog::~TableViewDialog()
{
    // The view is detached first so that it never holds the table model deleted on the next line.
    ui->controlView->setModel(nullptr);
    if (m_device)
        delete m_device->tableModel;
}

QTreeView *TableViewDialog::view() const
{
    return ui->controlView;
}

void TableViewDialog::on_open_clicked()
{
    if (m_lastDir.isEmpty()) {
        m_lastDir = kes::appDataPath;
        QDir().mkpath(m_lastDir);
    }
    const QString path = kes::askOpenFileName(this, tr("Open File"), m_lastDir, tr("ctd (*.ctd)"));
    if (path.isEmpty())
        return;
    m_lastDir = QFileInfo(path).absolutePath();
    loadFile(path);
}

void TableViewDialog::loadFile(const QString &path)
{
    m_fileName = path;
    QByteArray bytes;
    if (!kes::readBoundedFile(path, kes::maxCtdFileBytes, &bytes))
        return;
    QJsonObject object;
    if (!kes::decodeCtdFile(bytes, &object))
        return;
    const quint16 number = kes::ctdModelNumber(object, m_modelNumber);
    const auto found = m_registry.find(number);
    // Without a description there is no table to show the values in: the file is passed over
    // and the view keeps the file it showed.
    if (found == m_registry.end())
        return;
    m_modelNumber = number;
    m_model = &found.value();

    kes::viewerpage::showTable(ui->controlView, m_model, m_device);
    // The values are filled in only after showTable has put the new m_device in place, so they
    // reach the table that is now shown.
    kes::fillFromCtdObject(object, m_model, m_device.get());
    ui->controlView->setStyleSheet(QString());
}

void TableViewDialog::on_save_clicked()
{
    if (!m_registry.contains(m_modelNumber))
        return;
    const QString path = kes::askSaveFileName(
        this, tr("Save File"), QStringLiteral("%1.csv").arg(m_modelNumber), tr("csv (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!saveCsv(path, &error)) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The CSV file could not be saved to %1.\n%2")
                                 .arg(QDir::toNativeSeparators(path), error));
    }
}

bool TableViewDialog::saveCsv(const QString &path, QString *error)
{
    const auto found = m_registry.constFind(m_modelNumber);
    if (found == m_registry.constEnd())
        return true;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        for (const QString &line : kes::ctdCsvLines(found.value()))
            out << line << '\n';
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void TableViewDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // the viewer closes only by its window's close button
    QDialog::keyPressEvent(event);
}
