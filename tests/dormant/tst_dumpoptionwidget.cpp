// The dump page: the five items shown in their order, moved, switched and recoloured with the
// record's shared items following the table, and the three times.
#include "devmodel/options.h"
#include "dormant/dumpoptionwidget.h"
#include "optiontablerig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace optiontablerig;

namespace {

// the items in table order as "name order checked colour yAxis"
QStringList itemsOf(const kes::DumpOption &dump)
{
    // Works on a copy of the shared pointers, sorted stably by order so that items with equal
    // orders keep their list positions. Each item becomes one string, e.g. "Velocity 2 off #102030
    // 6".
    QVector<QSharedPointer<kes::DumpItem>> items = dump.items;
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a->order < b->order; });
    QStringList out;
    for (const auto &i : items)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(i->name)
                   .arg(i->order)
                   .arg(i->checked ? "on" : "off")
                   .arg(i->color.name())
                   .arg(i->yAxis);
    return out;
}

// Column 2 holds the item name shown in each row, read top to bottom.
QStringList namesShown(QTreeView *view)
{
    QStringList out;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        out << view->model()->index(row, 2).data().toString();
    return out;
}

} // namespace

class tst_DumpOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function and data row, so each one builds a fresh page
    // on its own record.
    void cleanup() { m_page.reset(); }
    void tableShowsTheItemsByOrderAndBuildingWritesNothing();
    void rowsComeFromTheFirstItemOfEachOrder();
    void upAndDownReorderTheItemsAndKeepTheirSwitches_data();
    void upAndDownReorderTheItemsAndKeepTheirSwitches();
    void buttonsThatNeedASelectionDoNothingWithoutOne_data();
    void buttonsThatNeedASelectionDoNothingWithoutOne();
    void uncheckingARowSwitchesItsItemOffAtOnce();
    void applyChangesTheSelectedRowsColourAndAxisOnly();
    void rowsOfUnknownOrMissingKindsAreNotWritten();
    void timesAreShownClampedAndWrittenAtTheFirstChange();

private:
    // The page gets a pointer to m_options.dump, so its writes land in the member the tests
    // inspect. It is shown and exposed before use, since the rows' index widgets are checked.
    void makePage()
    {
        m_page = std::make_unique<DumpOptionWidget>(&m_options.dump);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    QTreeView *view() { return m_page->findChild<QTreeView *>("readView"); }
    QPushButton *button(const char *name) { return m_page->findChild<QPushButton *>(name); }
    QSpinBox *spin(const char *name) { return m_page->findChild<QSpinBox *>(name); }
    // The check box is the index widget of column 0. The qobject_cast gives null if that row has
    // none.
    QCheckBox *check(int row)
    {
        return qobject_cast<QCheckBox *>(view()->indexWidget(view()->model()->index(row, 0)));
    }

    // This member outlives each test, so every test first resets it to a default Options.
    kes::Options m_options;
    std::unique_ptr<DumpOptionWidget> m_page;
};

void tst_DumpOptionWidget::tableShowsTheItemsByOrderAndBuildingWritesNothing()
{
    m_options = kes::Options();
    // With this swap the rows become Goal, Current, Velocity, Position, PWM.
    m_options.dump.goal->order = 0;
    m_options.dump.pwm->order = 4;
    m_options.dump.current->checked = true;
    m_options.dump.velocity->yAxis = 7;
    const QStringList before = itemsOf(m_options.dump);
    makePage();
    QCOMPARE(namesShown(view()), (QStringList{"Goal", "Current", "Velocity", "Position", "PWM"}));
    QAbstractItemModel *model = view()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Color"));
    // Row 1 is Current, the only checked item; row 0 is Goal, left unchecked.
    QVERIFY(check(1)->isChecked() && !check(0)->isChecked());
    QCOMPARE(check(1)->styleSheet(), QStringLiteral("padding: 0px 0px 0px 7px;"));
    // Role 257 is Qt::UserRole + 1. Column 0 also carries the checked state under that role.
    QCOMPARE(model->index(1, 0).data(257).toBool(), true);
    // Column 3 shows the Y axis; Velocity, now on row 2, shows 7.
    QCOMPARE(model->index(2, 3).data().toString(), QStringLiteral("7"));
    // PWM, moved to the last row, shows its colour #ff0000 in column 1.
    QCOMPARE(swatch(view(), 4, 1), QStringLiteral("background: #ff0000"));
    // The three times are shown at their defaults of 1000, 10 and 40.
    QCOMPARE(spin("dumpSpin")->value(), 1000);
    QCOMPARE(spin("stepSpin")->value(), 10);
    QCOMPARE(spin("intervalSpin")->value(), 40);
    QCOMPARE(itemsOf(m_options.dump), before);
}

void tst_DumpOptionWidget::rowsComeFromTheFirstItemOfEachOrder()
{
    m_options = kes::Options();
    // Current now shares order 0 with PWM. Only the first item listed for each order gets a row,
    // and the null item gets none, leaving four rows.
    m_options.dump.current->order = 0;                            // PWM, listed first, also holds 0
    m_options.dump.items.append(QSharedPointer<kes::DumpItem>()); // an empty reference
    makePage();
    QCOMPARE(namesShown(view()), (QStringList{"PWM", "Velocity", "Position", "Goal"}));
}

void tst_DumpOptionWidget::upAndDownReorderTheItemsAndKeepTheirSwitches_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("to");
    // Each row names a button, the selected row and where it should land. On the top or bottom row
    // the button leaves the order as it is.
    QTest::newRow("up") << "upButton" << 2 << 1;
    QTest::newRow("up on the top row") << "upButton" << 0 << 0;
    QTest::newRow("down") << "downButton" << 0 << 1;
    QTest::newRow("down on the bottom row") << "downButton" << 4 << 4;
}

void tst_DumpOptionWidget::upAndDownReorderTheItemsAndKeepTheirSwitches()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, to);
    m_options = kes::Options();
    // Items and dumpItemNames share the same positions, so this checks the item whose row is about
    // to move.
    m_options.dump.items.at(row)->checked = true;
    makePage();
    // The expected row order is the default names with the selected entry moved.
    QStringList names = kes::dumpItemNames;
    names.move(row, to);
    select(view(), row);
    button(name.toLatin1())->click();
    QCOMPARE(namesShown(view()), names);
    QCOMPARE(selectedRow(view()), to);
    QVERIFY(check(to)->isChecked());
    // After the move, each item's order equals its new row, only the moved item stays checked, and
    // every swatch still matches its item's colour.
    for (int r = 0; r < 5; ++r) {
        // Finds the item by its name's position in dumpItemNames, which matches its index in
        // items.
        const auto &item = m_options.dump.items.at(kes::dumpItemNames.indexOf(names.at(r)));
        QCOMPARE(item->order, r);
        QCOMPARE(item->checked, r == to);
        QCOMPARE(swatch(view(), r, 1), "background: " + item->color.name());
    }
    // The moved row's new check box still writes the record.
    check(to)->setChecked(false);
    QVERIFY(!m_options.dump.items.at(row)->checked);
}

void tst_DumpOptionWidget::buttonsThatNeedASelectionDoNothingWithoutOne_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("up") << "upButton";
    QTest::newRow("down") << "downButton";
    QTest::newRow("apply") << "applyButton";
}

void tst_DumpOptionWidget::buttonsThatNeedASelectionDoNothingWithoutOne()
{
    QFETCH(QString, name);
    m_options = kes::Options();
    makePage();
    // Taken after the page is built, so only the click can change anything.
    const QStringList before = itemsOf(m_options.dump);
    button(name.toLatin1())->click();
    QCOMPARE(itemsOf(m_options.dump), before);
}

void tst_DumpOptionWidget::uncheckingARowSwitchesItsItemOffAtOnce()
{
    m_options = kes::Options();
    m_options.dump.position->checked = true;
    makePage();
    // Row 3 is Position and row 0 is PWM. Each switch writes its item immediately, with no apply
    // step.
    check(3)->setChecked(false);
    QVERIFY(!m_options.dump.position->checked);
    check(0)->setChecked(true);
    QVERIFY(m_options.dump.pwm->checked);
}

void tst_DumpOptionWidget::applyChangesTheSelectedRowsColourAndAxisOnly()
{
    m_options = kes::Options();
    m_options.dump.velocity->yAxis = 2;
    makePage();
    // Selecting Velocity's row loads its Y axis, 2, into the combo.
    select(view(), 2);
    QCOMPARE(m_page->findChild<QComboBox *>("yAxisCombo")->currentText(), QStringLiteral("2"));
    // The rig's ColourAnswer accepts with #102030 and records what the dialog offered, here
    // Velocity's own #0000ff.
    ColourAnswer colour(QColor("#102030"));
    button("colorButton")->click();
    QCOMPARE(colour.offered, QColor("#0000ff"));
    m_page->findChild<QComboBox *>("yAxisCombo")->setCurrentText("6");
    button("applyButton")->click();
    // Apply writes only colour and axis to the selected item; its order 2 and unchecked state
    // stay. Current, at index 1, keeps its defaults.
    QCOMPARE(itemsOf(m_options.dump).at(2), QStringLiteral("Velocity 2 off #102030 6"));
    QCOMPARE(itemsOf(m_options.dump).at(1), QStringLiteral("Current 1 off #00ff00 0"));
    QCOMPARE(swatch(view(), 2, 1), QStringLiteral("background: #102030"));
}

void tst_DumpOptionWidget::rowsOfUnknownOrMissingKindsAreNotWritten()
{
    m_options = kes::Options();
    // The renamed item matches no kind's name and Goal's pointer is now null. Both still get rows,
    // as the next check shows.
    m_options.dump.position->name = QStringLiteral("position"); // no kind's name
    m_options.dump.goal.reset();                                // the kind has no item
    makePage();
    QCOMPARE(namesShown(view()), (QStringList{"PWM", "Current", "Velocity", "position", "Goal"}));
    select(view(), 4);
    // Rows start as PWM, Current, Velocity, position, Goal. Goal moves from 4 to 3, then from 3 to
    // 2, which puts Velocity on row 3 and writes order 3 to it.
    button("upButton")->click(); // Goal's row moves above "position"
    select(view(), 3);
    button("upButton")->click(); // Goal's row moves above Velocity
    QCOMPARE(m_options.dump.velocity->order, 3);
    // The "position" row now sits at 4, but its item is not written, so it keeps order 3.
    QCOMPARE(m_options.dump.position->order, 3); // its row is not written back
    check(4)->setChecked(true);
    // Checking the "position" row, now row 4, leaves its item's switch off.
    QVERIFY(!m_options.dump.position->checked);
}

void tst_DumpOptionWidget::timesAreShownClampedAndWrittenAtTheFirstChange()
{
    m_options = kes::Options();
    // 5000 and 900 are above the spins' ranges and -3 is below, so the spins show 1000, 0 and 500.
    m_options.dump.dumpTime = 5000;
    m_options.dump.stepTime = -3;
    m_options.dump.intervalTime = 900;
    makePage();
    QCOMPARE(spin("dumpSpin")->value(), 1000);
    QCOMPARE(spin("stepSpin")->value(), 0);
    QCOMPARE(spin("intervalSpin")->value(), 500);
    // Building the page writes nothing, so the out-of-range 5000 survives until a change.
    QCOMPARE(m_options.dump.dumpTime, 5000);
    // One change writes all three times from the spins, so the clamped 1000 and 500 reach the
    // record along with the new 20.
    spin("stepSpin")->setValue(20);
    QCOMPARE(m_options.dump.dumpTime, 1000);
    QCOMPARE(m_options.dump.stepTime, 20);
    QCOMPARE(m_options.dump.intervalTime, 500);
}

QTEST_MAIN(tst_DumpOptionWidget)
#include "tst_dumpoptionwidget.moc"
