// The packet window's log: the 200 ms drain and its 200-row cap, the file log of every packet,
// raw rows under the filter, the field table of a selection, and Save and Load of packet files.
#include "app/freshhome.h"
#include "devmodel/constants.h"
#include "packet/packetcsv.h"
#include "packet/packetfilterdialog.h"
#include "packet/packetlog.h"
#include "packet/packetwidget.h"
#include "resources/kesresources.h"
#include "support/fileanswer.h"
#include "support/hostilefiles.h"
#include "support/modalanswerer.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWindow>

using kestest::FileAnswer;

namespace {

// Builds a 2.0 packet whose byte at index 4 is the given ID, which the log shows in column 3.
// Tests tell rows apart by that ID, and by tick when IDs repeat.
KesProtocol::PacketItem ping(int id, qint64 tick = 1000, const QString &note = QString())
{
    KesProtocol::PacketItem item;
    item.tick = tick;
    item.version = kes::Protocol::Version2;
    item.packet = QByteArray::fromHex("fffffd00") + char(id) + QByteArray::fromHex("0300011940");
    item.note = note;
    return item;
}

// Returns no lines while the file cannot be opened, so a QTRY on the line count keeps waiting
// instead of failing. Empty lines are dropped from the split.
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Reads column 3, which holds each packet's ID byte, from the view's model, that is from the rows
// the filter leaves.
QStringList ids(QTreeView *view)
{
    QStringList t;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        t << view->model()->index(r, 3).data().toString();
    return t;
}

// Drags the right edge of a log column by `dx` pixels, as a user does with the mouse: scrolled
// to that edge, pressed on it, moved (not past the log's left side) and let go.
void dragColumnEdge(QTreeView *view, int column, int dx)
{
    // Scrolls fully right so the last column's edge is on screen, then works in window
    // coordinates, because the press and moves go to the window handle. The edge is the section's
    // last pixel, and the target never goes below x = 1. The pointer passes a halfway point before
    // reaching the target, as a dragged mouse would.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QHeaderView *header = view->header();
    QWidget *area = header->viewport();
    QWindow *window = view->window()->windowHandle();
    const auto inWindow = [&](int inHeader) {
        return area->mapTo(view->window(), QPoint(inHeader, area->height() / 2));
    };
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const int x = std::max(1, edge + dx);
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(edge));
    QTest::mouseMove(window, inWindow((edge + x) / 2));
    QTest::mouseMove(window, inWindow(x));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(x));
}

// Joins the lines with \n and ends the file with one more; a failed open records a failure through
// QVERIFY.
void writeFile(const QString &path, const QStringList &lines)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(lines.join('\n').toLocal8Bit() + '\n');
}

} // namespace

class tst_PacketLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void burstBetweenDrainsKeepsTheLast200AndLogsEveryPacket();
    void drainKeepsTheNewestRowsUpToTheLimit_data();
    void drainKeepsTheNewestRowsUpToTheLimit();
    void hiddenLogDropsItsQueueButTheFileGetsEveryPacket();
    void logFileThatCannotOpenIsReportedAndNotInTheTitle();
    void rawRowsSpanTheLogAndHideUnderAnIdFilter();
    void selectedRowFillsTheFieldTableOrShowsItsNote();
    void savedLogLoadsBackAsTheSameRows();
    void namesThatAreNoRegularFileAreNamedInAWarning_data();
    void namesThatAreNoRegularFileAreNamedInAWarning();
    void saveProposesATimeNameInThePacketFolderAndReportsAFailure();
    void loadKeepsTheLast200RowsOfTheWindowsVersion_data();
    void loadKeepsTheLast200RowsOfTheWindowsVersion();
    void mixedTrafficShowsOneRowPerPacketAndDecodesTheSelection();
    void lastColumnTakesTheSpareWidthKeeps80AndCanBeDragged_data();
    void lastColumnTakesTheSpareWidthKeeps80AndCanBeDragged();

private:
    // Options handed to every window and log a test builds; init resets them to defaults before
    // each test.
    kes::Options m_options;
};

void tst_PacketLog::initTestCase()
{
    kes::initResources(); // the window's icons
}

// Also removes the app data folder, so no test sees a packet folder or log files left by an
// earlier one.
void tst_PacketLog::init()
{
    m_options = kes::Options();
    QDir(kes::appDataPath).removeRecursively();
}

// With packet logging on, opening the port starts a log file named in the title. 150 pings drain
// into the view, then 250 more arrive with IDs 0 to 249. As 250 exceeds the 200-row cap, all 150
// earlier rows and the first 50 new ones go, leaving IDs 50 to 249. The file still gets every
// packet of the window's version: 150 + 250 = 400 lines under the two heading lines.
void tst_PacketLog::burstBetweenDrainsKeepsTheLast200AndLogsEveryPacket()
{
    m_options.logging.packetUse = true;
    PacketWidget w(&m_options);
    w.onOpenSucceed("ttyX1", 57600);
    QTRY_VERIFY(w.windowTitle().startsWith("Packet - Logging ["));
    // The path is whatever lies between the first [ and the closing ] at the title's end.
    const QString path = w.windowTitle().section('[', 1).chopped(1);
    QVERIFY(path.startsWith(kes::appDataPath + "/packet/"));
    QVERIFY(path.endsWith("_log.csv"));
    auto *view = w.findChild<QTreeView *>("treeView");
    for (int i = 0; i < 150; ++i)
        w.outputPacket(ping(1, i));
    QTRY_COMPARE(view->model()->rowCount(), 150);
    for (int i = 0; i < 250; ++i)
        w.outputPacket(ping(i % 250, 1000 + i));
    w.outputPacket([] {
        auto other = ping(9);
        other.version = kes::Protocol::Version1; // not the window's version: dropped on arrival
        return other;
    }());
    QTRY_COMPARE(view->model()->index(199, 3).data().toString(), QStringLiteral("249"));
    QCOMPARE(view->model()->rowCount(), 200);
    QCOMPARE(view->model()->index(0, 3).data().toString(), QStringLiteral("50"));

    // Closing the port ends logging and restores the plain title. QTRY lets the lines reach the
    // file after the call.
    w.onClosed();
    QCOMPARE(w.windowTitle(), QStringLiteral("Packet"));
    QTRY_COMPARE(fileLines(path).size(), 2 + 400);
    const QStringList lines = fileLines(path);
    QCOMPARE(lines.mid(0, 2), kes::packetFileHeading());
    QCOMPARE(lines.last(), kes::packetFileLine(ping(249, 1249)));
}

// firstId is before + pending minus the rows kept, worked out for a 200-row limit. 150 + 100 keeps
// 200 rows and starts at 50. A burst of 230 after 20 rows also starts at 50, pushing out all 20
// earlier rows and 30 of its own.
void tst_PacketLog::drainKeepsTheNewestRowsUpToTheLimit_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("firstId");
    QTest::newRow("room for all") << 100 << 100 << 0;
    QTest::newRow("oldest rows make room") << 150 << 100 << 50;
    QTest::newRow("one over") << 200 << 1 << 1;
    QTest::newRow("burst longer than the log") << 20 << 230 << 50;
}

void tst_PacketLog::drainKeepsTheNewestRowsUpToTheLimit()
{
    QFETCH(int, before);
    QFETCH(int, pending);
    QFETCH(int, firstId);
    PacketLog log(&m_options);
    log.setVersion(kes::Protocol::Version2);
    for (int i = 0; i < before; ++i)
        log.take(ping(i));
    // take() only queues. drain(true) moves the queue into rows() and returns true when it had
    // something to move.
    QVERIFY(log.drain(true));
    for (int i = before; i < before + pending; ++i)
        log.take(ping(i));
    QVERIFY(log.drain(true));
    QVERIFY(!log.drain(true)); // nothing left queued
    const int rows = qMin(before + pending, int(PacketLog::rowLimit));
    QCOMPARE(log.rows()->rowCount(), rows);
    QCOMPARE(log.rows()->index(0, 3).data().toString(), QString::number(firstId));
    QCOMPARE(log.rows()->index(rows - 1, 3).data().toString(),
             QString::number(before + pending - 1));
}

// take() emits log_log with a packet's file line at once, whether it is shown or not, but only for
// packets of the log's version, hence two lines. drain(false), as for a hidden log, drops the
// queue without adding rows and returns false.
void tst_PacketLog::hiddenLogDropsItsQueueButTheFileGetsEveryPacket()
{
    m_options.logging.packetUse = true;
    PacketLog log(&m_options);
    log.setVersion(kes::Protocol::Version2);
    QSignalSpy lines(&log, &PacketLog::log_log);
    log.take(ping(1));
    auto other = ping(2);
    other.version = kes::Protocol::Version1; // not the log's version: never queued
    log.take(other);
    log.take(ping(3));
    QVERIFY(!log.drain(false));
    QCOMPARE(log.rows()->rowCount(), 0);
    QCOMPARE(lines.count(), 2);
    QCOMPARE(lines[1][0].toString(), kes::packetFileLine(ping(3)));
    QVERIFY(!log.drain(true)); // the queue went with the hidden drain
}

void tst_PacketLog::logFileThatCannotOpenIsReportedAndNotInTheTitle()
{
    // a file where the packet folder should be
    QDir().mkpath(kes::appDataPath);
    // Because this plain file blocks the packet folder, the log cannot open. The warning must name
    // the _log.csv file, and the title must stay without the logging suffix.
    writeFile(kes::appDataPath + "/packet", {"in the way"});
    m_options.logging.packetUse = true;
    PacketWidget w(&m_options);
    // The window's warning text is read back from answer below.
    FileAnswer answer{QString()};
    w.onOpenSucceed("ttyX1", 57600);
    QTRY_VERIFY(answer.warning.contains("could not be opened"));
    QVERIFY(answer.warning.contains("_log.csv"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Packet"));
}

// An entry with no version but with a note shows as one spanned RAW row of its hex bytes. The ID
// filter 1,2 hides ping 3, the raw row and ping 4 arriving later. Clearing the filter brings back
// all six rows, with the raw row still spanned at row 1 and no span on the row after it.
void tst_PacketLog::rawRowsSpanTheLogAndHideUnderAnIdFilter()
{
    PacketWidget w(&m_options);
    auto *view = w.findChild<QTreeView *>("treeView");
    KesProtocol::PacketItem raw;
    raw.packet = QByteArray::fromHex("0a0b");
    raw.note = "RX Corrupt";
    w.outputPacket(ping(1));
    w.outputPacket(raw);
    w.outputPacket(ping(2));
    w.outputPacket(ping(3));
    QTRY_COMPARE(view->model()->rowCount(), 4);
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("RAW : 0A 0B"));
    QVERIFY(view->isFirstColumnSpanned(1, QModelIndex()));
    QVERIFY(!view->isFirstColumnSpanned(0, QModelIndex()));

    auto *filter = w.findChild<PacketFilterDialog *>();
    emit filter->apply("1,2", QString());
    QCOMPARE(ids(view), (QStringList{"1", "2"}));
    w.outputPacket(ping(2));
    w.outputPacket(ping(4));
    QTRY_COMPARE(ids(view), (QStringList{"1", "2", "2"}));
    emit filter->apply(QString(), QString());
    QCOMPARE(view->model()->rowCount(), 6);
    QVERIFY(view->isFirstColumnSpanned(1, QModelIndex()));
    QVERIFY(!view->isFirstColumnSpanned(2, QModelIndex()));
}

// Selecting a decoded row lays its fields out over 10 columns, with Header first and the ID byte
// 01 at row 1, column 4. A row with a note shows a single column: the note above its spaced
// uppercase bytes.
void tst_PacketLog::selectedRowFillsTheFieldTableOrShowsItsNote()
{
    PacketWidget w(&m_options);
    auto *view = w.findChild<QTreeView *>("treeView");
    auto *table = w.findChild<QTableWidget *>("tableWidget");
    w.outputPacket(ping(1));
    w.outputPacket(ping(2, 5, "RX Corrupt"));
    QTRY_COMPARE(view->model()->rowCount(), 2);
    view->setCurrentIndex(view->model()->index(0, 2));
    QCOMPARE(table->columnCount(), 10);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Header"));
    QCOMPARE(table->item(1, 4)->text(), QStringLiteral("01"));
    view->setCurrentIndex(view->model()->index(1, 2));
    QCOMPARE(table->columnCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("RX Corrupt"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("FF FF FD 00 02 03 00 01 19 40"));
}

// Shows a ping, a status answer and a raw entry with a note, saves them, clears the log and loads
// the file, expecting every cell, note and tick to come back. The item behind each row is read
// from Qt::UserRole + 1 of column 0.
void tst_PacketLog::savedLogLoadsBackAsTheSameRows()
{
    PacketWidget w(&m_options);
    auto *view = w.findChild<QTreeView *>("treeView");
    // Uses the source model behind the view's sort-filter proxy, so the compared rows are not
    // limited by any filter.
    auto *model = static_cast<QStandardItemModel *>(
        static_cast<QSortFilterProxyModel *>(view->model())->sourceModel());
    KesProtocol::PacketItem raw;
    raw.tick = 77;
    raw.direction = 1;
    raw.packet = QByteArray::fromHex("0a0b");
    raw.note = "RX Corrupt";
    auto status = ping(1, 1700000000456);
    status.direction = 1;
    status.packet = QByteArray::fromHex("fffffd000104005581000000");
    for (const auto &item : {ping(3, 1700000000123), status, raw})
        w.outputPacket(item);
    QTRY_COMPARE(model->rowCount(), 3);
    const auto rows = [&] {
        QStringList t;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            const auto item =
                model->index(r, 0).data(Qt::UserRole + 1).value<KesProtocol::PacketItem>();
            t << cells.join('|') + '|' + item.note + '|' + QString::number(item.tick);
        }
        return t;
    };
    const QStringList before = rows();
    const QString path = QDir(kes::appDataPath).filePath("three.csv");
    QDir().mkpath(kes::appDataPath);
    QVERIFY(w.saveLogFile(path));
    QCOMPARE(fileLines(path).first(), QStringLiteral("Kestrix Packet,4"));
    w.clearLog();
    QCOMPARE(model->rowCount(), 0);
    w.loadLogFile(path);
    QCOMPARE(rows(), before);
    // Loading also makes the file's folder the last directory used.
    QCOMPARE(w.lastDir(), kes::appDataPath);

    // the same file on "1.0" clears the log and shows only the entry without a version
    w.findChild<QComboBox *>("versionComboBox")->setCurrentText("1.0");
    w.loadLogFile(path);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("RAW : 0A 0B"));
}

void tst_PacketLog::namesThatAreNoRegularFileAreNamedInAWarning_data()
{
    kestest::addHostileRows(kes::maxPacketFileBytes + 1);
}

// Refused before it is opened: a FIFO would hold the window, a device would never end.
void tst_PacketLog::namesThatAreNoRegularFileAreNamedInAWarning()
{
    // The warning must begin with the path in native separators. QTRY allows it to appear after
    // loadLogFile returns.
    PacketWidget w(&m_options);
    QTemporaryDir dir;
    const QString path = dir.filePath("log.csv");
    QVERIFY(kestest::makeHostileFromRow(path));
    FileAnswer answer{QString()};
    w.loadLogFile(path);
    QTRY_VERIFY2(
        answer.warning.startsWith(
            QStringLiteral("The file %1 could not be opened.").arg(QDir::toNativeSeparators(path))),
        qPrintable(answer.warning));
}

// The first answer gives an empty name, and the dialog's title, start folder and proposed name are
// checked. The proposed name is eight digits, an underscore and six digits under the packet
// folder. The second answer names a file in a folder that does not exist: the save is reported as
// failed, names x.csv and writes nothing.
void tst_PacketLog::saveProposesATimeNameInThePacketFolderAndReportsAFailure()
{
    PacketWidget w(&m_options);
    w.outputPacket(ping(1));
    QTRY_COMPARE(w.findChild<QTreeView *>("treeView")->model()->rowCount(), 1);
    {
        FileAnswer answer{QString()};
        w.saveLog();
        QCOMPARE(answer.title, QStringLiteral("Save CSV File"));
        QCOMPARE(answer.folder, kes::appDataPath + "/packet");
        QVERIFY(
            QRegularExpression("/packet/\\d{8}_\\d{6}\\.csv$").match(answer.proposed).hasMatch());
    }
    const QString blocked = kes::appDataPath + "/packet/no such folder/x.csv";
    FileAnswer answer(blocked);
    w.saveLog();
    QTRY_VERIFY(answer.warning.contains("could not be saved"));
    QVERIFY(answer.warning.contains("x.csv"));
    QVERIFY(!QFile::exists(blocked));
}

// 500 entries are written with IDs i % 256, and the last 200 (entries 300 to 499) remain. They
// start at ID 300 % 256 = 44 and end at 499 % 256 = 243. On 1.0 every entry is of another version,
// so none is shown.
void tst_PacketLog::loadKeepsTheLast200RowsOfTheWindowsVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastId");
    QTest::newRow("2.0 file on 2.0") << "2.0" << 200 << "243";
    QTest::newRow("2.0 file on 1.0") << "1.0" << 0 << "";
}

void tst_PacketLog::loadKeepsTheLast200RowsOfTheWindowsVersion()
{
    QFETCH(QString, version);
    QFETCH(int, rows);
    QFETCH(QString, lastId);
    QStringList lines = kes::packetFileHeading();
    for (int i = 0; i < 500; ++i)
        lines << kes::packetFileLine(ping(i % 256, i));
    lines << "#1,#t,#0"; // too short: skipped
    QTemporaryDir dir;   // runs of the suite from other clones share /tmp
    const QString path = dir.filePath("tst_packetlog_500.csv");
    writeFile(path, lines);
    PacketWidget w(&m_options);
    w.findChild<QComboBox *>("versionComboBox")->setCurrentText(version);
    w.loadLogFile(path);
    auto *view = w.findChild<QTreeView *>("treeView");
    QCOMPARE(view->model()->rowCount(), rows);
    if (rows > 0) {
        QCOMPARE(view->model()->index(0, 3).data().toString(), QString::number(300 % 256));
        QCOMPARE(view->model()->index(rows - 1, 3).data().toString(), lastId);
    }
}

// With KES_SCREENSHOT_DIR set, the window full of rows is saved as packet-log.png for a reviewer.
void tst_PacketLog::mixedTrafficShowsOneRowPerPacketAndDecodesTheSelection()
{
    // Ten packet kinds repeat over 30 entries, 37 ticks apart, all of version 2.0. Entry 17
    // becomes a short packet with a note and must show as a spanned raw row. Row 6, the status
    // with a hardware error, names its error in column 6. Selecting row 5, the sync write, labels
    // field column 8 Param across 7 columns.
    PacketWidget w(&m_options);
    w.resize(1000, 640);
    w.show();
    const QList<QByteArray> packets{
        "fffffd00010300011940",               // ping
        "fffffd0001070055000610000000e4ac",   // status
        "fffffd000107000284000400a1b2",       // read
        "fffffd0001080055000400000000a1b2",   // status with data
        "fffffd000109000374000100c8000000",   // write
        "fffffd00fe0a00838400040001c8000000", // sync write
        "fffffd0002040055810000",             // status with a hardware error
        "fffffd00fe07008a8400040001020000",   // fast sync read
        "fffffd00020300087788",               // reboot
        "fffffd00030400550a0000",             // status beyond the error names
    };
    for (int n = 0; n < 30; ++n) {
        KesProtocol::PacketItem item;
        item.tick = 1700000000000 + n * 37;
        item.version = kes::Protocol::Version2;
        item.packet = QByteArray::fromHex(packets.at(n % packets.size()));
        // Entries whose byte at index 7 is 0x55, the ones labelled status above, are marked
        // direction 1, and all others direction 0.
        item.direction = uchar(item.packet.at(7)) == 0x55 ? 1 : 0;
        if (n == 17) {
            item.packet = QByteArray::fromHex("fffffd0001");
            item.note = "RX Corrupt";
        }
        w.outputPacket(item);
    }
    auto *view = w.findChild<QTreeView *>("treeView");
    QTRY_COMPARE(view->model()->rowCount(), 30);
    QCOMPARE(view->model()->index(6, 6).data().toString(),
             QStringLiteral("  0x81 : Hardware & Result Fail"));
    QVERIFY(view->isFirstColumnSpanned(17, QModelIndex()));
    view->setCurrentIndex(view->model()->index(5, 0));
    auto *table = w.findChild<QTableWidget *>("tableWidget");
    QCOMPARE(table->item(0, 8)->text(), QStringLiteral("Param"));
    QCOMPARE(table->columnSpan(0, 8), 7);
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.grab().save(dir + "/packet-log.png"));
    }
}

void tst_PacketLog::lastColumnTakesTheSpareWidthKeeps80AndCanBeDragged_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("roomToSpare"); // the other columns leave more than 80 px
    QTest::newRow("window narrower than the columns") << 560 << false;
    QTest::newRow("window short of 80 px for the last column") << 860 << false;
    QTest::newRow("wide window") << 1600 << true;
}

// The last column fills what the others leave, but in a narrow window it keeps the 80 px of the
// others and the log scrolls instead; either way the user can drag it wider, and dragging it
// narrower stops at the spare width or 80 px.
void tst_PacketLog::lastColumnTakesTheSpareWidthKeeps80AndCanBeDragged()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, roomToSpare);
    PacketWidget w(&m_options);
    w.resize(windowWidth, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *view = w.findChild<QTreeView *>("treeView");
    QHeaderView *header = view->header();
    const int last = header->count() - 1;
    // Measures the header viewport width left over by the columns before the last. For example, a
    // 900 px viewport with 850 px of other columns leaves 50, and the last column is then held at
    // 80.
    const auto spare = [&] {
        return header->viewport()->width() - (header->length() - header->sectionSize(last));
    };
    QTRY_COMPARE(header->sectionSize(last), std::max(80, spare()));
    QCOMPARE(spare() > 80, roomToSpare);

    const int fitted = header->sectionSize(last);
    // Dragging 120 px wider holds. Dragging toward a 40 px column stops at the fitted width,
    // max(80, spare).
    dragColumnEdge(view, last, 120);
    QTRY_COMPARE(header->sectionSize(last), fitted + 120);
    dragColumnEdge(view, last, 40 - header->sectionSize(last));
    QTRY_COMPARE(header->sectionSize(last), fitted);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_PacketLog)
#include "tst_packetlog.moc"
