#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kestest {

// Names that a reader of a user's folder may be handed instead of a file: every reader must
// refuse them at once, as a file that cannot be opened, without blocking or reading without
// end.
enum class Hostile {
    Fifo,       // blocks an open for reading until a writer comes
    LinkToFifo, // the same behind a symbolic link
    Folder,
    LinkToFolder,
    Device, // a link to /dev/zero, which never ends
    // A link to a device like /dev/zero made beside it where the process may make devices, so
    // that a writer which wrongly replaces the device harms none of the system's; a process
    // that may not make one cannot replace /dev/zero either, and gets a link to it.
    LinkToDevice,
    Huge, // a regular file (sparse) one byte past the reader's size bound
};

inline void addHostileRows(qint64 hugeSize)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("hugeSize");
    QTest::newRow("FIFO") << int(Hostile::Fifo) << hugeSize;
    QTest::newRow("link to a FIFO") << int(Hostile::LinkToFifo) << hugeSize;
    QTest::newRow("folder") << int(Hostile::Folder) << hugeSize;
    QTest::newRow("link to /dev/zero") << int(Hostile::Device) << hugeSize;
    QTest::newRow("past the size bound") << int(Hostile::Huge) << hugeSize;
}

// Makes the hostile name at path, whose folder exists and which does not; false on failure.
inline bool makeHostile(const QString &path, Hostile kind, qint64 hugeSize)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Hostile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Hostile::LinkToFifo:
        return ::mkfifo((name + ".fifo").constData(), 0600) == 0 &&
               QFile::link(path + QStringLiteral(".fifo"), path);
    case Hostile::Folder:
        return ::mkdir(name.constData(), 0700) == 0;
    case Hostile::LinkToFolder:
        return ::mkdir((name + ".folder").constData(), 0700) == 0 &&
               QFile::link(path + QStringLiteral(".folder"), path);
    case Hostile::Device:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Hostile::LinkToDevice: {
        const bool made =
            ::mknod((name + ".device").constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
        return QFile::link(made ? path + QStringLiteral(".device") : QStringLiteral("/dev/zero"),
                           path);
    }
    case Hostile::Huge: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(hugeSize);
    }
    }
    return false;
}

// The same with the kind and size of a row made by addHostileRows.
inline bool makeHostileFromRow(const QString &path)
{
    QFETCH(int, kind);
    QFETCH(qint64, hugeSize);
    return makeHostile(path, Hostile(kind), hugeSize);
}

// A well-formed document nested `levels` deep between the root's tags: the document builder
// recurses once a level, so enough levels overflow its stack.
inline QByteArray nestedXml(const QByteArray &root, int levels)
{
    return "<" + root + ">" + QByteArray("<a>").repeated(levels) +
           QByteArray("</a>").repeated(levels) + "</" + root + ">";
}

} // namespace kestest
