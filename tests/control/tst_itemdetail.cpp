// The item read-outs: decimal, hexadecimal, actual value with its unit and the unit scale.
#include "control/itemdetail.h"
#include "tablerig.h"

#include <QSignalSpy>
#include <QTest>

using kestest::item;

namespace {

// Builds a model from item descriptors, each with an address, a length in bytes, a name and
// attribute text. The attributes are XML, so "&#176;" is the degree sign and "&amp;" a plain
// ampersand, making Load's condition addr28&1; Load's colon-separated units and scales are chosen
// by that condition.
kes::ModelInfo servo()
{
    return kestest::modelFrom(
        item(0, 2, "Model Number", {}, 1, 1, 0) +
        item(10, 4, "Unsigned Word", "Min=\"0\" Max=\"4294967295\"") +
        item(14, 4, "Signed Word", "Sign=\"2147483648\"") + item(18, 2, "Short", {}) +
        item(20, 2, "Angle", "Unit=\"&#176;\" Scale=\"0.087890625\"") +
        item(22, 2, "Current", "Unit=\"mA\" Scale=\"1\"") +
        item(24, 2, "Speed", "Unit=\"rpm\" Scale=\"0.5\" Direction=\"1024\"") +
        item(26, 1, "Mode", "Label=\"Off:On\"", 1, 3, 3) + item(27, 1, "Nameless", {}, 1, 3, 3) +
        item(28, 1, "Flags") +
        item(30, 2, "Load", "Unit=\"%:mA\" Scale=\"0.1:2\" UnitCondition=\"addr28&amp;1:\"") +
        item(32, 1, "Byte"));
}

// The model's Min texts are rewritten by the description; the state test needs its own.
void setMin(const kes::ModelInfo &model, int address, const QString &min)
{
    // The model hands out item pointers, so the change lands on the same item that later read-outs
    // use; the address must be one the model holds.
    kes::Item *it = model.itemsByAddress.value(address);
    it->min = min;
}

} // namespace

// Tests of the text builders detailTexts and hexText plus two checks of the ItemDetail widget;
// there is no init because each test builds its own model.
class tst_ItemDetail : public QObject
{
    Q_OBJECT

private slots:
    void readOutsShowTheItem_data();
    void readOutsShowTheItem();
    void hexTextIsMaskedToTheItemWidth_data();
    void hexTextIsMaskedToTheItemWidth();
    void widgetHidesTheUnitScaleRowWithoutScaleAndClearsToDashes();
    void modelNumberShowsTheModelNameCutToTheLabel();
};

void tst_ItemDetail::readOutsShowTheItem_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("scale");
    // Items without a scale read "-----" as actual value and give an empty scale; the unsigned and
    // signed rows differ only in the decimal text, as both show 0xFFFFFFFF.
    QTest::newRow("4-byte unsigned all ones") << 10 << -1 << "4294967295"
                                              << "0xFFFFFFFF"
                                              << "-----"
                                              << "";
    QTest::newRow("4-byte signed -1") << 14 << -1 << "-1"
                                      << "0xFFFFFFFF"
                                      << "-----"
                                      << "";
    // Hex text has two digits per byte, so a 2-byte 255 pads to 0x00FF.
    QTest::newRow("2-byte 255") << 18 << 255 << "255"
                                << "0x00FF"
                                << "-----"
                                << "";
    // 2048 × 0.087890625 = 180, shown with two decimals; the scale text is rounded to 0.087891.
    QTest::newRow("angle with a fractional scale")
        << 20 << 2048 << "2048"
        << "0x0800" << QString::fromUtf8("180.00 [°]") << QString::fromUtf8("0.087891 [°]");
    // A scale of exactly 1 drops the decimals.
    QTest::newRow("whole scale gives a whole number") << 22 << 300 << "300"
                                                      << "0x012C"
                                                      << "300 [mA]"
                                                      << "1 [mA]";
    // Direction is 1024 and 1100 has that bit set, so the rest, 76, times 0.5 gives -38.00; 100
    // lacks the bit and gives 50.00.
    QTest::newRow("direction bit makes it negative") << 24 << 1100 << "1100"
                                                     << "0x044C"
                                                     << "-38.00 [rpm]"
                                                     << "0.5 [rpm]";
    QTest::newRow("below the direction it stays positive") << 24 << 100 << "100"
                                                           << "0x0064"
                                                           << "50.00 [rpm]"
                                                           << "0.5 [rpm]";
    // Mode is labelled "Off:On", so 1 reads "On"; -1 lies below the minimum 0 set through setMin
    // and reads "Error", its hex masked to one byte.
    QTest::newRow("state name") << 26 << 1 << "1"
                                << "0x01"
                                << "On"
                                << "";
    QTest::newRow("state below its minimum") << 26 << -1 << "-1"
                                             << "0xFF"
                                             << "Error"
                                             << "";
    // A state item with no names falls back to dashes.
    QTest::newRow("state without names") << 27 << 0 << "0"
                                         << "0x00"
                                         << "-----"
                                         << "";
    // Flags at address 28 is set to 1 in the test, so the condition holds and the first unit and
    // scale apply: 5 × 0.1 = 0.50 [%].
    QTest::newRow("unit chosen by a set bit") << 30 << 5 << "5"
                                              << "0x0005"
                                              << "0.50 [%]"
                                              << "0.1 [%]";
}

void tst_ItemDetail::readOutsShowTheItem()
{
    QFETCH(int, address);
    QFETCH(int, value);
    QFETCH(QString, decimal);
    QFETCH(QString, hex);
    QFETCH(QString, actual);
    QFETCH(QString, scale);
    const kes::ModelInfo model = servo();
    setMin(model, 26, QStringLiteral("0"));
    // Sets bit 0 of Flags so that Load's unit condition picks its first unit.
    model.itemsByAddress.value(28)->value = 1;
    kes::Item *it = model.itemsByAddress.value(address);
    it->value = value;
    const kes::DetailTexts t = kes::detailTexts(it, &model);
    QCOMPARE(t.value, decimal);
    QCOMPARE(t.hex, hex);
    QCOMPARE(t.real, actual);
    QCOMPARE(t.scale, scale);
}

void tst_ItemDetail::hexTextIsMaskedToTheItemWidth_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("hex");
    // Masking to the item width: -2 in two bytes is 0xFFFE, the lowest int in four bytes is
    // 0x80000000, 0x1234 in one byte keeps only 0x34, and zero still pads to eight digits.
    QTest::newRow("negative byte") << qint64(-1) << 1 << "0xFF";
    QTest::newRow("negative word") << qint64(-2) << 2 << "0xFFFE";
    QTest::newRow("negative long") << qint64(-2147483648LL) << 4 << "0x80000000";
    QTest::newRow("wider than the item") << qint64(0x1234) << 1 << "0x34";
    QTest::newRow("zero") << qint64(0) << 4 << "0x00000000";
}

void tst_ItemDetail::hexTextIsMaskedToTheItemWidth()
{
    QFETCH(qint64, value);
    QFETCH(int, length);
    QFETCH(QString, hex);
    QCOMPARE(kes::hexText(value, length), hex);
}

// Short has no scale and hides the scale row, while Angle shows it; clear sets all four texts to
// "-" and leaves the row shown.
void tst_ItemDetail::widgetHidesTheUnitScaleRowWithoutScaleAndClearsToDashes()
{
    const kes::ModelInfo model = servo();
    ItemDetail detail;
    detail.show();
    detail.showItem(model.itemsByAddress.value(18), &model);
    QVERIFY(!detail.isScaleShown());
    detail.showItem(model.itemsByAddress.value(20), &model);
    QVERIFY(detail.isScaleShown());
    detail.clear();
    QCOMPARE(detail.valueText(), QStringLiteral("-"));
    QCOMPARE(detail.hexText(), QStringLiteral("-"));
    QCOMPARE(detail.realText(), QStringLiteral("-"));
    QCOMPARE(detail.scaleText(), QStringLiteral("-"));
    QVERIFY(detail.isScaleShown());
}

// The widget is sized and exposed so the read-out label has a real width. A name too long for it
// must end in an ellipsis, taken as either the single character or three dots, and a short name
// shows whole.
void tst_ItemDetail::modelNumberShowsTheModelNameCutToTheLabel()
{
    kes::ModelInfo model = servo();
    model.name = QStringLiteral("A Model Whose Name Is Far Too Long For The Read-Out Label");
    ItemDetail detail;
    detail.resize(260, 120);
    detail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detail));
    detail.showItem(model.itemsByAddress.value(0), &model);
    QVERIFY(detail.realText().endsWith(QChar(0x2026)) ||
            detail.realText().endsWith(QLatin1String("...")));
    model.name = QStringLiteral("Short");
    detail.showItem(model.itemsByAddress.value(0), &model);
    QCOMPARE(detail.realText(), QStringLiteral("Short"));
}

QTEST_MAIN(tst_ItemDetail)
#include "tst_itemdetail.moc"
