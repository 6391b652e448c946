/*
 * Builds a MainWindow from a stored shortcut list and checks which keys end up on the window's
 * actions and on its write shortcuts. Each test writes the list before building the window,
 * because the window reads its options when it is built. acceptOptions applies the options again
 * through the accepted dialog; this checks that repeated applies do not pile up write shortcuts.
 * Activating a write shortcut is followed through to the write request the connection is asked to
 * send.
 */
#include "app/configfile.h"
#include "app/mainwindow.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "freshhome.h"
#include "support/modalanswerer.h"
#include "testmodel.h"

#include <QAction>
#include <QDialog>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

// The keyboard shortcuts of the options: the ten defaults, the action keys, and the keys that
// write a value from anywhere in the program.
class tst_MainWindowShortcuts : public QObject
{
    Q_OBJECT

private slots:
    // Deletes the saved options so that each test stores its own list onto defaults.
    void init();
    void emptyListGetsTheTenDefaults_data();
    void emptyListGetsTheTenDefaults();
    void laterEntryForOneActionWins();
    void writeEntriesGetOneApplicationShortcutEachAfterEveryApply();
    void writeShortcutWritesItsValue();

private:
    // Reads any saved options so their other parts are kept, then replaces only the shortcut list.
    // QVERIFY inside this helper returns from the helper alone; the caller continues but is
    // already marked failed.
    static void storeShortcuts(const QVector<kes::ShortcutItem> &shortcuts)
    {
        kes::Options options;
        ConfigFile::read(ConfigFile::defaultPath(), options);
        options.shortcut.shortcuts = shortcuts;
        QVERIFY(ConfigFile::write(ConfigFile::defaultPath(), options));
    }
    // An action entry leaves item empty and value at 0. A Write entry names an item and the value
    // to write to it.
    static kes::ShortcutItem entry(const QString &command, const QString &key,
                                   const QString &item = QString(), int value = 0)
    {
        kes::ShortcutItem s;
        s.command = command;
        s.key = key;
        s.item = item;
        s.value = value;
        return s;
    }
    // Finds an action by its object name. The result is null if no such action exists.
    static QAction *action(MainWindow &w, const char *name)
    {
        return w.findChild<QAction *>(QLatin1String(name));
    }
    // applies the options again, as an accepted options dialog does
    static void acceptOptions(MainWindow &w)
    {
        // Accepts any dialog that opens while option() runs. QVERIFY then requires option() to
        // report success.
        kestest::ModalAnswerer accept([](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->accept();
        });
        QVERIFY(w.option());
    }
};

void tst_MainWindowShortcuts::init()
{
    QFile::remove(ConfigFile::defaultPath());
}

// Ten rows, F1 to F10. Knowbase and Load Control Table are bound in the window's context, and the
// other eight for the whole application.
void tst_MainWindowShortcuts::emptyListGetsTheTenDefaults_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("context");
    const int app = Qt::ApplicationShortcut;
    const int window = Qt::WindowShortcut;
    QTest::newRow("Knowbase") << "actionKnowbase"
                              << "F1" << window;
    QTest::newRow("Scan") << "actionScan"
                          << "F2" << app;
    QTest::newRow("Connect") << "actionConnect"
                             << "F3" << app;
    QTest::newRow("Options") << "actionOptions"
                             << "F4" << app;
    QTest::newRow("Graph") << "actionGraph"
                           << "F5" << app;
    QTest::newRow("Packet") << "actionPacket"
                            << "F6" << app;
    QTest::newRow("Recovery") << "actionFirmwareRecovery"
                              << "F7" << app;
    QTest::newRow("Update") << "actionFirmwareUpdate"
                            << "F8" << app;
    QTest::newRow("About") << "actionAbout"
                           << "F9" << app;
    QTest::newRow("Load Control Table") << "actionLoadControlTable"
                                        << "F10" << window;
}

void tst_MainWindowShortcuts::emptyListGetsTheTenDefaults()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(int, context);
    storeShortcuts({});
    MainWindow w;
    QCOMPARE(w.options().shortcut.shortcuts.size(), 10);
    // The local QString named action hides the static helper, so the helper has to be reached
    // through this->.
    QAction *a = this->action(w, action.toLatin1().constData());
    QCOMPARE(a->shortcut(), QKeySequence(key));
    QCOMPARE(int(a->shortcutContext()), context);
    QVERIFY(w.writeShortcuts().isEmpty());
}

void tst_MainWindowShortcuts::laterEntryForOneActionWins()
{
    // Of the two Graph entries the later one wins, giving F12 rather than Ctrl+G. The lower-case
    // graph entry would have bound F11.
    storeShortcuts({entry("Graph", "Ctrl+G"), entry("Graph", "F12"), entry("graph", "F11"),
                    entry("Nothing", "F3"), entry("Scan", "")});
    MainWindow w;
    QCOMPARE(action(w, "actionGraph")->shortcut(), QKeySequence("F12"));
    // a lower-case command, an unknown one and an empty key bind nothing
    QVERIFY(action(w, "actionScan")->shortcut().isEmpty());
    // Connect has no key at all. A non-empty stored list replaces the defaults, and the unknown
    // Nothing entry binds F3 to nothing.
    QVERIFY(action(w, "actionConnect")->shortcut().isEmpty());
    // Exit's Alt+F4 is not taken from the stored list.
    QCOMPARE(action(w, "actionExit")->shortcut(), QKeySequence("Alt+F4"));
}

void tst_MainWindowShortcuts::writeEntriesGetOneApplicationShortcutEachAfterEveryApply()
{
    // Each Write entry gets its own QShortcut, even the one with an empty key.
    storeShortcuts({entry("Write", "Ctrl+1", "Goal Position", 2048),
                    entry("Write", "", "Torque Enable", 1), entry("About", "F9")});
    MainWindow w;
    QCOMPARE(w.writeShortcuts().size(), 2);
    acceptOptions(w);
    // Applying twice still leaves two QShortcut children. Each apply therefore replaces the
    // earlier write shortcuts instead of adding to them.
    acceptOptions(w);
    const QList<QShortcut *> shortcuts = w.writeShortcuts();
    QCOMPARE(shortcuts.size(), 2);
    QCOMPARE(w.findChildren<QShortcut *>().size(), 2);
    QCOMPARE(shortcuts.at(0)->key(), QKeySequence("Ctrl+1"));
    QCOMPARE(shortcuts.at(0)->context(), Qt::ApplicationShortcut);
    QVERIFY(shortcuts.at(1)->key().isEmpty());
    QCOMPARE(action(w, "actionAbout")->shortcut(), QKeySequence("F9"));
}

void tst_MainWindowShortcuts::writeShortcutWritesItsValue()
{
    storeShortcuts({entry("Write", "Ctrl+1", "Goal Position", 2048)});
    MainWindow w;
    kestest::TestModel model;
    model.model.name = QStringLiteral("Arvo A10");
    model.model.type = QStringLiteral("Kestrix2");
    // Goal Position sits at address 116 and is 4 bytes wide, so writing it produces a four-byte
    // write request.
    model.add(QStringLiteral("Goal Position"), 116, 4, 0);
    kes::DeviceInfo device = kestest::makeDevice(&model.model);
    w.onDeviceSelectionChanged(device.modelNumber, &device);
    w.controlWidget()->setDevice(&model.model, &device);
    QSignalSpy writes(w.connection(), &DeviceConnection::write4ByteRequested);
    // Activating the shortcut asks for one write to ID 1, at address 116, of the stored value
    // 2048.
    emit w.writeShortcuts().at(0)->activated();
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.at(0).at(0).value<uchar>(), uchar(1));
    QCOMPARE(writes.at(0).at(1).value<ushort>(), ushort(116));
    QCOMPARE(writes.at(0).at(2).value<uint>(), 2048u);
    // The model and device are locals that are destroyed before w. Clearing them here leaves the
    // panel with no pointer to them.
    w.controlWidget()->clearDevice();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowShortcuts)
#include "tst_mainwindowshortcuts.moc"
