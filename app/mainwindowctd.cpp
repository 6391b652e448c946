// Saving the shown device's control table to a control-table file (.ctd).
#include "app/mainwindow.h"

#include "app/messageboxes.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "diagnosis/ctdfile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>

void MainWindow::on_actionSaveControlTable_triggered()
{
    const kes::ModelInfo *model = m_control->currentModel();
    if (!m_currentDevice || m_currentDevice->isGroup || !model)
        return;
    if (m_ctdDir.isEmpty()) {
        m_ctdDir = kes::appDataPath;
        if (!QDir(m_ctdDir).exists())
            QDir().mkdir(m_ctdDir);
    }
    const QString proposed = QStringLiteral("%1/%2.ctd").arg(m_ctdDir, m_currentDevice->modelName);
    const QString fileName =
        QFileDialog::getSaveFileName(this, tr("Save File"), proposed, tr("ctd (*.ctd)"));
    if (fileName.isEmpty())
        return;
    // remembered whether or not the file can be written
    m_ctdDir = QFileInfo(fileName).dir().path();
    QString error;
    if (!writeControlTable(fileName, *model, &error))
        kes::runMessageBox(this, QMessageBox::Warning,
                           tr("The control table could not be saved to %1.\n%2")
                               .arg(QDir::toNativeSeparators(fileName), error));
}

// Every item of the model with its last refreshed value, first those outside categories, then
// category by category; a later item of the same name replaces the earlier value. The file is
// replaced only when the whole of it was written.
bool MainWindow::writeControlTable(const QString &fileName, const kes::ModelInfo &model,
                                   QString *error)
{
    QJsonObject object;
    for (const kes::Item *item : model.items)
        object.insert(item->name, item->value);
    for (const kes::Category &category : model.categories) {
        for (const kes::Item *item : category.items)
            object.insert(item->name, item->value);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = kes::encodeCtdFile(object);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
