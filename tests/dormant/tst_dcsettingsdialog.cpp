/*
 * Tests the motor set-up dialog against a fresh DriveFixture drive description, or against none,
 * by finding its controls through their object names and setting or clicking them. Each test
 * changes the init, value, min or max of a fixture item first. The constructor reads init, ranges
 * and labels, and Load reads value. Checks look at which page each stacked widget shows, the
 * entries of the combo boxes, the spin ranges, and the 46-entry results vector after OK, cancel or
 * Load. The cancel question is answered by a ModalAnswerer.
 */
#include "dormant/dcsettingsdialog.h"
#include "dormant/motorlist.h"

#include "drivefixture.h"
#include "support/modalanswerer.h"
#include "support/temphome.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <memory>

// The motor set-up assistant's pages, filled from the drive description, Load, the results
// left for the opener, and the cancel question.
class tst_DCSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void encoderTypeChoosesTheDetailAndTheCommutationModes_data();
    void encoderTypeChoosesTheDetailAndTheCommutationModes();
    void commutationModeChoosesItsDetail_data();
    void commutationModeChoosesItsDetail();
    void firstOutputModeChoosesTheBrakePage_data();
    void firstOutputModeChoosesTheBrakePage();
    void descriptionRangesAndInitialValuesAreTakenAsTheControlsTakeThem_data();
    void descriptionRangesAndInitialValuesAreTakenAsTheControlsTakeThem();
    void pagesFollowInOrderWithLoadOnlyOnTheMotorPage();
    void okLeavesTheFortySixResultsInTableOrder();
    void withoutDescriptionTheFormValuesAreTheResultsAndLoadDoesNothing();
    void loadSelectsTheCatalogueMotorWithTheDrivesValues();
    void loadWithoutAMatchKeepsTheTreeAndShowsTheDrivesValues();
    void loadLeavesAUserMotorAloneUntilTheNextEdit();
    void cancelAnsweredNoStaysAndYesRejects();

private:
    // Looks a control up by object name and stops the whole run with qFatal if it is missing, so a
    // renamed form control fails loudly instead of dereferencing null.
    template <typename T> T *child(DCSettingsDialog &d, const char *name)
    {
        T *widget = d.findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QComboBox *box(DCSettingsDialog &d, const char *name) { return child<QComboBox>(d, name); }
    QSpinBox *spin(DCSettingsDialog &d, const char *name) { return child<QSpinBox>(d, name); }
    // Gives the object name of the page the named stack shows; this assumes the stack has a
    // current page.
    QString page(DCSettingsDialog &d, const char *stack)
    {
        return child<QStackedWidget>(d, stack)->currentWidget()->objectName();
    }
    void click(DCSettingsDialog &d, const char *name) { child<QPushButton>(d, name)->click(); }
    // Item texts in box order, so a check also covers the order of the entries.
    static QStringList entries(const QComboBox *b)
    {
        QStringList list;
        for (int i = 0; i < b->count(); ++i)
            list << b->itemText(i);
        return list;
    }
    // a drive whose motor values are set to those of a motor, each item's current value
    void setDriveMotor(const kes::MotorItem &motor, int type);

    kestest::TempHome m_home;
    std::unique_ptr<DriveFixture> m_drive;
};

void tst_DCSettingsDialog::init()
{
    // A new fixture before each test means no item edit from an earlier test carries over. The
    // check guards the item lookups every test makes.
    m_drive = std::make_unique<DriveFixture>();
    QVERIFY(m_drive->drive()->itemsByName.contains("Encoder 1 Type"));
}

void tst_DCSettingsDialog::encoderTypeChoosesTheDetailAndTheCommutationModes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QStringList>("modes");
    const QStringList two{"Hall", "Search"};
    // Only the two absolute types, 2 and 3, add a third commutation mode, Offset.
    QTest::newRow("none") << 0 << "detail1Page" << two;
    QTest::newRow("incremental") << 1 << "detail1IncPage" << two;
    QTest::newRow("first absolute") << 2 << "detail1AbsPage" << two + QStringList{"Offset"};
    QTest::newRow("second absolute") << 3 << "detail1AbsPage" << two + QStringList{"Offset"};
}

void tst_DCSettingsDialog::encoderTypeChoosesTheDetailAndTheCommutationModes()
{
    QFETCH(int, type);
    QFETCH(QString, detail);
    QFETCH(QStringList, modes);
    // An init of 0 makes the dialog open on type None, which the three checks below rely on.
    m_drive->item("Encoder 1 Type")->init = 0;
    DCSettingsDialog d(m_drive->drive(), {});
    QCOMPARE(entries(box(d, "type1Combo")), (QStringList{"None", "INC", "SSI", "BiSS"}));
    QCOMPARE(page(d, "detail1Stack"), QString("detail1Page"));
    QCOMPARE(entries(box(d, "mode1Combo")), (QStringList{"Hall", "Search"}));
    box(d, "type1Combo")->setCurrentIndex(type == 0 ? 1 : 0); // so the next choice is a change
    // Search is picked so that the fallback to Hall after the type change can be seen.
    box(d, "mode1Combo")->setCurrentIndex(1);
    box(d, "type1Combo")->setCurrentIndex(type);
    QCOMPARE(page(d, "detail1Stack"), detail);
    QCOMPARE(entries(box(d, "mode1Combo")), modes);
    QCOMPARE(box(d, "mode1Combo")->currentText(), QString("Hall")); // falls back on each change
}

void tst_DCSettingsDialog::commutationModeChoosesItsDetail_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("shownLabel");
    // The hall page has no label, and QStringList::value(0) on an empty list gives an empty
    // QString, which this row expects.
    QTest::newRow("hall") << 0 << "mode1HallPage"
                          << "";
    QTest::newRow("search") << 1 << "mode1SearchPage"
                            << "Electrical Angle Current :";
    QTest::newRow("offset") << 2 << "mode1OffsetPage"
                            << "Electrical Angle Offset :";
}

void tst_DCSettingsDialog::commutationModeChoosesItsDetail()
{
    QFETCH(int, mode);
    QFETCH(QString, detail);
    QFETCH(QString, shownLabel);
    DCSettingsDialog d(m_drive->drive(), {});
    // Type 2 is absolute, so the mode list has three entries and every mode index in the rows
    // exists.
    box(d, "type1Combo")->setCurrentIndex(2);
    box(d, "mode1Combo")->setCurrentIndex(mode);
    QCOMPARE(page(d, "mode1Stack"), detail);
    const QWidget *shown = child<QStackedWidget>(d, "mode1Stack")->currentWidget();
    QStringList labels;
    // Only the first label found on the shown page is compared.
    for (const QLabel *label : shown->findChildren<QLabel *>())
        labels << label->text();
    QCOMPARE(labels.value(0), shownLabel);
}

void tst_DCSettingsDialog::firstOutputModeChoosesTheBrakePage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shown");
    QTest::newRow("general") << 0 << "defaultPage";
    QTest::newRow("brake") << 1 << "brakePage";
    // Selecting the brake mode first and then index 2 shows that the third entry does not switch
    // the page back.
    QTest::newRow("a third mode leaves the page") << 2 << "brakePage";
}

void tst_DCSettingsDialog::firstOutputModeChoosesTheBrakePage()
{
    QFETCH(int, mode);
    QFETCH(QString, shown);
    kes::Item *output = m_drive->item("Digital Output 1 Mode");
    // The extra label and the cleared labelsMade flag are set before the dialog is built, so index
    // 2 of the mode box is meant to name a mode.
    output->setLabel(output->label() + QStringLiteral(":Ready"));
    output->labelsMade = false;
    // An init of 1 opens the dialog on the brake page, so the first check needs no user change.
    output->init = 1;
    DCSettingsDialog d(m_drive->drive(), {});
    QCOMPARE(page(d, "outputStack"), QString("brakePage"));
    box(d, "digitalOutput1ModeCombo")->setCurrentIndex(0);
    QCOMPARE(page(d, "outputStack"), QString("defaultPage"));
    // Going back to brake first makes each row start from the same page. For row 1 the last call
    // is no change at all.
    box(d, "digitalOutput1ModeCombo")->setCurrentIndex(1);
    box(d, "digitalOutput1ModeCombo")->setCurrentIndex(mode);
    QCOMPARE(page(d, "outputStack"), shown);
}

void tst_DCSettingsDialog::descriptionRangesAndInitialValuesAreTakenAsTheControlsTakeThem_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<int>("init");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("shown");
    // Worked rows. An init of -1 below min 0 is clamped to 0. A description min of -32768 lowers
    // the spin minimum and keeps -5. A max of 100 below a min of 300 gives a 300..300 range, so
    // 200 shows as 300. The text addr80 counts as 0. The max 100:200 counts as 0, which gives a
    // 0..0 range and shows 50 as 0.
    QTest::newRow("init below the range") << "Electrical Angle Offset"
                                          << "angleOffset1Spin"
                                          << "0"
                                          << "2147483647" << -1 << 0 << 2147483647 << 0;
    QTest::newRow("description widens below the form") << "Brake On Time"
                                                       << "brakeOnTimeSpin"
                                                       << "-32768"
                                                       << "32767" << -5 << -32768 << 32767 << -5;
    QTest::newRow("max below min gives one value") << "Peak Current Rate"
                                                   << "peakCurrentRateSpin"
                                                   << "300"
                                                   << "100" << 200 << 300 << 300 << 300;
    QTest::newRow("a limit naming another item counts 0") << "Peak Current Time"
                                                          << "peakCurrentTimeSpin"
                                                          << "addr80"
                                                          << "5000" << 10 << 0 << 5000 << 10;
    QTest::newRow("alternatives count 0") << "Brake Off Time"
                                          << "brakeOffTimeSpin"
                                          << "0"
                                          << "100:200" << 50 << 0 << 0 << 0;
}

void tst_DCSettingsDialog::descriptionRangesAndInitialValuesAreTakenAsTheControlsTakeThem()
{
    QFETCH(QString, itemName);
    QFETCH(QString, control);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(int, init);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(int, shown);
    kes::Item *it = m_drive->item(itemName);
    it->min = min;
    it->max = max;
    it->init = init;
    // The dialog is built after the item changes because it reads min, max and init while it is
    // being built.
    DCSettingsDialog d(m_drive->drive(), {});
    QSpinBox *s = spin(d, qPrintable(control));
    QCOMPARE(s->minimum(), lowest);
    QCOMPARE(s->maximum(), highest);
    QCOMPARE(s->value(), shown);
}

void tst_DCSettingsDialog::pagesFollowInOrderWithLoadOnlyOnTheMotorPage()
{
    DCSettingsDialog d(m_drive->drive(), {});
    // The dialog must be shown, because isVisible is false for any child of a hidden window, so
    // the Load button checks would mean nothing.
    d.show();
    QPushButton *load = child<QPushButton>(d, "loadButton");
    QPushButton *prev = child<QPushButton>(d, "prevButton");
    QPushButton *next = child<QPushButton>(d, "nextButton");
    // Next is the default button, so Enter moves forward.
    QVERIFY(next->isDefault());
    QCOMPARE(page(d, "stackedWidget"), QString("motorPage"));
    QVERIFY(!prev->isEnabled());
    // QAbstractButton::click does nothing on a disabled button, so the stack stays on the motor
    // page.
    click(d, "prevButton");
    QCOMPARE(page(d, "stackedWidget"), QString("motorPage"));
    const QStringList forward{"encoder1Page", "gearPage", "overloadPage", "outputPage"};
    for (const QString &expected : forward) {
        click(d, "nextButton");
        QCOMPARE(page(d, "stackedWidget"), expected);
        QVERIFY(!load->isVisible());
        QVERIFY(prev->isEnabled());
    }
    // On the last page the Next button reads OK; one step back turns it into Next again.
    QCOMPARE(next->text(), QString("OK"));
    click(d, "prevButton");
    QCOMPARE(next->text(), QString("Next"));
    QCOMPARE(page(d, "stackedWidget"), QString("overloadPage"));
    click(d, "prevButton");
    click(d, "prevButton");
    click(d, "prevButton");
    QCOMPARE(page(d, "stackedWidget"), QString("motorPage"));
    QVERIFY(load->isVisible());
    QVERIFY(!prev->isEnabled());
    // A result of 0 means the dialog was neither accepted nor rejected.
    QCOMPARE(d.result(), 0);
}

void tst_DCSettingsDialog::okLeavesTheFortySixResultsInTableOrder()
{
    DCSettingsDialog d(m_drive->drive(), kes::readMotorList(kes::motorCatalogueFile()));
    // Before OK the results are already 46 long: 44 zeros and the two 1s of the gear pair.
    QCOMPARE(d.results().size(), 46);
    QCOMPARE(d.results().at(37), 1); // gear numerator and denominator start at 1
    QCOMPARE(d.results().at(38), 1);
    QCOMPARE(d.results().count(0), 44);
    // These edits count only because OK copies the controls into the results; 1234 ends up at
    // index 23, in the commutation group.
    spin(d, "angleTime1Spin")->setValue(1234);
    box(d, "absDataType1Combo")->setCurrentIndex(1);
    // Four clicks reach the output page and the fifth one is OK, which accepts the dialog.
    for (int i = 0; i < 5; ++i)
        click(d, "nextButton");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // the motor page shows the catalogue's first motor; the rest is the drive's Init
    const QVector<qint32> expected{3, 1, 9310, 487,  406, 8470, 4,  24423,             // motor
                                   1, 0, 100,  4096, 2,   0,    17, 16,    1, 0, 0, 0, // enc 1
                                   0, 0, 500,  1234, 0, // commutation
                                   0, 0, 0,    0,    0,   0,    0,  0,     0, 0, 0, 0, // encoder 2
                                   1, 1, 200,  1000,       // gear, overload
                                   0, 0, 0,    100,  100}; // outputs
    // The groups have 8, 12, 5, 12, 4 and 5 entries, 46 in all. Encoder 2 therefore starts at
    // index 25 and Brake Off Time sits at 45, as resultItemNames confirms.
    QCOMPARE(d.results(), expected);
    QCOMPARE(DCSettingsDialog::resultItemNames().size(), 46);
    QCOMPARE(DCSettingsDialog::resultItemNames().at(25), QString("Encoder 2 Type"));
    QCOMPARE(DCSettingsDialog::resultItemNames().at(45), QString("Brake Off Time"));
}

void tst_DCSettingsDialog::withoutDescriptionTheFormValuesAreTheResultsAndLoadDoesNothing()
{
    // Without a description the combo boxes get no entries and Load finds nothing to read.
    DCSettingsDialog d(nullptr, {});
    QCOMPARE(box(d, "type1Combo")->count(), 0);
    click(d, "loadButton");
    // Until OK the results keep their starting 44 zeros; the form values replace them only on OK.
    QCOMPARE(d.results().count(0), 44);
    for (int i = 0; i < 5; ++i)
        click(d, "nextButton");
    QVector<qint32> expected(46, 0);
    // An empty combo box has currentIndex -1, and that value is what OK stores for each box
    // without entries.
    for (int boxResult : {8, 9, 12, 16, 19, 21, 41, 42, 43}) // boxes without entries
        expected[boxResult] = -1;
    expected[37] = expected[38] = expected[39] = expected[40] = 1; // the form's minimum
    QCOMPARE(d.results(), expected);
}

void tst_DCSettingsDialog::setDriveMotor(const kes::MotorItem &motor, int type)
{
    // These lines set the value field, which Load reads, not init, which the dialog reads when it
    // is built.
    m_drive->item("Motor Type")->value = type;
    m_drive->item("Motor Pole Pair")->value = motor.polePair;
    m_drive->item("Motor Max Speed")->value = motor.maxSpeed;
    m_drive->item("Motor Rated Current")->value = motor.ratedCurrent;
    m_drive->item("Motor Inductance")->value = motor.inductance;
    m_drive->item("Motor Resistance")->value = motor.resistance;
    m_drive->item("Motor Inertia")->value = motor.inertia;
    m_drive->item("Motor Torque Constant")->value = motor.torqueConstant;
}

void tst_DCSettingsDialog::loadSelectsTheCatalogueMotorWithTheDrivesValues()
{
    const QVector<kes::MotorItem> catalogue = kes::readMotorList(kes::motorCatalogueFile());
    // The drive values are set after the dialog is built, so they reach it only through Load.
    DCSettingsDialog d(m_drive->drive(), catalogue);
    setDriveMotor(catalogue.at(7), 1); // tbm6051, BLDC
    m_drive->item("Encoder 1 Type")->value = 3;
    m_drive->item("Commutation Mode")->value = 2;
    m_drive->item("Brake On Time")->value = 250;
    m_drive->item("Digital Output 1 Mode")->value = 1;
    click(d, "loadButton");
    QTreeView *view = child<QTreeView>(d, "motorView");
    QCOMPARE(view->currentIndex().data().toString(), QString("tbm6051"));
    // Load selects exactly one index, the matched motor.
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(spin(d, "ratedCurrentSpin")->value(), 93300);
    QCOMPARE(box(d, "typeCombo")->currentText(), QString("BLDC"));
    // the other pages follow the drive; the commutation list was rebuilt for the encoder
    QCOMPARE(page(d, "detail1Stack"), QString("detail1AbsPage"));
    QCOMPARE(box(d, "mode1Combo")->currentText(), QString("Offset"));
    QCOMPARE(page(d, "mode1Stack"), QString("mode1OffsetPage"));
    QCOMPARE(spin(d, "brakeOnTimeSpin")->value(), 250);
    QCOMPARE(page(d, "outputStack"), QString("brakePage"));
    // Load writes the first eight results directly, with no OK: the type, then the pole pair, then
    // the six other motor values.
    QCOMPARE(d.results().mid(0, 8), (QVector<qint32>{1, 6, 5000, 93300, 220, 288, 475, 142000}));
}

void tst_DCSettingsDialog::loadWithoutAMatchKeepsTheTreeAndShowsTheDrivesValues()
{
    const QVector<kes::MotorItem> catalogue = kes::readMotorList(kes::motorCatalogueFile());
    DCSettingsDialog d(m_drive->drive(), catalogue);
    QTreeView *view = child<QTreeView>(d, "motorView");
    // Selects the first motor under the second maker, so a later check can show that a failed
    // match leaves this entry current.
    view->setCurrentIndex(view->model()->index(0, 0, view->model()->index(1, 0)));
    kes::MotorItem changed = catalogue.at(7);
    // Adding 1 to the inertia breaks the exact match: the catalogue's 475 becomes 476 in the spin,
    // and the tree does not move.
    changed.inertia += 1;
    setDriveMotor(changed, 1);
    click(d, "loadButton");
    QCOMPARE(view->currentIndex().data().toString(), QString("tbm6013"));
    QCOMPARE(spin(d, "inertiaSpin")->value(), 476);
    QCOMPARE(spin(d, "maxSpeedSpin")->value(), 5000);
    // the same values under the type name of another entry do not match either
    setDriveMotor(catalogue.at(7), 2);
    click(d, "loadButton");
    QCOMPARE(view->currentIndex().data().toString(), QString("tbm6013"));
    QCOMPARE(box(d, "typeCombo")->currentText(), QString("BLAC"));
    // a value without a name matches nothing and shows no type
    setDriveMotor(catalogue.at(7), 9);
    click(d, "loadButton");
    QCOMPARE(box(d, "typeCombo")->currentIndex(), -1);
    QCOMPARE(view->currentIndex().data().toString(), QString("tbm6013"));
}

void tst_DCSettingsDialog::loadLeavesAUserMotorAloneUntilTheNextEdit()
{
    DCSettingsDialog d(m_drive->drive(), {});
    // Add makes the new user motor current, and its index is kept to read its record later.
    click(d, "addButton");
    QTreeView *view = child<QTreeView>(d, "motorView");
    const QModelIndex user = view->currentIndex();
    // Only the numbers of this record reach the drive through setDriveMotor. Type 3 shows as DC in
    // the stored record.
    setDriveMotor({"", "", "", 10, 20, 30, 40, 50, 60, 7}, 3);
    click(d, "loadButton");
    QCOMPARE(spin(d, "maxSpeedSpin")->value(), 10);
    // Load shows the drive's values on the page but leaves the user motor's record at 0.
    QCOMPARE(user.data(DCSettingsDialog::motorRole).value<kes::MotorItem>().maxSpeed, 0);
    spin(d, "inertiaSpin")->setValue(51);
    const auto stored = user.data(DCSettingsDialog::motorRole).value<kes::MotorItem>();
    // A single page edit stores the whole page into the user motor: the loaded values, plus the 51
    // just typed.
    QCOMPARE(stored, (kes::MotorItem{"user", "custom model", "DC", 10, 20, 30, 40, 51, 60, 7}));
}

void tst_DCSettingsDialog::cancelAnsweredNoStaysAndYesRejects()
{
    DCSettingsDialog d(m_drive->drive(), {});
    setDriveMotor({"", "", "", 10, 20, 30, 40, 50, 60, 7}, 3);
    click(d, "loadButton");
    // Moves to the encoder page and edits it, so the checks after No can show that both the page
    // and the edit survive.
    click(d, "nextButton");
    spin(d, "powerUpTime1Spin")->setValue(333);
    {
        std::unique_ptr<kestest::ModalAnswerer> no(kestest::ModalAnswerer::clickButton("No"));
        // reject asks the question first; the answer No keeps the dialog open with result 0.
        d.reject();
        QCOMPARE(no->answered(), 1);
        QCOMPARE(no->lastText(), QString("Do you want to cancel the process?"));
    }
    QCOMPARE(d.result(), 0);
    QCOMPARE(page(d, "stackedWidget"), QString("encoder1Page"));
    QCOMPARE(spin(d, "powerUpTime1Spin")->value(), 333);
    {
        std::unique_ptr<kestest::ModalAnswerer> yes(kestest::ModalAnswerer::clickButton("Yes"));
        // Escape also goes through reject, and the answer Yes closes the dialog as Rejected.
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(yes->answered(), 1);
    }
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // Rejecting keeps what Load wrote: type 3 at index 0, pole pair 7 at 1, and 10 to 60 at
    // indexes 2 to 7. The 333 typed on the encoder page is missing because rejecting does not copy
    // the form.
    QVector<qint32> expected(46, 0);
    expected[0] = 3;
    expected[1] = 7;
    for (int i = 2; i < 8; ++i)
        expected[i] = 10 * (i - 1);
    expected[37] = expected[38] = 1;
    QCOMPARE(d.results(), expected);
}

QTEST_MAIN(tst_DCSettingsDialog)
#include "tst_dcsettingsdialog.moc"
