#pragma once

#include <QString>

class QWidget;

// What the windows that save and read their own files share: their folder in the program's
// data folder, the save dialog that proposes a time-stamped name, and the warning when a
// file cannot be written or read.
namespace kes {

// <data folder>/<name>, made when missing.
QString dataFolder(const QString &name);

// Asks where to save, proposing "<yyyyMMdd_HHmmss>.<suffix>" in *lastDir, or in the data
// folder of that name while *lastDir is empty; the folder chosen becomes *lastDir. Empty when
// the user cancels.
QString askSavePath(QWidget *parent, QString *lastDir, const QString &folderName,
                    const QString &suffix, const QString &caption, const QString &filter);

// The program's warning box: its title, the warning icon and Ok.
void warningBox(QWidget *parent, const QString &text);

} // namespace kes
