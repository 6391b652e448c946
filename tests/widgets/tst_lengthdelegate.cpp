/*
 * Tests that LengthDelegate gives column 1 a combo box listing exactly the choices it was built
 * with, while columns 0 and 2 keep a line edit. Each case creates an editor under a parent widget,
 * fills it from the model with setEditorData, then writes it back with setModelData, so the whole
 * trip from cell to editor and back to cell is checked in that order.
 */
#include "widgets/lengthdelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

class tst_LengthDelegate : public QObject
{
    Q_OBJECT
private slots:
    void lengthCellOpensOnItsChoice_data();
    void lengthCellOpensOnItsChoice();
    void otherColumnsKeepTheTextEditor_data();
    void otherColumnsKeepTheTextEditor();
};

void tst_LengthDelegate::lengthCellOpensOnItsChoice_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("current");

    const QStringList all{"1", "2", "4"};
    const QStringList protocol1{"1", "2"};
    // A stored value that is not among the choices, a near match with a trailing space, or an
    // empty cell all open the editor on the first choice, "1". An int 4 still matches the text
    // "4".
    QTest::newRow("exact match") << all << QVariant("2") << "2";
    QTest::newRow("last choice") << all << QVariant("4") << "4";
    QTest::newRow("not offered opens on first") << protocol1 << QVariant("4") << "1";
    QTest::newRow("trailing space is no match") << all << QVariant("2 ") << "1";
    QTest::newRow("empty cell") << all << QVariant() << "1";
    QTest::newRow("number in the cell") << all << QVariant(4) << "4";
}

// The editor opens on the cell's length, and what it writes back is text.
void tst_LengthDelegate::lengthCellOpensOnItsChoice()
{
    QFETCH(QStringList, choices);
    QFETCH(QVariant, cell);
    QFETCH(QString, current);

    // Row 0, column 1 is the cell that gets the combo box; columns 0 and 2 are covered by
    // otherColumnsKeepTheTextEditor.
    QStandardItemModel model(1, 3);
    const QModelIndex index = model.index(0, 1);
    model.setData(index, cell, Qt::EditRole);
    LengthDelegate delegate(choices);
    QWidget parent;
    QWidget *editor = delegate.createEditor(&parent, QStyleOptionViewItem(), index);
    auto *combo = qobject_cast<QComboBox *>(editor);
    QVERIFY(combo);
    QCOMPARE(combo->parent(), &parent);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, choices);

    delegate.setEditorData(combo, index);
    QCOMPARE(combo->currentText(), current);
    delegate.setModelData(combo, &model, index);
    const QVariant written = model.data(index, Qt::EditRole);
    // The cell is written back as a QString even when it held an int, so the "number in the cell"
    // row turns 4 into "4".
    QCOMPARE(written.userType(), int(QMetaType::QString));
    QCOMPARE(written.toString(), current);
}

void tst_LengthDelegate::otherColumnsKeepTheTextEditor_data()
{
    QTest::addColumn<int>("column");
    // These columns get a plain line edit, and their text passes through unchanged: "0x84" is
    // shown, and "0x86" is written back.
    QTest::newRow("address") << 0;
    QTest::newRow("data") << 2;
}

void tst_LengthDelegate::otherColumnsKeepTheTextEditor()
{
    QFETCH(int, column);
    QStandardItemModel model(1, 3);
    const QModelIndex index = model.index(0, column);
    model.setData(index, "0x84", Qt::EditRole);
    LengthDelegate delegate({"1", "2", "4"});
    QWidget parent;
    QWidget *editor = delegate.createEditor(&parent, QStyleOptionViewItem(), index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    QVERIFY(line);
    delegate.setEditorData(line, index);
    QCOMPARE(line->text(), QString("0x84"));
    line->setText("0x86");
    delegate.setModelData(line, &model, index);
    QCOMPARE(model.data(index).toString(), QString("0x86"));
}

QTEST_MAIN(tst_LengthDelegate)
#include "tst_lengthdelegate.moc"
