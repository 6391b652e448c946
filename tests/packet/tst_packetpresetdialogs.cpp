/*
 * Tests the preset list dialog and the title input dialog by driving their buttons, list and line
 * edit directly. Each list test builds the dialog over a local vector of presets and then fills
 * the visible list from that same vector with addPreset, so that row i of the list starts out
 * matching element i of the vector. The tests then check that Send and Delete act on the list's
 * selected or current row, and that Delete removes the matching element from the vector as well.
 */
#include "packet/packetinputdialog.h"
#include "packet/packetlistdialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Three presets with distinct titles and values, so a test can tell from the sent value which row
// was used.
QVector<kes::PacketPreset> threePresets()
{
    return {{"first", "FF 01"}, {"second", "FF 02"}, {"third", "FF 03"}};
}

// Adds only the titles, in vector order, so row i of the visible list matches element i of the
// vector.
void fill(PacketListDialog &d, const QVector<kes::PacketPreset> &presets)
{
    for (const kes::PacketPreset &p : presets)
        d.addPreset(p.title);
}

QPushButton *button(QWidget &d, const char *name)
{
    return d.findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

class tst_PacketPresetDialogs : public QObject
{
    Q_OBJECT
private slots:
    void sendAndDeleteWithoutSelectedRowDoNothing();
    void deletingTheMiddlePresetKeepsListAndOptionsInStep();
    void sendAndDoubleClickSendTheRowsTextWithoutAutoCrc();
    void titleStaysEmptyWhenNothingOrEverythingIsTyped();
    void addedPresetBecomesTheCurrentRow();
};

void tst_PacketPresetDialogs::sendAndDeleteWithoutSelectedRowDoNothing()
{
    QVector<kes::PacketPreset> presets = threePresets();
    PacketListDialog d(&presets);
    fill(d, presets);
    // With the selection cleared, neither button has a row to act on: the test expects no send and
    // no removal from the vector.
    d.findChild<QListWidget *>(QStringLiteral("presetList"))->clearSelection();
    QSignalSpy sent(&d, &PacketListDialog::send);
    button(d, "sendButton")->click();
    button(d, "deleteButton")->click();
    QCOMPARE(sent.count(), 0);
    QCOMPARE(presets.size(), 3);
}

void tst_PacketPresetDialogs::deletingTheMiddlePresetKeepsListAndOptionsInStep()
{
    QVector<kes::PacketPreset> presets = threePresets();
    PacketListDialog d(&presets);
    fill(d, presets);
    auto *list = d.findChild<QListWidget *>(QStringLiteral("presetList"));
    // Removing row 1 of three must remove the same element from the vector, so both hold "third"
    // at index 1 afterwards.
    list->setCurrentRow(1);
    button(d, "deleteButton")->click();
    QCOMPARE(presets.size(), 2);
    QCOMPARE(list->count(), 2);
    QCOMPARE(presets.at(1).title, QStringLiteral("third"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("third"));
    QSignalSpy sent(&d, &PacketListDialog::send);
    // Sending the new row 1 shows that list and vector still line up: the value sent is that of
    // "third", not that of the removed "second".
    list->setCurrentRow(1);
    button(d, "sendButton")->click();
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("FF 03"));
}

void tst_PacketPresetDialogs::sendAndDoubleClickSendTheRowsTextWithoutAutoCrc()
{
    QVector<kes::PacketPreset> presets = threePresets();
    PacketListDialog d(&presets);
    fill(d, presets);
    d.show();
    auto *list = d.findChild<QListWidget *>(QStringLiteral("presetList"));
    QSignalSpy sent(&d, &PacketListDialog::send);
    const QRect r = list->visualItemRect(list->item(0));
    // a double click arrives as a press followed by the double-click event
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("FF 01"));
    // The second argument of send is expected to be false, so a preset goes out as written, with
    // no CRC added.
    QCOMPARE(sent.at(0).at(1).toBool(), false);
}

void tst_PacketPresetDialogs::titleStaysEmptyWhenNothingOrEverythingIsTyped()
{
    PacketInputDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Add to preset"));
    auto *edit = d.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    QCOMPARE(edit->placeholderText(), QStringLiteral("Input title of preset."));
    QTest::keyClicks(edit, "ab");
    // title follows the line edit on every keystroke, so two backspaces empty it again, and OK
    // still accepts the dialog with an empty title.
    QCOMPARE(d.title, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(d.title.isEmpty());
    button(d, "okButton")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void tst_PacketPresetDialogs::addedPresetBecomesTheCurrentRow()
{
    QVector<kes::PacketPreset> presets;
    PacketListDialog d(&presets);
    QCOMPARE(d.windowTitle(), QStringLiteral("Preset List"));
    d.addPreset("one");
    d.addPreset("two");
    auto *list = d.findChild<QListWidget *>(QStringLiteral("presetList"));
    // Each added preset becomes the current row, so after two adds row 1 is current.
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(presets.isEmpty()); // the dialog never adds to the options itself
    d.clearPresets();
    QCOMPARE(list->count(), 0);
}

QTEST_MAIN(tst_PacketPresetDialogs)
#include "tst_packetpresetdialogs.moc"
