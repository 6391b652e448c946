// Pictures of the self-diagnosis result viewer (control table, log, column filter) and the
// control-table file viewer, each empty and with a file, so their look can be checked without
// a device:
//     shot_viewers <output folder> [catalogue.qm ...]
// The files are written first, into the output folder, by the program's own writers: a result
// file of the shipped servo with a short motion log, and a control-table file of its
// description's initial values. Each .qm given is installed, so a language's texts can be
// checked before they are in the program's catalogues.

#include "devmodel/modelregistry.h"
#include "devmodel/options.h"
#include "diagnosis/ctdfile.h"
#include "diagnosis/diagnosisresult.h"
#include "diagnosis/resultfilterdialog.h"
#include "diagnosis/resultviewdialog.h"
#include "diagnosis/tableviewdialog.h"
#include "shotkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <cstdio>

namespace {

constexpr quint16 servo = 2120;

template <typename T> void put(QByteArray &block, int offset, T value)
{
    qToLittleEndian<T>(value, reinterpret_cast<uchar *>(block.data()) + offset);
}

// The servo's table at its initial values, then 40 cycles of a move from 0 to 2048 and back.
QString writeResult(const QDir &out, const kes::ModelInfo &model)
{
    kes::DiagnosisResult r;
    r.modelNumber = servo;
    r.firmwareVersion = 45;
    r.limits = model.diagnosis;
    r.limits.logAddress = 120;
    r.limits.logLength = 28;
    r.led = r.calibration = r.position = true;
    r.velocity = false;
    r.dump = QByteArray(model.diagnosis.dumpLength, '\0');
    for (const kes::Item *item : model.itemStore) {
        if (item->address + item->length > r.dump.size())
            continue;
        if (item->length == 1)
            r.dump[item->address] = char(item->init);
        else if (item->length == 2)
            put<quint16>(r.dump, item->address, quint16(item->init));
        else if (item->length == 4)
            put<qint32>(r.dump, item->address, item->init);
    }
    for (int cycle = 0; cycle < 40; ++cycle) {
        QByteArray record(r.limits.logLength, '\0');
        const double phase = std::sin(cycle * 3.14159 / 20);
        put<quint16>(record, 0, quint16(cycle * 20));         // Realtime Tick
        record[2] = char(cycle % 20 != 0);                    // Moving
        put<qint16>(record, 4, qint16(300 * phase));          // Present PWM
        put<qint16>(record, 6, qint16(-120 * phase));         // Present Current
        put<qint32>(record, 8, qint32(80 * phase));           // Present Velocity
        put<qint32>(record, 12, qint32(1024 + 1024 * phase)); // Present Position
        put<qint32>(record, 16, qint32(82 * phase));          // Velocity Trajectory
        put<qint32>(record, 20, qint32(1024 + 1030 * phase)); // Position Trajectory
        put<quint16>(record, 24, quint16(121 - cycle % 3));   // Present Input Voltage
        record[26] = char(36 + cycle / 10);                   // Present Temperature
        r.log += record;
    }
    const QString path = out.filePath(QStringLiteral("servo-run.dat"));
    QString error;
    if (!kes::writeDiagnosisResult(path, r, &error))
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
    return path;
}

QString writeTable(const QDir &out, const kes::ModelInfo &model)
{
    QJsonObject object;
    for (const kes::Item *item : model.itemStore)
        object.insert(item->name, item->init);
    object.insert(QStringLiteral("ID"), 5);
    object.insert(QStringLiteral("Goal Position"), -1200);
    const QString path = out.filePath(QStringLiteral("servo.ctd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.write(kes::encodeCtdFile(object)))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out = shot::start(app, argc, argv);
    kes::ModelRegistry registry;
    shot::loadShippedDevices(registry);
    const QString dat = writeResult(out, registry[servo]);
    const QString ctd = writeTable(out, registry[servo]);

    kes::Options options;
    {
        ResultViewDialog viewer(&options);
        viewer.show();
        shot::save(viewer, out.filePath(QStringLiteral("result-empty.png")));
        viewer.openFile(dat);
        shot::save(viewer, out.filePath(QStringLiteral("result-control.png")));
        viewer.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        auto *table = viewer.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        table->setColumnHidden(1, true);
        table->setRangeSelected(QTableWidgetSelectionRange(2, 0, 4, 3), true);
        shot::save(viewer, out.filePath(QStringLiteral("result-log.png")));
        ResultFilterDialog filter(table);
        filter.show();
        shot::save(filter, out.filePath(QStringLiteral("result-filter.png")));
    }
    {
        TableViewDialog viewer(&options);
        viewer.show();
        shot::save(viewer, out.filePath(QStringLiteral("table-empty.png")));
        viewer.loadFile(ctd);
        shot::save(viewer, out.filePath(QStringLiteral("table-file.png")));
    }
    return 0;
}
