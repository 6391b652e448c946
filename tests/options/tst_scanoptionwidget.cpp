// The Scan page of the options: filling it from a record, the three check lists with their
// "Select All" rows and the one-toggle-per-click rule, and the ID range kept in order by the
// spin boxes and the range slider together.
#include "checklistclicks.h"
#include "comm/serialports.h"
#include "devmodel/options.h"
#include "options/scanoptionwidget.h"
#include "support/protocollist.h"
#include "widgets/rangeslider.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

using kestest::checkMarks;
using kestest::clickRow;

class tst_ScanOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillingKeepsOnlyWhatThePageOffers_data();
    void fillingKeepsOnlyWhatThePageOffers();
    void rowsShowTheFixedTextsAndCarryTheirValues();
    void portsAreListedByTheirNumberWithoutNamesLackingADigit();
    void selectAllFollowsTheRowsAndSetsThemAll_data();
    void selectAllFollowsTheRowsAndSetsThemAll();
    void withoutPortsTheListHoldsOnlyACheckedSelectAll();
    void eachClickTogglesARowOnce_data();
    void eachClickTogglesARowOnce();
    void aSpaceKeyToggleDoesNotSwallowTheNextClick();
    void typedIdsKeepTheRangeInOrder_data();
    void typedIdsKeepTheRangeInOrder();
    void idsAbove252CannotBeEntered();
    void slidingTheRangeMovesTheSpinBoxesAndTheRecord();
    void fillingTheIdRangeWritesNothingBack();

private:
    // Copies scan into m_scan and builds the page on m_scan's address, so the page fills and edits
    // that member, which the tests then read. A second call replaces the earlier page. Null means
    // the window was never exposed, and the QVERIFY around each call then fails.
    ScanOptionWidget *makePage(const kes::ScanOption &scan)
    {
        m_scan = scan;
        m_page = std::make_unique<ScanOptionWidget>(&m_scan);
        m_page->resize(560, 900);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }
    QListWidget *list(const char *name) { return m_page->findChild<QListWidget *>(name); }
    QSpinBox *spin(const char *name) { return m_page->findChild<QSpinBox *>(name); }
    RangeSlider *slider() { return m_page->findChild<RangeSlider *>("rangeSlider"); }
    // Types as a user would: it focuses the box and selects the inner line edit's text so the keys
    // replace it, then presses Return to commit the value.
    static void typeInto(QSpinBox *box, const QString &text)
    {
        box->setFocus();
        QLineEdit *edit = box->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The record the page writes into. Members are destroyed in reverse order, so m_page goes
    // before m_scan and never outlives it.
    kes::ScanOption m_scan;
    std::unique_ptr<ScanOptionWidget> m_page;
    kes::SerialPortLister m_previousLister;
};

void tst_ScanOptionWidget::init()
{
    // These three names sort differently as text and as numbers, so the page's port order shows
    // which rule it used.
    m_previousLister = kes::setSerialPortLister([] {
        return QStringList{"kesport10", "kesport2", "kesport3"};
    });
}

void tst_ScanOptionWidget::cleanup()
{
    // The page is destroyed before the previous lister is restored.
    m_page.reset();
    kes::setSerialPortLister(m_previousLister);
}

void tst_ScanOptionWidget::fillingKeepsOnlyWhatThePageOffers_data()
{
    QTest::addColumn<QStringList>("protocols");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QVector<qint32>>("baudrates");
    QTest::addColumn<QStringList>("keptProtocols");
    QTest::addColumn<QStringList>("keptPorts");
    QTest::addColumn<QVector<qint32>>("keptBaudrates");
    QTest::newRow("protocols come back in the page's order")
        << QStringList{"2.0", "1.0"} << QStringList() << QVector<qint32>()
        << QStringList{"1.0", "2.0"} << QStringList() << QVector<qint32>();
    // Of the five texts only 2.0 and one Modbus entry remain, listed in the page's row order.
    QTest::newRow("unknown protocol texts and duplicates drop out")
        << QStringList{"MODBUS", "modbus", "2.0", "3.0", "2.0"} << QStringList()
        << QVector<qint32>() << QStringList{"2.0", "MODBUS"} << QStringList() << QVector<qint32>();
    // 19200 is not a row of the rate list, so it is dropped. The second 57600 is kept once, and
    // 1000000 follows 57600 as it does in the list.
    QTest::newRow("a rate outside the standard list drops out")
        << QStringList() << QStringList() << QVector<qint32>{19200, 1000000, 57600, 57600}
        << QStringList() << QStringList() << QVector<qint32>{57600, 1000000};
    // kesport7 is not offered by the lister. The other two come back in numeric list order,
    // kesport2 before kesport10.
    QTest::newRow("a port not present drops out, the rest in list order")
        << QStringList() << QStringList{"kesport10", "kesport7", "kesport2"} << QVector<qint32>()
        << QStringList() << QStringList{"kesport2", "kesport10"} << QVector<qint32>();
}

void tst_ScanOptionWidget::fillingKeepsOnlyWhatThePageOffers()
{
    QFETCH(QStringList, protocols);
    QFETCH(QStringList, ports);
    QFETCH(QVector<qint32>, baudrates);
    kes::ScanOption scan;
    scan.protocols = kestest::protocolsOf(protocols);
    scan.ports = ports;
    scan.baudrates = baudrates;
    scan.idStart = 3;
    scan.idEnd = 9;
    scan.bridges = {{QStringLiteral("10.0.0.2"), 1470}};
    QVERIFY(makePage(scan));
    QTEST(kestest::protocolTexts(m_scan.protocols), "keptProtocols");
    QTEST(m_scan.ports, "keptPorts");
    QTEST(m_scan.baudrates, "keptBaudrates");
    // what the page does not show stays as it was
    QCOMPARE(m_scan.idStart, quint8(3));
    QCOMPARE(m_scan.idEnd, quint8(9));
    QCOMPARE(m_scan.bridges.size(), 1);
}

void tst_ScanOptionWidget::rowsShowTheFixedTextsAndCarryTheirValues()
{
    kes::ScanOption scan;
    scan.protocols = QVector<kes::Protocol>{kes::Protocol::Modbus};
    scan.baudrates = {9600, 4500000};
    QVERIFY(makePage(scan));
    QListWidget *protocols = list("protocolListWidget");
    // The protocol list has three rows and no "Select All" row, unlike the port and rate lists.
    QCOMPARE(protocols->count(), 3);
    QCOMPARE(protocols->item(0)->text(), QStringLiteral("Protocol 1.0"));
    QCOMPARE(protocols->item(1)->text(), QStringLiteral("Protocol 2.0"));
    QCOMPARE(protocols->item(2)->text(), QStringLiteral("ModbusRTU"));
    // As checkMarks reads the list, each row is one character, 'x' for checked and '-' for not.
    // Only ModbusRTU is checked.
    QCOMPARE(checkMarks(protocols), QStringLiteral("--x"));

    QListWidget *rates = list("baudrateListWidget");
    QStringList texts;
    for (int row = 0; row < rates->count(); ++row)
        texts << rates->item(row)->text();
    QCOMPARE(texts, (QStringList{"Select All", "9600 bps", "57600 bps", "115200 bps", "1000000 bps",
                                 "2000000 bps", "3000000 bps", "4000000 bps", "4500000 bps"}));
    // The "Select All" row carries -1 as its value; each rate row carries its rate, so row 3 holds
    // 115200.
    QCOMPARE(rates->item(0)->data(ScanOptionWidget::RowDataRole).toInt(), -1);
    QCOMPARE(rates->item(3)->data(ScanOptionWidget::RowDataRole).toInt(), 115200);
    // Two of the eight rates are chosen, 9600 and 4500000, so "Select All" stays unchecked.
    QCOMPARE(checkMarks(rates), QStringLiteral("-x------x"));
}

void tst_ScanOptionWidget::portsAreListedByTheirNumberWithoutNamesLackingADigit()
{
    // This replaces the lister from init for this test only; cleanup restores the one saved before
    // init.
    kes::setSerialPortLister([] {
        return QStringList{"kesport10", "nodigit", "kesport2", "kesport3"};
    });
    QVERIFY(makePage(kes::ScanOption()));
    QListWidget *ports = list("portListWidget");
    QStringList texts, data;
    for (int row = 0; row < ports->count(); ++row) {
        texts << ports->item(row)->text();
        data << ports->item(row)->data(ScanOptionWidget::RowDataRole).toString();
    }
    // The made-up names have no description to show in parentheses.
    QCOMPARE(texts, (QStringList{"Select All", "kesport2", "kesport3", "kesport10"}));
    // The -1 of "Select All" reads back as the text "-1", and the port rows carry their bare
    // names.
    QCOMPARE(data, (QStringList{"-1", "kesport2", "kesport3", "kesport10"}));
}

void tst_ScanOptionWidget::selectAllFollowsTheRowsAndSetsThemAll_data()
{
    QTest::addColumn<QString>("listName");
    QTest::newRow("ports") << "portListWidget";
    QTest::newRow("baud rates") << "baudrateListWidget";
}

void tst_ScanOptionWidget::selectAllFollowsTheRowsAndSetsThemAll()
{
    QFETCH(QString, listName);
    QVERIFY(makePage(kes::ScanOption()));
    QListWidget *rows = list(qPrintable(listName));
    const bool ports = listName == "portListWidget";
    auto chosen = [&] { return ports ? m_scan.ports.size() : m_scan.baudrates.size(); };
    // count leaves out the "Select All" row, and the marks strings span count + 1 characters to
    // include it.
    const int count = rows->count() - 1;
    const QString none = QString(count + 1, '-');
    const QString all = QString(count + 1, 'x');
    QCOMPARE(checkMarks(rows), none);

    // checking every row checks "Select All"
    for (int row = 1; row <= count; ++row)
        clickRow(rows, rows->item(row), false);
    QCOMPARE(checkMarks(rows), all);
    QCOMPARE(chosen(), count);
    // unchecking one row unchecks it
    clickRow(rows, rows->item(2), false);
    // Unchecking row 2 also clears "Select All". For the three ports the marks read "-x-x".
    QCOMPARE(checkMarks(rows), QStringLiteral("-x-") + QString(count - 2, 'x'));
    QCOMPARE(chosen(), count - 1);
    // "Select All" sets every row, and then clears every row
    clickRow(rows, rows->item(0), true);
    QCOMPARE(checkMarks(rows), all);
    QCOMPARE(chosen(), count);
    // "Select All" fills the record in row order: the ports in numeric order, the rates starting
    // with 9600.
    if (ports)
        QCOMPARE(m_scan.ports, (QStringList{"kesport2", "kesport3", "kesport10"}));
    else
        QCOMPARE(m_scan.baudrates.first(), 9600);
    // A second click on the now-checked "Select All" clears every row and empties the record.
    clickRow(rows, rows->item(0), false);
    QCOMPARE(checkMarks(rows), none);
    QCOMPARE(chosen(), 0);
}

void tst_ScanOptionWidget::withoutPortsTheListHoldsOnlyACheckedSelectAll()
{
    // With no ports offered, the saved kesport1 is dropped while the page fills. The lone "Select
    // All" row shows checked even though nothing is chosen.
    kes::setSerialPortLister([] { return QStringList(); });
    kes::ScanOption scan;
    scan.ports = QStringList{"kesport1"};
    QVERIFY(makePage(scan));
    QListWidget *ports = list("portListWidget");
    QCOMPARE(ports->count(), 1);
    QCOMPARE(ports->item(0)->checkState(), Qt::Checked);
    QVERIFY(m_scan.ports.isEmpty());
}

void tst_ScanOptionWidget::eachClickTogglesARowOnce_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("onCheckBox");
    // Each list is clicked once on the check box and once on the text. Row 1 of the protocol list
    // is Protocol 2.0, and the port and rate rows are past "Select All".
    for (const bool box : {false, true}) {
        const char *where = box ? "check box" : "text";
        QTest::addRow("protocol, %s", where) << "protocolListWidget" << 1 << box;
        QTest::addRow("port, %s", where) << "portListWidget" << 2 << box;
        QTest::addRow("baud rate, %s", where) << "baudrateListWidget" << 4 << box;
    }
}

void tst_ScanOptionWidget::eachClickTogglesARowOnce()
{
    QFETCH(QString, listName);
    QFETCH(int, row);
    QFETCH(bool, onCheckBox);
    QVERIFY(makePage(kes::ScanOption()));
    QListWidget *rows = list(qPrintable(listName));
    QListWidgetItem *item = rows->item(row);
    auto recorded = [&] {
        if (listName == "protocolListWidget")
            return kestest::protocolTexts(m_scan.protocols).join(',');
        if (listName == "portListWidget")
            return m_scan.ports.join(',');
        QStringList rates;
        for (const qint32 rate : qAsConst(m_scan.baudrates))
            rates << QString::number(rate);
        return rates.join(',');
    };
    // Protocol rows are recorded by protocol text, so row 1 maps to "2.0"; the other lists record
    // their row value as text.
    const QString value = listName == "protocolListWidget"
                              ? QStringLiteral("2.0")
                              : item->data(ScanOptionWidget::RowDataRole).toString();
    QSignalSpy changes(rows, &QListWidget::itemChanged);
    clickRow(rows, item, onCheckBox);
    QCOMPARE(item->checkState(), Qt::Checked);
    QCOMPARE(recorded(), value);
    // The check box click is one the list changed itself, before it reported the click.
    QCOMPARE(changes.count(), 1);
    // A second identical click must undo the first and leave the record empty.
    clickRow(rows, item, onCheckBox);
    QCOMPARE(item->checkState(), Qt::Unchecked);
    QCOMPARE(recorded(), QString());
}

void tst_ScanOptionWidget::aSpaceKeyToggleDoesNotSwallowTheNextClick()
{
    QVERIFY(makePage(kes::ScanOption()));
    QListWidget *protocols = list("protocolListWidget");
    protocols->setFocus();
    protocols->setCurrentRow(0);
    // Space toggles the current row, row 0, Protocol 1.0.
    QTest::keyClick(protocols, Qt::Key_Space);
    QCOMPARE(checkMarks(protocols), QStringLiteral("x--"));
    QCOMPARE(kestest::protocolTexts(m_scan.protocols), QStringList{"1.0"});
    QCoreApplication::processEvents(); // the user's next gesture comes later
    // The click on ModbusRTU must still toggle it after the key toggle. The record lists protocols
    // in row order, with Modbus read back as "MODBUS".
    clickRow(protocols, protocols->item(2), false);
    QCOMPARE(checkMarks(protocols), QStringLiteral("x-x"));
    QCOMPARE(kestest::protocolTexts(m_scan.protocols), (QStringList{"1.0", "MODBUS"}));
}

void tst_ScanOptionWidget::typedIdsKeepTheRangeInOrder_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("expectedEnd");
    // Typing 200 into the start box with the end at 100 raises the end to 200; typing 10 into the
    // end box with the start at 50 lowers the start to 10.
    QTest::newRow("start above the end raises the end") << 0 << 100 << "startIdSpinBox"
                                                        << "200" << 200 << 200;
    QTest::newRow("end below the start lowers the start") << 50 << 252 << "endIdSpinBox"
                                                          << "10" << 10 << 10;
    // Inside the range only the typed bound moves.
    QTest::newRow("start inside the range") << 0 << 100 << "startIdSpinBox"
                                            << "20" << 20 << 100;
    QTest::newRow("end inside the range") << 10 << 100 << "endIdSpinBox"
                                          << "252" << 10 << 252;
}

void tst_ScanOptionWidget::typedIdsKeepTheRangeInOrder()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, expectedStart);
    QFETCH(int, expectedEnd);
    kes::ScanOption scan;
    scan.idStart = quint8(start);
    scan.idEnd = quint8(end);
    QVERIFY(makePage(scan));
    typeInto(spin(qPrintable(box)), typed);
    QCOMPARE(int(m_scan.idStart), expectedStart);
    QCOMPARE(int(m_scan.idEnd), expectedEnd);
    // The record, both spin boxes and both slider handles must all agree after a single edit.
    QCOMPARE(spin("startIdSpinBox")->value(), expectedStart);
    QCOMPARE(spin("endIdSpinBox")->value(), expectedEnd);
    QCOMPARE(slider()->minimumValue(), expectedStart);
    QCOMPARE(slider()->maximumValue(), expectedEnd);
}

void tst_ScanOptionWidget::idsAbove252CannotBeEntered()
{
    QVERIFY(makePage(kes::ScanOption()));
    // 300 is typed into a box whose maximum is 252, so the committed end cannot exceed 252.
    typeInto(spin("endIdSpinBox"), "300");
    QVERIFY(m_scan.idEnd <= 252);
    QCOMPARE(spin("endIdSpinBox")->maximum(), 252);
    QCOMPARE(slider()->maximum(), 252);
    // The slider clamps a handle set past its maximum, and the record follows at 252.
    slider()->setMaximumValue(400);
    QCOMPARE(int(m_scan.idEnd), 252);
}

void tst_ScanOptionWidget::slidingTheRangeMovesTheSpinBoxesAndTheRecord()
{
    QVERIFY(makePage(kes::ScanOption()));
    slider()->setMinimumValue(30);
    QCOMPARE(spin("startIdSpinBox")->value(), 30);
    QCOMPARE(int(m_scan.idStart), 30);
    // The upper handle set to 12, below the lower handle at 30, pulls the lower one down too, so
    // the range becomes 12..12.
    slider()->setMaximumValue(12);
    QCOMPARE(spin("startIdSpinBox")->value(), 12);
    QCOMPARE(spin("endIdSpinBox")->value(), 12);
    QCOMPARE(int(m_scan.idStart), 12);
    QCOMPARE(int(m_scan.idEnd), 12);
}

void tst_ScanOptionWidget::fillingTheIdRangeWritesNothingBack()
{
    // A reversed range from the file shows as it is and stays in the record until the user
    // changes the range.
    kes::ScanOption scan;
    scan.idStart = 100;
    scan.idEnd = 50;
    QVERIFY(makePage(scan));
    QCOMPARE(int(m_scan.idStart), 100);
    QCOMPARE(int(m_scan.idEnd), 50);
    // The start box shows a value above the end box, yet none of the adjustment seen when typing
    // takes place.
    QCOMPARE(spin("startIdSpinBox")->value(), 100);
    QCOMPARE(spin("endIdSpinBox")->value(), 50);
}

QTEST_MAIN(tst_ScanOptionWidget)
#include "tst_scanoptionwidget.moc"
