// The Control page of the options: each check list row stands for one display flag of the
// control panel, a click toggles it once, and the hidden easy-dial limits pass through.
#include "checklistclicks.h"
#include "devmodel/options.h"
#include "options/controloptionwidget.h"

#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using kestest::checkMarks;
using kestest::clickRow;

namespace {
// the record's flags in the order of the rows of the three lists
QString flags(const kes::ControlOption &c)
{
    // Appends one mark for each flag, in the order of the rows of the type list (dec, hex, real),
    // the control list (torque, led) and the view list (position to voltage). The eleven flags
    // give an eleven-character string, indexed the same way as the "flag" column of the
    // data-driven test.
    QString marks;
    for (const bool flag : {c.dec, c.hex, c.real, c.torque, c.led, c.position, c.velocity,
                            c.current, c.load, c.temperature, c.voltage})
        marks += flag ? QLatin1Char('x') : QLatin1Char('-');
    return marks;
}
} // namespace

// Each test builds one page through makePage over the member record, then reads back both the list
// check marks and the record the page writes into.
class tst_ControlOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    // Destroys the page after every test, so the next makePage starts from a fresh widget over a
    // freshly assigned record.
    void cleanup() { m_page.reset(); }
    void rowsShowTheFlagsOfTheRecord();
    void eachRowTogglesItsOwnFlagOnce_data();
    void eachRowTogglesItsOwnFlagOnce();
    void dialLimitsAreHiddenAndPassThroughUnchanged();

private:
    // The record is copied into the member first because the page keeps a pointer to m_control,
    // and flags(m_control) reads what it wrote. The page is shown and exposed so that
    // visualItemRect gives real geometry for the mouse clicks.
    bool makePage(const kes::ControlOption &control)
    {
        m_control = control;
        m_page = std::make_unique<ControlOptionWidget>(&m_control);
        m_page->resize(560, 700);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get());
    }
    QListWidget *list(const QString &name) { return m_page->findChild<QListWidget *>(name); }

    // Declared before m_page so that it is destroyed after the page that points to it.
    kes::ControlOption m_control;
    std::unique_ptr<ControlOptionWidget> m_page;
};

// Four flags, spread over the three lists, are turned off so that each list shows a mix of checked
// and unchecked rows.
void tst_ControlOptionWidget::rowsShowTheFlagsOfTheRecord()
{
    kes::ControlOption control;
    control.hex = false;
    control.led = false;
    control.current = false;
    control.voltage = false;
    QVERIFY(makePage(control));
    const QListWidget *type = list("typeListWidget");
    QCOMPARE(type->item(0)->text(), QStringLiteral("Decimal"));
    QCOMPARE(type->item(1)->text(), QStringLiteral("Hexadecimal"));
    QCOMPARE(type->item(2)->text(), QStringLiteral("Actual"));
    QCOMPARE(list("controlListWidget")->item(1)->text(), QStringLiteral("LED"));
    QCOMPARE(list("viewListWidget")->item(1)->text(), QStringLiteral("Velocity/Speed"));
    // Only Hexadecimal is off among Decimal, Hexadecimal and Actual.
    QCOMPARE(checkMarks(type), QStringLiteral("x-x"));
    QCOMPARE(checkMarks(list("controlListWidget")), QStringLiteral("x-"));
    QCOMPARE(checkMarks(list("viewListWidget")), QStringLiteral("xx-xx-"));
    // Filling the lists must leave the record as it was. For example, the fifth mark is led, which
    // is false here, so it shows "-".
    QCOMPARE(flags(m_control), QStringLiteral("x-xx-xx-xx-"));
}

// The flag index runs on across the lists. Type rows 0–2 are flags 0–2, control rows 0–1 are flags
// 3–4, and view rows 0–5 are flags 5–10. An even flag clicks the check box first, so
// controlListWidget row 1 (flag 4) starts on its box and the next row starts on its text.
void tst_ControlOptionWidget::eachRowTogglesItsOwnFlagOnce_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("flag"); // position in flags()
    QTest::addColumn<bool>("onCheckBox");
    const QVector<QPair<QString, int>> lists = {
        {"typeListWidget", 3}, {"controlListWidget", 2}, {"viewListWidget", 6}};
    int flag = 0;
    for (const auto &l : lists)
        for (int row = 0; row < l.second; ++row, ++flag)
            QTest::addRow("%s row %d", qPrintable(l.first), row)
                << l.first << row << flag << (flag % 2 == 0);
}

// The first click must clear exactly one flag. The second click uses the other spot on the row and
// must set it again, so every row is tried both ways with one click each.
void tst_ControlOptionWidget::eachRowTogglesItsOwnFlagOnce()
{
    QFETCH(QString, listName);
    QFETCH(int, row);
    QFETCH(int, flag);
    QFETCH(bool, onCheckBox);
    // The test expects a default record to have all eleven flags set, which is the baseline for
    // the expected strings.
    QVERIFY(makePage(kes::ControlOption()));
    QListWidget *rows = list(listName);
    // All eleven marks are expected to stay set except the clicked row's own flag.
    QString expected(11, 'x');
    expected[flag] = '-';
    clickRow(rows, rows->item(row), onCheckBox);
    QCOMPARE(flags(m_control), expected);
    // The row's own check mark must follow the record; a click that toggled twice would leave it
    // checked.
    QCOMPARE(rows->item(row)->checkState(), Qt::Unchecked);
    clickRow(rows, rows->item(row), !onCheckBox);
    QCOMPARE(flags(m_control), QString(11, 'x'));
}

// The ccw and cw limits and the hiddenItems and tableItems lists have no visible editor on this
// page, so a write caused by any other row must carry them over untouched.
void tst_ControlOptionWidget::dialLimitsAreHiddenAndPassThroughUnchanged()
{
    kes::ControlOption control;
    control.ccw = 200; // outside what the hidden boxes could show
    control.cw = -45;
    control.hiddenItems = QStringList{"LED"};
    control.tableItems = QStringList{"ID"};
    QVERIFY(makePage(control));
    QVERIFY(!m_page->findChild<QGroupBox *>("easyGroup")->isVisible());
    // A click on the Decimal row's text forces the page to write the record back.
    clickRow(list("typeListWidget"), list("typeListWidget")->item(0), false);
    QCOMPARE(m_control.ccw, 200);
    QCOMPARE(m_control.cw, -45);
    QCOMPARE(m_control.hiddenItems, QStringList{"LED"});
    QCOMPARE(m_control.tableItems, QStringList{"ID"});
}

QTEST_MAIN(tst_ControlOptionWidget)
#include "tst_controloptionwidget.moc"
