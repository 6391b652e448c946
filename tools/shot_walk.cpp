// A walk through the program's windows as a user takes it, against simulated buses on
// pseudo-terminals: scan, select devices, watch the panel refresh, switch the torque, plot an
// item in the graph window, ping through the packet window, open and cancel the calibration
// assistant and the options, disconnect and close. A picture is saved at every step, and every
// Qt message is echoed with the step it came in, so a reviewer can look for clipped or
// untranslated texts, empty panels, wrong enabled states and warnings. Run it under Xvfb with
// a temporary HOME through shot_walk.sh.
// With "busy" it only scans, starts the graph and opens the packet window's port, and closes the
// main window with all of that running.
// Usage: shot_walk <output folder> [en|ko] [busy]
#include "app/configfile.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "comm/serialports.h"
#include "control/controlwidget.h"
#include "control/deviceheader.h"
#include "control/tablewidget.h"
#include "devmodel/deviceinfo.h"
#include "discovery/devicelistwidget.h"
#include "firmware/calibrationdialog.h"
#include "graph/graphwidget.h"
#include "graph/kescurve.h"
#include "graph/kesplot.h"
#include "options/graphoptionwidget.h"
#include "options/optionsdialog.h"
#include "packet/packetwidget.h"
#include "support/modalanswerer.h"
#include "support/protocollist.h"
#include "support/ptybus.h"
#include "support/simmotion.h"
#include "support/temphome.h"
#include "widgets/togglebutton.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr int waitMs = 30000; // generous: a sanitizer build on a loaded machine
constexpr int servoId = 2;    // protocol 2.0 servo with self-calibration
constexpr int oldServoId = 1; // protocol 1.0 servo
constexpr int driveId = 3;    // protocol 2.0 drive
constexpr int pingId = 1;     // the servo on the packet window's line

QString g_step = QStringLiteral("start");
int g_messages = 0;

// Every Qt message, with the step it came in.
void echoMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    static const char *kinds[] = {"debug", "warning", "critical", "fatal", "info"};
    ++g_messages;
    std::fprintf(stderr, "[%s] qt %s: %s\n", qPrintable(g_step), kinds[type], qPrintable(text));
}

void reportClippedTexts(QWidget *window);

class Walk
{
public:
    Walk(const QDir &out, const QString &language, bool busyClose)
        : m_out(out)
        , m_language(language)
        , m_busyClose(busyClose)
    {
    }

    bool prepare();
    int run();

private:
    // walking
    void step(const QString &name) { g_step = name; }
    bool waitFor(const std::function<bool()> &condition, const char *what);
    void shoot(QWidget *widget, const QString &name);
    // the modal that comes next is handed to this function, once
    void answerNext(std::function<void(QWidget *)> answer) { m_answer = std::move(answer); }
    void onModal(QWidget *modal);
    // The scan dialog's skip button once it reads "Completed(n)" in the language shown.
    QPushButton *completedScanSkip(QWidget *modal) const;

    bool scan();
    bool selectDevice(int id, const QString &shot);
    bool editValue();
    bool menus();
    bool switchLanguage();
    bool addGraphItem();
    bool plot();
    bool packets();
    bool calibration();
    bool optionsCancelled();
    bool assistants();
    bool openAndClose(const char *actionName, const QString &shot);
    bool disconnect();
    bool leaveBusy();

    quint32 servoValue(const char *item)
    {
        return m_servos.line->withBus(
            [item](kestest::SimBus &bus) { return bus.device(servoId)->itemValue(item); });
    }
    QAction *action(const char *name) { return m_window->findChild<QAction *>(name); }

    QDir m_out;
    QString m_language;
    bool m_busyClose; // the main window is closed with the device connected and both tools busy
    kestest::PtyBus m_servos;  // scanned: three models
    kestest::PtyBus m_console; // the packet window's own line
    MainWindow *m_window = nullptr;
    std::function<void(QWidget *)> m_answer;
    QStringList m_unexpected; // modals nobody waited for
    int m_shots = 0;
};

bool Walk::prepare()
{
    m_servos.add("arvo_a10.xml", oldServoId)->setItemValue("Baud Rate (Bus)", 34);
    m_servos.add("brisk_b20.xml", servoId);
    m_servos.add("corvan_d30.xml", driveId)->setItemValue("Baud Rate (Bus)", 1);
    m_servos.open();
    m_console.add("brisk_b20.xml", pingId);
    m_console.open();
    if (!m_servos.line->isValid() || !m_console.line->isValid())
        return false;
    // The packet window lists both lines, as the system would list two adapters.
    const QStringList ports{m_servos.port(), m_console.port()};
    kes::setSerialPortLister([ports] { return ports; });

    // The scan options of config.xml, as a user sets them: the servo line only.
    kestest::pointServersAtLoopback(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    kes::Options options;
    ConfigFile::read(ConfigFile::defaultPath(), options);
    options.scan.protocols = kestest::protocolsOf({"1.0", "2.0"});
    options.scan.ports = QStringList{m_servos.port()};
    options.scan.baudrates = {57600};
    options.scan.idStart = 0;
    options.scan.idEnd = 4;
    return ConfigFile::write(ConfigFile::defaultPath(), options);
}

bool Walk::waitFor(const std::function<bool()> &condition, const char *what)
{
    if (QTest::qWaitFor(condition, waitMs))
        return true;
    std::fprintf(stderr, "[%s] gave up waiting: %s\n", qPrintable(g_step), what);
    return false;
}

void Walk::shoot(QWidget *widget, const QString &name)
{
    QApplication::processEvents();
    const QString file =
        m_out.filePath(QStringLiteral("%1-%2.png").arg(name, m_language == "ko" ? "ko" : "en"));
    // A window is taken from the display, as the user sees it (an OpenGL canvas included); a
    // part of a window is drawn on its own.
    QScreen *screen = widget->isWindow() ? widget->screen() : nullptr;
    const QRect frame = widget->frameGeometry();
    const QPixmap picture =
        screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
               : widget->grab();
    reportClippedTexts(widget);
    if (picture.save(file)) {
        ++m_shots;
        std::fprintf(stderr, "[%s] picture %s, window title \"%s\"\n", qPrintable(g_step),
                     qPrintable(file), qPrintable(widget->window()->windowTitle()));
    } else {
        std::fprintf(stderr, "[%s] cannot write %s\n", qPrintable(g_step), qPrintable(file));
    }
}

// Buttons and one-line labels of the window whose text is wider than the room they have: the
// candidates for cut-off texts in the picture.
void reportClippedTexts(QWidget *window)
{
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        QString text;
        int room = w->contentsRect().width();
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            text = button->text().remove(QLatin1Char('&'));
            if (!button->icon().isNull())
                room -= button->iconSize().width() + 4;
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->wordWrap() || Qt::mightBeRichText(label->text()))
                continue;
            text = label->text();
            room -= 2 * label->margin() + qMax(0, label->indent());
        }
        if (text.isEmpty())
            continue;
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, w->fontMetrics().horizontalAdvance(line));
        if (widest > room)
            std::fprintf(stderr, "[%s] text wider than its %s %s (%d > %d px): \"%s\"\n",
                         qPrintable(g_step), w->metaObject()->className(),
                         qPrintable(w->objectName()), widest, room, qPrintable(text));
    }
}

void Walk::onModal(QWidget *modal)
{
    if (m_answer) {
        auto answer = std::move(m_answer);
        m_answer = nullptr;
        answer(modal);
        return;
    }
    // Nobody expected it: note it and close it, so the walk goes on.
    auto *box = qobject_cast<QMessageBox *>(modal);
    m_unexpected << QStringLiteral("%1: %2 %3")
                        .arg(g_step, modal->metaObject()->className(),
                             box ? box->text() : modal->windowTitle());
    std::fprintf(stderr, "[%s] unexpected modal: %s\n", qPrintable(g_step),
                 qPrintable(m_unexpected.last()));
    shoot(modal, QStringLiteral("unexpected-%1").arg(m_unexpected.size()));
    if (box && !box->buttons().isEmpty())
        box->buttons().constFirst()->click();
    else if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

// Scan (tool bar): the dialog is pictured once it reads "Completed" and then skipped; the
// first device found is selected and connected.
QPushButton *Walk::completedScanSkip(QWidget *modal) const
{
    QStringList parts =
        QCoreApplication::translate("ScanDialog", "Completed(%1)").split(QStringLiteral("%1"));
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    const QRegularExpression completed(QLatin1Char('^') + parts.join(QStringLiteral("\\d+")));
    auto *skip = modal->findChild<QPushButton *>("skipButton");
    return skip && completed.match(skip->text()).hasMatch() ? skip : nullptr;
}

bool Walk::scan()
{
    step("scan");
    std::function<void(QWidget *)> skipWhenDone = [&](QWidget *modal) {
        QPushButton *skip = completedScanSkip(modal);
        if (!skip) {
            answerNext(skipWhenDone);
            return;
        }
        shoot(modal, QStringLiteral("02-scan"));
        skip->click();
    };
    answerNext(skipWhenDone);
    action("actionScan")->trigger();
    m_answer = nullptr;
    if (!waitFor([this] { return m_window->currentDevice() && m_window->isConnected(); },
                 "the first device connected after the scan"))
        return false;
    m_window->deviceList()->treeView()->expandAll();
    shoot(m_window, QStringLiteral("03-scanned"));
    return true;
}

bool Walk::selectDevice(int id, const QString &shot)
{
    step(QStringLiteral("select ID %1").arg(id));
    const QStandardItemModel *tree = m_window->deviceList()->itemModel();
    std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) {
        for (int r = 0; r < tree->rowCount(parent); ++r) {
            const QModelIndex index = tree->index(r, 0, parent);
            const auto *record =
                index.data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
            if (record && !record->isGroup && record->id == id)
                return index;
            const QModelIndex below = find(index);
            if (below.isValid())
                return below;
        }
        return QModelIndex();
    };
    const QModelIndex index = find({});
    if (!index.isValid()) {
        std::fprintf(stderr, "[%s] no row for ID %d\n", qPrintable(g_step), id);
        return false;
    }
    QTreeView *view = m_window->deviceList()->treeView();
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(index).center());
    TableWidget *table = m_window->controlWidget()->tableWidget();
    if (!waitFor(
            [&] {
                const kes::DeviceInfo *d = m_window->currentDevice();
                return d && d->id == id && m_window->isConnected() && table->device() == d &&
                       !d->firstUpdate;
            },
            "the selected device's table filled"))
        return false;
    shoot(m_window, shot);
    return true;
}

// The servo's position moves on the device; the panel follows. Then the torque switch is
// clicked and the device's torque comes on.
bool Walk::editValue()
{
    step("refresh and edit");
    m_servos.line->withBus([](kestest::SimBus &bus) {
        bus.device(servoId)->setItemValue("Present Position", 3072);
        return 0;
    });
    TableWidget *table = m_window->controlWidget()->tableWidget();
    const kes::Item *present = table->model()->itemsByName.value("Present Position");
    if (!present ||
        !waitFor([present] { return present->value == 3072; }, "the moved position in the panel"))
        return false;
    shoot(m_window, QStringLiteral("05-refreshed"));
    auto *torque = table->header()->findChild<ToggleButton *>("torqueSwitch");
    if (!torque || !waitFor([torque] { return torque->isEnabled(); }, "the torque switch"))
        return false;
    QTest::mouseClick(torque, Qt::LeftButton);
    if (!waitFor([this] { return servoValue("Torque Enable") == 1; },
                 "Torque Enable on the device") ||
        !waitFor([table] { return table->device()->torqueEnable; }, "the torque in the panel"))
        return false;
    shoot(m_window, QStringLiteral("06-torque-on"));
    return true;
}

// Every menu of the menu bar, opened under its title, with the device connected.
bool Walk::menus()
{
    step("menus");
    const auto bar = m_window->menuBar()->actions();
    int n = 0;
    for (QAction *title : bar) {
        QMenu *menu = title->menu();
        if (!menu || !title->isVisible())
            continue;
        menu->popup(m_window->mapToGlobal(m_window->menuBar()->actionGeometry(title).bottomLeft()));
        if (!waitFor([menu] { return menu->isVisible(); }, "the menu open"))
            return false;
        shoot(menu, QStringLiteral("06m%1-menu-%2").arg(++n).arg(menu->objectName()));
        menu->hide();
    }
    return n > 0;
}

// Help > Languages to the other language and back, with the panel full and the torque on:
// what depends on the state keeps it in the new language.
bool Walk::switchLanguage()
{
    step("language switch");
    const bool korean = m_language == QLatin1String("ko");
    action(korean ? "actionEnglish" : "actionKorean")->trigger();
    shoot(m_window, QStringLiteral("06s-switched"));
    action(korean ? "actionKorean" : "actionEnglish")->trigger();
    shoot(m_window, QStringLiteral("06t-switched-back"));
    return true;
}

// Options, Graph page: Present Velocity is added to the graph's items, then OK.
bool Walk::addGraphItem()
{
    step("graph item");
    const int before = int(m_window->options().graph.items.size());
    bool added = false;
    answerNext([this, &added](QWidget *modal) {
        auto *dialog = qobject_cast<OptionsDialog *>(modal);
        if (!dialog)
            return;
        dialog->setPage(OptionsDialog::Graph);
        // the shortcut page has its own item list and add button
        auto *page = dialog->findChild<GraphOptionWidget *>();
        auto *item = page ? page->findChild<QComboBox *>("itemComboBox") : nullptr;
        auto *add = page ? page->findChild<QPushButton *>("addButton") : nullptr;
        const int row = item ? item->findText(QStringLiteral("Present Velocity")) : -1;
        if (row >= 0 && add) {
            item->setCurrentIndex(row);
            QTest::mouseClick(add, Qt::LeftButton);
            added = true;
        }
        shoot(dialog, QStringLiteral("07-options-graph"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("okButton"), Qt::LeftButton);
    });
    action("actionOptions")->trigger();
    m_answer = nullptr;
    return added && m_window->options().graph.items.size() == before + 1;
}

// What the plot holds, for comparing with its picture.
void describeGraph(GraphWidget *graph)
{
    const kes::GraphDatas &samples = graph->samples();
    const QwtInterval time = graph->plot()->axisInterval(QwtPlot::xBottom);
    std::fprintf(stderr, "[%s] %d samples from %lld to %lld ms; time axis %g to %g; points",
                 qPrintable(g_step), int(samples.size()),
                 samples.isEmpty() ? 0LL : qint64(samples.first().time),
                 samples.isEmpty() ? 0LL : qint64(samples.last().time), time.minValue(),
                 time.maxValue());
    for (int i = 0; i < GraphWidget::maxCurves && graph->curve(i); ++i)
        std::fprintf(stderr, " %d", int(graph->curve(i)->dataSize()));
    std::fprintf(stderr, "\n");
    KesCurve *first = graph->curve(0);
    if (first && first->dataSize() > 0 && !samples.isEmpty()) {
        const QPointF a = first->sample(0);
        const QPointF b = first->sample(first->dataSize() - 1);
        std::fprintf(stderr,
                     "[%s] first curve from (%g, %g) to (%g, %g); first value of the samples "
                     "from %d to %d\n",
                     qPrintable(g_step), a.x(), a.y(), b.x(), b.y(), samples.first().values[1],
                     samples.last().values[1]);
    }
}

// Graph (tool bar): Start, samples, Stop, and the window's close button.
bool Walk::plot()
{
    step("graph");
    // From here the servo turns and its realtime tick counts, as a running device's does; the
    // graph takes its time stamps from that tick.
    m_servos.line->withBus([](kestest::SimBus &bus) {
        kestest::makeMoving(*bus.device(servoId));
        return 0;
    });
    action("actionGraph")->trigger();
    GraphWidget *graph = m_window->graphWidget();
    auto *start = graph->findChild<QPushButton *>("startButton");
    if (!waitFor([graph] { return graph->isVisible(); }, "the graph window") ||
        !waitFor([start] { return start->isEnabled(); }, "Start enabled"))
        return false;
    shoot(graph, QStringLiteral("08-graph"));
    QTest::mouseClick(start, Qt::LeftButton);
    if (!waitFor([graph] { return graph->samples().size() >= 30; }, "thirty samples"))
        return false;
    describeGraph(graph);
    shoot(graph, QStringLiteral("09-graph-running"));
    QTest::mouseClick(start, Qt::LeftButton);
    if (!waitFor([graph] { return !graph->isRunning(); }, "the graph stopped"))
        return false;
    describeGraph(graph);
    shoot(graph, QStringLiteral("10-graph-stopped"));
    graph->close();
    return waitFor([this] { return !m_window->graphWidget()->isVisible(); }, "the graph hidden");
}

// Packet (tool bar): the other line is opened, a ping goes out and its reply is listed; the
// port is closed, and the window's close button.
bool Walk::packets()
{
    step("packet");
    action("actionPacket")->trigger();
    PacketWidget *packet = m_window->packetWidget();
    if (!waitFor([packet] { return packet->isVisible(); }, "the packet window"))
        return false;
    shoot(packet, QStringLiteral("11-packet"));
    auto *ports = packet->findChild<QComboBox *>("portComboBox");
    auto *open = packet->findChild<QPushButton *>("openButton");
    auto *send = packet->findChild<QPushButton *>("sendButton");
    auto *log = packet->findChild<QTreeView *>("treeView");
    if (!ports || !open || !send || !log)
        return false;
    ports->setCurrentText(m_console.port());
    QTest::mouseClick(open, Qt::LeftButton);
    if (!waitFor([ports] { return !ports->isEnabled(); }, "the packet port open"))
        return false;
    // The composer starts on Ping; the ID is the device's on that line.
    if (auto *instruction = packet->findChild<QComboBox *>("instructionComboBox"))
        instruction->setCurrentIndex(0);
    QTest::mouseClick(send, Qt::LeftButton);
    if (!waitFor([log] { return log->model() && log->model()->rowCount() >= 2; },
                 "the ping and its reply in the log"))
        return false;
    shoot(packet, QStringLiteral("12-packet-ping"));
    QTest::mouseClick(open, Qt::LeftButton);
    if (!waitFor([ports] { return ports->isEnabled(); }, "the packet port closed"))
        return false;
    shoot(packet, QStringLiteral("13-packet-closed"));
    packet->close();
    return waitFor([this] { return !m_window->packetWidget()->isVisible(); }, "the packet hidden");
}

// Tools > Calibration on the servo: the assistant opens, its close button asks whether to give
// up, Yes.
bool Walk::calibration()
{
    step("calibration");
    bool seen = false;
    answerNext([this, &seen](QWidget *modal) {
        auto *dialog = qobject_cast<CalibrationDialog *>(modal);
        if (!dialog)
            return;
        seen = true;
        shoot(dialog, QStringLiteral("14-calibration"));
        answerNext([this](QWidget *question) {
            shoot(question, QStringLiteral("15-calibration-quit"));
            if (auto *box = qobject_cast<QMessageBox *>(question))
                box->button(QMessageBox::Yes)->click();
        });
        // The question runs a loop of its own, which must not sit inside this answer.
        QTimer::singleShot(0, dialog, &QWidget::close);
    });
    QAction *calibrate = action("actionCalibration");
    if (!calibrate->isEnabled()) {
        std::fprintf(stderr, "[%s] Calibration is disabled\n", qPrintable(g_step));
        return false;
    }
    calibrate->trigger();
    m_answer = nullptr;
    return seen && waitFor([this] { return m_window->isConnected(); }, "connected again");
}

bool Walk::optionsCancelled()
{
    step("options");
    bool seen = false;
    answerNext([this, &seen](QWidget *modal) {
        auto *dialog = qobject_cast<OptionsDialog *>(modal);
        if (!dialog)
            return;
        seen = true;
        const std::pair<int, const char *> pages[] = {
            {OptionsDialog::Scan, "16a-options-scan"},
            {OptionsDialog::Control, "16b-options-control"},
            {OptionsDialog::Graph, "16c-options-graph"},
            {OptionsDialog::Shortcuts, "16d-options-shortcuts"},
            {OptionsDialog::Logging, "16e-options-logging"}};
        for (const auto &page : pages) {
            dialog->setPage(page.first);
            shoot(dialog, QLatin1String(page.second));
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
    });
    action("actionOptions")->trigger();
    m_answer = nullptr;
    return seen;
}

// The assistants that take the port over, each opened from its menu and closed again.
bool Walk::assistants()
{
    const std::pair<const char *, const char *> tools[] = {
        {"actionFirmwareUpdate", "18a-firmware-update"},
        {"actionFirmwareUpdateAll", "18b-firmware-update-all"},
        {"actionSelfDiagnosis", "18c-self-diagnosis"},
        {"actionFirmwareRecovery", "18d-firmware-recovery"},
        {"actionIdRecovery", "18e-id-recovery"},
        {"actionLoadControlTable", "18f-restore"},
    };
    for (const auto &tool : tools) {
        if (!openAndClose(tool.first, QLatin1String(tool.second)))
            return false;
    }
    return true;
}

// The assistant opens once the connection has let go of the port; it is pictured and closed
// with its close button, a question whether to give up is answered Yes, and the window gets
// its device back: a new scan (skipped once completed) or a reconnection.
bool Walk::openAndClose(const char *actionName, const QString &shot)
{
    step(shot);
    bool seen = false;
    std::function<void(QWidget *)> afterwards = [&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            std::fprintf(stderr, "[%s] box: %s\n", qPrintable(g_step), qPrintable(box->text()));
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->buttons().constFirst())->click();
        } else if (QPushButton *skip = completedScanSkip(modal)) {
            skip->click();
        }
        answerNext(afterwards);
    };
    answerNext([&](QWidget *modal) {
        seen = true;
        shoot(modal, shot);
        answerNext(afterwards);
        // A question to give up runs a loop of its own, which must not sit inside this answer.
        QTimer::singleShot(0, modal, &QWidget::close);
    });
    QAction *tool = action(actionName);
    if (!tool->isEnabled()) {
        std::fprintf(stderr, "[%s] %s is disabled\n", qPrintable(g_step), actionName);
        return false;
    }
    tool->trigger();
    const bool back = waitFor(
        [&] { return seen && !QApplication::activeModalWidget() && m_window->isConnected(); },
        "the device connected again after the assistant");
    m_answer = nullptr;
    return back;
}

bool Walk::disconnect()
{
    step("disconnect");
    action("actionConnect")->trigger();
    if (!waitFor([this] { return !m_window->isConnected(); }, "disconnected"))
        return false;
    shoot(m_window, QStringLiteral("17-disconnected"));
    return true;
}

// The graph runs and the packet window has its port open when the main window is closed.
bool Walk::leaveBusy()
{
    step("busy");
    m_servos.line->withBus([](kestest::SimBus &bus) {
        kestest::makeMoving(*bus.device(servoId));
        return 0;
    });
    action("actionGraph")->trigger();
    GraphWidget *graph = m_window->graphWidget();
    auto *start = graph->findChild<QPushButton *>("startButton");
    if (!waitFor([start] { return start->isEnabled(); }, "Start enabled"))
        return false;
    QTest::mouseClick(start, Qt::LeftButton);
    if (!waitFor([graph] { return graph->samples().size() >= 10; }, "ten samples"))
        return false;
    action("actionPacket")->trigger();
    PacketWidget *packet = m_window->packetWidget();
    auto *ports = packet->findChild<QComboBox *>("portComboBox");
    ports->setCurrentText(m_console.port());
    QTest::mouseClick(packet->findChild<QPushButton *>("openButton"), Qt::LeftButton);
    if (!waitFor([ports] { return !ports->isEnabled(); }, "the packet port open"))
        return false;
    shoot(m_window, QStringLiteral("busy-main"));
    return true;
}

int Walk::run()
{
    MainWindow window;
    m_window = &window;
    window.resize(1400, 900);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    kestest::ModalAnswerer modals([this](QWidget *modal) { onModal(modal); });
    if (m_language == QLatin1String("ko")) {
        step("language");
        action("actionKorean")->trigger();
    }
    step("main window");
    shoot(&window, QStringLiteral("01-main"));

    const bool walked =
        m_busyClose ? scan() && selectDevice(servoId, QStringLiteral("busy-panel")) && leaveBusy()
                    : scan() && selectDevice(oldServoId, QStringLiteral("04a-panel-arvo")) &&
                          selectDevice(driveId, QStringLiteral("04b-panel-corvan")) &&
                          selectDevice(servoId, QStringLiteral("04c-panel-brisk")) && editValue() &&
                          menus() && switchLanguage() && addGraphItem() && plot() && packets() &&
                          calibration() && optionsCancelled() && assistants() && disconnect();
    step("close");
    window.close();
    QApplication::processEvents();
    m_window = nullptr;
    std::fprintf(stderr, "walk %s: %d pictures, %d Qt messages, %d unexpected modals\n",
                 walked ? "completed" : "stopped", m_shots, g_messages, int(m_unexpected.size()));
    return walked && m_unexpected.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    kes::prepareApplication();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: shot_walk <output folder> [en|ko] [busy]\n");
        return 2;
    }
    kes::setUpApplication();
    qInstallMessageHandler(echoMessage);
    QDir out(args.at(1));
    out.mkpath(QStringLiteral("."));
    Walk walk(out, args.value(2, QStringLiteral("en")), args.value(3) == QLatin1String("busy"));
    if (!walk.prepare()) {
        std::fprintf(stderr, "cannot set up the simulated lines or config.xml\n");
        return 1;
    }
    return walk.run();
}
