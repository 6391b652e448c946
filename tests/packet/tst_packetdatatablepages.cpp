/*
 * Tests the write page and the FC16 page, two table pages that turn rows of address, length and
 * data into packet bytes, partly through their PacketDataTablePage base. Each test edits cells
 * through the table's QStandardItemModel, then checks the shown rows, data(), address() and the
 * packetChanged signal. A table ends in a trailing row that holds only a computed address.
 * Entering a length there adds an entry, and each later address is the previous address plus its
 * length. Import through setParameters fills the rows from bytes without signalling a change.
 */
#include "packet/packetfc16widget.h"
#include "packet/packetwritewidget.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {
// Relies on the page holding a QTableView named tableView whose model is a QStandardItemModel.
// Both helpers below go through it.
QStandardItemModel *modelOf(QWidget &page)
{
    return qobject_cast<QStandardItemModel *>(
        page.findChild<QTableView *>(QStringLiteral("tableView"))->model());
}

// What a committed cell editor does.
void edit(QWidget &page, int row, int column, const QString &text)
{
    QStandardItemModel *model = modelOf(page);
    model->setData(model->index(row, column), text, Qt::EditRole);
}

// Reads the display text of the first three columns of every row, including the trailing row with
// its empty length and data.
QList<QStringList> rows(QWidget &page)
{
    QStandardItemModel *model = modelOf(page);
    QList<QStringList> out;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 3; ++c)
            row << model->index(r, c).data().toString();
        out << row;
    }
    return out;
}
} // namespace

class tst_PacketDataTablePages : public QObject
{
    Q_OBJECT
private slots:
    void freshWritePageSendsOneZeroByteAtAddressZero();
    void lengthInTheTrailingRowMakesAnEntryAndANewTrailingRow();
    void firstLengthMovesEveryLaterAddress();
    void dataBecomesBytesByLengthAndEncoding_data();
    void dataBecomesBytesByLengthAndEncoding();
    void modbusVersionOffersTwoLengthsAndStartsOver();
    void importShowsOneRowPerUnitAndSendsTheSameBytes_data();
    void importShowsOneRowPerUnitAndSendsTheSameBytes();
    void trailingAndComputedAddressesAreGrayAndReadOnly();
    void deleteKeepsTwoRowsAndRestoresTheInitialRows();
};

// A fresh page holds one entry of length 1 and value 0 at address 0, followed by the trailing row
// at address 1.
void tst_PacketDataTablePages::freshWritePageSendsOneZeroByteAtAddressZero()
{
    PacketWriteWidget page;
    QCOMPARE(page.address(), 0);
    QCOMPARE(page.data(), QByteArray(1, '\0'));
    QCOMPARE(rows(page), (QList<QStringList>{{"0", "1", "0"}, {"1", "", ""}}));
}

// Typing 2 as the trailing row's length turns that row into an entry of value 0 at address 1 and
// appends a new trailing row at 1 + 2 = 3. data() then holds 1 + 2 zero bytes, and packetChanged
// fires once.
void tst_PacketDataTablePages::lengthInTheTrailingRowMakesAnEntryAndANewTrailingRow()
{
    PacketWriteWidget page;
    QSignalSpy changed(&page, &PacketWriteWidget::packetChanged);
    edit(page, 1, 1, QStringLiteral("2"));
    QCOMPARE(rows(page), (QList<QStringList>{{"0", "1", "0"}, {"1", "2", "0"}, {"3", "", ""}}));
    QCOMPARE(page.data(), QByteArray(3, '\0'));
    QCOMPARE(changed.count(), 1);
}

// Lengths 4 and 2 give addresses 0, 4 and 6. Moving the first address to 100 shifts the others to
// 104 and 106, and address() follows the first row.
void tst_PacketDataTablePages::firstLengthMovesEveryLaterAddress()
{
    PacketWriteWidget page;
    edit(page, 1, 1, QStringLiteral("2"));
    edit(page, 0, 1, QStringLiteral("4"));
    QCOMPARE(rows(page), (QList<QStringList>{{"0", "4", "0"}, {"4", "2", "0"}, {"6", "", ""}}));
    edit(page, 0, 0, QStringLiteral("100"));
    QCOMPARE(rows(page).last().first(), QStringLiteral("106"));
    QCOMPARE(page.address(), 100);
}

// Values are cut to the length and written low byte first: 300, or 0x12c, keeps 2c in one byte,
// and 305419896, or 0x12345678, gives 78 56 34 12. FC16 lengths count registers, sent low register
// first with each register high byte first, so 65536 gives 0000 then 0001 and -2 gives fffe then
// ffff. Under MODBUS, a length of 2 with 65536 gives the same four bytes as two FC16 registers.
void tst_PacketDataTablePages::dataBecomesBytesByLengthAndEncoding_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("fc16");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("-1 in two bytes") << "2.0" << false << "2"
                                     << "-1" << QByteArray::fromHex("ffff");
    QTest::newRow("300 in one byte") << "2.0" << false << "1"
                                     << "300" << QByteArray::fromHex("2c");
    QTest::newRow("four bytes low first") << "1.0" << false << "4"
                                          << "305419896" << QByteArray::fromHex("78563412");
    QTest::newRow("not a number reads 0") << "2.0" << false << "1"
                                          << "x" << QByteArray(1, '\0');
    QTest::newRow("fc16 two registers") << "" << true << "2"
                                        << "65536" << QByteArray::fromHex("00000001");
    QTest::newRow("fc16 -1 in one register") << "" << true << "1"
                                             << "-1" << QByteArray::fromHex("ffff");
    QTest::newRow("fc16 -2 in two registers") << "" << true << "2"
                                              << "-2" << QByteArray::fromHex("fffeffff");
    QTest::newRow("write under modbus") << "MODBUS" << false << "2"
                                        << "65536" << QByteArray::fromHex("00000001");
}

// Builds either page behind the base pointer and sets a version only on the write page, so the
// FC16 rows' empty version is never read. Row 0's length is set before its data.
void tst_PacketDataTablePages::dataBecomesBytesByLengthAndEncoding()
{
    QFETCH(QString, version);
    QFETCH(bool, fc16);
    QFETCH(QString, length);
    QFETCH(QString, data);
    QFETCH(QByteArray, bytes);
    std::unique_ptr<PacketDataTablePage> page;
    if (fc16) {
        page = std::make_unique<PacketFc16Widget>();
    } else {
        auto write = std::make_unique<PacketWriteWidget>();
        write->setVersion(kes::protocolOf(version));
        page = std::move(write);
    }
    edit(*page, 0, 1, length);
    edit(*page, 0, 2, data);
    QCOMPARE(page->data(), bytes);
}

// Switching to MODBUS throws away the entry made from the trailing row, restores the two initial
// rows and signals once. The length column's editor then becomes a combo box with two choices.
void tst_PacketDataTablePages::modbusVersionOffersTwoLengthsAndStartsOver()
{
    PacketWriteWidget page;
    edit(page, 1, 1, QStringLiteral("4"));
    QSignalSpy changed(&page, &PacketWriteWidget::packetChanged);
    page.setVersion(kes::Protocol::Modbus);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rows(page), (QList<QStringList>{{"0", "1", "0"}, {"1", "", ""}}));
    auto *view = page.findChild<QTableView *>(QStringLiteral("tableView"));
    QStyleOptionViewItem option;
    // Asks the length column's delegate for an editor on row 0 directly, without any view
    // interaction. The unique_ptr frees the editor.
    std::unique_ptr<QWidget> editor(view->itemDelegateForColumn(1)->createEditor(
        view->viewport(), option, modelOf(page)->index(0, 1)));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
}

// Each row imports with ID 300, which the test expects held as 254. Write bytes show one row each,
// read as signed, so c8 shows as -56. FC16 shows one row per register, read high byte first as
// signed: fffe is -2 and 0102 is 258. A fifth byte completes no register and is left out of both
// the rows and data(). Empty data leaves only the trailing row at the given address.
void tst_PacketDataTablePages::importShowsOneRowPerUnitAndSendsTheSameBytes_data()
{
    QTest::addColumn<bool>("fc16");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("shown");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("write bytes signed")
        << false << 24 << QByteArray::fromHex("01c8")
        << QList<QStringList>{{"24", "1", "1"}, {"25", "1", "-56"}, {"26", "", ""}}
        << QByteArray::fromHex("01c8");
    QTest::newRow("empty data") << false << 7 << QByteArray() << QList<QStringList>{{"7", "", ""}}
                                << QByteArray();
    QTest::newRow("registers, odd byte ignored")
        << true << 3 << QByteArray::fromHex("fffe0102ab")
        << QList<QStringList>{{"3", "1", "-2"}, {"4", "1", "258"}, {"5", "", ""}}
        << QByteArray::fromHex("fffe0102");
}

// Unlike an edit, import must emit no packetChanged.
void tst_PacketDataTablePages::importShowsOneRowPerUnitAndSendsTheSameBytes()
{
    QFETCH(bool, fc16);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, shown);
    QFETCH(QByteArray, sent);
    std::unique_ptr<PacketDataTablePage> page;
    if (fc16)
        page = std::make_unique<PacketFc16Widget>();
    else
        page = std::make_unique<PacketWriteWidget>();
    QSignalSpy changed(page.get(), &PacketDataTablePage::packetChanged);
    page->setParameters(300, address, bytes);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page->id(), 254);
    QCOMPARE(rows(*page), shown);
    QCOMPARE(page->data(), sent);
    QCOMPARE(page->address(), address);
}

// Only the first row's address can be typed. The entry after it gets a computed address, black but
// read-only, and the trailing row's address is gray and read-only.
void tst_PacketDataTablePages::trailingAndComputedAddressesAreGrayAndReadOnly()
{
    PacketFc16Widget page;
    edit(page, 1, 1, QStringLiteral("1"));
    QStandardItemModel *model = modelOf(page);
    QVERIFY(model->item(0, 0)->isEditable());
    QCOMPARE(model->item(0, 0)->foreground().color(), QColor(Qt::black));
    QVERIFY(!model->item(1, 0)->isEditable());
    QCOMPARE(model->item(1, 0)->foreground().color(), QColor(Qt::black));
    QVERIFY(!model->item(2, 0)->isEditable());
    QCOMPARE(model->item(2, 0)->foreground().color(), QColor(Qt::gray));
}

// Delete runs three times. On the initial rows it leaves them as they are. On one cell of the
// second entry it removes that entry and recomputes the trailing address as 1 + 4 = 5. After the
// edits, it resets everything and leaves the first address editable again.
void tst_PacketDataTablePages::deleteKeepsTwoRowsAndRestoresTheInitialRows()
{
    PacketWriteWidget page;
    auto *view = page.findChild<QTableView *>(QStringLiteral("tableView"));
    view->selectAll();
    QTest::keyClick(&page, Qt::Key_Delete);
    QCOMPARE(rows(page), (QList<QStringList>{{"0", "1", "0"}, {"1", "", ""}}));

    edit(page, 1, 1, QStringLiteral("2"));
    edit(page, 2, 1, QStringLiteral("4"));
    view->selectionModel()->select(modelOf(page)->index(1, 2), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(rows(page), (QList<QStringList>{{"0", "1", "0"}, {"1", "4", "0"}, {"5", "", ""}}));

    view->selectAll();
    QTest::keyClick(&page, Qt::Key_Delete);
    QCOMPARE(rows(page), (QList<QStringList>{{"0", "1", "0"}, {"1", "", ""}}));
    QVERIFY(modelOf(page)->item(0, 0)->isEditable());
}

QTEST_MAIN(tst_PacketDataTablePages)
#include "tst_packetdatatablepages.moc"
