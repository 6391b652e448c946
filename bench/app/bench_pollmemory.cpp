// Memory of the program while it polls the largest shipped control table for a long time: the
// real main window scans a simulated bus over a pseudo-terminal, the servo is clicked, and its
// table is refreshed at the options' interval while resident memory and the heap in use are
// sampled every few seconds. The simulated bus (and its own log of the requests it saw) runs in
// the parent process, so only the program's memory is in the figures; the program runs in a
// child with a scratch HOME, as it reads its folders from HOME before main().
//   bench_pollmemory [seconds] [sample seconds]     (defaults: 600 and 5)
// Run it on a display, or with QT_QPA_PLATFORM=offscreen (the default when there is none).
#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/ratioline.h"
#include "connection/deviceconnection.h"
#include "roadrig.h"
#include "support/modalanswerer.h"
#include "support/ptybus.h"
#include "support/temphome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int servoId = 1;
constexpr int readyMs = 60000; // scan, connection and first refresh, on a busy machine

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

long heapKiB()
{
    return long(mallinfo2().uordblks / 1024);
}

// Runs the event loop until ready() or the ceiling; false on the ceiling.
bool waitFor(const std::function<bool()> &ready, int ceilingMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > ceilingMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

struct Sample
{
    double seconds;
    long residentKiB;
    long heapKiB;
    long refreshes;
};

// Scan, click the servo, and wait until its table has been refreshed once.
bool connectToServo(MainWindow &w)
{
    QStringList boxes;
    kestest::ModalAnswerer answerer(
        [&boxes](QWidget *modal) { kestest::answerScan(modal, boxes); });
    w.findChild<QAction *>(QStringLiteral("actionScan"))->trigger();
    if (!boxes.isEmpty()) {
        std::fprintf(stderr, "message during the scan: %s\n", qPrintable(boxes.join(" | ")));
        return false;
    }
    QModelIndex index;
    if (!waitFor(
            [&] {
                index = kestest::deviceIndex(w.deviceList()->itemModel(), servoId);
                return index.isValid();
            },
            readyMs)) {
        std::fprintf(stderr, "the scan found no servo\n");
        return false;
    }
    QTreeView *tree = w.deviceList()->treeView();
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualRect(index).center());
    TableWidget *table = w.controlWidget()->tableWidget();
    return waitFor(
        [&] {
            return w.currentDevice() && w.currentDevice()->id == servoId && w.isConnected() &&
                   table->device() == w.currentDevice() && !w.currentDevice()->firstUpdate;
        },
        readyMs);
}

void report(const std::vector<Sample> &samples)
{
    if (samples.empty())
        return;
    const Sample &first = samples.front();
    const Sample &last = samples.back();
    // the first sample a minute after polling began, or the last one of a shorter run
    const Sample *minute = &last;
    for (const Sample &s : samples) {
        if (s.seconds >= 60.0) {
            minute = &s;
            break;
        }
    }
    const auto peak =
        std::max_element(samples.cbegin(), samples.cend(), [](const Sample &a, const Sample &b) {
            return a.residentKiB < b.residentKiB;
        });
    std::printf("resident memory: first %ld KiB, at %.0f s %ld KiB, last %ld KiB, peak %ld KiB "
                "(at %.0f s)\n",
                first.residentKiB, minute->seconds, minute->residentKiB, last.residentKiB,
                peak->residentKiB, peak->seconds);
    std::printf("heap in use: first %ld KiB, at %.0f s %ld KiB, last %ld KiB\n", first.heapKiB,
                minute->seconds, minute->heapKiB, last.heapKiB);
    std::printf("%ld refreshes in %.0f s (%.1f per second)\n", last.refreshes, last.seconds,
                last.seconds > 0 ? last.refreshes / last.seconds : 0.0);
    kes::bench::ratio("ratio: memory after / memory at 1 min = %.3f (resident, %.0f s against "
                      "%.0f s; heap in use %.3f; goal: flat, 1)",
                      double(last.residentKiB) / std::max(1L, minute->residentKiB), last.seconds,
                      minute->seconds, double(last.heapKiB) / std::max(1L, minute->heapKiB));
}

int runProgram(int argc, char **argv, const QString &port, int seconds, int sampleSeconds)
{
    kes::prepareApplication();
    QApplication app(argc, argv);
    kes::setUpApplication();
    if (!kestest::writeRoadScanOptions({QStringLiteral("2.0")}, {port}, servoId + 1)) {
        std::fprintf(stderr, "cannot write the scan options\n");
        return 1;
    }
    MainWindow w;
    if (!kestest::showRoadWindow(w) || !connectToServo(w)) {
        std::fprintf(stderr, "the servo's table was never refreshed\n");
        return 1;
    }
    long refreshes = 0;
    QObject::connect(w.connection(), &DeviceConnection::refreshed, [&refreshes] { ++refreshes; });
    std::printf("polling %s (%d bytes) for %d s, a sample every %d s\n",
                qPrintable(w.currentDevice()->modelName), int(w.currentDevice()->tableSize),
                seconds, sampleSeconds);
    std::fflush(stdout);

    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    auto sample = [&] {
        samples.push_back({clock.elapsed() / 1000.0, residentKiB(), heapKiB(), refreshes});
        const Sample &s = samples.back();
        std::printf("%6.0f s: resident %ld KiB, heap in use %ld KiB, %ld refreshes\n", s.seconds,
                    s.residentKiB, s.heapKiB, s.refreshes);
        std::fflush(stdout);
    };
    sample();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, sample);
    sampler.start(sampleSeconds * 1000);
    QTimer::singleShot(seconds * 1000, &app, [&] {
        sampler.stop();
        sample();
        app.quit();
    });
    app.exec();
    report(samples);
    if (refreshes == 0) {
        std::fprintf(stderr, "no refresh while polling\n");
        return 1;
    }
    return 0;
}

// The parent: the simulated bus behind a pseudo-terminal, and the program as a child.
int runBus(const QString &self, const QStringList &arguments)
{
    kestest::SimBus bus;
    if (!bus.addDevice(kestest::deviceDescription("brisk_b20.xml"), servoId)) {
        std::fprintf(stderr, "no description for the servo\n");
        return 1;
    }
    kestest::SimPtyEndpoint line(&bus);
    if (!line.isValid()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    QTemporaryDir home;
    QDir folders(home.path());
    for (const char *folder : {".config", ".local/share", "Documents", "runtime"})
        folders.mkpath(QLatin1String(folder));
    QFile::setPermissions(home.path() + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    kestest::pointServersAtLoopback(folders.filePath(QStringLiteral(".config")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + "/.config");
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + "/.local/share");
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + "/runtime");
    if (!environment.contains(QStringLiteral("DISPLAY")) &&
        !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(self, QStringList{QStringLiteral("--program"), line.portName()} + arguments);
    if (!program.waitForStarted()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // The bus answers from the endpoint's own thread; this one only waits.
    program.waitForFinished(-1);
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.value(0) == QLatin1String("--program")) {
        const int seconds = std::max(1, arguments.value(2, QStringLiteral("600")).toInt());
        const int sampleSeconds = std::max(1, arguments.value(3, QStringLiteral("5")).toInt());
        return runProgram(argc, argv, arguments.value(1), seconds, sampleSeconds);
    }
    QCoreApplication app(argc, argv);
    return runBus(QCoreApplication::applicationFilePath(), arguments.mid(0, 2));
}
