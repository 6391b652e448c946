/*
 * Tests the packet filter dialog through its two check lists, idList and instList, each headed by
 * a Select All entry. Clicks go to a list's viewport, at an item's text or at its check box. The
 * Apply button's apply signal carries two strings, the checked IDs and the checked instructions.
 * An empty string stands for no filter, while unchecking a whole list gives a single space.
 */
#include "packet/packetfilterdialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
QListWidget *list(PacketFilterDialog &d, const char *name)
{
    return d.findChild<QListWidget *>(QLatin1String(name));
}

// value(0) gives a null item when no entry has exactly this text.
QListWidgetItem *entry(QListWidget *l, const QString &text)
{
    return l->findItems(text, Qt::MatchExactly).value(0);
}

// Clicks the entry's text, or its check box when onBox is set.
void click(QListWidget *l, QListWidgetItem *item, bool onBox = false)
{
    // Scrolls first, so that visualItemRect lies within the viewport. The box point sits half a
    // row height from the row's left edge, and the text point at the row's middle.
    l->scrollToItem(item);
    const QRect r = l->visualItemRect(item);
    const QPoint at = onBox ? QPoint(r.left() + r.height() / 2, r.center().y())
                            : QPoint(r.left() + r.width() / 2, r.center().y());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
}

QStringList applied(PacketFilterDialog &d)
{
    // Returns the two arguments of the first apply signal, so the signal must be emitted during
    // the click.
    QSignalSpy spy(&d, &PacketFilterDialog::apply);
    d.findChild<QPushButton *>(QStringLiteral("applyButton"))->click();
    return {spy.at(0).at(0).toString(), spy.at(0).at(1).toString()};
}
} // namespace

class tst_PacketFilterDialog : public QObject
{
    Q_OBJECT
private slots:
    void applyRightAfterConstructionFiltersNothing();
    void uncheckingOneIdAppliesTheOthersJoinedByCommas();
    void uncheckingSelectAllHidesEveryRowOfThatList();
    void checkingTheLastUncheckedEntryChecksSelectAllAgain();
    void oneClickOnTextOrBoxTogglesOnce_data();
    void oneClickOnTextOrBoxTogglesOnce();
    void resetChecksEverythingWithoutApplying();
    void listsOfferEveryIdAndTheInstructionsWithoutClear();
};

void tst_PacketFilterDialog::applyRightAfterConstructionFiltersNothing()
{
    PacketFilterDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Packet Filter Setting"));
    QCOMPARE(applied(d), (QStringList{QString(), QString()}));
}

// Unchecking one ID also clears Select All, and Apply lists every other ID from 0 to 254 in order,
// joined by commas.
void tst_PacketFilterDialog::uncheckingOneIdAppliesTheOthersJoinedByCommas()
{
    PacketFilterDialog d;
    d.show();
    QListWidget *ids = list(d, "idList");
    click(ids, entry(ids, "5"));
    QCOMPARE(ids->item(0)->checkState(), Qt::Unchecked);
    QStringList expected;
    for (int id = 0; id <= 254; ++id)
        if (id != 5)
            expected << QString::number(id);
    QCOMPARE(applied(d), (QStringList{expected.join(','), QString()}));
}

// Unchecking Select All clears every instruction, and the instruction filter comes out as one
// space. Hiding everything thus differs from the empty string that shows everything.
void tst_PacketFilterDialog::uncheckingSelectAllHidesEveryRowOfThatList()
{
    PacketFilterDialog d;
    d.show();
    QListWidget *inst = list(d, "instList");
    click(inst, inst->item(0));
    for (int row = 0; row < inst->count(); ++row)
        QCOMPARE(inst->item(row)->checkState(), Qt::Unchecked);
    QCOMPARE(applied(d), (QStringList{QString(), QStringLiteral(" ")}));
}

// Rechecking Ping leaves nothing unchecked, so Select All is checked again and Apply returns two
// empty strings.
void tst_PacketFilterDialog::checkingTheLastUncheckedEntryChecksSelectAllAgain()
{
    PacketFilterDialog d;
    d.show();
    QListWidget *inst = list(d, "instList");
    click(inst, entry(inst, "Ping"));
    QCOMPARE(applied(d).at(1).split(',').contains("Ping"), false);
    click(inst, entry(inst, "Ping"));
    QCOMPARE(inst->item(0)->checkState(), Qt::Checked);
    QCOMPARE(applied(d), (QStringList{QString(), QString()}));
}

void tst_PacketFilterDialog::oneClickOnTextOrBoxTogglesOnce_data()
{
    QTest::addColumn<bool>("onBox");
    QTest::newRow("text") << false;
    QTest::newRow("check box") << true;
}

// Each click must flip its item exactly once, whether on the text or the box, and leave other
// entries as they were.
void tst_PacketFilterDialog::oneClickOnTextOrBoxTogglesOnce()
{
    QFETCH(bool, onBox);
    PacketFilterDialog d;
    d.show();
    QListWidget *ids = list(d, "idList");
    QListWidgetItem *seven = entry(ids, "7");
    click(ids, seven, onBox);
    QCOMPARE(seven->checkState(), Qt::Unchecked);
    click(ids, seven, onBox);
    QCOMPARE(seven->checkState(), Qt::Checked);
    click(ids, entry(ids, "8"), onBox);
    QCOMPARE(entry(ids, "8")->checkState(), Qt::Unchecked);
    QCOMPARE(seven->checkState(), Qt::Checked);
}

// Reset rechecks both lists, Select All included, without emitting apply. The next Apply then
// filters nothing.
void tst_PacketFilterDialog::resetChecksEverythingWithoutApplying()
{
    PacketFilterDialog d;
    d.show();
    QListWidget *ids = list(d, "idList");
    QListWidget *inst = list(d, "instList");
    click(ids, ids->item(0));
    click(inst, entry(inst, "Read"));
    QSignalSpy spy(&d, &PacketFilterDialog::apply);
    d.findChild<QPushButton *>(QStringLiteral("resetButton"))->click();
    QCOMPARE(spy.count(), 0);
    for (QListWidget *l : {ids, inst})
        for (int row = 0; row < l->count(); ++row)
            QCOMPARE(l->item(row)->checkState(), Qt::Checked);
    QCOMPARE(applied(d), (QStringList{QString(), QString()}));
}

// idList holds Select All and IDs 0 to 254, 256 rows in all. instList holds 18 entries.
void tst_PacketFilterDialog::listsOfferEveryIdAndTheInstructionsWithoutClear()
{
    PacketFilterDialog d;
    QCOMPARE(list(d, "idList")->count(), 256);
    QCOMPARE(list(d, "idList")->item(0)->text(), QStringLiteral("Select All"));
    QCOMPARE(list(d, "idList")->item(255)->text(), QStringLiteral("254"));
    QListWidget *inst = list(d, "instList");
    QCOMPARE(inst->count(), 18);
    QVERIFY(!entry(inst, "Clear"));
    QVERIFY(entry(inst, "Status") && entry(inst, "16"));
}

QTEST_MAIN(tst_PacketFilterDialog)
#include "tst_packetfilterdialog.moc"
