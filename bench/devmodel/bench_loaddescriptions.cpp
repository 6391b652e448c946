// Time and memory of loading the model registry: the embedded descriptions as at start-up, then
// an external folder holding 200 copies of the largest one under model numbers of their own.

#include "devmodel/modelregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentKiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

QString largestEmbedded()
{
    QString largest;
    qint64 size = -1;
    QDirIterator it(":/device/xml/", QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().size() > size) {
            size = it.fileInfo().size();
            largest = it.filePath();
        }
    }
    return largest;
}

bool writeCopies(const QString &source, const QString &folder, int count)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(in.readAll());
    const QRegularExpression number(QStringLiteral("ModelNumber=\"[^\"]*\""));
    for (int i = 0; i < count; ++i) {
        QString copy = text;
        copy.replace(number, QStringLiteral("ModelNumber=\"%1\"").arg(20000 + i));
        QFile out(QDir(folder).filePath(QStringLiteral("copy_%1.xml").arg(i)));
        if (!out.open(QIODevice::WriteOnly) || out.write(copy.toUtf8()) < 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kes::ModelRegistry registry;
    QStringList names;
    const long startKiB = currentKiB();

    QElapsedTimer timer;
    timer.start();
    kes::loadDevices(registry, QStringLiteral(":/device/xml/"), names, false);
    const double embeddedMs = timer.nsecsElapsed() / 1e6;
    std::printf("embedded descriptions: %d models in %.2f ms\n", registry.size(), embeddedMs);

    const QString largest = largestEmbedded();
    QTemporaryDir external;
    const int copies = 200;
    if (!external.isValid() || !writeCopies(largest, external.path(), copies)) {
        std::fprintf(stderr, "cannot write the external copies\n");
        return 1;
    }
    timer.restart();
    kes::loadDevices(registry, external.path(), names, true);
    const double externalMs = timer.nsecsElapsed() / 1e6;
    std::printf("external folder: %d copies of %s (%lld bytes) in %.2f ms (%.3f ms each)\n", copies,
                qPrintable(QFileInfo(largest).fileName()), QFileInfo(largest).size(), externalMs,
                externalMs / copies);
    std::printf("registry: %d models, %d visible item names\n", registry.size(), names.size());
    std::printf("memory: resident %ld KiB before loading, %ld KiB after, peak %ld KiB\n", startKiB,
                currentKiB(), peakKiB());
    return 0;
}
