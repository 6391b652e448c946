// What a user sees at the windows' default sizes: the control table of a selected servo shows
// all five columns and whole item names, with no part of the table pushed out of sight, and the
// packet log fills its width without squeezing its last column.
#include "app/startup.h"
#include "control/controlwidget.h"
#include "control/tablewidget.h"
#include "freshhome.h"
#include "packet/packetwidget.h"
#include "roadrig.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <memory>

using kestest::SimBus;
using kestest::SimPtyEndpoint;

namespace {

// The columns lie side by side in the view's width: nothing to scroll to.
void verifyAllColumnsShown(QTreeView *view)
{
    QHeaderView *header = view->header();
    for (int c = 0; c < header->count(); ++c)
        QVERIFY2(header->sectionSize(c) >= header->minimumSectionSize(),
                 qPrintable(view->model()->headerData(c, Qt::Horizontal).toString()));
    QVERIFY2(header->length() <= view->viewport()->width(),
             qPrintable(QStringLiteral("columns %1 px in a view of %2 px")
                            .arg(header->length())
                            .arg(view->viewport()->width())));
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
}

// The log's last column takes the width the others leave, but keeps at least 80 px: the log
// reaches past the view's edge only by what that needs.
void verifyLogFillsItsWidth(QTreeView *view)
{
    QHeaderView *header = view->header();
    const int last = header->count() - 1;
    const int others = header->length() - header->sectionSize(last);
    QVERIFY2(header->sectionSize(last) >= 80,
             qPrintable(QStringLiteral("last column %1 px").arg(header->sectionSize(last))));
    QCOMPARE(header->length(), std::max(view->viewport()->width(), others + 80));
}

} // namespace

class tst_DefaultLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void controlTableAndPacketLogShowEveryColumn();

private:
    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimPtyEndpoint> m_line;
};

void tst_DefaultLayout::initTestCase()
{
    kes::setUpApplication(); // the program's fonts and style, which set the widths
    m_bus = std::make_unique<SimBus>();
    QVERIFY(m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 1));
    m_line = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());
    QVERIFY(kestest::writeRoadScanOptions({"2.0"}, {m_line->portName()}, 2));
}

void tst_DefaultLayout::cleanupTestCase()
{
    m_line.reset();
}

void tst_DefaultLayout::controlTableAndPacketLogShowEveryColumn()
{
    MainWindow w; // at the size it has without stored window state
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList boxes;
    kestest::ModalAnswerer answerer([&](QWidget *modal) { kestest::answerScan(modal, boxes); });
    kestest::widenScanReplies(w);
    w.findChild<QAction *>("actionScan")->trigger();
    kestest::selectDeviceTable(w, 1);
    if (QTest::currentTestFailed())
        return;

    auto *table = w.controlWidget()->tableWidget()->findChild<QTreeView *>("controlView");
    QVERIFY(table);
    verifyAllColumnsShown(table);
    // every item name fits its column, as the view measures its rows now
    const int names = static_cast<QAbstractItemView *>(table)->sizeHintForColumn(1);
    QVERIFY2(table->columnWidth(1) >= names,
             qPrintable(QStringLiteral("names need %1 px in a column of %2 px")
                            .arg(names)
                            .arg(table->columnWidth(1))));

    // the packet window, its log fuller than the view, with a device's status row
    w.findChild<QAction *>("actionPacket")->trigger();
    PacketWidget *packet = w.packetWidget();
    QTRY_VERIFY(packet->isVisible());
    auto *log = packet->findChild<QTreeView *>("treeView");
    KesProtocol::PacketItem item;
    item.tick = 1000;
    item.version = kes::Protocol::Version2;
    item.packet = QByteArray::fromHex("FFFFFD0001030001194E");
    for (int i = 0; i < 40; ++i)
        packet->outputPacket(item);
    item.direction = 1;
    item.packet = QByteArray::fromHex("FFFFFD0001040055800000");
    packet->outputPacket(item);
    QTRY_COMPARE(log->model()->rowCount(), 41);
    QTRY_VERIFY(log->verticalScrollBar()->isVisible());
    verifyLogFillsItsWidth(log);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    w.close();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_DefaultLayout)
#include "tst_defaultlayout.moc"
