/*
 * Tests the main window: its menus, tool bar and status bar, the graph and packet tool windows,
 * saving and restoring state, and the options dialog. init removes the config file and clears the
 * settings store before every test, so each test starts as a first run. Checks that only read the
 * window's start state share one window from freshWindow, because building a window costs the most
 * time. Modal dialogs are answered by a ModalAnswerer callback, which edits the dialog and then
 * accepts or rejects it. Several tests build a first window and close it, so a config file exists
 * and the next window restores stored state.
 */
#include "app/configfile.h"
#include "app/mainwindow.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/devicestore.h"
#include "discovery/devicelistwidget.h"
#include "freshhome.h"
#include "graph/graphwidget.h"
#include "options/optionsdialog.h"
#include "packet/packetwidget.h"
#include "support/founddevice.h"
#include "support/modalanswerer.h"
#include "widgets/errorbutton.h"
#include "widgets/notifymessagebox.h"
#include "widgets/waitingspinnerwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <memory>

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so no test sees the config file or settings another one left behind.
    void init();
    // Drops the shared window before the application shuts down.
    void cleanupTestCase();

    // frame
    void titleCarriesTheVersion();
    void menuBarOrderAndHiddenEntries();
    void actionsDisabledAtStart();
    void toolBarHasTenActionsInOrder();
    void formActionsShowThePicturesTheyName();
    void viewMenuEndsWithTheToolBarToggle();
    void statusBarHoldsLightsErrorButtonsAndLabels();
    void lightsGoDarkAfterTheLastReport();
    void centralSplitterHoldsTreeThenPanel();
    void graphAndPacketWindowsAreHiddenTopLevelWindowsThatCloseByHiding();
    void toolWindowsAreBuiltOnFirstUseAndKeepTheirStoredStateUntilThen();
    void packetWindowBuiltLateKeepsTheLoadedComposerChoices();
    void viewActionStoresItsFlag();
    void panelWritesNeedACurrentDeviceAndDropTheSystemFlag();
    void spinnerIsConfiguredAndDisablesTheWindow();
    void showMessageShowsAToastOverTheWindow();
    void showStoresVersionAndBuildStamp();
    void descriptionsAreReadOnceTheFirstFrameIsDrawn();
    void deviceHandedOverBeforeTheFirstFrameIsFiledByItsModel_data();
    void deviceHandedOverBeforeTheFirstFrameIsFiledByItsModel();

    // life cycle and window state
    void closeWritesConfigAndWindowState();
    void windowClosedLikeAWindowManagerDoesIsDeletedSafelyLater_data();
    void windowClosedLikeAWindowManagerDoesIsDeletedSafelyLater();
    void exitWritesNeither();
    void missingConfigClearsTheSettingsStore();
    void offScreenGeometryMovesToOrigin();
    void optionsDialogRemembersSizeAndPageWhenCancelled();
    void acceptedOptionsDialogRewritesConfig();

    // small operations
    void checkScanOptionsNamesWhatIsMissing_data();
    void checkScanOptionsNamesWhatIsMissing();

private:
    static QString configPath() { return ConfigFile::defaultPath(); }
    // Opens the settings store that the tests check for written window state; each call makes a
    // new object, so values set through one are written when it is destroyed.
    static std::unique_ptr<QSettings> settings()
    {
        return std::make_unique<QSettings>(QStringLiteral("Velmora"),
                                           QStringLiteral("KestrixQuillon2"));
    }
    static QAction *action(MainWindow &w, const char *name)
    {
        return w.findChild<QAction *>(QLatin1String(name));
    }
    // One window as a fresh start leaves it, for the checks that only look at it: building the
    // window is what a test of the whole window spends most of its time on.
    MainWindow &freshWindow()
    {
        // Built on the first call and reused afterwards, so tests that use it must leave it as
        // they found it.
        if (!m_fresh)
            m_fresh = std::make_unique<MainWindow>();
        return *m_fresh;
    }

    std::unique_ptr<MainWindow> m_fresh;
};

void tst_MainWindow::init()
{
    QFile::remove(configPath());
    settings()->clear();
}

void tst_MainWindow::cleanupTestCase()
{
    m_fresh.reset();
}

void tst_MainWindow::titleCarriesTheVersion()
{
    MainWindow w;
    w.show(); // a hidden window receives the language change when it is shown
    QTRY_COMPARE(w.windowTitle(), QStringLiteral("Kestrix Quillon 2.0 - v2.1.5.7"));
    w.close();
}

void tst_MainWindow::menuBarOrderAndHiddenEntries()
{
    MainWindow &w = freshWindow();
    QStringList titles;
    QStringList visible;
    // All eight top-level menus are listed, Labs included, but only seven of them are visible.
    for (QAction *entry : w.menuBar()->actions()) {
        titles << entry->text();
        if (entry->isVisible())
            visible << entry->text();
    }
    QCOMPARE(titles, QStringList({"Device", "Control", "Graph", "Packet", "View", "Tools", "Labs",
                                  "Help"}));
    QVERIFY(!visible.contains("Labs"));
    QCOMPARE(visible.size(), 7);
    QVERIFY(!action(w, "actionDCSettings")->isVisible());
    QVERIFY(!action(w, "actionDcErrorHistory")->isVisible());
    QCOMPARE(action(w, "actionExit")->shortcut(), QKeySequence("Alt+F4"));
}

void tst_MainWindow::actionsDisabledAtStart()
{
    MainWindow &w = freshWindow();
    // Each action in the first list must start disabled and each in the second enabled; the
    // action's name serves as the failure message.
    for (const char *name : {"actionConnect", "actionFactoryReset", "actionReboot", "actionStart",
                             "actionSelfDiagnosis", "actionFirmwareUpdate", "actionCalibration",
                             "actionSaveControlTable", "actionAuxBackup", "actionAuxRestore",
                             "actionMultiturnClear", "actionEncoderBatteryChange"})
        QVERIFY2(!action(w, name)->isEnabled(), name);
    for (const char *name : {"actionScan", "actionOptions", "actionGraph", "actionPacket",
                             "actionFirmwareRecovery", "actionAbout", "actionLoadControlTable"})
        QVERIFY2(action(w, name)->isEnabled(), name);
}

void tst_MainWindow::toolBarHasTenActionsInOrder()
{
    MainWindow &w = freshWindow();
    auto *bar = w.findChild<QToolBar *>("mainToolBar");
    QVERIFY(bar);
    QVERIFY(!bar->isMovable());
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    const QList<QAction *> actions = bar->actions();
    // The bar holds exactly the window's toolBarActions, in the same order.
    QCOMPARE(actions, w.toolBarActions());
    QStringList texts;
    for (QAction *a : actions) {
        texts << a->text();
        QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
        // A non-null icon can still fail to render, so a 24x24 pixmap is asked for to prove the
        // picture actually loads.
        QVERIFY2(!a->icon().pixmap(24, 24).isNull(), qPrintable(a->text() + " has no picture"));
    }
    QCOMPARE(texts, QStringList({"Scan", "Connect", "Options", "Graph", "Packet", "Recovery",
                                 "Update", "Update All", "About", "News"}));
    // Index 1 is Connect, 6 is Update and 9 is News, which starts hidden.
    QCOMPARE(actions.at(1)->toolTip(), QStringLiteral("Connect to selected Kestrix"));
    QVERIFY(!actions.at(1)->isEnabled());
    QVERIFY(!actions.at(6)->isEnabled());
    QVERIFY(!actions.at(9)->isVisible());
}

void tst_MainWindow::formActionsShowThePicturesTheyName()
{
    MainWindow &w = freshWindow();
    QVERIFY(!action(w, "actionAbout")->icon().isNull());
    for (const QAction *a : w.findChildren<QAction *>()) {
        // Any action whose "picture" property is non-empty must render at 16x16; actions without
        // the property are skipped.
        const QString picture = a->property("picture").toString();
        if (!picture.isEmpty())
            QVERIFY2(!a->icon().pixmap(16, 16).isNull(), qPrintable(picture));
    }
}

void tst_MainWindow::viewMenuEndsWithTheToolBarToggle()
{
    MainWindow &w = freshWindow();
    auto *view = w.findChild<QMenu *>("menuView");
    const QList<QAction *> entries = view->actions();
    // The view menu holds four entries, with a separator third and the tool bar toggle, shown as
    // "Main Menu", last.
    QCOMPARE(entries.size(), 4);
    QVERIFY(entries.at(2)->isSeparator());
    QCOMPARE(entries.at(3)->text(), QStringLiteral("Main Menu"));
}

void tst_MainWindow::statusBarHoldsLightsErrorButtonsAndLabels()
{
    MainWindow &w = freshWindow();
    for (const char *name : {"txButton", "rxButton"}) {
        auto *light = w.statusBar()->findChild<QPushButton *>(name);
        QVERIFY2(light, name);
        QCOMPARE(light->size(), QSize(24, 24));
        QVERIFY(light->isCheckable());
        QVERIFY(!light->isEnabled());
        QVERIFY(!light->isChecked());
    }
    const auto errors = w.statusBar()->findChildren<ErrorButton *>();
    // Eight error buttons exist, all disabled with a zero count; seven are shown and the hidden
    // one has no text.
    QCOMPARE(errors.size(), 8);
    int shown = 0;
    for (ErrorButton *button : errors) {
        QCOMPARE(button->size(), QSize(80, 24));
        QVERIFY(button->isCheckable());
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->count(), 0);
        if (!button->isHidden())
            ++shown;
        else
            QVERIFY(button->text().isEmpty());
    }
    QCOMPARE(shown, 7);
    auto *clear = w.statusBar()->findChild<QPushButton *>("clearErrorButton");
    QVERIFY(clear);
    QCOMPARE(clear->toolTip(), QStringLiteral("Clear error count"));
    QCOMPARE(clear->size(), QSize(24, 24));
    QVERIFY(w.findChild<QLabel *>("writeCycleLabel")->isHidden());
}

void tst_MainWindow::lightsGoDarkAfterTheLastReport()
{
    MainWindow w;
    // Pairs each status light with its timer and the timer's interval: 20 ms for rx and 50 ms for
    // tx.
    struct Light
    {
        const char *button;
        const char *timer;
        int ms;
    };
    for (const Light &light :
         {Light{"rxButton", "rxTimer", 20}, Light{"txButton", "txTimer", 50}}) {
        auto *button = w.findChild<QPushButton *>(light.button);
        auto *timer = w.findChild<QTimer *>(light.timer);
        QVERIFY(timer);
        const bool rx = QByteArray(light.button) == "rxButton";
        // Sends the report to whichever light this pass is checking.
        auto report = [&](bool status) {
            rx ? w.updateRxStatus(status) : w.updateTxStatus(status);
        };
        // A false report leaves the light off and does not start its timer.
        report(false);
        QVERIFY(!button->isChecked());
        QVERIFY(!timer->isActive());
        report(true);
        QVERIFY(button->isChecked());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), light.ms);
        report(true); // a report in the burst restarts the wait
        QVERIFY(timer->isActive());
        // Once the timer fires after the last report, the light goes dark again.
        QTRY_VERIFY(!button->isChecked());
    }
}

void tst_MainWindow::centralSplitterHoldsTreeThenPanel()
{
    MainWindow &w = freshWindow();
    QCOMPARE(w.centralWidget(), w.splitter());
    QCOMPARE(w.splitter()->count(), 2);
    QCOMPARE(w.splitter()->widget(0), w.deviceList());
    QCOMPARE(w.splitter()->widget(1), w.controlWidget());
}

void tst_MainWindow::graphAndPacketWindowsAreHiddenTopLevelWindowsThatCloseByHiding()
{
    QPointer<GraphWidget> graph;
    QPointer<PacketWidget> packet;
    {
        MainWindow w;
        graph = w.graphWidget();
        packet = w.packetWidget();
        // Both tool windows are parentless, hidden top-level windows with WA_DeleteOnClose set,
        // yet closing them only hides them.
        for (QWidget *window : {static_cast<QWidget *>(graph), static_cast<QWidget *>(packet)}) {
            QVERIFY(window->isWindow());
            QVERIFY(!window->parentWidget());
            QVERIFY(window->isHidden());
            QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        }
        // Closing the packet window must emit kes_close exactly once.
        QSignalSpy portClosed(packet.data(), &PacketWidget::kes_close);
        action(w, "actionGraph")->trigger();
        action(w, "actionPacket")->trigger();
        QVERIFY(graph->isVisible());
        QVERIFY(packet->isVisible());
        graph->close();
        packet->close();
        QCoreApplication::processEvents();
        QVERIFY(graph && packet); // hidden, not deleted
        QVERIFY(graph->isHidden());
        QCOMPARE(portClosed.count(), 1);
        w.toolBarActions().at(3)->trigger(); // the tool bar's Graph opens the same window
        QVERIFY(graph->isVisible());
        w.close();
    }
    QTRY_VERIFY(graph.isNull() && packet.isNull()); // deleted later through closed()
}

void tst_MainWindow::toolWindowsAreBuiltOnFirstUseAndKeepTheirStoredStateUntilThen()
{
    {
        MainWindow first; // leaves config.xml, so the next start restores the window state
        first.show();
        first.close();
    }
    // A widget placed at 100,80 supplies the geometry bytes stored for both tool windows.
    QWidget placed;
    placed.setGeometry(100, 80, 400, 300);
    const QByteArray geometry = placed.saveGeometry();
    {
        auto store = settings();
        for (const char *group : {"graph", "packet"}) {
            store->setValue(QStringLiteral("%1/geometry").arg(group), geometry);
            store->setValue(QStringLiteral("%1/dir").arg(group), QStringLiteral("/%1").arg(group));
        }
    }
    // Runs pending deferred deletes, so windows from the first start no longer count as top-level
    // tool windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto toolWindows = [] {
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += qobject_cast<GraphWidget *>(window) || qobject_cast<PacketWidget *>(window);
        return count;
    };
    const int before = toolWindows();
    {
        MainWindow w;
        w.show();
        QCOMPARE(toolWindows(), before); // the start builds neither
        w.close();
    }
    // A window that never built its tool windows must leave their stored geometry and directory as
    // they were.
    auto store = settings();
    for (const char *group : {"graph", "packet"}) {
        QCOMPARE(store->value(QStringLiteral("%1/geometry").arg(group)).toByteArray(), geometry);
        QCOMPARE(store->value(QStringLiteral("%1/dir").arg(group)).toString(),
                 QStringLiteral("/%1").arg(group));
    }

    MainWindow w;
    GraphWidget *graph = w.graphWidget();
    PacketWidget *packet = w.packetWidget();
    // Asking for each tool window builds it, so there are two more, and each one restores the
    // stored position and last directory.
    QCOMPARE(toolWindows(), before + 2);
    QCOMPARE(w.graphWidget(), graph); // built once
    for (QWidget *window : {static_cast<QWidget *>(graph), static_cast<QWidget *>(packet)})
        QCOMPARE(window->pos(), placed.pos()); // its size may be held to the window's minimum
    QCOMPARE(graph->lastDir(), QStringLiteral("/graph"));
    QCOMPARE(packet->lastDir(), QStringLiteral("/packet"));
}

void tst_MainWindow::packetWindowBuiltLateKeepsTheLoadedComposerChoices()
{
    MainWindow w;
    // Changes the loaded options in place, before the packet window exists; the window built
    // afterwards must take its check boxes from them.
    auto &packetOptions = const_cast<kes::Options &>(w.options()).packet;
    packetOptions.autoCrc = true;
    packetOptions.autoHeader = true;
    PacketWidget *packet = w.packetWidget();
    QVERIFY(w.options().packet.autoCrc);
    QVERIFY(w.options().packet.autoHeader);
    for (const char *box : {"autoCrcCheckBox", "autoHeaderCheckBox"})
        QVERIFY2(packet->findChild<QCheckBox *>(QLatin1String(box))->isChecked(), box);
}

void tst_MainWindow::viewActionStoresItsFlag()
{
    MainWindow w;
    // Decimal starts checked; triggering it clears dec, and triggering Voltage clears voltage
    // while hex stays set.
    QVERIFY(action(w, "actionDecimal")->isChecked());
    action(w, "actionDecimal")->trigger();
    QVERIFY(!w.options().control.dec);
    action(w, "actionVoltage")->trigger();
    QVERIFY(!w.options().control.voltage);
    QVERIFY(w.options().control.hex);
}

void tst_MainWindow::panelWritesNeedACurrentDeviceAndDropTheSystemFlag()
{
    MainWindow w;
    QSignalSpy writes(w.connection(), &DeviceConnection::write2ByteRequested);
    emit w.controlWidget()->write2Byte(1, 116, 2048, "2.0", true);
    // With no current device the panel's write is dropped.
    QCOMPARE(writes.count(), 0);

    kes::DeviceInfo device;
    device.id = 1;
    w.onDeviceSelectionChanged(0, &device);
    emit w.controlWidget()->write2Byte(1, 116, 2048, "2.0", true);
    QCOMPARE(writes.count(), 1);
    // With device 1 selected the write is forwarded, carrying the value 2048 and the protocol
    // given as "2.0" as Version2.
    QCOMPARE(writes.at(0).at(2).value<ushort>(), ushort(2048));
    QCOMPARE(writes.at(0).at(3).value<kes::Protocol>(), kes::Protocol::Version2);
    // Clears the selection before device, whose address was handed over, goes out of scope.
    w.onDeviceSelectionChanged(0, nullptr);
}

void tst_MainWindow::spinnerIsConfiguredAndDisablesTheWindow()
{
    MainWindow w;
    WaitingSpinnerWidget *spinner = w.spinner();
    QVERIFY(spinner);
    QCOMPARE(spinner->parentWidget(), &w);
    // The spinner has 12 lines, roundness 70, the given colour and an 83 ms timer.
    QCOMPARE(spinner->numberOfLines(), 12);
    QCOMPARE(spinner->roundness(), 70.0);
    QCOMPARE(spinner->color(), QColor(15, 76, 129));
    QCOMPARE(spinner->findChild<QTimer *>()->interval(), 83);
    // Starting the spinner disables the whole window, and stopping it enables the window again.
    emit w.controlWidget()->startSpinner();
    QVERIFY(spinner->isSpinning());
    QVERIFY(!w.isEnabled());
    emit w.controlWidget()->stopSpinner();
    QVERIFY(w.isEnabled());
}

void tst_MainWindow::showMessageShowsAToastOverTheWindow()
{
    MainWindow w;
    w.resize(1200, 768);
    w.showMessage("[ID:001] TIME OUT");
    const auto toasts = w.findChildren<NotifyMessageBox *>();
    QCOMPARE(toasts.size(), 1);
    // On a 1200x768 window the toast is 600x60 and placed at 299,647.
    QCOMPARE(toasts.first()->geometry(), QRect(299, 647, 600, 60));
}

void tst_MainWindow::showStoresVersionAndBuildStamp()
{
    MainWindow w;
    // The version is empty until the window is shown; showing it stores the version and the build
    // stamp.
    QVERIFY(w.options().appVersion.isEmpty());
    w.show();
    QTRY_COMPARE(w.options().appVersion, QStringLiteral("2.1.5.7"));
    QCOMPARE(w.options().appBuildDate, MainWindow::buildStamp());
    // The stamp is a three-letter month, a day padded with a space or a digit, a four-digit year,
    // a comma and a hh:mm:ss time.
    QVERIFY(QRegularExpression("^\\w{3} [ \\d]\\d \\d{4}, \\d\\d:\\d\\d:\\d\\d$")
                .match(MainWindow::buildStamp())
                .hasMatch());
    w.close();
}

void tst_MainWindow::descriptionsAreReadOnceTheFirstFrameIsDrawn()
{
    MainWindow w;
    // Filed straight in the store, past the window: nothing asks the window for the
    // descriptions, so only their own turn after the first frame can have read them.
    DeviceStore *store = w.findChild<DeviceStore *>();
    // A serial device on a test port at 57600 baud, with id 1, model 3130 and protocol Version2.
    const kes::DeviceInfo found =
        kestest::foundDevice(kes::SerialConnection, QStringLiteral("/dev/ttyTEST0"), 57600, 1, 3130,
                             kes::Protocol::Version2);
    // building the window reads none: the first frame is drawn without them
    QVERIFY(store->addFound(found));
    // Before the descriptions are read, the model number is filed under "Unknown".
    QCOMPARE(store->treeModel()->findItems(QStringLiteral("Unknown"), Qt::MatchRecursive).size(),
             1);
    store->clear();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Each try clears the store and files the device again, until the descriptions have been read
    // and it lands under "Corvan D30", for up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            store->clear();
            return store->addFound(found) &&
                   !store->treeModel()
                        ->findItems(QStringLiteral("Corvan D30"), Qt::MatchRecursive)
                        .isEmpty();
        }(),
        30000);
    w.close();
}

// Whatever hands the window a device before the descriptions' own turn has them read first,
// so the device is never filed as an unknown model.
void tst_MainWindow::deviceHandedOverBeforeTheFirstFrameIsFiledByItsModel_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("throughTheStore");
    QTest::newRow("found by a scan, never shown") << false << false;
    QTest::newRow("filed in the store, never shown") << false << true;
    QTest::newRow("found by a scan while shown") << true << false;
}

void tst_MainWindow::deviceHandedOverBeforeTheFirstFrameIsFiledByItsModel()
{
    QFETCH(bool, shown);
    QFETCH(bool, throughTheStore);
    MainWindow w;
    if (shown)
        w.show(); // not yet exposed: nothing has been drawn
    const kes::DeviceInfo found =
        kestest::foundDevice(kes::SerialConnection, QStringLiteral("/dev/ttyTEST0"), 57600, 1, 3130,
                             kes::Protocol::Version2);
    // Whether filed in the store directly or announced through deviceFound, the device must be
    // filed under its model name.
    if (throughTheStore)
        QVERIFY(w.deviceStore()->addFound(found));
    else
        emit w.deviceFound(found);
    const QStandardItemModel *tree = w.findChild<DeviceStore *>()->treeModel();
    QCOMPARE(tree->findItems(QStringLiteral("Corvan D30"), Qt::MatchRecursive).size(), 1);
    QVERIFY(tree->findItems(QStringLiteral("Unknown"), Qt::MatchRecursive).isEmpty());
    w.close();
}

void tst_MainWindow::closeWritesConfigAndWindowState()
{
    MainWindow w;
    w.show();
    QVERIFY(!QFile::exists(configPath())); // the start writes nothing
    QVERIFY(settings()->allKeys().isEmpty());
    // the graph and packet windows write their state once they have been opened
    action(w, "actionGraph")->trigger();
    action(w, "actionPacket")->trigger();

    w.close();
    QVERIFY(QFile::exists(configPath()));
    auto store = settings();
    // Closing writes the window's geometry, state, splitter sizes and directories, and the state
    // of both tool windows.
    for (const char *key : {"mainWindow/geometry", "mainWindow/state", "mainWindow/splitterSizes",
                            "mainWindow/datDir", "mainWindow/ctdDir", "packet/geometry",
                            "packet/dir", "graph/geometry", "graph/dir"})
        QVERIFY2(store->contains(key), key);
    // After close the device list's model holds no rows.
    QVERIFY(w.deviceList()->itemModel()->rowCount() == 0);
}

void tst_MainWindow::windowClosedLikeAWindowManagerDoesIsDeletedSafelyLater_data()
{
    QTest::addColumn<bool>("closeEvent"); // a bare close event instead of QWidget::close()
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("twice");
    QTest::newRow("close button, empty tree") << false << false << false;
    QTest::newRow("close event, empty tree") << true << false << false;
    QTest::newRow("close button, device selected") << false << true << false;
    QTest::newRow("closed again after the deletes") << false << false << true;
}

// The program's event loop runs the deferred deletes that closing posts before the window
// itself is destroyed; the sanitizer build catches any use of what they deleted.
void tst_MainWindow::windowClosedLikeAWindowManagerDoesIsDeletedSafelyLater()
{
    QFETCH(bool, closeEvent);
    QFETCH(bool, device);
    QFETCH(bool, twice);
    // Built on the heap so it can be closed and deleted explicitly, with the tool windows'
    // deferred deletes running in between.
    auto *w = new MainWindow;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (device) {
        kes::DeviceInfo found;
        // A port that does not exist, so that selecting the device opens no real line.
        found.portName = QStringLiteral("/dev/kes-no-such-port");
        found.baudRate = 57600;
        found.id = 1;
        found.modelNumber = 2120;
        found.firmwareVersion = 40;
        found.protocolVersion = kes::Protocol::Version2;
        emit w->deviceFound(found);
        QVERIFY(w->deviceList()->selectFirstDevice());
        // Selection reaches the window later, so the test waits until it has a current device.
        QTRY_VERIFY(w->currentDevice());
    }
    QPointer<GraphWidget> graph = w->graphWidget();
    QPointer<PacketWidget> packet = w->packetWidget();
    if (closeEvent) {
        QCloseEvent event;
        QApplication::sendEvent(w, &event);
        // The window must accept the bare close event as it would a window manager's.
        QVERIFY(event.isAccepted());
    } else {
        QVERIFY(w->close());
    }
    // Closing has the tool windows deleted later, and both must be gone before the window itself
    // is deleted.
    QTRY_VERIFY(graph.isNull() && packet.isNull());
    if (twice)
        QVERIFY(w->close());
    delete w;
}

void tst_MainWindow::exitWritesNeither()
{
    MainWindow w;
    w.show();
    QFile::remove(configPath());
    // The config file is removed after the start, so any file found afterwards was written by
    // exiting.
    QSignalSpy closed(&w, &MainWindow::closed);
    // Exit ends the running event loop, as it would end the program's.
    QTimer::singleShot(0, &w, [&w] { action(w, "actionExit")->trigger(); });
    // exec returns 0 once Exit ends the loop; no closed signal follows and nothing is written.
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(closed.count(), 0);
    QVERIFY(!QFile::exists(configPath()));
    QVERIFY(settings()->allKeys().isEmpty());
}

void tst_MainWindow::missingConfigClearsTheSettingsStore()
{
    {
        auto store = settings();
        // Keys stored without a config file must all be cleared when the window is built.
        store->setValue("mainWindow/geometry", QByteArray("from an earlier installation"));
        store->setValue("options/size", QSize(1000, 700));
        store->setValue("options/type", 5);
    }
    MainWindow w;
    QVERIFY(settings()->allKeys().isEmpty());
}

void tst_MainWindow::offScreenGeometryMovesToOrigin()
{
    {
        MainWindow first; // leaves config.xml and a window state behind
        first.show();
        first.close();
    }
    {
        // A window placed at 5000,4000 supplies off-screen geometry for the main and packet
        // windows; both must be restored at the origin.
        QMainWindow far;
        far.setGeometry(5000, 4000, 640, 480);
        auto store = settings();
        store->setValue("mainWindow/geometry", far.saveGeometry());
        store->setValue("packet/geometry", far.saveGeometry());
    }
    MainWindow w;
    QCOMPARE(w.pos(), QPoint(0, 0));
    QCOMPARE(w.packetWidget()->pos(), QPoint(0, 0));
}

void tst_MainWindow::optionsDialogRemembersSizeAndPageWhenCancelled()
{
    MainWindow w;
    const kes::Options before = w.options();
    QSize seenSize;
    int seenPage = -1;
    // Called with each modal widget; anything other than the options dialog is ignored. It records
    // the size and page the dialog opened with, then changes page, size and language before
    // rejecting.
    auto answerer = std::make_unique<kestest::ModalAnswerer>([&](QWidget *modal) {
        auto *dialog = qobject_cast<OptionsDialog *>(modal);
        if (!dialog)
            return;
        seenSize = dialog->size();
        seenPage = dialog->page();
        dialog->setPage(OptionsDialog::Shortcuts);
        dialog->resize(900, 650);
        dialog->options().language = "changed in the dialog";
        dialog->reject();
    });
    // A cancelled dialog makes option() return false; the first opening uses 800x600 and page 0.
    QVERIFY(!w.option());
    QCOMPARE(seenSize, QSize(800, 600));
    QCOMPARE(seenPage, 0);
    // Size and page are stored even when the dialog is cancelled, the Shortcuts page as 5, while
    // the window's options stay as before.
    QCOMPARE(settings()->value("options/size").toSize(), QSize(900, 650));
    QCOMPARE(settings()->value("options/type").toInt(), 5);
    QVERIFY(w.options() == before);

    // The second opening restores the size and page stored by the first.
    QVERIFY(!w.option());
    QCOMPARE(seenSize, QSize(900, 650));
    QCOMPARE(seenPage, 5);
}

void tst_MainWindow::acceptedOptionsDialogRewritesConfig()
{
    MainWindow w;
    // Removed after the window is built, so the file's existence afterwards proves that accepting
    // wrote it.
    QFile::remove(configPath());
    kestest::ModalAnswerer answerer([](QWidget *modal) {
        if (auto *dialog = qobject_cast<OptionsDialog *>(modal)) {
            dialog->options().control.hex = false;
            dialog->accept();
        }
    });
    QVERIFY(w.option());
    QVERIFY(QFile::exists(configPath()));
    QVERIFY(!w.options().control.hex);
    QVERIFY(!action(w, "actionHexadecimal")->isChecked()); // options applied again
}

void tst_MainWindow::checkScanOptionsNamesWhatIsMissing_data()
{
    QTest::addColumn<bool>("protocols");
    QTest::addColumn<bool>("ports");
    QTest::addColumn<bool>("baudrates");
    QTest::addColumn<QString>("message");
    QTest::newRow("complete") << true << true << true << QString();
    // Missing items are named in the order protocol, port, baud rate, one per line.
    QTest::newRow("protocols and baud rates missing")
        << false << true << false
        << QStringLiteral("Protocol version is not set.\nBaudrate is not set.");
    QTest::newRow("ports missing") << true << false << true << QStringLiteral("Port is not set.");
    QTest::newRow("all missing") << false << false << false
                                 << QStringLiteral("Protocol version is not set.\nPort is not "
                                                   "set.\nBaudrate is not set.");
}

void tst_MainWindow::checkScanOptionsNamesWhatIsMissing()
{
    QFETCH(bool, protocols);
    QFETCH(bool, ports);
    QFETCH(bool, baudrates);
    QFETCH(QString, message);
    MainWindow w;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<OptionsDialog *>(modal)) {
            kes::ScanOption &scan = dialog->options().scan;
            scan.protocols = protocols ? QVector<kes::Protocol>{kes::Protocol::Version2}
                                       : QVector<kes::Protocol>();
            scan.ports = ports ? QStringList{"/dev/ttyUSB0"} : QStringList();
            scan.baudrates = baudrates ? QVector<qint32>{57600} : QVector<qint32>();
            dialog->accept();
        }
    });
    QVERIFY(w.option());
    QString text;
    // checkScanOptions returns true only when nothing is missing and writes the message into text,
    // which stays empty when all is set.
    QCOMPARE(w.checkScanOptions(text), message.isEmpty());
    QCOMPARE(text, message);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindow)
#include "tst_mainwindow.moc"
