// What the control-table page decides without its widgets: the values a graph read block
// gives the graphed items.
#include "control/editorchoice.h"
#include "tablerig.h"

#include <QSignalSpy>
#include <QTest>

using kestest::item;
using kestest::TableDevice;

namespace {

// raw values before a block arrives
constexpr qint32 untouched = 99;

kes::ModelInfo graphedModel()
{
    return kestest::modelFrom(item(2, 2, "Plain Number") + item(5, 1, "Gauge", {}, 1, 3, 5) +
                              item(6, 4, "Present Position", "Max=\"100000\"", 2, 1, 6));
}

} // namespace

class tst_EditorChoice : public QObject
{
    Q_OBJECT

private slots:
    void graphBlockSetsOnlyItemsItHoldsWhole_data();
    void graphBlockSetsOnlyItemsItHoldsWhole();
};

void tst_EditorChoice::graphBlockSetsOnlyItemsItHoldsWhole_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QList<int>>("values"); // Plain Number, Gauge, Present Position

    const QByteArray all("\x34\x12\x00\x07\x10\x27\x00\x00", 8);
    QTest::newRow("block holds all, little-endian") << 2 << all << QList<int>{0x1234, 7, 10000};
    QTest::newRow("last item cut at the block's end")
        << 2 << all.left(6) << QList<int>{0x1234, 7, untouched};
    QTest::newRow("item before the block's start")
        << 5 << all.mid(3) << QList<int>{untouched, 7, 10000};
    QTest::newRow("empty block") << 2 << QByteArray()
                                 << QList<int>{untouched, untouched, untouched};
}

void tst_EditorChoice::graphBlockSetsOnlyItemsItHoldsWhole()
{
    QFETCH(int, address);
    QFETCH(QByteArray, block);
    QFETCH(QList<int>, values);
    kes::ModelInfo model = graphedModel();
    TableDevice d(&model);
    kes::GraphReadDatas graphed;
    const char *names[] = {"Plain Number", "Gauge", "Present Position"};
    for (const char *name : names) {
        kes::GraphReadData entry;
        entry.item = model.itemsByName.value(QLatin1String(name));
        QVERIFY(entry.item);
        entry.item->value = untouched;
        graphed << entry;
    }
    graphed << kes::GraphReadData(); // an entry whose item is gone

    kes::takeGraphBlock(ushort(address), block, graphed, &d.device, &model);

    for (int i = 0; i < 3; ++i)
        QCOMPARE(graphed.at(i).item->value, values.at(i));
    // the cells show what was taken, and nothing for an item the block did not hold
    const int gauge = values.at(1);
    QCOMPARE(d.device.decimalCells.value(5)->text().trimmed(),
             gauge == untouched ? QString() : QString::number(gauge));
}

QTEST_MAIN(tst_EditorChoice)
#include "tst_editorchoice.moc"
