/*
 * Gives the windows that save their own files a subfolder of the data folder, a save dialog that
 * proposes a time-stamped name and remembers the folder chosen, and the program's styled warning
 * box.
 */
#include "widgets/datafiles.h"

#include "devmodel/constants.h"
#include "widgets/filenames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace kes {

QString dataFolder(const QString &name)
{
    const QString folder = appDataPath + QLatin1Char('/') + name;
    // Runs on every call: mkpath also makes missing parent folders and leaves an existing folder
    // as it is.
    QDir().mkpath(folder);
    return folder;
}

QString askSavePath(QWidget *parent, QString *lastDir, const QString &folderName,
                    const QString &suffix, const QString &caption, const QString &filter)
{
    if (lastDir->isEmpty())
        *lastDir = dataFolder(folderName);
    // The stamp has one-second resolution, so two saves within the same second propose the same
    // name.
    const QString proposed =
        QStringLiteral("%1/%2.%3")
            .arg(*lastDir, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                 suffix);
    const QString path = kes::askSaveFileName(parent, caption, proposed, filter);
    // A cancelled dialog leaves *lastDir unchanged, so the next proposal uses the previous folder.
    if (!path.isEmpty())
        *lastDir = QFileInfo(path).absolutePath();
    return path;
}

void warningBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"), text,
                    QMessageBox::Ok, parent);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.exec();
}

} // namespace kes
