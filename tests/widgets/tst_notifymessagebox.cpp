/*
 * Tests NotifyMessageBox::showMessage, which makes a toast as a child of the given parent, or as a
 * frameless stay-on-top window when there is none. lastToast finds the box among the parent's
 * children. Each case then checks its geometry, font, timing or lifetime. The box is shown for the
 * interval of a 2000 ms single-shot timer, then a 500 ms animation fades its opacity to 0, and
 * after that the box deletes itself. The overload with an extra integer argument gets 0 in two
 * cases.
 */
#include "widgets/notifymessagebox.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class tst_NotifyMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void placedNearTheBottomOfItsParent_data();
    void placedNearTheBottomOfItsParent();
    void staysTwoSecondsThenFadesHalfASecondAndDeletesItself();
    void withoutParentIsAFramelessTopLevelBox();
    void zeroDurationFadesAtOnce();
    void toastGoesWithItsParent();
    void boxShowsItsWholeText_data();
    void boxShowsItsWholeText();

private:
    static NotifyMessageBox *lastToast(QWidget *parent);
};

NotifyMessageBox *tst_NotifyMessageBox::lastToast(QWidget *parent)
{
    // The last NotifyMessageBox found among the parent's children is taken as the box just shown,
    // and the result is null when there is none.
    const auto boxes = parent->findChildren<NotifyMessageBox *>();
    return boxes.isEmpty() ? nullptr : boxes.last();
}

void tst_NotifyMessageBox::placedNearTheBottomOfItsParent_data()
{
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QRect>("expected");
    // The box is 600 wide and centred one pixel left: (800 - 600) / 2 - 1 = 99 and (1200 - 600) /
    // 2 - 1 = 299. From 180 high up, its bottom sits 61 px above the parent's, as in 768 - (647 +
    // 59 + 1) = 61. Lower parents leave less room: 100 high leaves 21 px below the box, and 59
    // high puts its top at -2.
    QTest::newRow("100 high") << QSize(800, 100) << QRect(99, 19, 600, 60);
    QTest::newRow("59 high") << QSize(800, 59) << QRect(99, -2, 600, 60);
    QTest::newRow("180 high") << QSize(800, 180) << QRect(99, 59, 600, 60);
    QTest::newRow("768 high") << QSize(1200, 768) << QRect(299, 647, 600, 60);
}

void tst_NotifyMessageBox::placedNearTheBottomOfItsParent()
{
    QFETCH(QSize, parentSize);
    QFETCH(QRect, expected);
    QWidget parent;
    parent.resize(parentSize);
    NotifyMessageBox::showMessage("[ID:001] TIME OUT", parent.font(), &parent);
    NotifyMessageBox *box = lastToast(&parent);
    QVERIFY(box);
    QCOMPARE(box->geometry(), expected);
    if (parentSize.height() >= 180) // bottom edge 61 px above the parent's
        QCOMPARE(parentSize.height() - (box->geometry().bottom() + 1), 61);
}

void tst_NotifyMessageBox::staysTwoSecondsThenFadesHalfASecondAndDeletesItself()
{
    QWidget parent;
    parent.resize(800, 600);
    // The caller's font is 9 pt italic, yet the box shows 13 pt bold and not italic, so the box
    // sets its own size, weight and slant.
    QFont font("Roboto", 9);
    font.setItalic(true);
    NotifyMessageBox::showMessage("[ID:001] ERROR", font, &parent);
    QPointer<NotifyMessageBox> box = lastToast(&parent);
    QVERIFY(box);
    QVERIFY(!box->isHidden());
    QCOMPARE(box->opacity(), 1.0);
    QCOMPARE(box->font().pointSize(), 13);
    QVERIFY(box->font().bold());
    QVERIFY(!box->font().italic());

    // The display timer is the QTimer child, single-shot at 2000 ms.
    auto *display = box->findChild<QTimer *>();
    QVERIFY(display);
    QVERIFY(display->isSingleShot());
    QCOMPARE(display->interval(), 2000);

    // The fade animation appears only after the display time, so the check waits up to 10 s for
    // it; box is tested first because the box may already be deleted.
    QTRY_VERIFY_WITH_TIMEOUT(box && box->findChild<QPropertyAnimation *>(), 10000);
    auto *fade = box->findChild<QPropertyAnimation *>();
    QCOMPARE(fade->duration(), 500);
    QCOMPARE(fade->propertyName(), QByteArray("opacity"));
    QCOMPARE(fade->endValue().toDouble(), 0.0);
    // Once the fade has ended the box deletes itself, and the QPointer turns null.
    QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 10000);
}

void tst_NotifyMessageBox::withoutParentIsAFramelessTopLevelBox()
{
    // With nullptr as parent the box is a top-level window, found among
    // QApplication::topLevelWidgets, sized 600 by 60.
    NotifyMessageBox::showMessage("no parent", QFont("Roboto"), 0, nullptr);
    NotifyMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<NotifyMessageBox *>(w))
            box = b;
    QVERIFY(box);
    QPointer<NotifyMessageBox> guard = box;
    QVERIFY(box->isWindow());
    QCOMPARE(box->size(), QSize(600, 60));
    QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 10000);
}

void tst_NotifyMessageBox::zeroDurationFadesAtOnce()
{
    QWidget parent;
    parent.resize(800, 600);
    NotifyMessageBox::showMessage("now", parent.font(), 0, &parent);
    QPointer<NotifyMessageBox> box = lastToast(&parent);
    QVERIFY(box);
    // With 0, no fade animation exists right after the call. After events run, either the
    // animation appears or the box is already deleted.
    QVERIFY(!box->findChild<QPropertyAnimation *>());
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(box.isNull() || box->findChild<QPropertyAnimation *>(), 10000);
}

void tst_NotifyMessageBox::toastGoesWithItsParent()
{
    QPointer<NotifyMessageBox> box;
    {
        // The toast is a child of parent, so leaving this scope deletes it along with the parent.
        QWidget parent;
        parent.resize(800, 600);
        NotifyMessageBox::showMessage("bye", parent.font(), &parent);
        box = lastToast(&parent);
        QVERIFY(box);
    }
    QVERIFY(box.isNull());
}

void tst_NotifyMessageBox::boxShowsItsWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parentWidth");
    QTest::addColumn<bool>("wraps");
    // a device line with a Korean message, as the connection shows it
    const QString korean =
        QStringLiteral("/dev/ttyUSB0, 57600bps, [ID:001] Brisk B20 연결 해제됨, 다시 연결하십시오");
    // At 800 wide a short text keeps the 600 by 60 box. At 1400 wide the long line widens the box
    // but stays one line high. Four copies at 800 wide wrap, so the box grows taller but stays
    // inside the parent.
    QTest::newRow("short text keeps the smallest box") << "[ID:001] TIME OUT" << 800 << false;
    QTest::newRow("long Korean text widens the box") << korean << 1400 << false;
    QTest::newRow("text wider than the window wraps inside it")
        << QStringList{korean, korean, korean, korean}.join(QLatin1Char(' ')) << 800 << true;
}

void tst_NotifyMessageBox::boxShowsItsWholeText()
{
    QFETCH(QString, text);
    QFETCH(int, parentWidth);
    QFETCH(bool, wraps);
    QWidget parent;
    parent.resize(parentWidth, 600);
    NotifyMessageBox::showMessage(text, QFont("Roboto"), &parent);
    NotifyMessageBox *box = lastToast(&parent);
    QVERIFY(box);
    const QFontMetricsF metrics(box->font(), box); // at the box's resolution
    // The room is the box's rect less textMargins. The text, wrapped and centred in that room, has
    // to fit inside it, and on failure the message shows both sizes.
    const QRectF room = box->rect().marginsRemoved(NotifyMessageBox::textMargins());
    const QRectF needed = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
    QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                                                   .arg(needed.width())
                                                   .arg(needed.height())
                                                   .arg(room.width())
                                                   .arg(room.height())));
    // 600 by 60 is the smallest box in every row.
    QVERIFY(box->width() >= 600 && box->height() >= 60);
    QCOMPARE(parent.height() - (box->geometry().bottom() + 1), 61); // grows upwards
    if (wraps) {
        QVERIFY(box->height() > 60);
        QVERIFY(box->geometry().left() >= 0 && box->geometry().right() < parentWidth);
    } else {
        // A box whose text does not wrap keeps its 60 px height.
        QCOMPARE(box->height(), 60);
        if (text.size() > 40) // the case that clipped in the fixed 600 px box
            QVERIFY(metrics.horizontalAdvance(text) > 600 - 40);
    }
}

QTEST_MAIN(tst_NotifyMessageBox)
#include "tst_notifymessagebox.moc"
