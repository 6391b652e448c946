/*
 * Tests the hex text validator on a plain QLineEdit, directly through validate(), and inside the
 * raw packet page, whose hex edit the typing tests show regrouping the same way. The text is
 * rebuilt as upper-case two-digit pairs split by single spaces, with non-hex characters dropped,
 * and the cursor is placed again in the rebuilt text. The raw page tests also check the bytes the
 * page reads from its text, and that its header and CRC boxes signal each change once.
 */
#include "packet/hexstringvalidator.h"
#include "packet/packetrawwidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class tst_HexStringValidator : public QObject
{
    Q_OBJECT
private slots:
    void typedTextBecomesSpacedUpperCasePairs_data();
    void typedTextBecomesSpacedUpperCasePairs();
    void pastedTextIsRegrouped_data();
    void pastedTextIsRegrouped();
    void typingInsideTheTextKeepsTheCursorBehindTheNewDigit();
    void validateNeverRejectsAndKeepsTheCursorInTheText_data();
    void validateNeverRejectsAndKeepsTheCursorInTheText();
    void rawPageSendsTheTypedBytes_data();
    void rawPageSendsTheTypedBytes();
    void rawPageBoxesEmitOnceAndCarryTheirState();
};

// The clear button fades in through an animation without owner that Qt frees only when it
// finishes, which it never does without an event loop; the tests turn the button off.
static QLineEdit *hexEditOf(PacketRawWidget &page)
{
    // The edit is found by object name and is null when the page has none, which each caller
    // checks with QVERIFY.
    auto *edit = page.findChild<QLineEdit *>(QStringLiteral("hexEdit"));
    if (edit)
        edit->setClearButtonEnabled(false);
    return edit;
}

void tst_HexStringValidator::typedTextBecomesSpacedUpperCasePairs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed space is replaced by the separator") << "1a 2"
                                                              << "1A 2";
    QTest::newRow("non-digit is dropped") << "1g2"
                                          << "12";
    QTest::newRow("lower case becomes upper") << "abcdef"
                                              << "AB CD EF";
    QTest::newRow("only junk") << "xyz "
                               << "";
}

void tst_HexStringValidator::typedTextBecomesSpacedUpperCasePairs()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    PacketRawWidget page;
    QLineEdit *edit = hexEditOf(page);
    QVERIFY(edit);
    // keyClicks types one character at a time, so the validator rebuilds the text after every key.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    // After typing, the cursor sits behind the last shown character.
    QCOMPARE(edit->cursorPosition(), shown.size());
}

void tst_HexStringValidator::pastedTextIsRegrouped_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pairs with a missing separator") << "0102 03"
                                                    << "01 02 03";
    QTest::newRow("extra spaces") << "  01   02 "
                                  << "01 02";
    QTest::newRow("letters beyond latin-1") << QString::fromUtf8("0\xEF\xBC\x91"
                                                                 "1")
                                            << "01";
}

void tst_HexStringValidator::pastedTextIsRegrouped()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QLineEdit edit;
    edit.setValidator(new HexStringValidator(&edit));
    // insert runs the validator on the resulting text, so the pasted string arrives already
    // regrouped.
    edit.insert(pasted);
    QCOMPARE(edit.text(), shown);
}

void tst_HexStringValidator::typingInsideTheTextKeepsTheCursorBehindTheNewDigit()
{
    QLineEdit edit;
    edit.setValidator(new HexStringValidator(&edit));
    edit.insert(QStringLiteral("ABDE"));
    QCOMPARE(edit.text(), QStringLiteral("AB DE"));
    // Position 2 is between B and the separator.
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, Qt::Key_F);
    // The F lands after AB and the digits regroup to "AB FD E"; the cursor at 4 counts A, B, the
    // space and the F.
    QCOMPARE(edit.text(), QStringLiteral("AB FD E"));
    QCOMPARE(edit.cursorPosition(), 4);
}

void tst_HexStringValidator::validateNeverRejectsAndKeepsTheCursorInTheText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("newPos");
    QTest::newRow("empty") << "" << 0 << "" << 0;
    QTest::newRow("cursor before a separator moves behind it") << "AB" << 2 << "AB" << 2;
    // "ABC" with pos 3 becomes "AB C"; the added separator pushes the cursor from 3 to 4.
    QTest::newRow("third digit") << "ABC" << 3 << "AB C" << 4;
    // Only two digits are left before the cursor once the g is dropped, so pos 3 becomes 2.
    QTest::newRow("junk before the cursor") << "1g2" << 3 << "12" << 2;
    QTest::newRow("only junk, cursor at end") << "gggg" << 4 << "" << 0;
    QTest::newRow("cursor after a space") << "AB CD" << 3 << "AB CD" << 3;
}

void tst_HexStringValidator::validateNeverRejectsAndKeepsTheCursorInTheText()
{
    QFETCH(QString, input);
    QFETCH(int, pos);
    QFETCH(QString, output);
    QFETCH(int, newPos);
    HexStringValidator validator;
    // Every row expects Acceptable; validate rewrites both input and pos in place, and the next
    // two checks read them back.
    QCOMPARE(validator.validate(input, pos), QValidator::Acceptable);
    QCOMPARE(input, output);
    QCOMPARE(pos, newPos);
}

void tst_HexStringValidator::rawPageSendsTheTypedBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty gives no bytes") << "" << QByteArray();
    // A lone last digit is read as one byte with a leading zero, so "2" gives 02.
    QTest::newRow("pairs and a lone digit") << "1A 2" << QByteArray::fromHex("1a02");
    // "abc" is regrouped to "AB C", which gives AB and then 0C.
    QTest::newRow("set text is regrouped first") << "abc" << QByteArray::fromHex("ab0c");
    QTest::newRow("junk in set text is dropped") << "01 zz 02" << QByteArray::fromHex("0102");
}

void tst_HexStringValidator::rawPageSendsTheTypedBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    PacketRawWidget page;
    QLineEdit *edit = hexEditOf(page);
    QVERIFY(edit);
    // setText bypasses typing, so these rows show the page regrouping text that was set directly.
    edit->setText(text);
    QCOMPARE(page.data(), bytes);
}

void tst_HexStringValidator::rawPageBoxesEmitOnceAndCarryTheirState()
{
    PacketRawWidget page;
    QSignalSpy changed(&page, &PacketRawWidget::packetChanged);
    auto *header = page.findChild<QCheckBox *>(QStringLiteral("autoHeaderCheckBox"));
    QVERIFY(header);
    // One mouse click turns the box on and emits once.
    QTest::mouseClick(header, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QVERIFY(page.autoHeader());
    page.setAutoCrc(true);
    QCOMPARE(changed.count(), 2);
    QVERIFY(page.autoCrc());
    // Setting the state the box already has emits nothing, so the count stays at 2.
    page.setAutoCrc(true);
    QCOMPARE(changed.count(), 2);
    page.setAutoHeader(false);
    QCOMPARE(changed.count(), 3);
    QVERIFY(!page.autoHeader());
}

QTEST_MAIN(tst_HexStringValidator)
#include "tst_hexstringvalidator.moc"
