/*
 * Tests the motor tree of the dialog. It is a QStandardItemModel with one top-level row per maker
 * and the motors as children; kindRole is 1 for catalogue motors and 2 for user motors, and
 * motorRole holds each motor's record. Choosing a tree row fills the motor page, which is only
 * editable for user motors. Page edits are stored into the current user motor at once. motorList
 * returns the list passed in until OK and the tree's motors afterwards. No drive description is
 * used, so only the motor page matters, and finish accepts through the five Next clicks.
 */
#include "dormant/dcsettingsdialog.h"
#include "dormant/motorlist.h"

#include "support/temphome.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

// The motor tree of the set-up assistant: makers and motors, user motors added, renamed,
// edited and removed, and the list handed back on OK.
class tst_DCSettingsDialogMotors : public QObject
{
    Q_OBJECT
private slots:
    void catalogueGivesThreeMakersWithTheFirstMotorShownReadOnly();
    void emptyListGivesAnEmptyTreeAndAnEditablePage();
    void makersAreGroupedByExactText();
    void addTwiceGivesTwoUserMotorsUnderOneUserNode();
    void renamedUserMotorComesBackOnOk();
    void pageEditIsStoredInTheUserMotorAtOnce();
    void selectingAMakerNodeKeepsThePageAndItsState();
    void valueOutsideASpinRangeIsShownClampedAndStoredClampedOnEdit();
    void unknownTypeLeavesTheTypeBoxAtItsEntry();
    void removeTouchesOnlyUserMotors();
    void userMotorsPassedInAreEditableAtTheirMakersPlace();
    void okReturnsTheTreeOrderWithoutRemovedMotors();

private:
    static QTreeView *view(DCSettingsDialog &d) { return d.findChild<QTreeView *>("motorView"); }
    static QStandardItemModel *model(DCSettingsDialog &d)
    {
        return qobject_cast<QStandardItemModel *>(view(d)->model());
    }
    static QSpinBox *spin(DCSettingsDialog &d, const char *name)
    {
        return d.findChild<QSpinBox *>(name);
    }
    static QComboBox *typeBox(DCSettingsDialog &d) { return d.findChild<QComboBox *>("typeCombo"); }
    static void click(DCSettingsDialog &d, const char *name)
    {
        d.findChild<QPushButton *>(name)->click();
    }
    // Four clicks reach the output page and the fifth is OK; the check makes sure the dialog
    // accepted.
    static void finish(DCSettingsDialog &d)
    {
        for (int i = 0; i < 5; ++i)
            click(d, "nextButton");
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    // Flattens the top level of the tree to rows such as "maker:child,child" and goes only one
    // level deep.
    static QStringList rows(QStandardItemModel *m)
    {
        QStringList list;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList children;
            for (int c = 0; c < m->item(r)->rowCount(); ++c)
                children << m->item(r)->child(c)->text();
            list << m->item(r)->text() + ":" + children.join(',');
        }
        return list;
    }

    kestest::TempHome m_home;
};

void tst_DCSettingsDialogMotors::catalogueGivesThreeMakersWithTheFirstMotorShownReadOnly()
{
    // A catalogue shows its motors with no drive description at all.
    DCSettingsDialog d(nullptr, kes::readMotorList(kes::motorCatalogueFile()));
    QCOMPARE(rows(model(d)),
             (QStringList{"maxon:222053,305013,309756,339152,272763,272768",
                          "kollmorgen:tbm6013,tbm6051,tbm7631", "hsg:hbgm9 20024a"}));
    QCOMPARE(view(d)->currentIndex().data().toString(), QString("222053"));
    // The motor made current at start-up is a catalogue motor of kind 1, so the page, remove and
    // both tree levels are read-only.
    QCOMPARE(view(d)->currentIndex().data(DCSettingsDialog::kindRole).toInt(), 1);
    QCOMPARE(typeBox(d)->currentText(), QString("DC"));
    QCOMPARE(spin(d, "maxSpeedSpin")->value(), 9310);
    QCOMPARE(spin(d, "torqueConstantSpin")->value(), 24423);
    QCOMPARE(spin(d, "polePairSpin")->value(), 1);
    QVERIFY(!typeBox(d)->isEnabled());
    QVERIFY(!spin(d, "inertiaSpin")->isEnabled());
    QVERIFY(!d.findChild<QPushButton *>("removeButton")->isEnabled());
    QVERIFY(!(model(d)->item(0)->child(0)->flags() & Qt::ItemIsEditable));
    QVERIFY(!(model(d)->item(0)->flags() & Qt::ItemIsEditable));
}

void tst_DCSettingsDialogMotors::emptyListGivesAnEmptyTreeAndAnEditablePage()
{
    DCSettingsDialog d(nullptr, {});
    QCOMPARE(model(d)->rowCount(), 0);
    QVERIFY(view(d)->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(typeBox(d)->currentText(), QString("None"));
    QCOMPARE(spin(d, "maxSpeedSpin")->value(), 0);
    QVERIFY(typeBox(d)->isEnabled());
    // No motor is current, so the edit is stored nowhere and remove has nothing to act on.
    spin(d, "maxSpeedSpin")->setValue(5); // no motor to store into
    click(d, "removeButton");
    finish(d);
    QVERIFY(d.motorList().isEmpty());
}

void tst_DCSettingsDialogMotors::makersAreGroupedByExactText()
{
    DCSettingsDialog d(nullptr, {{"Acme", "a1", "DC", 1, 1, 1, 1, 1, 1, 1},
                                 {"acme", "a2", "DC", 1, 1, 1, 1, 1, 1, 1},
                                 {"Acme", "a3", "DC", 1, 1, 1, 1, 1, 1, 1},
                                 {"User", "u1", "DC", 1, 1, 1, 1, 1, 1, 1}});
    // Grouping uses the exact text, so Acme and acme are separate makers; the makers keep the
    // order in which they first appear.
    QCOMPARE(rows(model(d)), (QStringList{"Acme:a1,a3", "acme:a2", "User:u1"}));
    view(d)->setCurrentIndex(model(d)->item(2)->child(0)->index());
    QVERIFY(!typeBox(d)->isEnabled()); // only the lower-case "user" marks user motors
}

void tst_DCSettingsDialogMotors::addTwiceGivesTwoUserMotorsUnderOneUserNode()
{
    DCSettingsDialog d(nullptr, kes::readMotorList(kes::motorCatalogueFile()));
    click(d, "addButton");
    // This value makes the first added motor differ from the second in the returned list.
    spin(d, "maxSpeedSpin")->setValue(100); // set apart from the next one
    click(d, "addButton");
    // The first Add makes a user maker as the fourth row; the second adds to it.
    QCOMPARE(model(d)->rowCount(), 4);
    QCOMPARE(rows(model(d)).last(), QString("user:custom model,custom model"));
    const QModelIndex current = view(d)->currentIndex();
    QCOMPARE(current, model(d)->item(3)->child(1)->index());
    QVERIFY(view(d)->isExpanded(current.parent()));
    QCOMPARE(current.data(DCSettingsDialog::kindRole).toInt(), 2);
    QCOMPARE(typeBox(d)->currentText(), QString("None"));
    QCOMPARE(spin(d, "maxSpeedSpin")->value(), 0);
    QVERIFY(typeBox(d)->isEnabled());
    QVERIFY(d.findChild<QPushButton *>("removeButton")->isEnabled());
    finish(d);
    const QVector<kes::MotorItem> list = d.motorList();
    // The 10 catalogue motors come back after the two user motors; new motors get type None and
    // zero values.
    QCOMPARE(list.size(), 12);
    QCOMPARE(list.at(10), (kes::MotorItem{"user", "custom model", "None", 100, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(list.at(11), (kes::MotorItem{"user", "custom model", "None", 0, 0, 0, 0, 0, 0, 0}));
}

void tst_DCSettingsDialogMotors::renamedUserMotorComesBackOnOk()
{
    DCSettingsDialog d(nullptr, {});
    click(d, "addButton");
    QSignalSpy changes(model(d), &QStandardItemModel::itemChanged);
    // what the in-place editor commits
    QVERIFY(model(d)->setData(view(d)->currentIndex(), "my motor"));
    QCOMPARE(changes.count(), 2); // the edit, then the record stored once
    finish(d);
    QCOMPARE(d.motorList().size(), 1);
    QCOMPARE(d.motorList().first().model, QString("my motor"));
    QCOMPARE(d.motorList().first().manufacturer, QString("user"));
}

void tst_DCSettingsDialogMotors::pageEditIsStoredInTheUserMotorAtOnce()
{
    DCSettingsDialog d(nullptr, kes::readMotorList(kes::motorCatalogueFile()));
    click(d, "addButton");
    const QModelIndex user = view(d)->currentIndex();
    spin(d, "maxSpeedSpin")->setValue(4321);
    // The type box is not editable, so setCurrentText selects the matching entry, and the change
    // is stored at once.
    typeBox(d)->setCurrentText("BLAC");
    QCOMPARE(user.data(DCSettingsDialog::motorRole).value<kes::MotorItem>().maxSpeed, 4321);
    QCOMPARE(user.data(DCSettingsDialog::motorRole).value<kes::MotorItem>().type, QString("BLAC"));
    QCOMPARE(user.data().toString(), QString("custom model"));
    // Choosing a catalogue motor shows its values. Choosing the user motor again shows that
    // motor's stored values, not what the page held last.
    view(d)->setCurrentIndex(model(d)->item(1)->child(0)->index());
    QCOMPARE(spin(d, "maxSpeedSpin")->value(), 3540);
    view(d)->setCurrentIndex(user);
    QCOMPARE(spin(d, "maxSpeedSpin")->value(), 4321);
    QCOMPARE(typeBox(d)->currentText(), QString("BLAC"));
}

void tst_DCSettingsDialogMotors::selectingAMakerNodeKeepsThePageAndItsState()
{
    DCSettingsDialog d(nullptr, kes::readMotorList(kes::motorCatalogueFile()));
    click(d, "addButton");
    spin(d, "inertiaSpin")->setValue(77);
    // A maker node leaves the page as it was, with the user motor's value and the enabled state.
    view(d)->setCurrentIndex(model(d)->item(0)->index());
    QCOMPARE(spin(d, "inertiaSpin")->value(), 77);
    QVERIFY(spin(d, "inertiaSpin")->isEnabled());
    // the maker node is current now: a page edit stores into no motor
    spin(d, "inertiaSpin")->setValue(78);
    finish(d);
    // The 78 typed while the maker node was current is lost, and 77 stays in the record.
    QCOMPARE(d.motorList().last().inertia, 77);
}

void tst_DCSettingsDialogMotors::valueOutsideASpinRangeIsShownClampedAndStoredClampedOnEdit()
{
    DCSettingsDialog d(nullptr, {{"user", "big", "BLDC", 10, 0, 0, 0, 0, 0, 300}});
    // The 300 pole pairs go beyond the spin's maximum of 255, so the page shows 255 while the
    // record keeps 300.
    QCOMPARE(spin(d, "polePairSpin")->value(), 255);
    QCOMPARE(
        view(d)->currentIndex().data(DCSettingsDialog::motorRole).value<kes::MotorItem>().polePair,
        300);
    spin(d, "maxSpeedSpin")->setValue(11);
    // The maxSpeed edit stores the whole page, so the pole pair is saved as the clamped 255.
    finish(d);
    QCOMPARE(d.motorList().first().polePair, 255);
    QCOMPARE(d.motorList().first().maxSpeed, 11);
}

void tst_DCSettingsDialogMotors::unknownTypeLeavesTheTypeBoxAtItsEntry()
{
    DCSettingsDialog d(nullptr, {{"m", "a", "BLAC", 1, 0, 0, 0, 0, 0, 0},
                                 {"m", "b", "Stepper", 2, 0, 0, 0, 0, 0, 0}});
    QCOMPARE(typeBox(d)->currentText(), QString("BLAC"));
    // Stepper is not an entry of the type box, so the box keeps BLAC while the spins take the
    // second motor's values.
    view(d)->setCurrentIndex(model(d)->item(0)->child(1)->index());
    QCOMPARE(typeBox(d)->currentText(), QString("BLAC"));
    QCOMPARE(spin(d, "maxSpeedSpin")->value(), 2);
}

void tst_DCSettingsDialogMotors::removeTouchesOnlyUserMotors()
{
    DCSettingsDialog d(nullptr, kes::readMotorList(kes::motorCatalogueFile()));
    // Neither a catalogue motor nor a maker node is removed; both makers keep their 6 and 3
    // motors.
    click(d, "removeButton"); // a catalogue motor
    view(d)->setCurrentIndex(model(d)->item(1)->index());
    click(d, "removeButton"); // a maker node
    QCOMPARE(rows(model(d)).size(), 3);
    QCOMPARE(model(d)->item(0)->rowCount(), 6);
    QCOMPARE(model(d)->item(1)->rowCount(), 3);

    click(d, "addButton");
    click(d, "addButton");
    // The rename tells the two user motors apart, so the test can see that the neighbour becomes
    // current.
    model(d)->setData(view(d)->currentIndex(), "second");
    click(d, "removeButton");
    // the neighbour becomes current and its values are shown
    QCOMPARE(view(d)->currentIndex().data().toString(), QString("custom model"));
    QVERIFY(view(d)->selectionModel()->isSelected(view(d)->currentIndex()));
    click(d, "removeButton");
    // nothing left under "user": the node stays and is current
    QCOMPARE(rows(model(d)).last(), QString("user:"));
    QCOMPARE(view(d)->currentIndex(), model(d)->item(3)->index());
    finish(d);
    // Only the 10 catalogue motors remain.
    QCOMPARE(d.motorList().size(), 10);
}

void tst_DCSettingsDialogMotors::userMotorsPassedInAreEditableAtTheirMakersPlace()
{
    DCSettingsDialog d(nullptr, {{"user", "mine", "DC", 5, 0, 0, 0, 0, 0, 1},
                                 {"maxon", "222053", "DC", 9310, 487, 406, 8470, 4, 24423, 1},
                                 {"user", "mine too", "BLDC", 6, 0, 0, 0, 0, 0, 2}});
    // A user maker passed in takes the place where it first appears, and its motors can be edited.
    QCOMPARE(rows(model(d)), (QStringList{"user:mine,mine too", "maxon:222053"}));
    QVERIFY(model(d)->item(0)->child(1)->flags() & Qt::ItemIsEditable);
    QVERIFY(typeBox(d)->isEnabled());
    // Add appends to the existing user node and makes no second one.
    click(d, "addButton");
    QCOMPARE(model(d)->item(0)->rowCount(), 3);
}

void tst_DCSettingsDialogMotors::okReturnsTheTreeOrderWithoutRemovedMotors()
{
    const kes::MotorItem a{"m1", "a", "DC", 1, 0, 0, 0, 0, 0, 0};
    const kes::MotorItem b{"m2", "b", "DC", 2, 0, 0, 0, 0, 0, 0};
    const kes::MotorItem c{"m1", "c", "DC", 3, 0, 0, 0, 0, 0, 0};
    const kes::MotorItem u{"user", "u", "DC", 4, 0, 0, 0, 0, 0, 0};
    // The tree becomes m1 with a and c, then user with u, then m2 with b. Row 1, child 0 is
    // therefore u.
    DCSettingsDialog d(nullptr, {a, u, b, c});
    view(d)->setCurrentIndex(model(d)->item(1)->child(0)->index());
    click(d, "removeButton");
    // the list stays as given until OK
    QCOMPARE(d.motorList(), (QVector<kes::MotorItem>{a, u, b, c}));
    finish(d);
    // OK returns the motors in tree order, so c comes before b, and the removed u is gone.
    QCOMPARE(d.motorList(), (QVector<kes::MotorItem>{a, c, b}));
}

QTEST_MAIN(tst_DCSettingsDialogMotors)
#include "tst_dcsettingsdialogmotors.moc"
