#pragma once

#include "devmodel/options.h"

#include <QString>
#include <QVector>

// The options file config.xml: the persistent part of kes::Options between runs.
//
// read() is meant for a freshly default-constructed record: it sets the values every start
// sets, then either the first-run defaults (no file) or what the file holds. write()
// replaces the whole file atomically, so an interrupted write keeps the previous file.
class ConfigFile
{
public:
    enum class ReadResult {
        Read,      // the file was read
        FirstRun,  // no regular file that could be opened: first-run defaults were set
        Unreadable // a regular file not well-formed, too deep or large, or of another root:
                   // kept aside
    };

    // A real file is four levels deep and a few kilobytes long; anything past these is
    // refused before a document is built from it, like any unreadable file.
    static constexpr int maxDepth = 32;
    static constexpr int maxFileSize = 2 * 1024 * 1024;

    // The file in the application data folder.
    static QString defaultPath();

    // An unreadable file is moved to the first free name of "<path>.bad", "<path>.bad.2",
    // "<path>.bad.3", ..., which keptAs receives (empty when it could not be kept).
    static ReadResult read(const QString &path, kes::Options &options, QString *keptAs = nullptr);
    // Creates the file's folder, with every missing level above it. False when nothing could
    // be written, and when something other than a regular file stands at the name; the
    // previous file, or what stands there, is then unchanged.
    static bool write(const QString &path, const kes::Options &options);

    // The ten function-key shortcuts of a first start, also the fallback when a read left
    // the shortcut list empty.
    static QVector<kes::ShortcutItem> defaultShortcuts();
    static QVector<kes::PacketPreset> defaultPresets();
    // The language of the system locale ("en" for a locale named en_US).
    static QString systemLanguage();
};
