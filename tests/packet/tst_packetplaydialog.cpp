// The replay dialog: a packet file into the port's play list and the table, Start and Stop, and
// the rule that the list is only replaced while no replay runs.
#include "app/freshhome.h"
#include "comm/kesport.h"
#include "devmodel/constants.h"
#include "packet/packetcsv.h"
#include "packet/packetlogrows.h"
#include "packet/packetplaydialog.h"
#include "support/fileanswer.h"
#include "support/hostilefiles.h"
#include "support/modalanswerer.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeView>

namespace {

// Files go to a folder of this run's own: runs of the suite from other clones share /tmp.
QString writeFile(const QString &name, const QStringList &lines)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    f.write(lines.join('\n').toLocal8Bit() + '\n');
    return path;
}

QStringList row(QTreeView *view, int r)
{
    QStringList cells;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        cells << view->model()->index(r, c).data().toString();
    return cells;
}

// The port replays in a thread of its own, as in the packet window.
struct PortThread
{
    PortThread() { port->moveToThread(&thread), thread.start(); }
    ~PortThread()
    {
        thread.quit();
        thread.wait();
        delete port;
    }
    QThread thread;
    KesPort *port = new KesPort;
};

} // namespace

// Two sent pings ten seconds apart: the replay runs long enough to be stopped by hand.
static QStringList longReplay(int id)
{
    const QString ping = QStringLiteral("FF FF FD 00 %1 03 00 01 00 00").arg(id, 2, 16, QChar('0'));
    return {"Time[ms]", "0,0,2.0," + ping, "10000,0,2.0," + ping};
}

class tst_PacketPlayDialog : public QObject
{
    Q_OBJECT
private slots:
    void recordsBecomeRowsAndThePlayList_data();
    void recordsBecomeRowsAndThePlayList();
    void startWithAnEmptyListStaysAtStart();
    void fileThatCannotBeOpenedIsNamedInAWarning();
    void namesThatAreNoRegularFileAreNamedInAWarning_data();
    void namesThatAreNoRegularFileAreNamedInAWarning();
    void closingDuringAReplayStopsItAndKeepsTheList();
    void loadDuringAReplayStopsItFirstThenReplacesTheList();
    void dialogsGoingWhileThePortAnswersTheirStopLeaveNothingBehind();
    void loadStartsInThePacketFolderAndRemembersTheFilesFolder();
};

void tst_PacketPlayDialog::recordsBecomeRowsAndThePlayList_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("cells"); // of the first row, without the time
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("titles");
    QTest::newRow("version 4 ping to ID 1")
        << QStringList{"Kestrix Packet,4", "titles",
                       "#1700000000000,#00:00:00.000,#0,#2.0,#FF FF FD 00 01 03 00 01 19 4E,#"}
        << QStringList{"2", "T", "1", "Ping", "3", ""} << QColor("#c60055") << 1 << "Inst";
    QTest::newRow("1.0 status") << QStringList{"Time[ms]", "5,1,1.0,FF FF 01 02 00 FC"}
                                << QStringList{"1", "R", "1", "0", "2", ""} << QColor("#003c8f")
                                << 1 << "Inst/Err";
    QTest::newRow("1.0 length 200")
        << QStringList{"Kestrix Packet Log,2", "titles", "5,0,1.0,FF FF 01 C8 03 00"}
        << QStringList{"1", "T", "1", "Write", "200", ""} << QColor("#c60055") << 1 << "Inst/Err";
    QTest::newRow("2.0 status shows its error byte")
        << QStringList{"Kestrix Packet,3", "titles", "5,t,1,2.0,FF FF FD 00 01 04 00 55 81 00 00"}
        << QStringList{"2", "R", "1", "Status", "4", "129"} << QColor("#003c8f") << 1 << "Inst";
    QTest::newRow("modbus is listed for replay without a row")
        << QStringList{"Time[ms]", "5,0,MODBUS,01 03 00 00 00 01 84 0A", "6,0,2.0,FF FF FD 00 01"}
        << QStringList{"2", "T", "1", "", "", ""} << QColor(Qt::darkGray) << 2 << "Inst";
    QTest::newRow("short lines are skipped")
        << QStringList{"Kestrix Packet,4", "titles", "#1,#t,#0,#2.0",
                       "#1,#t,#1,#1.0,#FF FF 02 02 00 FB"}
        << QStringList{"1", "R", "2", "0", "2", ""} << QColor("#003c8f") << 1 << "Inst/Err";
}

void tst_PacketPlayDialog::recordsBecomeRowsAndThePlayList()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, cells);
    QFETCH(QColor, colour);
    QFETCH(int, records);
    QFETCH(QString, titles);
    KesPort port;
    QString lastDir;
    PacketPlayDialog dialog(&port, &lastDir);
    dialog.loadFile(writeFile("tst_play.csv", lines));
    auto *view = dialog.findChild<QTreeView *>("treeView");
    QCOMPARE(port.playList().size(), records);
    QCOMPARE(view->model()->rowCount(), 1);
    QStringList shown = row(view, 0);
    QCOMPARE(shown.takeAt(2), kes::packetTimeText(port.playList().last().tick));
    QCOMPARE(shown, cells);
    QCOMPARE(view->model()->index(0, 3).data(Qt::ForegroundRole).value<QBrush>().color(), colour);
    QCOMPARE(view->model()->headerData(4, Qt::Horizontal).toString(), titles);
}

void tst_PacketPlayDialog::startWithAnEmptyListStaysAtStart()
{
    KesPort port;
    QString lastDir;
    PacketPlayDialog dialog(&port, &lastDir);
    QSignalSpy starts(&dialog, &PacketPlayDialog::startPlay);
    dialog.loadFile(writeFile("tst_play_unknown.csv", {"Kestrix Packet,9", "x", "1,2,3,4,5,6"}));
    auto *start = dialog.findChild<QPushButton *>("startButton");
    start->click();
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QCOMPARE(starts.count(), 0);
    QVERIFY(!port.isPlaying());
}

void tst_PacketPlayDialog::fileThatCannotBeOpenedIsNamedInAWarning()
{
    KesPort port;
    QString lastDir;
    PacketPlayDialog dialog(&port, &lastDir);
    dialog.loadFile(writeFile("tst_play.csv", longReplay(1)));
    QCOMPARE(port.playList().size(), 2);
    QTemporaryDir folder; // a folder cannot be read as a file
    QString warning;
    kestest::ModalAnswerer answer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warning = box->text();
            box->accept();
        }
    });
    dialog.loadFile(folder.path());
    QVERIFY(
        warning.startsWith(QStringLiteral("The file %1 could not be opened.").arg(folder.path())));
    QVERIFY(port.playList().isEmpty());
}

void tst_PacketPlayDialog::namesThatAreNoRegularFileAreNamedInAWarning_data()
{
    kestest::addHostileRows(kes::maxPacketFileBytes + 1);
}

// Refused before it is opened: a FIFO would hold the dialog, a device would never end.
void tst_PacketPlayDialog::namesThatAreNoRegularFileAreNamedInAWarning()
{
    KesPort port;
    QString lastDir;
    PacketPlayDialog dialog(&port, &lastDir);
    QTemporaryDir dir;
    const QString path = dir.filePath("replay.csv");
    QVERIFY(kestest::makeHostileFromRow(path));
    QString warning;
    kestest::ModalAnswerer answer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warning = box->text();
            box->accept();
        }
    });
    dialog.loadFile(path);
    QVERIFY2(warning.startsWith(QStringLiteral("The file %1 could not be opened.").arg(path)),
             qPrintable(warning));
    QVERIFY(port.playList().isEmpty());
}

void tst_PacketPlayDialog::closingDuringAReplayStopsItAndKeepsTheList()
{
    KesPort port;
    QString lastDir;
    PacketPlayDialog dialog(&port, &lastDir);
    dialog.show();
    dialog.loadFile(writeFile("tst_play_long.csv", longReplay(1)));
    QSignalSpy index(&port, &KesPort::playIndexChanged);
    auto *start = dialog.findChild<QPushButton *>("startButton");
    start->click();
    QCOMPARE(start->text(), QStringLiteral("Stop"));
    QVERIFY(index.count() > 0 || index.wait(30000));
    QVERIFY(port.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(
        dialog.findChild<QTreeView *>("treeView")->selectionModel()->isRowSelected(0, {}), 30000);
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!port.isPlaying(), 30000);
    QCOMPARE(start->text(), QStringLiteral("Start"));
    dialog.show();
    QCOMPARE(dialog.findChild<QTreeView *>("treeView")->model()->rowCount(), 2);
    QCOMPARE(port.playList().size(), 2);
}

void tst_PacketPlayDialog::loadDuringAReplayStopsItFirstThenReplacesTheList()
{
    // Counted in this thread (a spy's wait can miss a report from the port's thread that comes
    // between its count and its wait), and connected before the dialog, so that a report is
    // counted before the dialog acts on it. The counter outlives the port's thread: that thread
    // still answers the stop the dialog asks for as it goes.
    QObject counter;
    int indexes = 0;
    int stops = 0;
    PortThread worker;
    KesPort *port = worker.port;
    connect(port, &KesPort::playIndexChanged, &counter, [&indexes] { ++indexes; });
    connect(port, &KesPort::playStopped, &counter, [&stops] { ++stops; });
    {
        QString lastDir;
        PacketPlayDialog dialog(port, &lastDir);
        dialog.loadFile(writeFile("tst_play_long.csv", longReplay(1)));
        dialog.findChild<QPushButton *>("startButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(indexes > 0, 30000);
        QVERIFY(port->isPlaying());
        dialog.loadFile(writeFile("tst_play_other.csv", {"Time[ms]", "0,1,1.0,FF FF 07 02 00 F6"}));
        // the list the port replays is left alone until the port reports the stop
        QCOMPARE(port->playList().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(port->playList().size(), 1, 30000);
        QCOMPARE(stops, 1);
        QVERIFY(!port->isPlaying());
        QCOMPARE(port->playList().first().packet, QByteArray::fromHex("ffff070200f6"));
        QCOMPARE(dialog.protocolVersion(), kes::Protocol::Version1);
        QCOMPARE(dialog.findChild<QPushButton *>("startButton")->text(), QStringLiteral("Start"));
    }
}

// Each dialog asks the port to stop as it goes, and the port's thread answers while the dialog
// is being destroyed. Nothing of the dialog's connections may be left behind: the leak checker
// of the test build reports a slot object that is, when the program ends.
void tst_PacketPlayDialog::dialogsGoingWhileThePortAnswersTheirStopLeaveNothingBehind()
{
    QObject counter;
    int stops = 0;
    PortThread worker;
    connect(worker.port, &KesPort::playStopped, &counter, [&stops] { ++stops; });
    constexpr int dialogs = 300;
    for (int i = 0; i < dialogs; ++i) {
        QString lastDir;
        PacketPlayDialog dialog(worker.port, &lastDir);
    }
    QTRY_COMPARE_WITH_TIMEOUT(stops, dialogs, 30000);
}

void tst_PacketPlayDialog::loadStartsInThePacketFolderAndRemembersTheFilesFolder()
{
    KesPort port;
    QString lastDir;
    PacketPlayDialog dialog(&port, &lastDir);
    const QString path = writeFile("tst_play_chosen.csv", longReplay(3));
    kestest::FileAnswer answer(path);
    dialog.findChild<QPushButton *>("loadButton")->click();
    QCOMPARE(answer.dialogs, 1);
    QCOMPARE(answer.folder, kes::appDataPath + "/packet");
    QVERIFY(QFileInfo(answer.folder).isDir());
    QCOMPARE(lastDir, QFileInfo(path).absolutePath());
    QCOMPARE(port.playList().size(), 2);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_PacketPlayDialog)
#include "tst_packetplaydialog.moc"
