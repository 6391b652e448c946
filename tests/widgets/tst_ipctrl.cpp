/*
 * Exercises IPCtrl, a widget whose four QLineEdit children hold the octets of an address. Real key
 * clicks go to whichever field has the focus, and the tests read back texts, focus and cursor
 * positions. init builds and activates a fresh control before each test and cleanup destroys it,
 * so focus-based key routing starts from a known state. The tests cover per-field validation,
 * automatic moves between fields, edge keys that move to a neighbour, and the packing of the
 * octets into a 32-bit value with the first octet in the lowest byte.
 */
#include "widgets/ipctrl.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>

class tst_IPCtrl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fieldsAcceptOnlyOctets_data();
    void fieldsAcceptOnlyOctets();
    void typingMovesBetweenFields_data();
    void typingMovesBetweenFields();
    void keysAtFieldEdgesMoveToNeighbour_data();
    void keysAtFieldEdgesMoveToNeighbour();
    void valueIsFirstOctetInLowestByte();
    void emptyFieldReadsAsZeroAndEmptyPart();

private:
    // Takes findChildren order as the left-to-right order of the fields. The index must be 0..3,
    // since at() does not accept anything outside the list.
    QLineEdit *field(int i) const { return m_ctrl->findChildren<QLineEdit *>().at(i); }
    int focusedField() const;
    // Types like a user: each key goes to whatever field has the focus at that moment.
    static void type(const QString &keys);

    // Owned here, so that cleanup's reset deletes the window between test functions.
    std::unique_ptr<IPCtrl> m_ctrl;
};

void tst_IPCtrl::init()
{
    m_ctrl = std::make_unique<IPCtrl>();
    m_ctrl->resize(160, 24);
    m_ctrl->show();
    // The window must be active for hasFocus and focusWidget to report a field. Without it, type()
    // would find no target.
    QApplication::setActiveWindow(m_ctrl.get());
    QVERIFY(QTest::qWaitForWindowActive(m_ctrl.get()));
    QCOMPARE(m_ctrl->findChildren<QLineEdit *>().size(), 4);
}

void tst_IPCtrl::cleanup()
{
    m_ctrl.reset();
}

// Returns -1 when none of the four fields has the focus.
int tst_IPCtrl::focusedField() const
{
    for (int i = 0; i < 4; ++i) {
        if (field(i)->hasFocus())
            return i;
    }
    return -1;
}

// '<', '>', '~' and '^' stand for Left, Right, Backspace and Shift, and every other character is
// sent as its Latin-1 key. A failing QVERIFY here only leaves type(), but the failure is still
// recorded against the test.
void tst_IPCtrl::type(const QString &keys)
{
    for (const QChar c : keys) {
        // The target is looked up again for each key, so after a field moves the focus on, the
        // next key lands in the new field.
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        switch (c.unicode()) {
        case '<':
            QTest::keyClick(target, Qt::Key_Left);
            break;
        case '>':
            QTest::keyClick(target, Qt::Key_Right);
            break;
        case '~':
            QTest::keyClick(target, Qt::Key_Backspace);
            break;
        case '^':
            QTest::keyClick(target, Qt::Key_Shift);
            break;
        default:
            QTest::keyClick(target, c.toLatin1());
        }
        // Lets the queued auto-advance run before the next key, as between real key strokes.
        QCoreApplication::processEvents();
    }
}

void tst_IPCtrl::fieldsAcceptOnlyOctets_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    // "shown" is what the first field keeps: a refused key is dropped, so "256" leaves "25". A
    // leading zero allows no further digit, so "01" and "00" leave "0", and a fourth digit is
    // refused after "123".
    QTest::newRow("255") << "255"
                         << "255";
    QTest::newRow("256 refused") << "256"
                                 << "25";
    QTest::newRow("300 refused") << "300"
                                 << "30";
    QTest::newRow("01 refused") << "01"
                                << "0";
    QTest::newRow("00 refused") << "00"
                                << "0";
    QTest::newRow("letters refused") << "1a"
                                     << "1";
    QTest::newRow("minus refused") << "-1"
                                   << "1";
    QTest::newRow("four digits") << "1234"
                                 << "123";
}

// Keys sent straight to the first field, whichever field the focus moved to.
void tst_IPCtrl::fieldsAcceptOnlyOctets()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    field(0)->setFocus();
    QTest::keyClicks(field(0), keys);
    QCoreApplication::processEvents();
    QCOMPARE(field(0)->text(), shown);
    const QValidator *validator = field(0)->validator();
    QString text = keys;
    int pos = 0;
    // The validator must agree with the typing: the whole key string is Acceptable exactly when
    // every key survived, as with "255" but not "256".
    QCOMPARE(validator->validate(text, pos) == QValidator::Acceptable, keys == shown);
}

void tst_IPCtrl::typingMovesBetweenFields_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("focus");

    // The second field starts with "55" so its selection can be seen.
    QTest::newRow("full octet advances") << "192"
                                         << "192.55.." << 1;
    QTest::newRow("dot advances") << "19."
                                  << "19.55.." << 1;
    QTest::newRow("comma advances") << "19,"
                                    << "19.55.." << 1;
    QTest::newRow("zero advances") << "0"
                                   << "0.55.." << 1;
    QTest::newRow("two digits stay") << "19"
                                     << "19.55.." << 0;
    // After "192" moves the focus on, field 1's "55" is selected, so "168" replaces it instead of
    // being appended.
    QTest::newRow("typed over the selection") << "192168"
                                              << "192.168.." << 2;
    QTest::newRow("whole address") << "10.0.0.1"
                                   << "10.0.0.1" << 3;
    QTest::newRow("whole address, full octets") << "192.168.0.1"
                                                << "192.168.0.1" << 3;
    // A separator right after an automatic move belongs to the octet just completed.
    QTest::newRow("dot after full octet is absorbed") << "192.168"
                                                      << "192.168.." << 2;
    QTest::newRow("dot after zero is absorbed") << "0.5"
                                                << "0.5.." << 1;
    QTest::newRow("shift before the dot") << "192^.168"
                                          << "192.168.." << 2;
    // The first dot is absorbed by the automatic move, and the second moves on to field 2, where
    // "7" lands. Field 1 keeps its "55".
    QTest::newRow("second dot moves on") << "192..7"
                                         << "192.55.7." << 2;
    QTest::newRow("last field keeps focus on full octet") << "1.2.3.255"
                                                          << "1.2.3.255" << 3;
    QTest::newRow("last field keeps focus on dot") << "1.2.3.4."
                                                   << "1.2.3.4" << 3;
    QTest::newRow("last field keeps focus on right") << "1.2.3.4>"
                                                     << "1.2.3.4" << 3;
}

void tst_IPCtrl::typingMovesBetweenFields()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, focus);

    // Gives the fields "", "55", "" and "".
    m_ctrl->setText(".55..");
    field(0)->setFocus();
    type(keys);
    QCOMPARE(m_ctrl->text(), text);
    QCOMPARE(focusedField(), focus);
    // A move made by the field itself selects what the next field holds.
    if (focus == 1 && text.contains("55") && keys != "19")
        QCOMPARE(field(1)->selectedText(), QString("55"));
}

void tst_IPCtrl::keysAtFieldEdgesMoveToNeighbour_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("cursorAfter");

    // Fields hold "12", "34", "" and "7".
    QTest::newRow("left at start goes back to the end") << 1 << 0 << "<" << 0 << 2;
    QTest::newRow("left inside stays") << 1 << 1 << "<" << 1 << 0;
    QTest::newRow("left in first field stays") << 0 << 0 << "<" << 0 << 0;
    QTest::newRow("right at end goes on") << 0 << 2 << ">" << 1 << 2;
    QTest::newRow("right inside stays") << 0 << 1 << ">" << 0 << 2;
    QTest::newRow("right in empty field goes on") << 2 << 0 << ">" << 3 << 1;
    QTest::newRow("backspace at start goes back") << 1 << 0 << "~" << 0 << 2;
    QTest::newRow("backspace in empty field goes back") << 2 << 0 << "~" << 1 << 2;
    QTest::newRow("backspace inside deletes") << 1 << 2 << "~" << 1 << 1;
}

void tst_IPCtrl::keysAtFieldEdgesMoveToNeighbour()
{
    QFETCH(int, start);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    QFETCH(int, focus);
    QFETCH(int, cursorAfter);

    // Gives the fields "12", "34", "" and "7".
    m_ctrl->setText("12.34..7");
    field(start)->setFocus();
    // The cursor is placed after the focus is given, so that the row's starting position is the
    // one in effect when the key arrives.
    field(start)->setCursorPosition(cursor);
    type(keys);
    QCOMPARE(focusedField(), focus);
    QCOMPARE(field(focus)->cursorPosition(), cursorAfter);
    // Moving never changes a neighbour's text.
    if (focus != start)
        QCOMPARE(m_ctrl->text(), QString("12.34..7"));
}

void tst_IPCtrl::valueIsFirstOctetInLowestByte()
{
    const quint32 address = 192u | 168u << 8 | 0u << 16 | 1u << 24;
    m_ctrl->setValue(address);
    QCOMPARE(field(0)->text(), QString("192"));
    QCOMPARE(m_ctrl->text(), QString("192.168.0.1"));
    QCOMPARE(m_ctrl->value(), address);

    m_ctrl->setText("10.20.30.255");
    QCOMPARE(m_ctrl->value(), 10u | 20u << 8 | 30u << 16 | 255u << 24);
}

void tst_IPCtrl::emptyFieldReadsAsZeroAndEmptyPart()
{
    m_ctrl->setText("10..3.4");
    QCOMPARE(m_ctrl->text(), QString("10..3.4"));
    // The empty second field counts as 0 in value(), while text() keeps it empty rather than
    // showing "0".
    QCOMPARE(m_ctrl->value(), 10u | 0u << 8 | 3u << 16 | 4u << 24);
}

QTEST_MAIN(tst_IPCtrl)
#include "tst_ipctrl.moc"
