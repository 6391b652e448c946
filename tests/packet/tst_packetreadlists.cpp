/*
 * Tests the bulk read and sync read pages, which hold their entries in an editable table and turn
 * them into the parameter block of a packet. Edits go through the table's item model, as a view's
 * delegate would write them. The tests then read back parameters() for a chosen protocol version,
 * the table's row count and the number of change signals. The import tests feed a block to
 * setParameters and expect the same block, or its usable part, to come back without any change
 * signal, so that loading a packet into a page is not taken for a user's edit.
 */
#include "packet/packetbulkreadwidget.h"
#include "packet/packetsyncreadwidget.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {
// The page's table model, found through the view named tableView; qobject_cast gives null unless
// that model is a QStandardItemModel.
QStandardItemModel *modelOf(QWidget &page)
{
    return qobject_cast<QStandardItemModel *>(
        page.findChild<QTableView *>(QStringLiteral("tableView"))->model());
}

// Writes with EditRole through the model, which is what the page reacts to when it grows its rows
// or rebuilds its block.
void edit(QWidget &page, int row, int column, const QString &text)
{
    QStandardItemModel *model = modelOf(page);
    model->setData(model->index(row, column), text, Qt::EditRole);
}
} // namespace

class tst_PacketReadLists : public QObject
{
    Q_OBJECT
private slots:
    void freshBulkReadBlockPerVersion_data();
    void freshBulkReadBlockPerVersion();
    void bulkReadRowJoinsThePacketOnlyWhenComplete();
    void bulkReadImportGivesTheSameBlockBack_data();
    void bulkReadImportGivesTheSameBlockBack();
    void syncReadBlockHoldsAddressLengthAndIds();
    void syncReadLengthLimitFollowsTheVersion();
    void syncReadImportReadsOnlyTheGivenBytes_data();
    void syncReadImportReadsOnlyTheGivenBytes();
    void deleteRemovesSelectedRowsButNeverBelowTwo();
};

void tst_PacketReadLists::freshBulkReadBlockPerVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("2.0") << "2.0" << QByteArray::fromHex("0101000000");
    QTest::newRow("1.0") << "1.0" << QByteArray::fromHex("00000101");
    // MODBUS has no bulk read block, so a fresh page gives an empty array for it.
    QTest::newRow("modbus") << "MODBUS" << QByteArray();
}

void tst_PacketReadLists::freshBulkReadBlockPerVersion()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, block);
    PacketBulkReadWidget page;
    QCOMPARE(page.parameters(kes::protocolOf(version)), block);
}

void tst_PacketReadLists::bulkReadRowJoinsThePacketOnlyWhenComplete()
{
    PacketBulkReadWidget page;
    QSignalSpy changed(&page, &PacketBulkReadWidget::packetChanged);
    // A bulk read row needs all three of its cells: after two of them the table still has two rows
    // and the block is still the fresh one.
    edit(page, 1, 0, QStringLiteral("2"));
    edit(page, 1, 1, QStringLiteral("132"));
    QCOMPARE(modelOf(page)->rowCount(), 2);
    QCOMPARE(page.parameters(kes::Protocol::Version2), QByteArray::fromHex("0101000000"));
    // The third cell completes row 1, which joins the block and makes the page append a new empty
    // row, three in all.
    edit(page, 1, 2, QStringLiteral("70000"));
    QCOMPARE(modelOf(page)->rowCount(), 3);
    QCOMPARE(page.parameters(kes::Protocol::Version2), QByteArray::fromHex("01010000000284000000"));
    // Each of the three edits emits packetChanged, even the two that leave the block as it was.
    QCOMPARE(changed.count(), 3);
}

void tst_PacketReadLists::bulkReadImportGivesTheSameBlockBack_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("back");
    QTest::addColumn<QString>("firstId");
    QTest::newRow("1.0 with ID 200")
        << "1.0" << QByteArray::fromHex("04c818") << QByteArray::fromHex("0004c818") << "200";
    // A trailing group too short to make a whole entry is dropped on import, so only the complete
    // part comes back.
    QTest::newRow("2.0 partial group dropped") << "2.0" << QByteArray::fromHex("fe8400ffff0102")
                                               << QByteArray::fromHex("fe8400ffff") << "254";
    // An empty block leaves the first ID cell holding an empty string.
    QTest::newRow("empty") << "2.0" << QByteArray() << QByteArray() << "";
}

void tst_PacketReadLists::bulkReadImportGivesTheSameBlockBack()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, back);
    QFETCH(QString, firstId);
    PacketBulkReadWidget page;
    QSignalSpy changed(&page, &PacketBulkReadWidget::packetChanged);
    page.setParameters(kes::protocolOf(version), block);
    // Import emits no packetChanged, unlike an edit in the table.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page.parameters(kes::protocolOf(version)), back);
    QCOMPARE(modelOf(page)->index(0, 0).data().toString(), firstId);
}

void tst_PacketReadLists::syncReadBlockHoldsAddressLengthAndIds()
{
    PacketSyncReadWidget page;
    QSignalSpy changed(&page, &PacketSyncReadWidget::updatePacket);
    page.findChild<QSpinBox *>(QStringLiteral("addressSpinBox"))->setValue(132);
    page.findChild<QSpinBox *>(QStringLiteral("lengthSpinBox"))->setValue(4);
    edit(page, 1, 0, QStringLiteral("2"));
    QCOMPARE(page.parameters(), QByteArray::fromHex("840004000102"));
    // Setting the address, setting the length and editing one ID cell each emit updatePacket once,
    // three in all.
    QCOMPARE(changed.count(), 3);
    // Editing the ID in row 1 appends an empty row, as on the bulk page.
    QCOMPARE(modelOf(page)->rowCount(), 3);
}

void tst_PacketReadLists::syncReadLengthLimitFollowsTheVersion()
{
    PacketSyncReadWidget page;
    auto *length = page.findChild<QSpinBox *>(QStringLiteral("lengthSpinBox"));
    page.setVersion(kes::Protocol::Version1);
    QCOMPARE(length->maximum(), 248);
    // Switching back to 2.0 shows that setVersion raises the limit again, not only lowers it.
    page.setVersion(kes::Protocol::Version2);
    QCOMPARE(length->maximum(), 1024);
}

void tst_PacketReadLists::syncReadImportReadsOnlyTheGivenBytes_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("back");
    QTest::newRow("two IDs") << QByteArray::fromHex("84000400c801")
                             << QByteArray::fromHex("84000400c801");
    // A length outside the spin box's range ends up clamped, so the block read back differs from
    // the one given.
    QTest::newRow("length clamped to the range")
        << QByteArray::fromHex("0000ffff") << QByteArray::fromHex("00000004");
    // A block shorter than the four leading bytes still reads back as four bytes, with no ID bytes
    // after them.
    QTest::newRow("one byte only") << QByteArray::fromHex("05") << QByteArray::fromHex("05000000");
    QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("00000000");
}

void tst_PacketReadLists::syncReadImportReadsOnlyTheGivenBytes()
{
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, back);
    PacketSyncReadWidget page;
    QSignalSpy changed(&page, &PacketSyncReadWidget::updatePacket);
    page.setParameters(block);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page.parameters(), back);
}

void tst_PacketReadLists::deleteRemovesSelectedRowsButNeverBelowTwo()
{
    PacketSyncReadWidget sync;
    auto *view = sync.findChild<QTableView *>(QStringLiteral("tableView"));
    // Select-all and Delete on the fresh two-row table leave both rows: the table never shrinks
    // below two.
    view->selectAll();
    QTest::keyClick(&sync, Qt::Key_Delete);
    QCOMPARE(modelOf(sync)->rowCount(), 2);
    edit(sync, 1, 0, QStringLiteral("7"));
    QCOMPARE(modelOf(sync)->rowCount(), 3);
    view->selectAll();
    // With three rows all selected, Delete stops at two again, leaving a first row that holds 1
    // and an empty last row.
    QTest::keyClick(&sync, Qt::Key_Delete);
    QCOMPARE(modelOf(sync)->rowCount(), 2);
    QCOMPARE(modelOf(sync)->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(modelOf(sync)->index(1, 0).data().toString(), QString());

    PacketBulkReadWidget bulk;
    edit(bulk, 1, 0, QStringLiteral("2"));
    edit(bulk, 1, 1, QStringLiteral("3"));
    edit(bulk, 1, 2, QStringLiteral("4"));
    auto *bulkView = bulk.findChild<QTableView *>(QStringLiteral("tableView"));
    // One selected cell of row 0 is enough for Delete to act on that row while three rows remain.
    bulkView->selectionModel()->select(modelOf(bulk)->index(0, 1), QItemSelectionModel::Select);
    QTest::keyClick(&bulk, Qt::Key_Delete);
    QCOMPARE(bulk.parameters(kes::Protocol::Version2), QByteArray::fromHex("0203000400"));
}

QTEST_MAIN(tst_PacketReadLists)
#include "tst_packetreadlists.moc"
