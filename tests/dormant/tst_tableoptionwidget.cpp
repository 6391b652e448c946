// The item visibility page: names move between the sorted hidden and visible lists, and the
// control options' hidden list follows the hidden list after every move.
#include "devmodel/options.h"
#include "dormant/tableoptionwidget.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

} // namespace

class tst_TableOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void listsAreFilledSortedFromTheRecord();
    void emptyListsStayEmptyWhateverIsPressed();
    void movesFollowTheButtonsAndDoubleClicks_data();
    void movesFollowTheButtonsAndDoubleClicks();
    void aNameNoDescriptionOffersIsDroppedOnceShown();
    void showAllThenHideAllHidesEveryNameSorted();

private:
    QListWidget *list(TableOptionWidget &page, const char *name)
    {
        return page.findChild<QListWidget *>(name);
    }
};

void tst_TableOptionWidget::listsAreFilledSortedFromTheRecord()
{
    kes::ControlOption control;
    control.tableItems = QStringList{"LED", "ID", "Goal Position", "Baud Rate"};
    // The hidden names are unsorted and repeat "LED", so this test shows that the page sorts them
    // and keeps both copies.
    control.hiddenItems = QStringList{"LED", "Baud Rate", "LED"};
    TableOptionWidget page(&control);
    // The hidden list is sorted with its duplicate kept. The shown list holds the table items that
    // are not hidden, also sorted, so "Goal Position" comes before "ID".
    QCOMPARE(texts(list(page, "hideList")), (QStringList{"Baud Rate", "LED", "LED"}));
    QCOMPARE(texts(list(page, "showList")), (QStringList{"Goal Position", "ID"}));
    QCOMPARE(control.hiddenItems, (QStringList{"LED", "Baud Rate", "LED"})); // untouched
    page.findChild<QPushButton *>("hideButton")->click();                    // nothing selected
    // Even with nothing to move, the click rewrites hiddenItems from the sorted hidden list, which
    // is why its order changes here. tableItems is left as it was.
    QCOMPARE(control.hiddenItems, (QStringList{"Baud Rate", "LED", "LED"}));
    QCOMPARE(control.tableItems, (QStringList{"LED", "ID", "Goal Position", "Baud Rate"}));
}

void tst_TableOptionWidget::emptyListsStayEmptyWhateverIsPressed()
{
    // A default record has no table items and no hidden items, so both lists start empty.
    kes::ControlOption control;
    TableOptionWidget page(&control);
    // Each of the four buttons is pressed in turn on the empty lists, and after every press
    // hiddenItems must still hold no name.
    for (const char *button : {"showButton", "hideButton", "showAllButton", "hideAllButton"}) {
        page.findChild<QPushButton *>(button)->click();
        QVERIFY(control.hiddenItems.isEmpty());
    }
    QCOMPARE(list(page, "hideList")->count() + list(page, "showList")->count(), 0);
}

void tst_TableOptionWidget::movesFollowTheButtonsAndDoubleClicks_data()
{
    // Each row gives an action, the entries to select, and the hidden and shown lists expected
    // afterwards. The action is either a button name or the name of a list to double-click in.
    // Every row starts again from the same record.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shown");
    // start: hidden "ID", "Model Number", "Torque Enable"; shown "Goal Position", "LED"
    QTest::newRow("show two selected")
        << "showButton" << QStringList{"ID", "Torque Enable"} << QStringList{"Model Number"}
        << QStringList{"Goal Position", "ID", "LED", "Torque Enable"};
    // "LED" is only in the shown list, so hiding it places it in sorted position between "ID" and
    // "Model Number".
    QTest::newRow("hide one selected") << "hideButton" << QStringList{"LED"}
                                       << QStringList{"ID", "LED", "Model Number", "Torque Enable"}
                                       << QStringList{"Goal Position"};
    QTest::newRow("show all") << "showAllButton" << QStringList{} << QStringList{}
                              << QStringList{"Goal Position", "ID", "LED", "Model Number",
                                             "Torque Enable"};
    // For a double-click the action is the list's object name, and only the first selected name is
    // used. Double-clicking a hidden entry moves it to the shown list.
    QTest::newRow("double-click hidden")
        << "hideList" << QStringList{"Model Number"} << QStringList{"ID", "Torque Enable"}
        << QStringList{"Goal Position", "LED", "Model Number"};
    QTest::newRow("double-click shown")
        << "showList" << QStringList{"Goal Position"}
        << QStringList{"Goal Position", "ID", "Model Number", "Torque Enable"}
        << QStringList{"LED"};
}

void tst_TableOptionWidget::movesFollowTheButtonsAndDoubleClicks()
{
    QFETCH(QString, action);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shown);
    kes::ControlOption control;
    control.tableItems = QStringList{"ID", "Model Number", "Goal Position", "LED", "Torque Enable"};
    // These names are unsorted on purpose. The page sorts them into "ID", "Model Number", "Torque
    // Enable", which is the start state the data rows assume.
    control.hiddenItems = QStringList{"Torque Enable", "ID", "Model Number"};
    TableOptionWidget page(&control);
    // The page is shown and exposed so that visualItemRect gives a real position for the mouse
    // events.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Actions that end in "List" are list names from the data and are handled by a double-click;
    // every other action is a button name.
    if (action.endsWith("List")) {
        QListWidget *source = page.findChild<QListWidget *>(action);
        QListWidgetItem *item = source->findItems(selected.first(), Qt::MatchExactly).first();
        const QRect rect = source->visualItemRect(item);
        // A double-click reaches the view only after the press that picked the entry.
        QTest::mouseClick(source->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(source->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        // Each selected name is selected in whichever list holds it. Searching both lists lets one
        // loop serve the show rows and the hide rows alike.
        for (QListWidget *source : {list(page, "hideList"), list(page, "showList")}) {
            for (const QString &name : selected) {
                for (QListWidgetItem *item : source->findItems(name, Qt::MatchExactly))
                    item->setSelected(true);
            }
        }
        page.findChild<QPushButton *>(action)->click();
    }
    QCOMPARE(texts(list(page, "hideList")), hidden);
    QCOMPARE(texts(list(page, "showList")), shown);
    // After every move, hiddenItems must equal the hidden list exactly, in its sorted order.
    QCOMPARE(control.hiddenItems, hidden);
}

void tst_TableOptionWidget::aNameNoDescriptionOffersIsDroppedOnceShown()
{
    kes::ControlOption control;
    control.tableItems = QStringList{"ID"};
    control.hiddenItems = QStringList{"Retired Item"};
    {
        // This inner scope destroys the first page before a second one is built from the same
        // record.
        TableOptionWidget page(&control);
        QCOMPARE(texts(list(page, "hideList")), QStringList{"Retired Item"});
        page.findChild<QPushButton *>("showAllButton")->click();
        QCOMPARE(texts(list(page, "showList")), (QStringList{"ID", "Retired Item"}));
        // Showing everything leaves no hidden name, including the one that no table item matches.
        QVERIFY(control.hiddenItems.isEmpty());
    }
    // The shown list is built from tableItems only. A name that has left hiddenItems and is not in
    // tableItems therefore appears in neither list.
    TableOptionWidget later(&control);
    QCOMPARE(texts(list(later, "showList")), QStringList{"ID"});
    QCOMPARE(list(later, "hideList")->count(), 0);
}

void tst_TableOptionWidget::showAllThenHideAllHidesEveryNameSorted()
{
    kes::ControlOption control;
    control.tableItems = QStringList{"b", "D", "a", "C"};
    // After show all and then hide all, every table item must be hidden, in the page's sorted
    // order.
    control.hiddenItems = QStringList{"C", "a"};
    TableOptionWidget page(&control);
    page.findChild<QPushButton *>("showAllButton")->click();
    page.findChild<QPushButton *>("hideAllButton")->click();
    QCOMPARE(list(page, "showList")->count(), 0);
    // The expected list is sorted with a locale-aware comparison, so the check follows the active
    // locale rather than plain code-point order.
    QStringList all = control.tableItems;
    std::sort(all.begin(), all.end(), [](const QString &x, const QString &y) {
        return QString::localeAwareCompare(x, y) < 0;
    });
    QCOMPARE(control.hiddenItems, all);
}

QTEST_MAIN(tst_TableOptionWidget)
#include "tst_tableoptionwidget.moc"
