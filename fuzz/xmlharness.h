#pragma once

// The bodies of the XML reader fuzz targets, shared with the regression test that replays kept
// inputs: the server lists, the motor catalogue, config.xml and the device descriptions. The
// first byte of an input picks a variant where a reader has one; the rest is the document.
#include "app/configfile.h"
#include "app/serverlists.h"
#include "devmodel/descriptionreader.h"
#include "dormant/motorlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace xmlfuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

// One private folder for the run, removed when the run ends; the file in it is written anew
// for every input.
inline QString fileWith(const QByteArray &bytes, const QString &name)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile::remove(path + QStringLiteral(".bad")); // an unreadable config is kept aside there
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
    return path;
}

} // namespace xmlfuzz

// The update, tutorial and news lists: a list either reads whole or reads as nothing.
inline int fuzzServerLists(const uint8_t *data, size_t size)
{
    const QByteArray list = xmlfuzz::bytesOf(data, size);
    kes::offeredVersion(list);
    kes::TutorialList tutorials;
    kes::readTutorials(list, &tutorials);
    kes::NewsItem english, korean;
    kes::NewsItem *last = nullptr;
    if (kes::readNews(list, &english, &korean, &last) && last != &english && last != &korean)
        abort();
    return 0;
}

// The motor catalogue: a file that gives no list gives a reason.
inline int fuzzMotorList(const uint8_t *data, size_t size)
{
    const QString path = xmlfuzz::fileWith(xmlfuzz::bytesOf(data, size), QStringLiteral("m.xml"));
    QString error;
    const QVector<kes::MotorItem> motors = kes::readMotorList(path, &error);
    if (motors.isEmpty() == error.isEmpty() && !motors.isEmpty())
        abort();
    return 0;
}

// config.xml: whatever was read is written and reads again.
inline int fuzzConfig(const uint8_t *data, size_t size)
{
    const QString path = xmlfuzz::fileWith(xmlfuzz::bytesOf(data, size), QStringLiteral("c.xml"));
    kes::Options options;
    if (ConfigFile::read(path, options) != ConfigFile::ReadResult::Read)
        return 0;
    const QString again = path + QStringLiteral(".again");
    kes::Options back;
    if (!ConfigFile::write(again, options) ||
        ConfigFile::read(again, back) != ConfigFile::ReadResult::Read)
        abort();
    return 0;
}

// A device description from the shipped set (first byte even) or the user's folder (odd).
inline int fuzzDescription(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const kes::DescriptionRead read =
        kes::readDescription(xmlfuzz::bytesOf(data + 1, size - 1), data[0] & 1);
    if (read.result == kes::DescriptionResult::Refused && read.refusal.isEmpty())
        abort();
    return 0;
}
