// The options dialog on its own: the five pages by number, the page list, Return and Enter
// kept from closing it, and the copy it edits.
#include "comm/serialports.h"
#include "devmodel/options.h"
#include "options/optionsdialog.h"
#include "resources/kesresources.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

// Most tests build the dialog from a default Options and a page number, then look up its parts by
// object name.
class tst_OptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The lister makes the scan page see a single port without real
    // hardware, and the resources give the list entries their icons.
    void initTestCase()
    {
        kes::setSerialPortLister([] { return QStringList{"kesport1"}; });
        kes::initResources(); // the page icons
    }

    void pagesAreListedInOrderWithTheirTitles();
    void aPageNumberShowsItsPageAndOtherNumbersShowScan_data();
    void aPageNumberShowsItsPageAndOtherNumbersShowScan();
    void choosingAListEntryShowsItsPage();
    void aSelectedPageRowShowsItsWholeIcon();
    void returnAndEnterInASpinBoxTakeTheValueButKeepTheDialogOpen_data();
    void returnAndEnterInASpinBoxTakeTheValueButKeepTheDialogOpen();
    void escapeAndCancelRejectAndOkAccepts_data();
    void escapeAndCancelRejectAndOkAccepts();
    void pagesEditTheCopyAndEverythingElsePassesThrough();
};

// The list entries and the stack's pages must come in the same order: Scan, Control, Graph,
// Shortcuts, Logging.
void tst_OptionsDialog::pagesAreListedInOrderWithTheirTitles()
{
    OptionsDialog dialog(kes::Options(), 0);
    auto *list = dialog.findChild<QListWidget *>("listWidget");
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    QCOMPARE(texts, (QStringList{"Scan", "Control", "Graph", "Shortcuts", "Logging"}));
    auto *stack = dialog.findChild<QStackedWidget *>("optionStack");
    QStringList pages;
    for (int i = 0; i < stack->count(); ++i)
        pages << stack->widget(i)->metaObject()->className();
    QCOMPARE(pages, (QStringList{"ScanOptionWidget", "ControlOptionWidget", "GraphOptionWidget",
                                 "ShortcutOptionWidget", "LoggingOptionWidget"}));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(dialog.minimumSize(), QSize(300, 300));
}

// The page numbers 0, 1, 2, 5 and 7 name the five pages. Any other number, including negative ones
// and numbers past the last page, falls back to Scan, page 0.
void tst_OptionsDialog::aPageNumberShowsItsPageAndOtherNumbersShowScan_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("title");
    QTest::newRow("0") << 0 << 0 << "Scan";
    QTest::newRow("1") << 1 << 1 << "Control";
    QTest::newRow("2") << 2 << 2 << "Graph";
    QTest::newRow("5") << 5 << 5 << "Shortcuts";
    QTest::newRow("7") << 7 << 7 << "Logging";
    for (const int other : {3, 4, 6, -1, 8, 100})
        QTest::addRow("%d", other) << other << 0 << "Scan";
}

void tst_OptionsDialog::aPageNumberShowsItsPageAndOtherNumbersShowScan()
{
    QFETCH(int, requested);
    QFETCH(int, shown);
    QFETCH(QString, title);
    OptionsDialog dialog(kes::Options(), requested);
    QCOMPARE(dialog.page(), shown);
    QCOMPARE(dialog.findChild<QLabel *>("title")->text(), title);
    QCOMPARE(dialog.findChild<QListWidget *>("listWidget")->currentItem()->text(), title);
    // The stack index is the page number's position in {0, 1, 2, 5, 7}. For example, 5 gives index
    // 3 and 7 gives index 4.
    QCOMPARE(dialog.findChild<QStackedWidget *>("optionStack")->currentIndex(),
             QVector<int>({0, 1, 2, 5, 7}).indexOf(shown));
}

// Choosing list row 4 gives page 7 and stack index 4, and row 3 gives page 5, so the dialog
// translates list rows into page numbers.
void tst_OptionsDialog::choosingAListEntryShowsItsPage()
{
    OptionsDialog dialog(kes::Options(), 0);
    auto *list = dialog.findChild<QListWidget *>("listWidget");
    auto *stack = dialog.findChild<QStackedWidget *>("optionStack");
    list->setCurrentRow(4);
    QCOMPARE(dialog.page(), 7);
    QCOMPARE(stack->currentIndex(), 4);
    QCOMPARE(dialog.findChild<QLabel *>("title")->text(), QStringLiteral("Logging"));
    list->setCurrentRow(3);
    QCOMPARE(dialog.page(), 5);
    // choosing the entry that is already current changes nothing
    QSignalSpy changed(stack, &QStackedWidget::currentChanged);
    list->setCurrentRow(3);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(dialog.page(), 5);
}

// For each entry, the icon must still show clearly against the selection colour of its selected
// row.
void tst_OptionsDialog::aSelectedPageRowShowsItsWholeIcon()
{
    OptionsDialog dialog(kes::Options(), 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QListWidget *>("listWidget");
    // A pixel stands out when its red, green and blue distances from the selection colour add up
    // to more than 90. For example, white gives 225 + 119 + 26 = 370.
    const QColor selection(0x1E, 0x88, 0xE5);
    const auto standsOut = [&selection](QRgb pixel) {
        const QColor c(pixel);
        return qAbs(c.red() - selection.red()) + qAbs(c.green() - selection.green()) +
                   qAbs(c.blue() - selection.blue()) >
               90;
    };
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        list->setCurrentItem(item);
        // what the icon covers: its opaque pixels
        const QImage icon = item->icon().pixmap(list->iconSize()).toImage();
        int drawn = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                drawn += qAlpha(icon.pixel(x, y)) > 160;
        QVERIFY(drawn > 0);
        // what shows of it on the selected row: the row's pixels left of the text
        const QRect rowRect = list->visualItemRect(item);
        const QImage shown = list->viewport()->grab(rowRect).toImage();
        // A pixel near the row's right edge must be the selection colour itself, which confirms
        // the row is painted as selected.
        QCOMPARE(QColor(shown.pixel(shown.width() - 2, 1)), selection);
        int visible = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < list->iconSize().width() + 6 && x < shown.width(); ++x)
                visible += standsOut(shown.pixel(x, y));
        // At least 80% of the drawn pixels must stand out, compared in integers. For example, 100
        // drawn pixels need 80 visible ones.
        QVERIFY2(visible * 10 >= drawn * 8,
                 qPrintable(QStringLiteral("%1: %2 of %3 icon pixels stand out")
                                .arg(item->text())
                                .arg(visible)
                                .arg(drawn)));
    }
}

// Spin boxes on the Scan, Graph and Logging pages, chosen by page number, each get Return or
// Enter.
void tst_OptionsDialog::returnAndEnterInASpinBoxTakeTheValueButKeepTheDialogOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("box");
    QTest::newRow("Return, scan start ID") << int(Qt::Key_Return) << 0 << "startIdSpinBox";
    QTest::newRow("Enter, scan end ID") << int(Qt::Key_Enter) << 0 << "endIdSpinBox";
    QTest::newRow("Return, graph interval") << int(Qt::Key_Return) << 2 << "readIntervalSpinBox";
    QTest::newRow("Enter, logging interval") << int(Qt::Key_Enter) << 7 << "intervalSpinBox";
}

void tst_OptionsDialog::returnAndEnterInASpinBoxTakeTheValueButKeepTheDialogOpen()
{
    QFETCH(int, key);
    QFETCH(int, page);
    QFETCH(QString, box);
    OptionsDialog dialog(kes::Options(), page);
    // The spy counts any close, whether it comes from accept or from reject.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *spin = dialog.findChild<QSpinBox *>(box);
    QVERIFY(spin && spin->isVisible());
    spin->setFocus();
    // Keys go to the spin box's inner line edit. Selecting all first makes the typed "7" replace
    // the old value.
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, "7");
    // Return or Enter must commit the typed value without closing the dialog, so finished must not
    // fire.
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(spin->value(), 7);
    QVERIFY(dialog.isVisible());
    QCOMPARE(finished.count(), 0);
    // the value reached the copy
    const kes::Options &o = dialog.options();
    // Maps the box to the field of the dialog's copy that it edits.
    const int stored = box == "startIdSpinBox"        ? o.scan.idStart
                       : box == "endIdSpinBox"        ? o.scan.idEnd
                       : box == "readIntervalSpinBox" ? o.graph.interval
                                                      : o.logging.graphInterval;
    QCOMPARE(stored, 7);
}

void tst_OptionsDialog::escapeAndCancelRejectAndOkAccepts_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("Cancel") << "cancelButton" << int(QDialog::Rejected);
    QTest::newRow("OK") << "okButton" << int(QDialog::Accepted);
}

void tst_OptionsDialog::escapeAndCancelRejectAndOkAccepts()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    OptionsDialog dialog(kes::Options(), 0);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (how == "escape")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.findChild<QPushButton *>(how)->click();
    // Each way of leaving the dialog must finish it exactly once, with a result of Rejected or
    // Accepted.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), result);
}

// Sets fields with no editor on any page next to two that are edited, then checks that the dialog
// works on its own copy.
void tst_OptionsDialog::pagesEditTheCopyAndEverythingElsePassesThrough()
{
    kes::Options original;
    original.scan.protocols = QVector<kes::Protocol>{kes::Protocol::Version2};
    original.scan.ports = QStringList{"kesport1"};
    original.scan.baudrates = {57600};
    original.language = "ko";
    original.packet.presets = {{"Ping", "FF FF FD 00"}};
    original.develop.readInterval = 33;
    original.recoveryPort = "kesport9";
    original.logging.graphInterval = 250;
    const kes::Options before = original;
    OptionsDialog dialog(original, 7);
    // filling the pages changed nothing that was valid
    QVERIFY(dialog.options() == original);
    dialog.findChild<QSpinBox *>("intervalSpinBox")->setValue(500);
    dialog.findChild<QSpinBox *>("endIdSpinBox")->setValue(20);
    // Edits in the dialog never reach the Options value it was built from.
    QVERIFY(original == before);
    QCOMPARE(dialog.options().logging.graphInterval, 500);
    QCOMPARE(int(dialog.options().scan.idEnd), 20);
    // Fields with no editor on any page come through unchanged.
    QCOMPARE(dialog.options().packet.presets.size(), 1);
    QCOMPARE(dialog.options().language, QStringLiteral("ko"));
    QCOMPARE(dialog.options().develop.readInterval, 33);
    QCOMPARE(dialog.options().recoveryPort, QStringLiteral("kesport9"));
    // edits stay while the user moves between pages
    dialog.setPage(OptionsDialog::Scan);
    dialog.setPage(OptionsDialog::Logging);
    // The edited value is still shown after leaving the Logging page and coming back.
    QCOMPARE(dialog.findChild<QSpinBox *>("intervalSpinBox")->value(), 500);
}

QTEST_MAIN(tst_OptionsDialog)
#include "tst_optionsdialog.moc"
