#pragma once

// What the picture programs of this folder share: the command line
//     shot_<name> <output folder> [catalogue.qm ...]
// with its translation catalogues installed, the shipped device descriptions, and the grab of
// a widget into a file.

#include "devmodel/modelregistry.h"
#include "resources/kesresources.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <cstdio>

namespace shot {

// Installs a translation catalogue (a file, or one of the program's such as
// :/lang/quillon_ko.qm) when it loads, so a language's texts can be checked before they are
// in the program's catalogues.
inline void installCatalogue(QApplication &app, const char *file)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QString::fromLocal8Bit(file)))
        QApplication::installTranslator(translator);
}

// Loads the program's resources, installs the catalogues named after the output folder and
// returns that folder (/tmp when none is given).
inline QDir start(QApplication &app, int argc, char **argv)
{
    kes::initResources();
    for (int i = 2; i < argc; ++i)
        installCatalogue(app, argv[i]);
    return QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));
}

// The shipped device descriptions; returns the names of their table items.
inline QStringList loadShippedDevices(kes::ModelRegistry &registry)
{
    QStringList names;
    kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
    return names;
}

// Grabs the widget into the file once the pending events have been handled; a file that
// cannot be written is reported.
inline void save(QWidget &widget, const QString &path)
{
    QApplication::processEvents();
    if (!widget.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace shot
