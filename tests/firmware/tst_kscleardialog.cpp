// The encoder-battery change assistant: its three pages, the one clear it asks for, and the
// result texts, with the transport's answer played by the test.
#include "firmware/kscleardialog.h"
#include "resources/kesresources.h"
#include "support/modalanswerer.h"

#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The finish page must show one of these two texts exactly, so any change to the dialog's wording
// breaks the comparisons.
const QString kDone = QStringLiteral("Encoder Battery Change is successfully completed.");
const QString kFailed = QStringLiteral("Encoder Battery Change is failed.");

// Owns one shown dialog and counts its clear signals from construction on, so a send is counted
// even when no answer is set up.
struct Assistant
{
    Assistant()
        : dialog(std::make_unique<KsClearDialog>())
        , clears(dialog.get(), &KsClearDialog::clear)
    {
        dialog->show();
    }
    // Pages are told apart by the object name of the stack's current widget, not by index.
    QString page() const
    {
        return dialog->findChild<QStackedWidget *>("clearStack")->currentWidget()->objectName();
    }
    QPushButton *prev() const { return dialog->findChild<QPushButton *>("prevButton"); }
    QPushButton *next() const { return dialog->findChild<QPushButton *>("nextButton"); }
    QString finishText() const { return dialog->findChild<QLabel *>("finishText")->text(); }
    QGraphicsScene *picture() const
    {
        return dialog->findChild<QGraphicsView *>("batteryImage")->scene();
    }
    // The transport answers the clear a moment later, as a queued result does.
    void answerWith(int result, uchar error)
    {
        // Each clear emission queues one answer 10 ms later on the dialog's event loop, so the
        // test can see the dialog's waiting state before the result lands; calling this twice
        // would answer twice.
        QObject::connect(dialog.get(), &KsClearDialog::clear, dialog.get(), [=] {
            QTimer::singleShot(10, dialog.get(),
                               [=] { dialog->onClearCompleted(result, 1, error); });
        });
    }
    std::unique_ptr<KsClearDialog> dialog;
    // Declared after dialog so it is built once the dialog exists, since members are initialised
    // in declaration order.
    QSignalSpy clears;
};

} // namespace

class tst_KsClearDialog : public QObject
{
    Q_OBJECT
private slots:
    // Registers the shared resources once, before any test builds a dialog.
    void initTestCase() { kes::initResources(); }
    void pagesWalkWithoutSendingUntilNextOnTheChangePage();
    void resultDecidesTheText_data();
    void resultDecidesTheText();
    void noResultWithinTenSecondsFailsAndALateSuccessStillCounts();
    void escapeOnTheFinishPageAsksAndNoKeepsTheDialog();
};

void tst_KsClearDialog::pagesWalkWithoutSendingUntilNextOnTheChangePage()
{
    Assistant a;
    a.answerWith(0, 0);
    QSignalSpy completed(a.dialog.get(), &KsClearDialog::clearCompleted);
    QCOMPARE(a.page(), QStringLiteral("startPage"));
    QVERIFY(!a.prev()->isEnabled());
    QVERIFY(a.picture());

    a.next()->click();
    QCOMPARE(a.page(), QStringLiteral("changePage"));
    QVERIFY(a.prev()->isEnabled() && a.next()->isEnabled());
    a.prev()->click();
    QCOMPARE(a.page(), QStringLiteral("startPage"));
    QVERIFY(!a.prev()->isEnabled() && a.next()->isEnabled());
    a.next()->click();
    // Reaching the change page sends nothing; only Next pressed on that page sends.
    QCOMPARE(a.clears.count(), 0);

    // The scene pointer is kept so the swap to another scene after sending can be checked by
    // identity.
    QGraphicsScene *bright = a.picture();
    a.next()->click();
    QCOMPARE(a.clears.count(), 1);
    QVERIFY(a.picture() != bright);  // the dimmed picture
    QVERIFY(!a.dialog->isEnabled()); // the spinner holds the dialog
    // The default QTRY wait of a few seconds easily covers the 10 ms answer.
    QTRY_COMPARE(a.page(), QStringLiteral("finishPage"));
    QVERIFY(a.dialog->isEnabled());
    QCOMPARE(completed.count(), 1);
    QCOMPARE(a.finishText(), kDone);
    QVERIFY(a.prev()->isHidden());
    QCOMPARE(a.next()->text(), QStringLiteral("OK"));
    // Reaching the finish page does not send a second clear.
    QCOMPARE(a.clears.count(), 1);

    a.next()->click();
    QCOMPARE(a.dialog->result(), int(QDialog::Accepted));
}

void tst_KsClearDialog::resultDecidesTheText_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    // Only a zero result together with a zero error byte gives the success text; either one
    // nonzero gives the failure text.
    QTest::newRow("cleared") << 0 << 0 << kDone;
    QTest::newRow("device error byte") << 0 << 0x80 << kFailed;
    QTest::newRow("bus failure") << -3001 << 0 << kFailed;
}

void tst_KsClearDialog::resultDecidesTheText()
{
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(QString, text);
    Assistant a;
    a.answerWith(result, uchar(error));
    a.next()->click();
    a.next()->click();
    QTRY_COMPARE(a.page(), QStringLiteral("finishPage"));
    QCOMPARE(a.finishText(), text);
}

void tst_KsClearDialog::noResultWithinTenSecondsFailsAndALateSuccessStillCounts()
{
    // No answer is set up here, so the dialog must give up on its own.
    Assistant a;
    a.next()->click();
    a.next()->click();
    QCOMPARE(a.clears.count(), 1);
    // The 20 s limit leaves a margin over the dialog's ten-second wait.
    QTRY_COMPARE_WITH_TIMEOUT(a.page(), QStringLiteral("finishPage"), 20000);
    QCOMPARE(a.finishText(), kFailed);
    QVERIFY(a.dialog->isEnabled());

    // A success arriving after the timeout still rewrites the text and leaves the page unchanged.
    a.dialog->onClearCompleted(0, 1, 0);
    QCOMPARE(a.finishText(), kDone);
    QCOMPARE(a.page(), QStringLiteral("finishPage"));
}

void tst_KsClearDialog::escapeOnTheFinishPageAsksAndNoKeepsTheDialog()
{
    Assistant a;
    a.answerWith(0, 0);
    a.next()->click();
    a.next()->click();
    QTRY_COMPARE(a.page(), QStringLiteral("finishPage"));
    {
        // Scoped so the No answerer is gone before the Yes answerer exists, so each Escape meets
        // only one answerer.
        std::unique_ptr<kestest::ModalAnswerer> no(kestest::ModalAnswerer::clickButton("No"));
        QTest::keyClick(a.dialog.get(), Qt::Key_Escape);
        QCOMPARE(no->lastText(), QStringLiteral("Do you want to cancel the process?"));
    }
    QVERIFY(a.dialog->isVisible());
    std::unique_ptr<kestest::ModalAnswerer> yes(kestest::ModalAnswerer::clickButton("Yes"));
    QTest::keyClick(a.dialog.get(), Qt::Key_Escape);
    QVERIFY(!a.dialog->isVisible());
    QCOMPARE(a.dialog->result(), int(QDialog::Rejected));
    // Neither Escape sent another clear; the count is still the single send from the change page.
    QCOMPARE(a.clears.count(), 1);
}

QTEST_MAIN(tst_KsClearDialog)
#include "tst_kscleardialog.moc"
