/*
 * Tests the error-history dialog and the `ErrorHistoryFetch` that feeds it. The dialog starts
 * disabled, with a spinning spinner, until `onGetErrorHistoryCompleted` delivers a result and
 * entries. A zero result appends one row per entry whose code is found in the drive's description,
 * numbered by the entry's place in that delivery. A non-zero result adds no rows. The fetch emits
 * `request` with a drive id and the drive's history addresses. It then waits until it gets an
 * answer or its timeout ends, and in either case passes the result on through `completed`.
 */
#include "dormant/dcerrorhistorydialog.h"
#include "dormant/errorhistoryfetch.h"
#include "widgets/waitingspinnerwidget.h"

#include "drivefixture.h"
#include "support/temphome.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

// The error-history dialog: entries looked up in the description's error codes, numbered by
// their place in the fetched list; the spinner until the fetch ends; and the opener's fetch,
// which ends with a non-zero result when the transport stays silent.
class tst_DcErrorHistoryDialog : public QObject
{
    Q_OBJECT
private slots:
    void entryIsLookedUpByItsLow16BitsInUpperCaseHex_data();
    void entryIsLookedUpByItsLow16BitsInUpperCaseHex();
    void knownCodesAreShownNumberedByTheirPlaceInTheList();
    void spinnerCoversTheDialogUntilTheHistoryArrives_data();
    void spinnerCoversTheDialogUntilTheHistoryArrives();
    void secondDeliveryIsAppendedNumberedFromZero();
    void withoutDescriptionNoRowIsShown();
    void clearAsksOncePerPressAndKeepsTheRows();
    void fetchAsksWithTheDrivesHistoryAddressesAndPassesTheAnswerOn();
    void silentTransportEndsTheFetchAfterTheTimeOut();
    void driveWithoutHistoryItemsEndsTheFetchAtOnce();

private:
    static QStringList rows(DcErrorHistoryDialog &d)
    {
        const QAbstractItemModel *m = d.findChild<QTreeView *>("treeView")->model();
        QStringList list;
        for (int r = 0; r < m->rowCount(); ++r)
            list << QStringLiteral("%1|%2|%3")
                        .arg(m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                             m->index(r, 2).data().toString());
        return list;
    }
    static WaitingSpinnerWidget *spinner(DcErrorHistoryDialog &d)
    {
        return d.findChild<WaitingSpinnerWidget *>();
    }

    kestest::TempHome m_home;
    DriveFixture m_drive;
};

void tst_DcErrorHistoryDialog::entryIsLookedUpByItsLow16BitsInUpperCaseHex_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("code");
    // 8976 is 0x2310. The code text is always four upper-case hex digits.
    QTest::newRow("8976") << "8976"
                          << "2310";
    QTest::newRow("65281") << "65281"
                           << "FF01";
    // 70000 is 0x11170, and keeping only the low 16 bits gives 1170.
    QTest::newRow("past 16 bits") << "70000"
                                  << "1170";
    QTest::newRow("negative") << "-1"
                              << "FFFF";
    QTest::newRow("zero") << "0"
                          << "0000";
    // Text that is not a number, an empty string, and a number too large for 64 bits all read as
    // 0.
    QTest::newRow("not a number") << "E2"
                                  << "0000";
    QTest::newRow("empty") << ""
                           << "0000";
    QTest::newRow("beyond 64 bits") << "99999999999999999999"
                                    << "0000";
}

void tst_DcErrorHistoryDialog::entryIsLookedUpByItsLow16BitsInUpperCaseHex()
{
    QFETCH(QString, entry);
    QFETCH(QString, code);
    QCOMPARE(DcErrorHistoryDialog::codeText(entry), code);
}

void tst_DcErrorHistoryDialog::knownCodesAreShownNumberedByTheirPlaceInTheList()
{
    DcErrorHistoryDialog d(m_drive.drive());
    // "12345" and "-1" have no row because their codes are not in the description. The numbers 2,
    // 3 and 4 still count those skipped entries. "x" reads as 0000.
    d.onGetErrorHistoryCompleted(0, {"8976", "12345", "70000", "x", "65281", "-1"});
    QCOMPARE(rows(d), (QStringList{"0|2310|Continuous over current", "2|1170|Encoder 1 signal lost",
                                   "3|0000|No error", "4|FF01|Motor parameters not set"}));
    const QAbstractItemModel *m = d.findChild<QTreeView *>("treeView")->model();
    QCOMPARE(m->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(m->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QString("Detail"));
}

void tst_DcErrorHistoryDialog::spinnerCoversTheDialogUntilTheHistoryArrives_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("rowCount");
    // A failed fetch shows no rows even when entries come with it, yet it still stops the spinner
    // and enables the dialog.
    QTest::newRow("history") << 0 << QStringList{"0", "8976"} << 2;
    QTest::newRow("empty history") << 0 << QStringList{} << 0;
    QTest::newRow("failed fetch") << ErrorHistoryFetch::timedOut << QStringList{"8976"} << 0;
}

void tst_DcErrorHistoryDialog::spinnerCoversTheDialogUntilTheHistoryArrives()
{
    QFETCH(int, result);
    QFETCH(QStringList, entries);
    QFETCH(int, rowCount);
    DcErrorHistoryDialog d(m_drive.drive());
    WaitingSpinnerWidget *s = spinner(d);
    QVERIFY(s);
    QVERIFY(s->isSpinning());
    QVERIFY(!d.isEnabled());
    QCOMPARE(s->numberOfLines(), 12);
    // These spinner settings are fixed by the dialog when it is built.
    QCOMPARE(s->color(), QColor(15, 76, 129, 255));
    d.onGetErrorHistoryCompleted(result, entries);
    QVERIFY(!s->isSpinning());
    QVERIFY(d.isEnabled());
    QCOMPARE(rows(d).size(), rowCount);
}

void tst_DcErrorHistoryDialog::secondDeliveryIsAppendedNumberedFromZero()
{
    DcErrorHistoryDialog d(m_drive.drive());
    d.onGetErrorHistoryCompleted(0, {"8976", "0"});
    // The third delivery is appended below the first, and its numbering starts again at 0.
    d.onGetErrorHistoryCompleted(1, {"0"}); // a failed one changes nothing
    d.onGetErrorHistoryCompleted(0, {"65281"});
    QCOMPARE(rows(d), (QStringList{"0|2310|Continuous over current", "1|0000|No error",
                                   "0|FF01|Motor parameters not set"}));
}

void tst_DcErrorHistoryDialog::withoutDescriptionNoRowIsShown()
{
    // Without a drive description nothing can be looked up, but the delivery still enables the
    // dialog.
    DcErrorHistoryDialog d(nullptr);
    d.onGetErrorHistoryCompleted(0, {"0", "8976"});
    QVERIFY(rows(d).isEmpty());
    QVERIFY(d.isEnabled());
}

void tst_DcErrorHistoryDialog::clearAsksOncePerPressAndKeepsTheRows()
{
    DcErrorHistoryDialog d(m_drive.drive());
    d.onGetErrorHistoryCompleted(0, {"8976"});
    QSignalSpy clear(&d, &DcErrorHistoryDialog::clear);
    QPushButton *button = d.findChild<QPushButton *>("clearButton");
    QCOMPARE(button->text(), QString("Clear"));
    button->click();
    button->click();
    // The dialog only emits `clear` on each press. Its rows stay until a new delivery arrives.
    QCOMPARE(clear.count(), 2);
    QCOMPARE(rows(d).size(), 1);
}

void tst_DcErrorHistoryDialog::fetchAsksWithTheDrivesHistoryAddressesAndPassesTheAnswerOn()
{
    DcErrorHistoryDialog d(m_drive.drive());
    // The 60-second timeout keeps the timer from firing while this test answers the request by
    // hand.
    ErrorHistoryFetch fetch(60000);
    connect(&fetch, &ErrorHistoryFetch::completed, &d,
            &DcErrorHistoryDialog::onGetErrorHistoryCompleted);
    QSignalSpy request(&fetch, &ErrorHistoryFetch::request);
    QVERIFY(fetch.start(7, *m_drive.drive()));
    QCOMPARE(request.count(), 1);
    // The request carries the drive id given to `start`, followed by the addresses of the three
    // history items of the fixture's drive.
    QCOMPARE(request.first(), (QVariantList{quint8(7), quint16(104), quint16(105), quint16(106)}));
    QVERIFY(fetch.isWaiting());
    fetch.onGetErrorHistoryCompleted(0, {"8976"});
    QVERIFY(!fetch.isWaiting());
    QVERIFY(d.isEnabled());
    QCOMPARE(rows(d), QStringList{"0|2310|Continuous over current"});
}

void tst_DcErrorHistoryDialog::silentTransportEndsTheFetchAfterTheTimeOut()
{
    DcErrorHistoryDialog d(m_drive.drive());
    // A 50 ms timeout lets the wait below see the timed-out completion well within 5 s.
    ErrorHistoryFetch fetch(50);
    connect(&fetch, &ErrorHistoryFetch::completed, &d,
            &DcErrorHistoryDialog::onGetErrorHistoryCompleted);
    QSignalSpy completed(&fetch, &ErrorHistoryFetch::completed);
    QVERIFY(fetch.start(1, *m_drive.drive()));
    QVERIFY(completed.wait(5000));
    QCOMPARE(completed.first().first().toInt(), ErrorHistoryFetch::timedOut);
    QVERIFY(!spinner(d)->isSpinning());
    QVERIFY(d.isEnabled());
    // an answer that still comes is shown
    fetch.onGetErrorHistoryCompleted(0, {"0"});
    QCOMPARE(rows(d), QStringList{"0|0000|No error"});
}

void tst_DcErrorHistoryDialog::driveWithoutHistoryItemsEndsTheFetchAtOnce()
{
    DcErrorHistoryDialog d(m_drive.drive());
    ErrorHistoryFetch fetch;
    connect(&fetch, &ErrorHistoryFetch::completed, &d,
            &DcErrorHistoryDialog::onGetErrorHistoryCompleted);
    QSignalSpy request(&fetch, &ErrorHistoryFetch::request);
    // When the model has no history items, `start` returns false and sends no request. The dialog,
    // which starts disabled, is enabled here, which shows that `completed` was still emitted at
    // once.
    QVERIFY(!fetch.start(1, m_drive.registry[3130]));
    QCOMPARE(request.count(), 0);
    QVERIFY(!fetch.isWaiting());
    QVERIFY(d.isEnabled());
}

QTEST_MAIN(tst_DcErrorHistoryDialog)
#include "tst_dcerrorhistorydialog.moc"
