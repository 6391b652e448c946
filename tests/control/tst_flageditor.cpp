// The flag page: bit rows highest first, unassigned bits, the value the rows make, and one
// toggle and at most one write per user action, by mouse or keyboard.

#include "control/flageditor.h"
#include "editorrig.h"
#include "support/temphome.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace kestest;

// Each test gets a fresh device, item and page, because QtTest runs init before every test
// function and every data row; m_page owns the editor window that the mouse and key tests show on
// screen.
class tst_FlagEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void bitsStandHighestFirstAndUnassignedBitsAreGrey();
    void onlyTheFirstEightNamesGetRows();
    void valueChecksTheRowsOfItsLowByte_data();
    void valueChecksTheRowsOfItsLowByte();
    void saveSumsTheCheckedBits();
    void eachUserActionTogglesOnceAndWritesOnceWhenLive_data();
    void eachUserActionTogglesOnceAndWritesOnceWhenLive();
    void keyboardToggleLeavesTheNextClickWorking();
    void unassignedBitIgnoresClicks();

private:
    // Looks the list up by its object name on every call, so it always reaches the list inside the
    // page built by the latest init.
    QListWidget *list() const { return m_page->findChild<QListWidget *>("flagList"); }
    QStringList checkedRows() const;
    void showOnScreen(bool live);
    void clickRow(int row, bool onTheBox);

    TempHome m_home;
    kes::DeviceInfo m_device;
    std::unique_ptr<kes::Item> m_item;
    std::unique_ptr<FlagEditor> m_page;
};

void tst_FlagEditor::initTestCase()
{
    registerEditorTypes();
}

// The label holds eight colon-separated names, lowest bit first: "Voltage" is bit 0 and "Seven" is
// bit 7, and the "-" in third place makes bit 2 the unassigned row.
void tst_FlagEditor::init()
{
    m_device = kes::DeviceInfo();
    ItemFields fields;
    fields.name = QStringLiteral("Shutdown");
    fields.label = QStringLiteral("Voltage:Hall:-:Encoder:Shock:Overload:Six:Seven");
    m_item = makeItem(fields);
    m_page = std::make_unique<FlagEditor>();
}

// Walks the rows top to bottom, so names come out highest bit first; partially checked rows are
// left out.
QStringList tst_FlagEditor::checkedRows() const
{
    QStringList rows;
    for (int row = 0; row < list()->count(); ++row) {
        if (list()->item(row)->checkState() == Qt::Checked)
            rows << list()->item(row)->text();
    }
    return rows;
}

// The window is shown and active before setItem, so the list is laid out and receives the
// synthesized clicks and keys; live goes in as the last setItem argument.
void tst_FlagEditor::showOnScreen(bool live)
{
    m_page->resize(300, 320);
    m_page->show();
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    m_page->setItem(&m_device, m_item.get(), false, live);
}

void tst_FlagEditor::clickRow(int row, bool onTheBox)
{
    const QRect rect = list()->visualItemRect(list()->item(row));
    QPoint at = rect.center();
    // A click at the row centre lands on the text; with onTheBox the current style is asked where
    // it draws the check indicator inside that row, so both hit paths get exercised.
    if (onTheBox) {
        QStyleOptionViewItem option;
        option.initFrom(list());
        option.rect = rect;
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        at = list()
                 ->style()
                 ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list())
                 .center();
    }
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Row index is 7 minus the bit, so row 5 carries bit 2 with the "-" name and must be disabled and
// grey, while row 4 (bit 3) stays enabled.
void tst_FlagEditor::bitsStandHighestFirstAndUnassignedBitsAreGrey()
{
    m_page->setItem(&m_device, m_item.get(), false, false);
    QCOMPARE(list()->count(), 8);
    QCOMPARE(list()->item(0)->text(), QStringLiteral("Bit 7 Seven"));
    QCOMPARE(list()->item(7)->text(), QStringLiteral("Bit 0 Voltage"));
    QListWidgetItem *unassigned = list()->item(5);
    QCOMPARE(unassigned->text(), QStringLiteral("Bit 2 -"));
    QVERIFY(!(unassigned->flags() & Qt::ItemIsEnabled));
    QCOMPARE(unassigned->background().color(), QColor(200, 200, 200));
    QVERIFY(list()->item(4)->flags() & Qt::ItemIsEnabled);
}

void tst_FlagEditor::onlyTheFirstEightNamesGetRows()
{
    // Appending two names gives ten; the list still holds eight rows and the top row is still bit
    // 7.
    m_item->setLabel(m_item->label() + QStringLiteral(":Eight:Nine"));
    m_page->setItem(&m_device, m_item.get(), false, false);
    QCOMPARE(list()->count(), 8);
    QCOMPARE(list()->item(0)->text(), QStringLiteral("Bit 7 Seven"));
}

void tst_FlagEditor::valueChecksTheRowsOfItsLowByte_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("checked");
    // 0x81 sets bits 7 and 0, the top and bottom rows; 0x310 keeps only its low byte 0x10, which
    // is bit 4.
    QTest::newRow("0x81: top and bottom") << 0x81 << QStringList{"Bit 7 Seven", "Bit 0 Voltage"};
    QTest::newRow("higher bits do not count") << 0x310 << QStringList{"Bit 4 Shock"};
    QTest::newRow("nothing") << 0 << QStringList{};
}

void tst_FlagEditor::valueChecksTheRowsOfItsLowByte()
{
    QFETCH(int, value);
    QFETCH(QStringList, checked);
    m_page->setItem(&m_device, m_item.get(), false, true);
    // The page is live, yet a value read back through updateValue must check rows without sending
    // a write.
    QSignalSpy writes(m_page.get(), &FlagEditor::writeData);
    m_page->updateValue(value);
    QCOMPARE(checkedRows(), checked);
    QCOMPARE(writes.count(), 0);
}

void tst_FlagEditor::saveSumsTheCheckedBits()
{
    m_page->setItem(&m_device, m_item.get(), false, false);
    list()->item(7)->setCheckState(Qt::Checked); // bit 0
    list()->item(3)->setCheckState(Qt::Checked); // bit 4
    // Row 1 is bit 6; a partially checked row is not summed, so the write carries 1 + 16 = 17.
    list()->item(1)->setCheckState(Qt::PartiallyChecked);
    QSignalSpy writes(m_page.get(), &FlagEditor::writeData);
    button(m_page.get(), "saveButton")->click();
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().at(1).toInt(), 17);
}

void tst_FlagEditor::eachUserActionTogglesOnceAndWritesOnceWhenLive_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("writes");
    // Three actions, each with a live and a not-live row: clicking the row text, clicking the
    // check box, and pressing Space on the current row.
    for (const char *action : {"text", "box", "key"}) {
        QTest::addRow("%s, live", action) << QString::fromLatin1(action) << true << 1;
        QTest::addRow("%s, not live", action) << QString::fromLatin1(action) << false << 0;
    }
}

void tst_FlagEditor::eachUserActionTogglesOnceAndWritesOnceWhenLive()
{
    QFETCH(QString, action);
    QFETCH(bool, live);
    QFETCH(int, writes);
    showOnScreen(live);
    QSignalSpy spy(m_page.get(), &FlagEditor::writeData);
    const int row = 3; // bit 4
    if (action == QLatin1String("key")) {
        list()->setFocus();
        list()->setCurrentRow(row);
        QTest::keyClick(list(), Qt::Key_Space);
    } else {
        clickRow(row, action == QLatin1String("box"));
    }
    // Exactly one toggle leaves bit 4 checked; a doubled toggle would uncheck it again.
    QCOMPARE(checkedRows(), QStringList{"Bit 4 Shock"});
    QCOMPARE(spy.count(), writes);
    // The written value is bit 4 alone, 16.
    if (writes)
        QCOMPARE(spy.first().at(1).toInt(), 16);
}

// A Space toggle must leave nothing behind that swallows the next click: after bit 4, clicking row
// 7 (bit 0) checks it and writes 16 + 1 = 17.
void tst_FlagEditor::keyboardToggleLeavesTheNextClickWorking()
{
    showOnScreen(true);
    QSignalSpy writes(m_page.get(), &FlagEditor::writeData);
    list()->setFocus();
    list()->setCurrentRow(3);
    QTest::keyClick(list(), Qt::Key_Space);
    QCOMPARE(writes.count(), 1);
    // the event loop runs between the key and the click, as it does for the user
    QCoreApplication::processEvents();
    clickRow(7, false);
    QCOMPARE(checkedRows(), (QStringList{"Bit 4 Shock", "Bit 0 Voltage"}));
    QCOMPARE(writes.count(), 2);
    QCOMPARE(writes.last().at(1).toInt(), 17);
}

void tst_FlagEditor::unassignedBitIgnoresClicks()
{
    showOnScreen(true);
    QSignalSpy writes(m_page.get(), &FlagEditor::writeData);
    // Row 5 is the disabled bit 2; neither a click on its text nor one on its box may check it or
    // write.
    clickRow(5, false);
    clickRow(5, true);
    QCOMPARE(checkedRows(), QStringList());
    QCOMPARE(writes.count(), 0);
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(tst_FlagEditor)
#include "tst_flageditor.moc"
