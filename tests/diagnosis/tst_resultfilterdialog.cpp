// The column filter of the result viewer's log table, driven by real clicks on its list.
#include "diagnosis/resultfilterdialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

#include <memory>

// Each test gets a three-column table from init, may hide some columns, then opens the dialog over
// the table and drives its list with clicks and keys. The list's first entry is Select All,
// followed by one checkable entry per column.
class tst_ResultFilterDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entriesMirrorTheColumnsAndTheirVisibility_data();
    void entriesMirrorTheColumnsAndTheirVisibility();
    void tableWithoutColumnsOffersSelectAllChecked();
    void clickOnTextTogglesOnceAndKeepsSelectAllInStep();
    void clickOnCheckBoxTogglesOnce();
    void selectAllSetsEveryEntry();
    void partlyCheckedEntryCountsAsCheckedForSelectAll();
    void keyboardChangeLeavesTheNextClickWithoutEffect();
    void okHidesUncheckedColumnsAndShowsCheckedOnes();
    void cancelLeavesTheTable();

private:
    // Builds and shows the dialog for m_table and finds its list. Tests set the columns'
    // visibility before calling it, because the entries mirror the table at that point.
    void makeDialog();
    // Clicks the centre of an entry, which lands on its text rather than its check box.
    void clickText(int entry);
    void clickCheckBox(int entry);
    QList<Qt::CheckState> states() const;

    // m_list belongs to the dialog and is valid only while m_dialog lives.
    std::unique_ptr<QTableWidget> m_table;
    std::unique_ptr<ResultFilterDialog> m_dialog;
    QListWidget *m_list = nullptr;
};

namespace {

constexpr Qt::CheckState on = Qt::Checked;
constexpr Qt::CheckState off = Qt::Unchecked;

QTableWidget *tableWith(const QStringList &names)
{
    // Two rows and one column per name, each column headed by its name; the caller owns the table.
    auto *table = new QTableWidget(2, names.size());
    for (int c = 0; c < names.size(); ++c)
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(names.at(c)));
    return table;
}

} // namespace

void tst_ResultFilterDialog::init()
{
    m_table.reset(tableWith({"Realtime Tick", "Present PWM", "Present Current"}));
}

void tst_ResultFilterDialog::cleanup()
{
    // The dialog is destroyed before the table it was built on.
    m_dialog.reset();
    m_table.reset();
}

void tst_ResultFilterDialog::makeDialog()
{
    m_dialog = std::make_unique<ResultFilterDialog>(m_table.get());
    m_list = m_dialog->findChild<QListWidget *>("listWidget");
    QVERIFY(m_list);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void tst_ResultFilterDialog::clickText(int entry)
{
    const QRect rect = m_list->visualItemRect(m_list->item(entry));
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rect.center());
}

void tst_ResultFilterDialog::clickCheckBox(int entry)
{
    // Asks the list's style where it draws the check box of a checkable item with text, so that
    // the click lands on the box itself.
    QStyleOptionViewItem option;
    option.initFrom(m_list);
    option.rect = m_list->visualItemRect(m_list->item(entry));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.features |= QStyleOptionViewItem::HasDisplay;
    const QRect box =
        m_list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, m_list);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, box.center());
}

QList<Qt::CheckState> tst_ResultFilterDialog::states() const
{
    QList<Qt::CheckState> list;
    for (int i = 0; i < m_list->count(); ++i)
        list << m_list->item(i)->checkState();
    return list;
}

void tst_ResultFilterDialog::entriesMirrorTheColumnsAndTheirVisibility_data()
{
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QList<Qt::CheckState>>("expected");

    // Select All is checked only while every column is shown; a single hidden column clears it.
    QTest::newRow("all shown") << QList<int>{} << QList<Qt::CheckState>{on, on, on, on};
    QTest::newRow("one hidden") << QList<int>{1} << QList<Qt::CheckState>{off, on, off, on};
    QTest::newRow("all hidden") << QList<int>{0, 1, 2} << QList<Qt::CheckState>{off, off, off, off};
}

void tst_ResultFilterDialog::entriesMirrorTheColumnsAndTheirVisibility()
{
    QFETCH(QList<int>, hidden);
    QFETCH(QList<Qt::CheckState>, expected);
    for (int c : hidden)
        m_table->setColumnHidden(c, true);
    makeDialog();

    QStringList texts;
    for (int i = 0; i < m_list->count(); ++i)
        texts << m_list->item(i)->text();
    QCOMPARE(texts, (QStringList{"Select All", "Realtime Tick", "Present PWM", "Present Current"}));
    // Select All carries -1 in UserRole + 1, which sets it apart from the column entries.
    QCOMPARE(m_list->item(0)->data(Qt::UserRole + 1).toInt(), -1);
    QCOMPARE(states(), expected);
}

void tst_ResultFilterDialog::tableWithoutColumnsOffersSelectAllChecked()
{
    m_table.reset(tableWith({}));
    makeDialog();
    QCOMPARE(states(), QList<Qt::CheckState>{on});
}

void tst_ResultFilterDialog::clickOnTextTogglesOnceAndKeepsSelectAllInStep()
{
    makeDialog();
    // Unchecking one column clears Select All, and checking it again restores Select All.
    clickText(2);
    QCOMPARE(states(), (QList<Qt::CheckState>{off, on, off, on}));
    clickText(2);
    QCOMPARE(states(), (QList<Qt::CheckState>{on, on, on, on}));
}

void tst_ResultFilterDialog::clickOnCheckBoxTogglesOnce()
{
    makeDialog();
    clickCheckBox(3);
    QCOMPARE(states(), (QList<Qt::CheckState>{off, on, on, off}));
    // the click notification after the box's own toggle was passed over, so text clicks
    // still toggle
    clickText(1);
    QCOMPARE(states(), (QList<Qt::CheckState>{off, off, on, off}));
}

void tst_ResultFilterDialog::selectAllSetsEveryEntry()
{
    m_table->setColumnHidden(0, true);
    makeDialog();
    // With column 0 hidden, Select All starts unchecked. The first click checks every entry and
    // the second clears them all.
    clickText(0);
    QCOMPARE(states(), (QList<Qt::CheckState>{on, on, on, on}));
    clickText(0);
    QCOMPARE(states(), (QList<Qt::CheckState>{off, off, off, off}));
}

void tst_ResultFilterDialog::partlyCheckedEntryCountsAsCheckedForSelectAll()
{
    m_table->setColumnHidden(2, true);
    makeDialog();
    // With column 2 hidden, Select All starts off. A partly checked entry counts as checked, so
    // every column is now covered and Select All turns on.
    m_list->item(3)->setCheckState(Qt::PartiallyChecked); // reported as a change, no click
    QCOMPARE(m_list->item(0)->checkState(), on);
}

void tst_ResultFilterDialog::keyboardChangeLeavesTheNextClickWithoutEffect()
{
    makeDialog();
    m_list->setFocus();
    m_list->setCurrentRow(1);
    // Space toggles the current entry without any click.
    QTest::keyClick(m_list, Qt::Key_Space);
    QCOMPARE(states(), (QList<Qt::CheckState>{off, off, on, on}));
    // no click followed the change, so the next click is taken for its click notification
    clickText(2);
    QCOMPARE(states(), (QList<Qt::CheckState>{off, off, on, on}));
    clickText(2);
    QCOMPARE(states(), (QList<Qt::CheckState>{off, off, off, on}));
}

void tst_ResultFilterDialog::okHidesUncheckedColumnsAndShowsCheckedOnes()
{
    m_table->setColumnHidden(0, true);
    makeDialog();
    clickText(1); // show the first column again
    clickText(3); // hide the last
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("okButton"), Qt::LeftButton);
    // OK applies the check states: column 0 is shown again, column 1 stays shown and column 2 is
    // hidden.
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_table->isColumnHidden(0));
    QVERIFY(!m_table->isColumnHidden(1));
    QVERIFY(m_table->isColumnHidden(2));
}

void tst_ResultFilterDialog::cancelLeavesTheTable()
{
    m_table->setColumnHidden(0, true);
    makeDialog();
    // Select All checks column 0's entry, but Cancel leaves the column hidden as before.
    clickText(0);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QVERIFY(m_table->isColumnHidden(0));
    QVERIFY(!m_table->isColumnHidden(1));
}

// Uses the full QTEST_MAIN rather than the GUI-less one, because the dialog is a shown widget.
QTEST_MAIN(tst_ResultFilterDialog)
#include "tst_resultfilterdialog.moc"
