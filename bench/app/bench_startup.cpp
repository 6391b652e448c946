// Start-up to the first shown main window, measured as a user meets it: a new process is started
// and timed until its first main window has drawn its first frame, in wall and processor time and
// in page faults. The program (start-up as main() does it, MainWindow) is set against a minimal Qt
// main window (menu, tool bar, tree view, status bar) started the same way, on the same display, in
// alternating order; also against the program with GL-capable windows, as it started before OpenGL
// was deferred, and the minimal window with raster windows like the program's. Each program process
// then builds further main windows (warm windows), which show what a window costs once the process
// and its libraries are up, and finally a window with the plotting library's OpenGL canvas, which
// shows where the deferred OpenGL initialisation went. Right after its first window, each program
// process also opens the graph window as the View menu does and times it until its plot is first
// drawn: the first opening, which builds the window; where the display has OpenGL, also until the
// first frame of the GL canvas that takes over right after.
//
// bench_startup [runs] [warm windows]      (defaults: 10 runs, 5 warm windows)
//
// The children run with a scratch HOME, since the main window reads and writes config.xml and its
// window state. Run it on the display to be measured (DISPLAY, or QT_QPA_PLATFORM).
#include "app/mainwindow.h"
#include "app/programlanguage.h"
#include "app/startup.h"
#include "bench/ratioline.h"
#include "devmodel/constants.h"
#include "graph/kesplot.h"
#include "widgets/backingstore.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QOpenGLContext>
#include <QProcess>
#include <QSet>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <qwt_plot.h>
#include <qwt_plot_glcanvas.h>

#include <sched.h>
#include <sys/resource.h>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

QElapsedTimer &processClock()
{
    static QElapsedTimer clock;
    return clock;
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Page faults of the process so far that the kernel served without reading a disk: pages of
// libraries, data and heap touched for the first time.
double minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}

// Image format plugins mapped into the process so far: the toolkit loads all of them at the
// first picture it reads with format detection.
double imagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> plugins;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            plugins.insert(line.mid(line.indexOf('/')));
    return plugins.size();
}

// The system's monotonic clock in milliseconds, the same for the parent and its children.
double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Processor time of the whole process so far (every thread), in milliseconds.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Shown
{
    double ms = -1;     // from the clock's start to the first frame
    double at = -1;     // the moment of the first frame on the monotonic clock
    double cpu = -1;    // processor time of the process up to it
    double faults = -1; // minor page faults up to it
    double peak = -1;   // the process's peak memory by then, in MiB
};

// Notes the moment a window's first frame is drawn: the first event that finds the window
// exposed is handled inside the filter (the window paints and hands its frame to the display
// there), so the moment is after that frame and before whatever the event loop turns to next.
// Waiting until the loop reports the window exposed would count more on a display that exposes
// it later than it is shown (X11): the work a program leaves until its first frame is drawn.
class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(const QWidget &window, const QElapsedTimer &clock)
        : m_window(window)
        , m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~FirstFrameWatch() override { qApp->removeEventFilter(this); }
    bool drawn() const { return m_shown.ms >= 0; }
    const Shown &shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || drawn() || !m_window.windowHandle() ||
            watched != m_window.windowHandle() || !m_window.windowHandle()->isExposed())
            return false;
        qApp->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        m_shown = {m_clock.nsecsElapsed() / 1e6, monotonicMs(), processCpuMs(), minorFaults(),
                   peakMiB()};
        return true;
    }

private:
    const QWidget &m_window;
    const QElapsedTimer &m_clock;
    Shown m_shown;
};

// Shows the window and notes its first frame, the milliseconds counted from `clock`.
Shown showAndTime(QWidget &window, const QElapsedTimer &clock)
{
    FirstFrameWatch watch(window, clock);
    window.show();
    if (!QTest::qWaitFor([&] { return watch.drawn(); }, 60000))
        std::fprintf(stderr, "window not exposed\n");
    return watch.shown();
}

void report(const char *key, double value)
{
    std::printf("%s %.3f\n", key, value);
    std::fflush(stdout);
}

// --- the children -------------------------------------------------------------------------------

class MinimalWindow : public QMainWindow
{
public:
    explicit MinimalWindow(QSize size = QSize(800, 600), bool styled = false,
                           bool commitStore = false)
        : m_commitStore(commitStore)
    {
        QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&Open"));
        file->addAction(QStringLiteral("E&xit"));
        menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
        QToolBar *tools = addToolBar(QStringLiteral("Main"));
        tools->addAction(QStringLiteral("Scan"));
        tools->addAction(QStringLiteral("Connect"));
        auto *model = new QStandardItemModel(this);
        model->appendRow(new QStandardItem(QStringLiteral("/dev/ttyUSB0")));
        auto *tree = new QTreeView;
        tree->setModel(model);
        setCentralWidget(tree);
        statusBar()->showMessage(QStringLiteral("Ready"));
        // What the program's look fixes beyond its size: its text in the three sizes its first
        // window draws (the desktop's size in the menus, 11 pixels in the status bar, 14 on the
        // start page) under the program-wide style sheet, which the runner sets on the
        // application as well.
        if (styled) {
            setStyleSheet(ProgramLanguage::styleSheet(kes::languageEnglish));
            tree->setStyleSheet(QStringLiteral("QTreeView { font: 14px; }"));
            statusBar()->setStyleSheet(QStringLiteral("QStatusBar { font: 11px; }"));
        }
        resize(size);
    }

protected:
    // The program has its window's backing store committed in one request at its first
    // exposure; a window standing for it less what it holds has the same, or the comparison
    // would count the store's page faults against the window and not against the program.
    void showEvent(QShowEvent *event) override
    {
        QMainWindow::showEvent(event);
        if (m_commitStore && !event->spontaneous())
            kes::commitBackingStoreWhenExposed(this);
    }

private:
    const bool m_commitStore;
};

// The plotting library's OpenGL canvas in a window of its own, as the graph window holds it.
void timeGlCanvas()
{
    QElapsedTimer clock;
    clock.start();
    // The canvas crashes on a platform without OpenGL (offscreen): only a context that can be
    // made is followed by a canvas. Making it is the OpenGL initialisation being timed.
    QOpenGLContext probe;
    if (!probe.create()) {
        report("glvalid", 0);
        return;
    }
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *plot = new QwtPlot;
    auto *canvas = new QwtPlotGLCanvas(plot);
    plot->setCanvas(canvas);
    layout->addWidget(plot);
    window.resize(600, 400);
    report("glshown", showAndTime(window, clock).ms);
    report("glvalid", canvas->isValid() ? 1 : 0);
}

// Notes when a widget is first painted: the paint is done inside the filter, so the moment
// noted is after it (and after a GL canvas's frame), not before.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }
    void watch(QWidget *widget)
    {
        m_ms = -1;
        m_cpu = -1;
        widget->installEventFilter(this);
    }
    // Watches the first child of `parent` that inherits `className` once it is added.
    void watchChild(QWidget *parent, const char *className)
    {
        m_parent = parent;
        m_className = className;
        parent->installEventFilter(this);
    }
    bool painted() const { return m_ms >= 0; }
    double ms() const { return m_ms; }
    double cpu() const { return m_cpu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent) {
            auto *child = event->type() == QEvent::ChildAdded
                              ? static_cast<QChildEvent *>(event)->child()
                              : nullptr;
            if (child && child->isWidgetType() && child->inherits(m_className)) {
                m_parent->removeEventFilter(this);
                m_parent = nullptr;
                watch(static_cast<QWidget *>(child));
            }
            return false;
        }
        if (event->type() != QEvent::Paint || painted())
            return false;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        m_ms = m_clock.nsecsElapsed() / 1e6;
        m_cpu = processCpuMs();
        return true;
    }

private:
    const QElapsedTimer &m_clock;
    QWidget *m_parent = nullptr;
    const char *m_className = nullptr;
    double m_ms = -1;
    double m_cpu = -1;
};

// The graph window's first opening from the running main window, as View > Graph asks for it:
// from the request to the first painting of its plot (the user sees the window), and, where
// the display has OpenGL, on to the first frame of the GL canvas that takes over after it.
void timeGraphFirstOpen(MainWindow &window)
{
    QCoreApplication::processEvents();
    auto *action = window.findChild<QAction *>(QStringLiteral("actionGraph"));
    if (!action)
        return;
    QElapsedTimer clock;
    PaintWatch watch(clock);
    PaintWatch glWatch(clock);
    const double cpuBefore = processCpuMs();
    clock.start();
    action->trigger();
    auto *plot = window.graphWidget()->findChild<KesPlot *>();
    if (!plot)
        return;
    watch.watch(plot->canvas());
    glWatch.watchChild(plot, "QwtPlotGLCanvas");
    if (!QTest::qWaitFor([&] { return watch.painted(); }, 60000))
        std::fprintf(stderr, "graph window not painted\n");
    report("graphcpu", watch.cpu() - cpuBefore);
    report("graphopen", watch.ms());
    const QString platform = QGuiApplication::platformName();
    const bool windowGL = platform == QLatin1String("xcb") || platform.startsWith("wayland");
    if (windowGL && QTest::qWaitFor([&] { return glWatch.painted(); }, 60000)) {
        report("graphglcpu", glWatch.cpu() - cpuBefore);
        report("graphgl", glWatch.ms());
    }
    window.graphWidget()->hide();
}

// The size the parent hands the minimal window that is to be as large as the program's.
QSize sizedMinimal()
{
    const QStringList parts = qEnvironmentVariable("KES_BENCH_MINIMAL_SIZE").split('x');
    return parts.size() == 2 ? QSize(parts.at(0).toInt(), parts.at(1).toInt()) : QSize(800, 600);
}

int runChild(int argc, char **argv, const QString &kind, int warm)
{
    const bool program = kind.startsWith(QLatin1String("program"));
    if (program)
        kes::prepareApplication();
    // The program as it started before OpenGL was deferred: GL-capable windows.
    if (kind == QLatin1String("program-gl"))
        QApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
    // The minimal window with the program's raster windows: what is left is the program's own.
    // The sized windows too: they stand for the program's window less what it holds.
    const bool sized = kind == QLatin1String("minimal-sized");
    const bool styled = kind == QLatin1String("minimal-styled");
    if (kind == QLatin1String("minimal-raster") || sized || styled)
        QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    if (program)
        kes::setUpApplication();
    // The program's look: the fonts it ships, registered as it registers them, its style sheet
    // and its application font.
    if (styled) {
        kes::registerEmbeddedFonts();
        qApp->setStyleSheet(ProgramLanguage::styleSheet(kes::languageEnglish));
        QGuiApplication::setFont(ProgramLanguage::applicationFont(kes::languageEnglish));
    }
    {
        std::unique_ptr<QMainWindow> first;
        if (program)
            first = std::make_unique<MainWindow>();
        else if (sized || styled)
            first = std::make_unique<MinimalWindow>(sizedMinimal(), styled, true);
        else
            first = std::make_unique<MinimalWindow>();
        const Shown shown = showAndTime(*first, processClock());
        report("cpu", shown.cpu);
        report("faults", shown.faults);
        report("shown", shown.ms);
        report("shownat", shown.at);
        report("firstpeak", shown.peak);
        report("width", first->width());
        report("height", first->height());
        // read after the moment of the window's showing is taken: the read takes its time
        report("imageplugins", imagePlugins());
        if (program) {
            timeGraphFirstOpen(static_cast<MainWindow &>(*first));
            // Closed as a user ends a session: config.xml and the window state are written, so
            // every start after the unmeasured round is a regular start, not a first one.
            first->close();
        }
    }
    QCoreApplication::processEvents();
    for (int i = 0; i < warm; ++i) {
        QElapsedTimer clock;
        clock.start();
        {
            std::unique_ptr<QMainWindow> window;
            if (program)
                window = std::make_unique<MainWindow>();
            else
                window = std::make_unique<MinimalWindow>();
            report("warm", showAndTime(*window, clock).ms);
        }
        QCoreApplication::processEvents();
    }
    if (program)
        timeGlCanvas();
    report("peak", peakMiB());
    return 0;
}

// --- the parent ---------------------------------------------------------------------------------

struct Figures
{
    std::vector<double> cold;         // process start to the first window's first frame
    std::vector<double> inProcess;    // main() to the first window's first frame
    std::vector<double> cpu;          // processor time of the process up to the first window
    std::vector<double> faults;       // minor page faults up to the first window
    std::vector<double> imagePlugins; // image format plugins loaded up to the first window
    std::vector<double> graphOpen;    // the graph window's first opening, request to its plot drawn
    std::vector<double> graphCpu;     // the processor time of that opening
    std::vector<double> graphGl;      // request to the first frame of the GL canvas taking over
    std::vector<double> graphGlCpu;
    std::vector<double> warm;
    std::vector<double> glShown;
    int glValid = 0;
    double firstPeak = 0; // up to the first window
    double peak = 0;      // the whole child, warm windows and GL canvas included
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// The median of the ratios of runs taken in the same round, side by side on the same processor:
// a processor that is slower for a while (a busy neighbour on a shared host) weighs on both.
double pairedRatio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b.at(i) > 0)
            ratios.push_back(a.at(i) / b.at(i));
    return median(ratios);
}

// The processors this process may run on.
std::vector<int> allowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    return cpus;
}

// Keeps the calling thread, and so the children it starts, on one processor while it lives.
class CpuPin
{
public:
    explicit CpuPin(int cpu)
    {
        CPU_ZERO(&m_old);
        m_pinned = sched_getaffinity(0, sizeof(m_old), &m_old) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        m_pinned = m_pinned && sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~CpuPin()
    {
        if (m_pinned)
            sched_setaffinity(0, sizeof(m_old), &m_old);
    }
    CpuPin(const CpuPin &) = delete;
    CpuPin &operator=(const CpuPin &) = delete;

private:
    cpu_set_t m_old;
    bool m_pinned = false;
};

QString spread(const std::vector<double> &v)
{
    if (v.empty())
        return QStringLiteral("none");
    return QStringLiteral("median %1 ms (min %2, max %3, n=%4)")
        .arg(median(v), 0, 'f', 1)
        .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 1)
        .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 1)
        .arg(v.size());
}

// One child of the kind; `windowSize` gets the size of its first window.
bool runOnce(const QString &self, const QString &kind, int warm,
             const QProcessEnvironment &environment, Figures *figures, QSize *windowSize)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The cold start runs from here to the moment of the child window's first frame, read on the
    // clock both share: the parent reading the child's report later (its processor busy with the
    // child's further work) does not count.
    const double startedAt = monotonicMs();
    child.start(self, {QStringLiteral("--child"), kind, QString::number(warm)});
    QByteArray pending;
    bool shown = false;
    QSize sized;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (child.bytesAvailable() == 0 && !child.waitForReadyRead(60000))
            break;
        pending += child.readAll();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() != 2)
                continue;
            const QByteArray key = words.at(0);
            const double value = words.at(1).toDouble();
            if (key == "width")
                sized.setWidth(int(value));
            else if (key == "height")
                sized.setHeight(int(value));
            if (!figures)
                continue;
            if (key == "shown") {
                figures->inProcess.push_back(value);
                shown = true;
            } else if (key == "shownat") {
                figures->cold.push_back(value - startedAt);
            } else if (key == "cpu") {
                figures->cpu.push_back(value);
            } else if (key == "faults") {
                figures->faults.push_back(value);
            } else if (key == "imageplugins") {
                figures->imagePlugins.push_back(value);
            } else if (key == "graphopen") {
                figures->graphOpen.push_back(value);
            } else if (key == "graphcpu") {
                figures->graphCpu.push_back(value);
            } else if (key == "graphgl") {
                figures->graphGl.push_back(value);
            } else if (key == "graphglcpu") {
                figures->graphGlCpu.push_back(value);
            } else if (key == "warm") {
                figures->warm.push_back(value);
            } else if (key == "glshown") {
                figures->glShown.push_back(value);
            } else if (key == "glvalid") {
                figures->glValid += int(value);
            } else if (key == "firstpeak") {
                figures->firstPeak = std::max(figures->firstPeak, value);
            } else if (key == "peak") {
                figures->peak = std::max(figures->peak, value);
            }
        }
    }
    child.waitForFinished(60000);
    *windowSize = sized;
    return shown || !figures;
}

int runParent(const QString &self, int runs, int warm)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + "/.config");
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + "/.local/share");
    if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR"))) {
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + "/runtime");
    }
    // The program comes first: the sized minimal window takes the size of its window.
    const QStringList kinds = {QStringLiteral("program"), QStringLiteral("minimal"),
                               QStringLiteral("program-gl"), QStringLiteral("minimal-raster"),
                               QStringLiteral("minimal-sized"), QStringLiteral("minimal-styled")};
    // The sized minimal window takes the size of the program's first window, as the latest
    // program run showed it.
    QSize programSize(800, 600);
    const auto start = [&](const QString &kind, int warmWindows, Figures *into) {
        QProcessEnvironment childEnvironment = environment;
        if (kind == QLatin1String("minimal-sized") || kind == QLatin1String("minimal-styled"))
            childEnvironment.insert(
                QStringLiteral("KES_BENCH_MINIMAL_SIZE"),
                QStringLiteral("%1x%2").arg(programSize.width()).arg(programSize.height()));
        QSize size;
        const bool shown = runOnce(self, kind, warmWindows, childEnvironment, into, &size);
        if (kind == QLatin1String("program") && size.isValid())
            programSize = size;
        return shown;
    };
    // One unmeasured round: the first run writes config.xml and fills the file caches.
    for (const QString &kind : kinds)
        start(kind, 0, nullptr);
    std::map<QString, Figures> figures;
    // Each round runs on one processor, the next round on the next one: on a shared host one
    // processor can be a fifth slower than another for seconds at a time, and a child placed
    // on either at random would carry that into its kind's figures.
    const std::vector<int> cpus = allowedCpus();
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<CpuPin> pin;
        if (!cpus.empty())
            pin = std::make_unique<CpuPin>(cpus.at(size_t(run) % cpus.size()));
        // Alternating order, so that a drifting machine load weighs on every kind alike.
        QStringList order = kinds;
        if (run % 2)
            std::reverse(order.begin(), order.end());
        for (const QString &kind : qAsConst(order)) {
            if (!start(kind, warm, &figures[kind])) {
                std::fprintf(stderr, "%s: no window shown\n", qPrintable(kind));
                return 1;
            }
        }
    }
    const Figures &program = figures[QStringLiteral("program")];
    const Figures &minimal = figures[QStringLiteral("minimal")];
    const Figures &programGl = figures[QStringLiteral("program-gl")];
    const Figures &minimalRaster = figures[QStringLiteral("minimal-raster")];
    const Figures &minimalSized = figures[QStringLiteral("minimal-sized")];
    const Figures &minimalStyled = figures[QStringLiteral("minimal-styled")];
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"));
    std::printf("start-up to the first shown main window, new process each run, %d runs, "
                "platform %s, display %s\n",
                runs, qPrintable(platform), qPrintable(qEnvironmentVariable("DISPLAY", "-")));
    std::printf("program, cold (process start to first window): %s\n",
                qPrintable(spread(program.cold)));
    std::printf("  of which in the process (main() to first window): %s\n",
                qPrintable(spread(program.inProcess)));
    std::printf("  processor time of the process up to the first window: %s\n",
                qPrintable(spread(program.cpu)));
    std::printf("  minor page faults up to the first window: median %.0f\n",
                median(program.faults));
    std::printf("  image format plugins loaded up to the first window: median %.0f\n",
                median(program.imagePlugins));
    std::printf("program, graph window's first opening (request to its plot first drawn): %s\n",
                qPrintable(spread(program.graphOpen)));
    std::printf("  processor time of that opening: %s\n", qPrintable(spread(program.graphCpu)));
    if (!program.graphGl.empty()) {
        std::printf("  then the GL canvas taking over (request to its first frame): %s\n",
                    qPrintable(spread(program.graphGl)));
        std::printf("  processor time from the request to that frame: %s\n",
                    qPrintable(spread(program.graphGlCpu)));
    }
    std::printf("program, warm windows (further windows of the same process): %s\n",
                qPrintable(spread(program.warm)));
    std::printf("minimal Qt main window, cold: %s\n", qPrintable(spread(minimal.cold)));
    std::printf("  of which in the process: %s\n", qPrintable(spread(minimal.inProcess)));
    std::printf("  processor time up to the first window: %s\n", qPrintable(spread(minimal.cpu)));
    std::printf("  minor page faults up to the first window: median %.0f\n",
                median(minimal.faults));
    std::printf("minimal Qt main window, warm windows: %s\n", qPrintable(spread(minimal.warm)));
    std::printf("program with GL-capable windows (OpenGL not deferred), cold: %s\n",
                qPrintable(spread(programGl.cold)));
    std::printf("minimal Qt main window with raster windows as the program's, cold: %s\n",
                qPrintable(spread(minimalRaster.cold)));
    std::printf("minimal Qt main window as large as the program's first window, cold: %s\n",
                qPrintable(spread(minimalSized.cold)));
    std::printf("  processor time up to the first window: %s\n",
                qPrintable(spread(minimalSized.cpu)));
    std::printf("  minor page faults up to the first window: median %.0f\n",
                median(minimalSized.faults));
    std::printf("the same with the program's three text sizes and program-wide style sheet, "
                "cold: %s\n",
                qPrintable(spread(minimalStyled.cold)));
    std::printf("  processor time up to the first window: %s\n",
                qPrintable(spread(minimalStyled.cpu)));
    std::printf("  minor page faults up to the first window: median %.0f\n",
                median(minimalStyled.faults));
    if (program.glShown.empty())
        std::printf("deferred OpenGL: no OpenGL on this platform, the GL canvas is not timed\n");
    else
        std::printf("deferred OpenGL: first window with the plot's GL canvas, OpenGL "
                    "initialisation included, %s; canvas context valid in %d of %zu runs\n",
                    qPrintable(spread(program.glShown)), program.glValid, program.glShown.size());
    std::printf("peak memory (max RSS) at the first window: program %.1f MiB, minimal window "
                "%.1f MiB; program at the end (warm windows, GL canvas) %.1f MiB\n",
                program.firstPeak, minimal.firstPeak, program.peak);
    // Each ratio is the median of the ratios within a round (see pairedRatio); the ratio of the
    // two kinds' medians is printed beside the goals for comparison.
    kes::bench::ratio("ratio: program cold / minimal window cold = %.2f (goal: at most 1.15); "
                      "without the deferral %.2f; ratio of the medians %.2f\n",
                      pairedRatio(program.cold, minimal.cold),
                      pairedRatio(programGl.cold, minimal.cold),
                      median(program.cold) / median(minimal.cold));
    kes::bench::ratio("ratio: program cold / minimal window cold, processor time = %.2f (goal: at "
                      "most 1.15); ratio of the medians %.2f\n",
                      pairedRatio(program.cpu, minimal.cpu),
                      median(program.cpu) / median(minimal.cpu));
    kes::bench::ratio("ratio: graph window first open / minimal window cold start = %.2f (goal: "
                      "at most 1.0); processor time %.2f\n",
                      pairedRatio(program.graphOpen, minimal.cold),
                      pairedRatio(program.graphCpu, minimal.cpu));
    kes::bench::ratio("ratio: program cold / minimal window with raster windows cold = %.2f, "
                      "processor time %.2f (the program's own share)\n",
                      pairedRatio(program.cold, minimalRaster.cold),
                      pairedRatio(program.cpu, minimalRaster.cpu));
    kes::bench::ratio("ratio: program cold / minimal window as large as the program's cold = %.2f, "
                      "processor time %.2f (what the program's construction costs beyond the "
                      "size of its window)\n",
                      pairedRatio(program.cold, minimalSized.cold),
                      pairedRatio(program.cpu, minimalSized.cpu));
    kes::bench::ratio("ratio: program cold / that window with the program's text sizes and "
                      "program-wide style sheet cold = %.2f, processor time %.2f (what the "
                      "program's own widgets cost)\n",
                      pairedRatio(program.cold, minimalStyled.cold),
                      pairedRatio(program.cpu, minimalStyled.cpu));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    processClock().start();
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QString::fromLatin1(argv[2]), argc > 3 ? atoi(argv[3]) : 0);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int warm = argc > 2 ? std::max(0, atoi(argv[2])) : 5;
    return runParent(QCoreApplication::applicationFilePath(), runs, warm);
}
