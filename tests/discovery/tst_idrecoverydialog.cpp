/*
 * Drives the ID-recovery dialog against a simulated bus on a pseudo-terminal. Step 1 picks a port
 * and rate, and step 2 scans and shows one chip per device found. Step 3 lists the devices beside
 * the free IDs for new assignments, and Apply leads to a finish page. Each test adds devices to a
 * RecoveryRig before starting its line, builds the dialog with makeDialog, which makes the port
 * lister return the rig's port, and finds widgets by object name. Requests the bus saw are counted
 * by instruction, and ModalAnswerer answers message boxes the dialog opens; cleanup resets the
 * port lister.
 */
#include "comm/serialports.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"
#include "discovery/idrecoverydialog.h"
#include "recoveryrig.h"
#include "resources/kesresources.h"
#include "support/modalanswerer.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <memory>

using kestest::RecoveryRig;
using kestest::SimBus;
using kestest::SimDevice;

namespace {

// Pass length in ms given to the dialog, except in tests that need a longer pass to cancel or
// destroy during it.
constexpr int passMs = 300;
constexpr int scanWaitMs = 20000; // five passes and the reboot, with room for a busy machine
// The simulated devices take their own or new IDs at once after a reboot.
constexpr int settleMs = 20;

template <typename T> T *child(QWidget *dialog, const char *name)
{
    // qFatal stops the whole run on a missing widget instead of returning null for a later call to
    // dereference.
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

QString page(QWidget *dialog)
{
    // The current step is identified by the object name of the stacked widget's current page.
    return child<QStackedWidget>(dialog, "stack")->currentWidget()->objectName();
}

QLabel *chip(QWidget *dialog, int n)
{
    // Chip names are zero-padded to two digits, so 3 looks for device_03; returns null if no such
    // label exists.
    return dialog->findChild<QLabel *>(QStringLiteral("device_%1").arg(n, 2, 10, QLatin1Char('0')));
}

// The LED values a device was sent at one address.
QList<int> ledWrites(SimDevice *d, int address)
{
    // Picks received packets whose byte 7 is 0x03 and whose little-endian address in bytes 8 and 9
    // matches, then reads the first data byte at offset 10. The size check makes sure byte 10
    // exists; address 65 appears as 0x41 0x00.
    QList<int> values;
    for (const QByteArray &raw : d->received())
        if (raw.size() >= 12 && quint8(raw[7]) == 0x03 &&
            (quint8(raw[8]) | (quint8(raw[9]) << 8)) == address)
            values << quint8(raw[10]);
    return values;
}

// For a reviewer: with KES_SCREENSHOT_DIR set, saves <name>-en.png and, when KES_SCREENSHOT_QM
// names a Korean catalogue, <name>-ko.png after switching the language to it.
void saveScreenshots(QWidget *dialog, const QString &name)
{
    // Without the directory set, nothing is grabbed and the test proceeds as usual.
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // the font families the main window gives the application in each language
    qApp->setStyleSheet(QStringLiteral("QWidget { font-family: Roboto, NanumGothic; }"));
    QVERIFY(dialog->grab().save(dir + QLatin1Char('/') + name + QStringLiteral("-en.png")));
    qApp->setStyleSheet(QString());
    // If the catalogue named by KES_SCREENSHOT_QM fails to load, only the English image is saved.
    QTranslator korean;
    if (!korean.load(qEnvironmentVariable("KES_SCREENSHOT_QM")))
        return;
    QCoreApplication::installTranslator(&korean);
    qApp->setStyleSheet(QStringLiteral("QWidget { font-family: 'Malgun Gothic', NanumGothic; }"));
    QCoreApplication::processEvents(); // the language change reaches the dialog
    QVERIFY(dialog->grab().save(dir + QLatin1Char('/') + name + QStringLiteral("-ko.png")));
    // The translator and style are removed again so later checks of English texts are unaffected;
    // the translator is a local, so it must be removed before it goes out of scope.
    QCoreApplication::removeTranslator(&korean);
    qApp->setStyleSheet(QString());
}

} // namespace

class tst_IdRecoveryDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void scanProgressCoversFivePassesAtTheChosenRate_data();
    void scanProgressCoversFivePassesAtTheChosenRate();
    void chipsShowEveryDeviceGreyAndClashingOnesPink();
    void recoveryRoadGivesClashingDevicesTheChosenIds();
    void applyWithAnEmptyTableStillFinishes();
    void cancelAsksAndYesRebootsBeforeClosing_data();
    void cancelAsksAndYesRebootsBeforeClosing();
    void cancelDuringALongPassClosesOnlyAfterTheWorkerReturns();
    void destroyingDuringAScanWaitsForTheWorker();
    void portThatCannotOpenLeadsBackToStepOne();

private:
    std::unique_ptr<IdRecoveryDialog> makeDialog(const QString &port, int pass = passMs);
    void scanAndWait(IdRecoveryDialog *dialog);

    kes::ModelRegistry m_registry;
};

void tst_IdRecoveryDialog::initTestCase()
{
    kes::registerMetaTypes();
    kes::initResources();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), names, false);
    QVERIFY(m_registry.contains(2120) && m_registry.contains(3130));
}

void tst_IdRecoveryDialog::cleanup()
{
    // Resets the lister so a later test does not see a lister that returns the port of a rig that
    // no longer exists.
    kes::setSerialPortLister({});
}

std::unique_ptr<IdRecoveryDialog> tst_IdRecoveryDialog::makeDialog(const QString &port, int pass)
{
    // The system's list leaves pseudo-terminals out; the assistant takes this one.
    kes::setSerialPortLister([port] { return QStringList{QStringLiteral("ttyS"), port}; });
    auto dialog = std::make_unique<IdRecoveryDialog>(&m_registry, 8, 0, 1, 0, nullptr, pass);
    // Shortens the wait after a reboot; the simulated devices need none.
    dialog->setRebootSettleMs(settleMs);
    // Shown so that isVisible checks on the dialog and its labels can succeed.
    dialog->show();
    return dialog;
}

void tst_IdRecoveryDialog::scanAndWait(IdRecoveryDialog *dialog)
{
    child<QPushButton>(dialog, "scanButton")->click();
    // The count label appears only when a scan has ended, so it serves as the completion signal.
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(dialog, "count")->isVisible(), scanWaitMs);
}

void tst_IdRecoveryDialog::scanProgressCoversFivePassesAtTheChosenRate_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<int>("maximum");
    // The progress bar's maximum differs with the chosen rate; the test checks the value for each
    // rate.
    QTest::newRow("9600") << "9600" << 425;
    QTest::newRow("57600") << "57600" << 100;
}

void tst_IdRecoveryDialog::scanProgressCoversFivePassesAtTheChosenRate()
{
    QFETCH(QString, baud);
    QFETCH(int, maximum);
    RecoveryRig rig;
    rig.start();
    auto dialog = makeDialog(rig.port());
    // ports without a number are not offered
    QCOMPARE(child<QComboBox>(dialog.get(), "portComboBox")->count(), 1);
    QCOMPARE(child<QComboBox>(dialog.get(), "baudComboBox")->currentText(),
             QStringLiteral("57600"));
    QCOMPARE(child<QLabel>(dialog.get(), "title")->text(), QStringLiteral("Step 1 - Scan Setting"));
    // Step 1 offers only the scan button.
    QVERIFY(child<QPushButton>(dialog.get(), "nextButton")->isHidden());
    child<QComboBox>(dialog.get(), "baudComboBox")->setCurrentText(baud);

    child<QPushButton>(dialog.get(), "scanButton")->click();
    QCOMPARE(page(dialog.get()), QStringLiteral("scanPage"));
    QCOMPARE(child<QLabel>(dialog.get(), "title")->text(), QStringLiteral("Step 2 - Scan Kestrix"));
    QCOMPARE(child<QLabel>(dialog.get(), "baudrate")->text(), baud + QStringLiteral(" bps"));
    QCOMPARE(child<QLabel>(dialog.get(), "infoLabel")->text(), QStringLiteral("Scanning..."));
    // The maximum is set as soon as the scan starts, before any pass has run.
    QCOMPARE(child<QProgressBar>(dialog.get(), "progressBar")->maximum(), maximum);
    QVERIFY(!child<QPushButton>(dialog.get(), "nextButton")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(dialog.get(), "count")->isVisible(), scanWaitMs);

    // nobody answered
    QCOMPARE(child<QProgressBar>(dialog.get(), "progressBar")->value(), maximum);
    QCOMPARE(child<QLabel>(dialog.get(), "count")->text(), QStringLiteral("0 found"));
    QCOMPARE(child<QLabel>(dialog.get(), "infoLabel")->text(), QStringLiteral("Ready..."));
    QVERIFY(child<QLabel>(dialog.get(), "msgLabel")->isVisible());
    QCOMPARE(child<QLabel>(dialog.get(), "msgLabel")->text(),
             QStringLiteral("Kestrix could not be found.\nPlease check the supported model and "
                            "firmware version."));
    QVERIFY(child<QPushButton>(dialog.get(), "nextButton")->isEnabled());
}

void tst_IdRecoveryDialog::chipsShowEveryDeviceGreyAndClashingOnesPink()
{
    RecoveryRig rig;
    // Two devices share ID 3 and one has ID 1. Chips list IDs in ascending order (1, 3, 3), and
    // only the two sharing an ID get the pink style. The remaining chips up to 30 exist but stay
    // hidden.
    rig.add("brisk_b20.xml", 3);
    rig.add("brisk_b20.xml", 1);
    rig.add("brisk_b20.xml", 3);
    rig.start();
    auto dialog = makeDialog(rig.port());
    scanAndWait(dialog.get());

    QCOMPARE(child<QLabel>(dialog.get(), "count")->text(), QStringLiteral("3 found"));
    QVERIFY(!child<QLabel>(dialog.get(), "msgLabel")->isVisible());
    const QStringList texts = {"1", "3", "3"};
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(chip(dialog.get(), n)->isVisible());
        QCOMPARE(chip(dialog.get(), n)->text(), texts[n - 1]);
        QCOMPARE(chip(dialog.get(), n)->styleSheet().contains("#FF4081"), n > 1);
    }
    for (int n = 4; n <= 30; ++n)
        QVERIFY(!chip(dialog.get(), n)->isVisible());
    saveScreenshots(dialog.get(), QStringLiteral("idrecovery-step2"));

    // scanning again starts from nothing and hides the count until the scan ends
    child<QPushButton>(dialog.get(), "scanButton")->click();
    // The hide and reset happen right after the click, before the worker has reported anything.
    QVERIFY(!child<QLabel>(dialog.get(), "count")->isVisible());
    QCOMPARE(child<QProgressBar>(dialog.get(), "progressBar")->value(), 0);
    for (int n = 1; n <= 30; ++n)
        QVERIFY(!chip(dialog.get(), n)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(dialog.get(), "count")->isVisible(), scanWaitMs);
    QCOMPARE(child<QLabel>(dialog.get(), "count")->text(), QStringLiteral("3 found"));
}

void tst_IdRecoveryDialog::recoveryRoadGivesClashingDevicesTheChosenIds()
{
    RecoveryRig rig;
    // Three devices share ID 1, one of them a Corvan, and one has ID 4. Step 3 numbers its rows 1
    // to 4 in order of the devices' own IDs and marks the three clashing rows in the colour
    // 198,0,85.
    rig.add("brisk_b20.xml", 4);
    rig.add("brisk_b20.xml", 1);
    SimDevice *red = rig.add("corvan_d30.xml", 1); // has "LED Red" and no "LED"
    rig.add("brisk_b20.xml", 1);
    rig.start();
    auto dialog = makeDialog(rig.port());
    scanAndWait(dialog.get());
    QCOMPARE(child<QLabel>(dialog.get(), "count")->text(), QStringLiteral("4 found"));

    auto *next = child<QPushButton>(dialog.get(), "nextButton");
    next->click();
    QCOMPARE(page(dialog.get()), QStringLiteral("listPage"));
    QCOMPARE(child<QLabel>(dialog.get(), "title")->text(), QStringLiteral("Step 3 - ID Setting"));
    QCOMPARE(next->text(), QStringLiteral("Apply"));
    QVERIFY(child<QPushButton>(dialog.get(), "scanButton")->isHidden());
    auto *tree = child<QTreeView>(dialog.get(), "treeView");
    QAbstractItemModel *rows = tree->model();
    // The dialog is disabled while step 3 is prepared; the wait ends once it is enabled again with
    // all four rows listed.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isEnabled() && rows->rowCount() == 4, scanWaitMs);

    // by own ID; the three that shared ID 1 stand out
    int corvanRow = -1;
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(rows->index(r, 0).data().toString(), QString::number(r + 1));
        const int own = rows->index(r, 1).data().toInt();
        QCOMPARE(own, r < 3 ? 1 : 4);
        const QString model = rows->index(r, 2).data().toString();
        QVERIFY(model == "Brisk B20" || model == "Corvan D30");
        if (model == "Corvan D30")
            corvanRow = r;
        const QColor colour = rows->index(r, 2).data(Qt::ForegroundRole).value<QBrush>().color();
        QCOMPARE(colour == QColor(198, 0, 85), own == 1);
    }
    QVERIFY(corvanRow >= 0);

    // the chosen device blinks; its model lights the red LED at full strength
    tree->setCurrentIndex(rows->index(corvanRow, 0));
    // Making the Corvan row current leads to a write at address 65 of that device alone. The write
    // reaches the bus after the call returns, so the check polls until the first value, 255, is
    // there.
    QTRY_VERIFY(!rig.withBus([red](SimBus &) { return ledWrites(red, 65); }).isEmpty());
    QCOMPARE(rig.withBus([red](SimBus &) { return ledWrites(red, 65); }).first(), 255);

    // the ID list offers neither the board's 200, nor IDs in use, nor anything above 251
    auto *idTree = child<QTreeView>(dialog.get(), "idTreeView");
    QAbstractItemModel *free = idTree->model();
    // The free list has 249 rows: 252 values, less IDs 1 and 4, which are in use, and 200.
    QCOMPARE(free->rowCount(), 252 - 2 - 1);
    for (int r = 0; r < free->rowCount(); ++r) {
        const int id = free->index(r, 0).data().toInt();
        QVERIFY(id != 200 && id != 1 && id != 4 && id < 252);
        QCOMPARE(free->index(r, 1).data().toString(), QStringLiteral("ID %1").arg(id));
    }
    auto *set = child<QPushButton>(dialog.get(), "saveButton");
    // The save button stays disabled until both a device row and a free ID are current.
    QVERIFY(!set->isEnabled());

    // give two of the three sharing ID 1 the IDs 2 and 3
    int target = 2;
    // The two first rows, both at ID 1, get IDs 2 and 3. The free ID is found by its exact display
    // text, and after saving, the row's own-ID column shows the new value and its first column
    // turns green (0,128,0).
    for (int r = 0; r < 2; ++r) {
        tree->setCurrentIndex(rows->index(r, 0));
        QVERIFY(!set->isEnabled());
        const QModelIndexList match = free->match(free->index(0, 0), Qt::DisplayRole,
                                                  QString::number(target), 1, Qt::MatchExactly);
        QCOMPARE(match.size(), 1);
        idTree->setCurrentIndex(match.first());
        QVERIFY(set->isEnabled());
        set->click();
        QCOMPARE(rows->index(r, 1).data().toInt(), target++);
        QCOMPARE(rows->index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(0, 128, 0));
    }
    // the one left at ID 1 no longer clashes
    QCOMPARE(rows->index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 128, 0));

    // Apply writes the chosen IDs. The finish page appears only after that, and the bus then holds
    // IDs 1 to 4 with no clash.
    next->click();
    QTRY_VERIFY_WITH_TIMEOUT(page(dialog.get()) == QStringLiteral("finishPage"), scanWaitMs);
    QCOMPARE(child<QLabel>(dialog.get(), "title")->text(), QStringLiteral("Finish"));
    QCOMPARE(next->text(), QStringLiteral("Finish"));
    const QList<int> now = rig.withBus([](SimBus &b) {
        QList<int> ids;
        for (SimDevice *d : b.devices())
            ids << d->id();
        std::sort(ids.begin(), ids.end());
        return ids;
    });
    QCOMPARE(now, (QList<int>{1, 2, 3, 4}));

    // Finish closes the dialog as accepted.
    next->click();
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void tst_IdRecoveryDialog::applyWithAnEmptyTableStillFinishes()
{
    RecoveryRig rig;
    rig.start();
    auto dialog = makeDialog(rig.port());
    // With no devices, Apply still emits changeIds exactly once, with an empty byte array, and
    // reaches the finish page.
    QSignalSpy changes(dialog.get(), &IdRecoveryDialog::changeIds);
    scanAndWait(dialog.get());
    auto *next = child<QPushButton>(dialog.get(), "nextButton");
    next->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isEnabled(), scanWaitMs); // the shuffle has ended
    QCOMPARE(child<QTreeView>(dialog.get(), "treeView")->model()->rowCount(), 0);
    child<QPushButton>(dialog.get(), "saveButton")->click(); // nothing chosen: nothing happens
    next->click();
    QTRY_VERIFY_WITH_TIMEOUT(page(dialog.get()) == QStringLiteral("finishPage"), scanWaitMs);
    QCOMPARE(changes.size(), 1);
    QVERIFY(changes.first().at(0).toByteArray().isEmpty());
}

void tst_IdRecoveryDialog::cancelAsksAndYesRebootsBeforeClosing_data()
{
    // No keeps the dialog open on the scan page with Next enabled and sends no reboot. Yes emits
    // rebootAll once, disables the dialog until the worker is done, then closes it as rejected
    // after one request with instruction 0x08.
    QTest::addColumn<QString>("answer");
    QTest::newRow("No") << "No";
    QTest::newRow("Yes") << "Yes";
}

void tst_IdRecoveryDialog::cancelAsksAndYesRebootsBeforeClosing()
{
    QFETCH(QString, answer);
    RecoveryRig rig;
    rig.add("brisk_b20.xml", 2);
    rig.start();
    auto dialog = makeDialog(rig.port());
    scanAndWait(dialog.get());
    // Requests from the scan are cleared so that the count below sees only what the cancel sent.
    rig.withBus([](SimBus &b) { b.clearRequests(); });
    QSignalSpy reboots(dialog.get(), &IdRecoveryDialog::rebootAll);
    QString asked;
    QStringList buttons;
    // Records the question and every button's text with the '&' mnemonic removed, and clicks the
    // button whose text matches the answer.
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        asked = box->text();
        for (QAbstractButton *b : box->buttons()) {
            buttons << b->text().remove('&');
            if (b->text().remove('&') == answer)
                b->click();
        }
    });
    // The comparisons follow directly, so the question was asked and answered before reject
    // returned.
    dialog->reject();
    QCOMPARE(asked, QStringLiteral("Do you want to cancel the process?"));
    QVERIFY(buttons.contains("Yes") && buttons.contains("No"));
    if (answer == "No") {
        QCOMPARE(reboots.size(), 0);
        QVERIFY(dialog->isVisible());
        QCOMPARE(page(dialog.get()), QStringLiteral("scanPage"));
        QVERIFY(child<QPushButton>(dialog.get(), "nextButton")->isEnabled());
        return;
    }
    QCOMPARE(reboots.size(), 1);
    QVERIFY(!dialog->isEnabled()); // under the spinner until the worker's thread has ended
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(rig.count(0x08), 1);
}

void tst_IdRecoveryDialog::cancelDuringALongPassClosesOnlyAfterTheWorkerReturns()
{
    RecoveryRig rig;
    rig.add("brisk_b20.xml", 2);
    rig.start();
    // A 3000 ms pass gives time to cancel while the first pass is still running; the reboot's
    // delay is shortened so that it adds little to the wait.
    auto dialog = makeDialog(rig.port(), 3000);
    // The close waits for the pass, not for the reboot's head start (which the Yes case keeps).
    dialog->setCancelRebootMs(settleMs);
    child<QPushButton>(dialog.get(), "scanButton")->click();
    // The first request with instruction 0xC4 marks the start of the first pass.
    QTRY_VERIFY(rig.count(0xC4) == 1); // the first pass is running
    kestest::ModalAnswerer answerer([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::Yes)->click();
    });
    dialog->reject();
    // The dialog stays open right after Yes, because the running pass is not cut short.
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 10000);
    // the pass ran to its end, then the worker stopped without another
    QCOMPARE(rig.count(0xC4), 1);
    dialog.reset();
}

void tst_IdRecoveryDialog::destroyingDuringAScanWaitsForTheWorker()
{
    RecoveryRig rig;
    rig.start();
    // With a 1000 ms pass, destroying the dialog during the first pass blocks until that pass
    // returns, and no second 0xC4 request follows.
    auto dialog = makeDialog(rig.port(), 1000);
    child<QPushButton>(dialog.get(), "scanButton")->click();
    QTRY_VERIFY(rig.count(0xC4) == 1);
    dialog.reset(); // returns once the running pass is over
    QCOMPARE(rig.count(0xC4), 1);
}

void tst_IdRecoveryDialog::portThatCannotOpenLeadsBackToStepOne()
{
    // A device path that does not exist, so opening the port fails.
    const QString missing = QStringLiteral("/dev/kes-missing9");
    auto dialog = makeDialog(missing);
    QString warned;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warned = box->text();
            box->accept();
        }
    });
    child<QPushButton>(dialog.get(), "scanButton")->click();
    // QTRY_COMPARE polls because the warning may appear only after the click has returned. The
    // text names the port and the default 57600 bps, and afterwards the dialog is back on step 1
    // with scanning enabled.
    QTRY_COMPARE(warned, QStringLiteral("Can not open %1, 57600 bps!").arg(missing));
    QCOMPARE(page(dialog.get()), QStringLiteral("startPage"));
    QCOMPARE(child<QLabel>(dialog.get(), "title")->text(), QStringLiteral("Step 1 - Scan Setting"));
    QVERIFY(child<QPushButton>(dialog.get(), "scanButton")->isEnabled());
}

QTEST_MAIN(tst_IdRecoveryDialog)
#include "tst_idrecoverydialog.moc"
