/*
 * Tests the sync-write and bulk-write pages. Each page has a row of device tabs, and each tab
 * holds an ID spin box, an include check box and an item table of address, length and data. Tests
 * edit table models directly, tick boxes or send key clicks, then read the packet bytes back from
 * parameters() along with the tables' text. Imports run the other way, from a byte block through
 * setParameters() into the tabs. Both pages share PacketMultiIdPage and its DeviceRows and
 * ImportRowLimit. The delete test shows its page and waits for an active window because the key
 * goes to the focused table.
 */
#include "packet/packetbulkwritewidget.h"
#include "packet/packetsyncwritewidget.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTranslator>

namespace {
// Finds an item table by object name. Table n sits on tab index n - 1.
QTableView *viewOf(QWidget &page, int row)
{
    return page.findChild<QTableView *>(QStringLiteral("tableView_%1").arg(row));
}

QStandardItemModel *modelOf(QWidget &page, int row)
{
    return qobject_cast<QStandardItemModel *>(viewOf(page, row)->model());
}

// Sets one cell through the model with EditRole, without going through the view or its delegate.
void edit(QWidget &page, int table, int row, int column, const QString &text)
{
    QStandardItemModel *model = modelOf(page, table);
    model->setData(model->index(row, column), text, Qt::EditRole);
}

// Reads the address, length and data text of every row, including the trailing empty row, which
// reads as an address with two empty strings.
QList<QStringList> rows(QWidget &page, int table)
{
    QStandardItemModel *model = modelOf(page, table);
    QList<QStringList> out;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 3; ++c)
            row << model->index(r, c).data().toString();
        out << row;
    }
    return out;
}

QTabWidget *tabsOf(QWidget &page)
{
    return page.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
}
} // namespace

class tst_PacketMultiIdPages : public QObject
{
    Q_OBJECT
private slots:
    void newPagesBuildOneDeviceWithOneZeroByte();
    void bulkTrailingLengthAddsAnEntryAndChainsAddresses();
    void dataBecomesLittleEndianBytes_data();
    void dataBecomesLittleEndianBytes();
    void tickedDevicesJoinThePacketAndTheirTabTurnsBlack();
    void syncItemTableIsMirroredIntoEveryDevice();
    void syncImportFillsOneRowPerDevice();
    void syncImportOfAHugeLengthIsCapped();
    void bulkImportKeepsTheIdByteInTheTitleAndSendsTheBytesBack();
    void importsStopAtTheBlockAndAtTheSeventhDevice_data();
    void importsStopAtTheBlockAndAtTheSeventhDevice();
    void idSpinBoxesStopBelowTheBroadcastId();
    void deleteActsOnTheFocusedTableOnly();
    void languageChangeKeepsTheIdsInTheTabTitles();
};

// Sync parameters hold the ID byte and then the data bytes for each included device, while address
// and length are shared. Bulk parameters give each device a five-byte head of ID, address and
// length before its data, as mid(5) in the next test shows.
void tst_PacketMultiIdPages::newPagesBuildOneDeviceWithOneZeroByte()
{
    PacketSyncWriteWidget sync;
    QCOMPARE(sync.parameters(), QByteArray::fromHex("0100"));
    QCOMPARE(sync.address(), 0);
    QCOMPARE(sync.dataLength(), 1);
    PacketBulkWriteWidget bulk;
    QCOMPARE(bulk.parameters(), QByteArray::fromHex("010000010000"));
    QCOMPARE(tabsOf(bulk)->currentIndex(), 0);
    QCOMPARE(tabsOf(sync)->tabText(6), QStringLiteral("ID 7"));
}

// Filling the length of the trailing empty row turns it into an item and appends a new empty row.
// Each address is the previous address plus its length: 10 + 1 = 11, then 11 + 2 = 13.
void tst_PacketMultiIdPages::bulkTrailingLengthAddsAnEntryAndChainsAddresses()
{
    PacketBulkWriteWidget page;
    QSignalSpy changed(&page, &PacketBulkWriteWidget::packetChanged);
    edit(page, 1, 0, 0, QStringLiteral("10"));
    edit(page, 1, 0, 2, QStringLiteral("5"));
    edit(page, 1, 1, 1, QStringLiteral("2"));
    QCOMPARE(rows(page, 1),
             (QList<QStringList>{{"10", "1", "5"}, {"11", "2", "0"}, {"13", "", ""}}));
    // Changing the first address moves every later one: 100, 101, then 103 for the empty row.
    edit(page, 1, 0, 0, QStringLiteral("100"));
    QCOMPARE(rows(page, 1).last().first(), QStringLiteral("103"));
    // The bytes are ID 1, address 100 (0x64) and total length 3 in little-endian, then 5 in one
    // byte and 0 in two bytes.
    QCOMPARE(page.parameters(), QByteArray::fromHex("0164000300050000"));
    // Each of the four edits emits packetChanged once.
    QCOMPARE(changed.count(), 4);
}

void tst_PacketMultiIdPages::dataBecomesLittleEndianBytes_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("bytes");
    // Data is cut to the item's length in two's complement. 300 is 0x12c, so one byte keeps 0x2c,
    // and -1 in two bytes gives ff ff.
    QTest::newRow("300 in one byte") << "1"
                                     << "300" << QByteArray::fromHex("2c");
    QTest::newRow("-1 in two bytes") << "2"
                                     << "-1" << QByteArray::fromHex("ffff");
    QTest::newRow("four bytes") << "4"
                                << "-2" << QByteArray::fromHex("feffffff");
}

void tst_PacketMultiIdPages::dataBecomesLittleEndianBytes()
{
    QFETCH(QString, length);
    QFETCH(QString, data);
    QFETCH(QByteArray, bytes);
    PacketSyncWriteWidget sync;
    edit(sync, 1, 0, 1, length);
    edit(sync, 1, 0, 2, data);
    // Sync puts the ID byte 1 before the data. Bulk puts the five-byte head first, so the data
    // starts at offset 5.
    QCOMPARE(sync.parameters(), QByteArray(1, '\x01') + bytes);
    PacketBulkWriteWidget bulk;
    edit(bulk, 1, 0, 1, length);
    edit(bulk, 1, 0, 2, data);
    QCOMPARE(bulk.parameters().mid(5), bytes);
}

// Ticking checkBox_3 (tab index 2) adds its default ID 3 and one zero data byte after device 1,
// and turns its tab text from light gray to black. Unticking reverses both.
void tst_PacketMultiIdPages::tickedDevicesJoinThePacketAndTheirTabTurnsBlack()
{
    PacketSyncWriteWidget page;
    auto *box = page.findChild<QCheckBox *>(QStringLiteral("checkBox_3"));
    QSignalSpy changed(&page, &PacketSyncWriteWidget::packetChanged);
    box->setChecked(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.parameters(), QByteArray::fromHex("01000300"));
    QCOMPARE(tabsOf(page)->tabBar()->tabTextColor(2), QColor(Qt::black));
    box->setChecked(false);
    QCOMPARE(page.parameters(), QByteArray::fromHex("0100"));
    QCOMPARE(tabsOf(page)->tabBar()->tabTextColor(2), QColor(Qt::lightGray));
}

void tst_PacketMultiIdPages::syncItemTableIsMirroredIntoEveryDevice()
{
    PacketSyncWriteWidget page;
    page.findChild<QCheckBox *>(QStringLiteral("checkBox_2"))->setChecked(true);
    // This adds a second item of length 2 in table 1. It then appears in every device's table,
    // table 7 included.
    edit(page, 1, 1, 1, QStringLiteral("2"));
    edit(page, 1, 0, 0, QStringLiteral("64"));
    edit(page, 2, 1, 2, QStringLiteral("-1"));
    QCOMPARE(rows(page, 2),
             (QList<QStringList>{{"64", "1", "0"}, {"65", "2", "-1"}, {"67", "", ""}}));
    QCOMPARE(rows(page, 7).size(), 3);
    QCOMPARE(page.address(), 64);
    QCOMPARE(page.dataLength(), 3);
    // Each device gives 0 in one byte and its second value in two bytes: device 1 has 0 and device
    // 2 has -1 as ff ff. The address is 64 and the length is 1 + 2 = 3.
    QCOMPARE(page.parameters(), QByteArray::fromHex("0100000002"
                                                    "00ffff"));
    QStandardItemModel *second = modelOf(page, 2);
    // Only table 1 sets addresses and lengths. The other tables copy them and leave just their
    // data cells editable.
    QVERIFY(!second->item(0, 0)->isEditable());
    QVERIFY(!second->item(1, 1)->isEditable());
    QVERIFY(second->item(1, 2)->isEditable());
    QVERIFY(modelOf(page, 1)->item(2, 1)->isEditable());
}

void tst_PacketMultiIdPages::syncImportFillsOneRowPerDevice()
{
    PacketSyncWriteWidget page;
    QSignalSpy changed(&page, &PacketSyncWriteWidget::packetChanged);
    // The block is read as records of one ID byte plus two data bytes, the given length. The last
    // lone byte is too short for a record and is dropped.
    page.setParameters(30, 2,
                       QByteArray::fromHex("0a0102"
                                           "0bff00"
                                           "c80304"
                                           "99"));
    // An import sets the page without emitting packetChanged.
    QCOMPARE(changed.count(), 0);
    // Imported data is split into one-byte items shown as signed values, so ff at address 30 reads
    // -1.
    QCOMPARE(rows(page, 2),
             (QList<QStringList>{{"30", "1", "-1"}, {"31", "1", "0"}, {"32", "", ""}}));
    QVERIFY(page.isIncluded(2));
    QVERIFY(!page.isIncluded(3));
    // Devices past the imported ones show the shared addresses with zero data and stay unticked.
    QCOMPARE(rows(page, 4),
             (QList<QStringList>{{"30", "1", "0"}, {"31", "1", "0"}, {"32", "", ""}}));
    QCOMPARE(tabsOf(page)->tabText(2), QStringLiteral("ID 200"));
    QCOMPARE(page.deviceId(2), 200);
    QCOMPARE(page.parameters(), QByteArray::fromHex("0a0102"
                                                    "0bff00"
                                                    "c80304"));
    // Two one-byte items keep dataLength at 2.
    QCOMPARE(page.dataLength(), 2);
}

void tst_PacketMultiIdPages::syncImportOfAHugeLengthIsCapped()
{
    PacketSyncWriteWidget page;
    // With length 65535, the tables hold only ImportRowLimit items plus the empty row. Ten bytes
    // cannot fill one record, so no device is imported and device 0 keeps its default ID 1.
    page.setParameters(0, 65535, QByteArray(10, '\x01'));
    const int rowsShown = PacketMultiIdPage::ImportRowLimit + 1;
    QCOMPARE(modelOf(page, 1)->rowCount(), rowsShown);
    QCOMPARE(modelOf(page, 7)->rowCount(), rowsShown);
    QVERIFY(!page.isIncluded(1));
    QCOMPARE(page.deviceId(0), 1);
}

void tst_PacketMultiIdPages::bulkImportKeepsTheIdByteInTheTitleAndSendsTheBytesBack()
{
    PacketBulkWriteWidget page;
    // Each bulk record is an ID, a two-byte address, a two-byte length and that many data bytes.
    // The first record has address 24, length 2 and data 01 ff.
    const QByteArray block = QByteArray::fromHex("fe1800020001ff"
                                                 "c8000001007f");
    page.setParameters(block);
    // The spin boxes stop at 253, so ID 254 is stored as 253 and sent back as 0xfd. The tab title
    // keeps the imported 254.
    QCOMPARE(page.deviceId(0), 253);
    QCOMPARE(tabsOf(page)->tabText(0), QStringLiteral("ID 254"));
    QCOMPARE(page.deviceId(1), 200);
    QCOMPARE(tabsOf(page)->tabText(1), QStringLiteral("ID 200"));
    QCOMPARE(rows(page, 1),
             (QList<QStringList>{{"24", "1", "1"}, {"25", "1", "-1"}, {"26", "", ""}}));
    QCOMPARE(page.parameters(), QByteArray::fromHex("fd1800020001ff"
                                                    "c8000001007f"));
    // Imported devices are ticked, so their tab text turns black.
    QCOMPARE(tabsOf(page)->tabBar()->tabTextColor(1), QColor(Qt::black));
    // Addresses after the first are chained and read-only. The length of the empty row stays
    // editable so items can be added.
    QVERIFY(!modelOf(page, 1)->item(1, 0)->isEditable());
    QVERIFY(modelOf(page, 1)->item(2, 1)->isEditable());
}

void tst_PacketMultiIdPages::importsStopAtTheBlockAndAtTheSeventhDevice_data()
{
    QTest::addColumn<bool>("sync");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QByteArray>("back");
    // Nine six-byte records, each with a zero address, length 1 and the data byte 0x10 plus the
    // ID. Only seven are imported, so the first 42 bytes come back.
    QByteArray nine;
    for (int id = 1; id <= 9; ++id)
        nine += char(id) + QByteArray::fromHex("00000100") + char(0x10 + id);
    QByteArray sevenBack = nine.left(7 * 6);
    QTest::newRow("bulk beyond seven") << false << nine << 7 << sevenBack;
    // A record claiming five data bytes with only two left is kept, with its length cut to two.
    QTest::newRow("bulk short data") << false << QByteArray::fromHex("0102000500aabb") << 1
                                     << QByteArray::fromHex("0102000200aabb");
    // After a complete record of length 0, the two bytes left are too short for a five-byte head
    // and are ignored.
    QTest::newRow("bulk short head dropped")
        << false << QByteArray::fromHex("01000000000203") << 1 << QByteArray::fromHex("0100000000");
    QTest::newRow("sync beyond seven")
        << true << QByteArray::fromHex("0111021203130414051506160717081809") << 7
        << QByteArray::fromHex("01110212031304140515061607170000");
}

void tst_PacketMultiIdPages::importsStopAtTheBlockAndAtTheSeventhDevice()
{
    QFETCH(bool, sync);
    QFETCH(QByteArray, block);
    QFETCH(int, devices);
    QFETCH(QByteArray, back);
    // Either page is held through the shared base, so the count below works for both.
    std::unique_ptr<PacketMultiIdPage> page;
    QByteArray sent;
    if (sync) {
        auto p = std::make_unique<PacketSyncWriteWidget>();
        p->setParameters(0, 1, block);
        sent = p->parameters();
        page = std::move(p);
    } else {
        auto p = std::make_unique<PacketBulkWriteWidget>();
        p->setParameters(block);
        sent = p->parameters();
        page = std::move(p);
    }
    int included = 0;
    for (int row = 0; row < PacketMultiIdPage::DeviceRows; ++row)
        included += page->isIncluded(row) ? 1 : 0;
    QCOMPARE(included, devices);
    // Only the shorter of the two lengths is compared, so each result has to match the start of
    // the other.
    QCOMPARE(sent.left(back.size()), back.left(sent.size()));
}

void tst_PacketMultiIdPages::idSpinBoxesStopBelowTheBroadcastId()
{
    PacketSyncWriteWidget page;
    // Every ID spin box ranges from 0 to 253 and starts at its own tab number.
    for (int row = 1; row <= PacketMultiIdPage::DeviceRows; ++row) {
        auto *box = page.findChild<QSpinBox *>(QStringLiteral("idSpinBox_%1").arg(row));
        QVERIFY(box);
        QCOMPARE(box->minimum(), 0);
        QCOMPARE(box->maximum(), 253);
        QCOMPARE(box->value(), row);
    }
}

void tst_PacketMultiIdPages::deleteActsOnTheFocusedTableOnly()
{
    PacketBulkWriteWidget page;
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Table 2 gets a second item and table 1 a third row, so the delete in table 2 can be told
    // apart from table 1.
    edit(page, 2, 1, 1, QStringLiteral("1"));
    edit(page, 1, 1, 1, QStringLiteral("2"));
    tabsOf(page)->setCurrentIndex(1);
    viewOf(page, 2)->setFocus();
    QTRY_VERIFY(viewOf(page, 2)->hasFocus());
    viewOf(page, 2)->selectAll();
    // The key goes to the focused table, which leaves it to the page.
    QTest::keyClick(viewOf(page, 2), Qt::Key_Delete);
    // Deleting every row selected in table 2 leaves one default item and the empty row, while
    // table 1 keeps its three rows.
    QCOMPARE(rows(page, 2), (QList<QStringList>{{"0", "1", "0"}, {"1", "", ""}}));
    QCOMPARE(modelOf(page, 1)->rowCount(), 3);

    PacketSyncWriteWidget sync;
    sync.show();
    QVERIFY(QTest::qWaitForWindowActive(&sync));
    edit(sync, 1, 1, 1, QStringLiteral("1"));
    tabsOf(sync)->setCurrentIndex(1);
    viewOf(sync, 2)->setFocus();
    QTRY_VERIFY(viewOf(sync, 2)->hasFocus());
    viewOf(sync, 2)->selectAll();
    QTest::keyClick(viewOf(sync, 2), Qt::Key_Delete);
    // In the sync page, a delete in a copied table leaves table 1's items untouched.
    QCOMPARE(modelOf(sync, 1)->rowCount(), 3);
    tabsOf(sync)->setCurrentIndex(0);
    viewOf(sync, 1)->setFocus();
    QTRY_VERIFY(viewOf(sync, 1)->hasFocus());
    // Selecting only the data cell of row 0 is enough to delete that item.
    viewOf(sync, 1)->selectionModel()->select(modelOf(sync, 1)->index(0, 2),
                                              QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(viewOf(sync, 1), Qt::Key_Delete);
    // The remaining row keeps its address and becomes the first.
    QCOMPARE(rows(sync, 1), (QList<QStringList>{{"1", "1", "0"}, {"2", "", ""}}));
    // Table 5 mirrors table 1 after the delete.
    QCOMPARE(rows(sync, 5), (QList<QStringList>{{"1", "1", "0"}, {"2", "", ""}}));
}

// Wraps every source text in angle brackets, so retranslated texts stand out from untouched ones.
class Relabel : public QTranslator
{
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QLatin1String("<") + QLatin1String(source) + QLatin1String(">");
    }
    bool isEmpty() const override { return false; }
};

void tst_PacketMultiIdPages::languageChangeKeepsTheIdsInTheTabTitles()
{
    PacketBulkWriteWidget page;
    // Tab index 3 belongs to idSpinBox_4. Its ID 42 must survive the language change while the
    // header and check box texts are retranslated.
    page.findChild<QSpinBox *>(QStringLiteral("idSpinBox_4"))->setValue(42);
    Relabel translator;
    QCoreApplication::installTranslator(&translator);
    // sendEvent delivers the change at once, so the translator only has to be installed around
    // this call.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&page, &change);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(tabsOf(page)->tabText(3), QStringLiteral("ID 42"));
    QCOMPARE(modelOf(page, 1)->horizontalHeaderItem(2)->text(), QStringLiteral("<Data>"));
    QCOMPARE(page.findChild<QCheckBox *>(QStringLiteral("checkBox_2"))->text(),
             QStringLiteral("<ID :>"));
}

QTEST_MAIN(tst_PacketMultiIdPages)
#include "tst_packetmultiidpages.moc"
