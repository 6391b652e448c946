// The Shortcuts page of the options and its key capture: the ten tool rows and the write
// rows, the setting group's three looks, keys taken only from the capture edit and refused
// when in use, and Add and Remove (also by the Delete key).
#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "options/kesshortcutedit.h"
#include "options/shortcutoptionwidget.h"
#include "support/modalanswerer.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>

namespace {

// Builds one stored shortcut record; item and value default to empty and zero, which is how the
// tool entries are stored.
kes::ShortcutItem entry(const QString &command, const QString &key, const QString &item = {},
                        int value = 0)
{
    kes::ShortcutItem e;
    e.command = command;
    e.item = item;
    e.value = value;
    e.key = key;
    return e;
}

// the record's entries as "command/item/value/key"
QStringList entries(const kes::ShortcutOption &option)
{
    QStringList out;
    for (const kes::ShortcutItem &e : option.shortcuts)
        out << QStringLiteral("%1/%2/%3/%4").arg(e.command, e.item).arg(e.value).arg(e.key);
    return out;
}

// Expected entries for the tool rows in kes::toolNames order, each with its key from the map or an
// empty key; {{"Options", "F4"}} puts "Options//0/F4" at Options' place and "<tool>//0/"
// everywhere else, so each comparison also checks that keyless tools are written.
QStringList toolEntries(const QMap<QString, QString> &keys = {})
{
    QStringList out;
    for (const QString &tool : kes::toolNames)
        out << QStringLiteral("%1//0/%2").arg(tool, keys.value(tool));
    return out;
}

} // namespace

class tst_ShortcutOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void captureRecordsOneKeyWithItsModifiers_data();
    void captureRecordsOneKeyWithItsModifiers();

    void freshListShowsTheTenToolsAndTheFirstChangeStoresThemAll();
    void storedEntriesFillToolAndWriteRows();
    void settingGroupShowsTheSelectedRow();
    void aNewKeyIsStoredForTheSelectedRow();
    void aKeyInUseIsRefusedWithAMessage_data();
    void aKeyInUseIsRefusedWithAMessage();
    void addAppendsAGoalPositionWriteRowAndSelectsIt();
    void itemAndValueEditTheSelectedWriteRow();
    void removeClearsAToolKeyAndDeletesAWriteRow_data();
    void removeClearsAToolKeyAndDeletesAWriteRow();
    void afterRemovingAWriteRowNoEditReachesAnyRow();
    void aWriteRowSelectedAfterAToolRemoveCanBeEdited();

private:
    // Each page gets a fresh record that it edits in place, so the tests read m_option back after
    // each UI action. The page is shown and waited on because look() relies on isVisible, which
    // stays false for a widget that was never shown.
    bool makePage(const QVector<kes::ShortcutItem> &items)
    {
        // The fixture object lives through all test functions, so the record is reset before the
        // new items go in.
        m_option = kes::ShortcutOption();
        m_option.shortcuts = items;
        m_option.itemNames = kes::graphItemNames;
        // Assigning a new page destroys any earlier one.
        m_page = std::make_unique<ShortcutOptionWidget>(&m_option);
        m_page->resize(560, 700);
        m_page->show();
        // A window that is never exposed returns false, which each caller turns into a failed
        // QVERIFY.
        return QTest::qWaitForWindowExposed(m_page.get());
    }
    // These lookups go by object name and return null when the page has no child of that name.
    QTreeView *view() { return m_page->findChild<QTreeView *>("shortcutView"); }
    QAbstractItemModel *model() { return view()->model(); }
    KesShortcutEdit *keyEdit() { return m_page->findChild<KesShortcutEdit *>("keyEdit"); }
    QComboBox *itemBox() { return m_page->findChild<QComboBox *>("itemComboBox"); }
    QSpinBox *valueBox() { return m_page->findChild<QSpinBox *>("valueSpinBox"); }
    QLabel *commandLabel() { return m_page->findChild<QLabel *>("commandLabel"); }
    // The tests rely on this change of the current index to move the setting group to the row.
    void select(int row) { view()->setCurrentIndex(model()->index(row, 0)); }
    // Column 0 holds the command or write item, column 1 the value ("-" for tools) and column 2
    // the key, as the tests below check.
    QString cell(int row, int column) { return model()->index(row, column).data().toString(); }
    // which of the setting group's editors are shown: command label, item list, value box
    QString look()
    {
        // Gives "c-- no key" with nothing selected, "c-- key" for a tool row and "-iv key" for a
        // write row, as the tests compare.
        return QStringLiteral("%1%2%3 %4")
            .arg(commandLabel()->isVisible() ? 'c' : '-')
            .arg(itemBox()->isVisible() ? 'i' : '-')
            .arg(valueBox()->isVisible() ? 'v' : '-')
            .arg(keyEdit()->isEnabled() ? "key" : "no key");
    }

    // The page keeps a pointer to this record. m_page is declared after it, so it is destroyed
    // first, and the record outlives the page.
    kes::ShortcutOption m_option;
    std::unique_ptr<ShortcutOptionWidget> m_page;
};

// Runs after every test function and every data row.
void tst_ShortcutOptionWidget::cleanup()
{
    // The key edit's clear button fades in and out by an animation that nothing owns; it
    // ends on its own, but not if the program ends first.
    if (m_page)
        if (auto *fade = keyEdit()->findChild<QToolButton *>()) {
            // The button shows only while the edit has text, so its fade ends at full opacity then
            // and at zero otherwise; QTRY_COMPARE spins the event loop until the fade reaches that
            // value or times out.
            const qreal end = keyEdit()->text().isEmpty() ? 0.0 : 1.0;
            QTRY_COMPARE(fade->property("opacity").toReal(), end);
        }
    // Destroying the page here, not at the next makePage, leaves no window behind after each test.
    m_page.reset();
    // Runs the deleteLater calls posted while the page was destroyed, before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_ShortcutOptionWidget::captureRecordsOneKeyWithItsModifiers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("recorded"); // empty: nothing recorded
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << "F5";
    // Shift with a function key is recorded without the Shift, while Ctrl, Alt and Meta are kept,
    // as the next rows show.
    QTest::newRow("Shift+F1 records F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << "F1";
    QTest::newRow("Ctrl+Alt+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::AltModifier)
                                << "Ctrl+Alt+S";
    QTest::newRow("Meta+Delete") << int(Qt::Key_Delete) << int(Qt::MetaModifier) << "Meta+Del";
    QTest::newRow("a letter") << int(Qt::Key_Q) << int(Qt::NoModifier) << "Q";
    // A modifier pressed alone, or an unknown key, records nothing and leaves the earlier text.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "";
    QTest::newRow("Control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << "";
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << int(Qt::AltModifier) << "";
    QTest::newRow("Meta alone") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << "";
    QTest::newRow("unknown key") << int(Qt::Key_unknown) << int(Qt::NoModifier) << "";
}

void tst_ShortcutOptionWidget::captureRecordsOneKeyWithItsModifiers()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, recorded);
    // A bare edit with no page, so only the capture itself is tested.
    KesShortcutEdit edit;
    // The starting text lets the rows that expect nothing show that the text is left as it was.
    edit.setText("F9");
    QSignalSpy changed(&edit, &KesShortcutEdit::keyChanged);
    // sent as the window system does; the test's own key clicks know no "unknown" key
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(&edit, &press);
    if (recorded.isEmpty()) {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(edit.text(), QStringLiteral("F9"));
    } else {
        QCOMPARE(changed.count(), 1);
        // The signal's argument is the same text the edit then shows.
        QCOMPARE(changed.first().first().toString(), recorded);
        QCOMPARE(edit.text(), recorded);
    }
}

void tst_ShortcutOptionWidget::freshListShowsTheTenToolsAndTheFirstChangeStoresThemAll()
{
    // An empty stored list still shows one row per tool.
    QVERIFY(makePage({}));
    QCOMPARE(model()->rowCount(), 10);
    QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Command"));
    QCOMPARE(model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Key"));
    QStringList names;
    for (int row = 0; row < 10; ++row) {
        names << cell(row, 0);
        // CommandRole holds the tool's command name, and the display text of column 0 is gathered
        // and compared with the same list below.
        QCOMPARE(model()->index(row, 0).data(ShortcutOptionWidget::CommandRole).toString(),
                 kes::toolNames.at(row));
        QCOMPARE(cell(row, 1), QStringLiteral("-"));
        QCOMPARE(cell(row, 2), QString());
    }
    QCOMPARE(names, kes::toolNames);
    QVERIFY(m_option.shortcuts.isEmpty()); // nothing written before a change
    // With nothing selected only the command label shows, reading "-", and the key edit is
    // disabled.
    QCOMPARE(look(), QStringLiteral("c-- no key"));
    QCOMPARE(commandLabel()->text(), QStringLiteral("-"));

    // Row 3 is the Options tool, as the expected entries show.
    select(3);
    // This first change writes every tool row, with or without a key, in tool order.
    QTest::keyClick(keyEdit(), Qt::Key_F4);
    QCOMPARE(entries(m_option), toolEntries({{"Options", "F4"}}));
}

void tst_ShortcutOptionWidget::storedEntriesFillToolAndWriteRows()
{
    // two entries for Scan: the first counts; an unknown command becomes a write row
    QVERIFY(makePage({entry("Scan", "F2"), entry("Write", "Ctrl+1", "Goal Velocity", -30),
                      entry("Scan", "F12"), entry("Jump", "Ctrl+2", "Present Load", 5)}));
    // Ten tool rows plus two write rows: the Write entry, and the Jump entry whose unknown command
    // turns into a write row.
    QCOMPARE(model()->rowCount(), 12);
    // Row 1 is Scan and keeps F2 from the first Scan entry; F12 is not shown.
    QCOMPARE(cell(1, 2), QStringLiteral("F2"));
    QCOMPARE(cell(10, 0), QStringLiteral("Goal Velocity"));
    QCOMPARE(cell(10, 1), QStringLiteral("-30"));
    QCOMPARE(cell(10, 2), QStringLiteral("Ctrl+1"));
    QCOMPARE(cell(11, 0), QStringLiteral("Present Load"));

    // Row 0 is Knowbase, as the expected entries show.
    select(0);
    QTest::keyClick(keyEdit(), Qt::Key_F1);
    // After the store, the Jump entry comes back as a Write entry and the second Scan entry is
    // gone.
    QCOMPARE(entries(m_option), toolEntries({{"Knowbase", "F1"}, {"Scan", "F2"}})
                                    << "Write/Goal Velocity/-30/Ctrl+1"
                                    << "Write/Present Load/5/Ctrl+2");
}

void tst_ShortcutOptionWidget::settingGroupShowsTheSelectedRow()
{
    QVERIFY(makePage({entry("Graph", "F6"), entry("Write", "Ctrl+5", "Goal PWM", 70)}));
    // Row 4 is the Graph tool.
    select(4);
    QCOMPARE(look(), QStringLiteral("c-- key"));
    QCOMPARE(commandLabel()->text(), QStringLiteral("Graph"));
    QCOMPARE(keyEdit()->text(), QStringLiteral("F6"));
    // Row 10 is the first write row, here the Goal PWM entry.
    select(10);
    // For a write row the command label hides, and the item list and value box show in its place.
    QCOMPARE(look(), QStringLiteral("-iv key"));
    QCOMPARE(itemBox()->currentText(), QStringLiteral("Goal PWM"));
    QCOMPARE(valueBox()->value(), 70);
    QCOMPARE(keyEdit()->text(), QStringLiteral("Ctrl+5"));
    // showing the row's own values changes nothing in it
    QCOMPARE(cell(10, 0), QStringLiteral("Goal PWM"));
    QCOMPARE(cell(10, 1), QStringLiteral("70"));
}

void tst_ShortcutOptionWidget::aNewKeyIsStoredForTheSelectedRow()
{
    // The write row starts with no key.
    QVERIFY(makePage({entry("Write", "", "Goal PWM", 70)}));
    select(10);
    QTest::keyClick(keyEdit(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(cell(10, 2), QStringLiteral("Ctrl+G"));
    QCOMPARE(entries(m_option).last(), QStringLiteral("Write/Goal PWM/70/Ctrl+G"));
    // the clear button empties the field only
    keyEdit()->clear();
    // The row keeps Ctrl+G, so an emptied edit is not taken as a new key.
    QCOMPARE(cell(10, 2), QStringLiteral("Ctrl+G"));
}

void tst_ShortcutOptionWidget::aKeyInUseIsRefusedWithAMessage_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    // Each row gives the row to select and the key to press; F2 belongs to Scan on row 1 and F8 to
    // the write row on row 10.
    QTest::newRow("the row's own key") << 1 << int(Qt::Key_F2);
    QTest::newRow("another row's key") << 10 << int(Qt::Key_F2);
    // A write row's key also counts as in use when pressed on a tool row.
    QTest::newRow("a write row's key on a tool") << 0 << int(Qt::Key_F8);
}

void tst_ShortcutOptionWidget::aKeyInUseIsRefusedWithAMessage()
{
    QFETCH(int, row);
    QFETCH(int, key);
    QVERIFY(makePage(QVector<kes::ShortcutItem>{entry("Scan", "F2")}
                     << entry("Write", "F8", "Goal PWM", 1)));
    select(0);
    QTest::keyClick(keyEdit(), Qt::Key_F1); // the first change stores the whole list
    // The snapshot is taken after the first store, so the comparison covers the whole stored list.
    const QStringList before = entries(m_option);
    select(row);
    // The row's key is kept to check that both the cell and the edit still show it after the
    // refusal.
    const QString rowKey = cell(row, 2);
    QString seen;
    // The callback gets each modal widget; for a message box it records the text, checks the title
    // and the warning icon, and clicks the default button so the box closes.
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen = box->text();
            QCOMPARE(box->windowTitle(), QStringLiteral("Kestrix Quillon 2.0"));
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->defaultButton()->click();
        }
    });
    QTest::keyClick(keyEdit(), Qt::Key(key));
    QCOMPARE(seen, QStringLiteral("Key you entered is in use."));
    QCOMPARE(entries(m_option), before);
    QCOMPARE(cell(row, 2), rowKey);
    // The edit goes back to the row's key instead of showing the refused one.
    QCOMPARE(keyEdit()->text(), rowKey);
}

void tst_ShortcutOptionWidget::addAppendsAGoalPositionWriteRowAndSelectsIt()
{
    QVERIFY(makePage({}));
    m_page->findChild<QPushButton *>("addButton")->click();
    QCOMPARE(model()->rowCount(), 11);
    // An added row defaults to item Goal Position, value 0 and no key.
    QCOMPARE(cell(10, 0), QStringLiteral("Goal Position"));
    QCOMPARE(cell(10, 1), QStringLiteral("0"));
    QCOMPARE(cell(10, 2), QString());
    // The new row becomes the selection, so the setting group shows the write-row look.
    QCOMPARE(view()->selectionModel()->selectedRows().first().row(), 10);
    QCOMPARE(look(), QStringLiteral("-iv key"));
    // Adding also stores the list: every tool entry, then the new write entry with an empty key.
    QCOMPARE(entries(m_option), toolEntries() << "Write/Goal Position/0/");
}

void tst_ShortcutOptionWidget::itemAndValueEditTheSelectedWriteRow()
{
    QVERIFY(makePage({entry("Write", "F8", "Goal PWM", 1), entry("Write", "F9", "Goal PWM", 2)}));
    // Row 11 is the second write row.
    select(11);
    // setCurrentText on a combo box that is not editable selects the item with that text, so Goal
    // Current has to be among the graph item names.
    itemBox()->setCurrentText("Goal Current");
    valueBox()->setValue(-123);
    // Changing the item renames the row, both in its display text and in CommandRole.
    QCOMPARE(cell(11, 0), QStringLiteral("Goal Current"));
    QCOMPARE(model()->index(11, 0).data(ShortcutOptionWidget::CommandRole).toString(),
             QStringLiteral("Goal Current"));
    // mid(10) skips the ten tool entries; the first write row is left untouched.
    QCOMPARE(entries(m_option).mid(10),
             (QStringList{"Write/Goal PWM/1/F8", "Write/Goal Current/-123/F9"}));
}

void tst_ShortcutOptionWidget::removeClearsAToolKeyAndDeletesAWriteRow_data()
{
    QTest::addColumn<bool>("byDeleteKey");
    QTest::newRow("Remove button") << false;
    QTest::newRow("Delete key") << true;
}

void tst_ShortcutOptionWidget::removeClearsAToolKeyAndDeletesAWriteRow()
{
    QFETCH(bool, byDeleteKey);
    QVERIFY(makePage({entry("Update", "F8"), entry("Write", "F9", "Goal PWM", 2)}));
    auto remove = [&] {
        if (byDeleteKey) {
            // The Delete key goes through the view, which needs focus to take it.
            view()->setFocus();
            QTest::keyClick(view(), Qt::Key_Delete);
        } else {
            m_page->findChild<QPushButton *>("removeButton")->click();
        }
    };
    remove(); // nothing selected: nothing happens
    QCOMPARE(model()->rowCount(), 11);
    // Nothing was written, so the record still holds only the two stored entries.
    QVERIFY(m_option.shortcuts.size() == 2);

    // Row 7 is the Update tool.
    select(7);
    remove();
    // Removing from a tool row clears its key but keeps the row, so the count stays at 11.
    QCOMPARE(model()->rowCount(), 11);
    QCOMPARE(cell(7, 0), QStringLiteral("Update"));
    QCOMPARE(cell(7, 2), QString());
    QCOMPARE(keyEdit()->text(), QString());
    QCOMPARE(commandLabel()->text(), QStringLiteral("Update"));
    // The clear is stored: every tool entry with an empty key, so Update's F8 is gone, and the
    // write entry follows.
    QCOMPARE(entries(m_option), toolEntries() << "Write/Goal PWM/2/F9");

    // Row 10 is the only write row, so removing it deletes the row.
    select(10);
    remove();
    QCOMPARE(model()->rowCount(), 10);
    QCOMPARE(entries(m_option), toolEntries());
}

void tst_ShortcutOptionWidget::afterRemovingAWriteRowNoEditReachesAnyRow()
{
    QVERIFY(makePage({entry("Write", "F8", "Goal PWM", 1), entry("Write", "F9", "Goal PWM", 2)}));
    // Selects the last write row, 11, so the removal leaves row 10 in place.
    select(11);
    m_page->findChild<QPushButton *>("removeButton")->click();
    QCOMPARE(model()->rowCount(), 11);
    // the setting group is back to its first look
    QCOMPARE(look(), QStringLiteral("c-- no key"));
    QCOMPARE(commandLabel()->text(), QStringLiteral("-"));
    // Snapshot taken after the removal, to check that the edits below store nothing.
    const QStringList before = entries(m_option);
    // edits that would have addressed the removed row number go nowhere
    itemBox()->setCurrentText("Goal Velocity");
    valueBox()->setValue(999);
    // The key edit is disabled in this look, so the signal is emitted directly instead of through
    // a key press.
    emit keyEdit()->keyChanged(QStringLiteral("Ctrl+K"));
    QCOMPARE(entries(m_option), before);
    // The remaining write row keeps its item, value and key.
    QCOMPARE(cell(10, 0), QStringLiteral("Goal PWM"));
    QCOMPARE(cell(10, 1), QStringLiteral("1"));
    QCOMPARE(cell(10, 2), QStringLiteral("F8"));
}

void tst_ShortcutOptionWidget::aWriteRowSelectedAfterAToolRemoveCanBeEdited()
{
    QVERIFY(makePage({entry("About", "F10"), entry("Write", "F9", "Goal PWM", 2)}));
    // Row 8 is the About tool.
    select(8);
    m_page->findChild<QPushButton *>("removeButton")->click();
    // After removing from a tool row the item list stays disabled.
    QVERIFY(!itemBox()->isEnabled());
    select(10);
    // Selecting a write row enables both editors again, and the value change below reaches that
    // row.
    QVERIFY(itemBox()->isEnabled());
    QVERIFY(valueBox()->isEnabled());
    valueBox()->setValue(5);
    QCOMPARE(cell(10, 1), QStringLiteral("5"));
}

QTEST_MAIN(tst_ShortcutOptionWidget)
#include "tst_shortcutoptionwidget.moc"
