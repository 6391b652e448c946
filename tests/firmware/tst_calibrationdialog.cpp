// The calibration assistant. Port mode drives its own firmware engine against a simulated
// calibratable device on a pseudo-terminal; connection mode is driven through the result slots
// the main window connects to its transport.
#include "devmodel/constants.h"
#include "firmware/calibrationdialog.h"
#include "firmware/calibrationpage.h"
#include "firmware/calibrationselectwidget.h"
#include "firmware/kesfirmware.h"
#include "resources/kesresources.h"
#include "support/modalanswerer.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/simselfcalibration.h"
#include "support/temphome.h"

#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <memory>

using kestest::SimSelfCalibration;

namespace {

constexpr int kRunMs = 15000; // generous: the suite runs in parallel
// This model is used for port mode. It picks the simulated device's calibration kind and the
// firmware file whose size the device is told.
const char *const kModel = "Brisk B20";

// The values follow the page order in calibrationStack, because the tests compare them with its
// current index.
enum Page { Start, Select, Port, Progress, Step1, Step2, Step3, Step4, Finish };

// A calibratable device on a pseudo-terminal, running its application until powerCycle().
struct Device
{
    // The simulation is built for the calibration kind that the engine gives for kModel.
    Device()
        : sim(std::make_unique<SimSelfCalibration>(KesFirmware::calibrationKind(kModel)))
    {
        // Lines that arrive on the bus go to the simulation.
        bus.setLineListener(sim.get());
        KesFirmware engine; // makes the engine's images reachable
        QFile image(KesFirmware::calibrationFirmware(kModel));
        // The simulated bootloader is told the size of the model's calibration firmware file,
        // which is opened while the engine above exists.
        sim->bootloader().setImageSize(int(image.size()));
        // The endpoint is created last, once the bus has its listener and the simulation is set
        // up.
        line = std::make_unique<kestest::SimPtyEndpoint>(&bus);
    }
    // The endpoint is released before the bus and the simulation it feeds.
    ~Device() { line.reset(); }
    // Runs f on the simulation while the endpoint holds the bus, and returns f's result. Once the
    // line exists, the tests reach the device only this way.
    template <typename F> auto with(F f)
    {
        return line->withBus([&](kestest::SimBus &) { return f(*sim); });
    }
    kestest::SimBus bus;
    std::unique_ptr<SimSelfCalibration> sim;
    std::unique_ptr<kestest::SimPtyEndpoint> line;
};

struct Assistant
{
    Assistant() { dialog = std::make_unique<CalibrationDialog>(); }
    // Returns the index of the page shown in calibrationStack, for comparison with Page.
    int page() const
    {
        return dialog->findChild<QStackedWidget *>("calibrationStack")->currentIndex();
    }
    QPushButton *prev() const { return dialog->findChild<QPushButton *>("prevButton"); }
    QPushButton *next() const { return dialog->findChild<QPushButton *>("nextButton"); }
    // Looks the label up on the shown page only, so a label with the same name on another page is
    // not picked.
    QString label(const char *name) const
    {
        const QWidget *shown =
            dialog->findChild<QStackedWidget *>("calibrationStack")->currentWidget();
        return shown->findChild<QLabel *>(QLatin1String(name))->text();
    }
    // "Prev|Next" with "-" for a disabled and "hidden" for a hidden button
    QString buttons() const
    {
        // For example, a disabled Prev and an enabled Next give "-Prev|Next". A hidden button
        // reads "hidden" whatever its text or state.
        const auto look = [](const QPushButton *b) {
            if (b->isHidden())
                return QStringLiteral("hidden");
            return (b->isEnabled() ? QString() : QStringLiteral("-")) + b->text();
        };
        return look(prev()) + QLatin1Char('|') + look(next());
    }
    std::unique_ptr<CalibrationDialog> dialog;
};

// A parameter set with id 3 and five addresses 300, 304, 308, 312, 316, each of length 4. The
// connection-mode test checks id 3 and address[4] = 300 + 4 × 4 = 316.
KesComm::CalibrationParam someParam()
{
    KesComm::CalibrationParam param;
    param.id = 3;
    for (int i = 0; i < 5; ++i) {
        param.address[i] = quint16(300 + 4 * i);
        param.length[i] = 4;
    }
    return param;
}

} // namespace

class tst_CalibrationDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void portModeRunsFromPrecautionsToCompletionOneStepPerClick();
    void portModeFailureShowsTheResult_data();
    void portModeFailureShowsTheResult();
    void portModePrevOnAStepAsksToCancel();
    void connectionModeFollowsTheTransportsAnswers();
    void connectionModeFailureHidesPrev_data();
    void connectionModeFailureHidesPrev();
    void escapeAsksAndNoKeepsThePage_data();
    void escapeAsksAndNoKeepsThePage();
    void closingDuringAStepLeavesTheThreadToFinish();
    void portListIsNumberedAndSorted_data();
    void portListIsNumberedAndSorted();
    void modelWithoutAPictureShowsTheGenericOne();

private:
    // One temporary home serves every test in this class.
    kestest::TempHome m_home;
};

void tst_CalibrationDialog::initTestCase()
{
    // Resources are registered once, before any page loads a picture from them.
    kes::initResources();
}

void tst_CalibrationDialog::portModeRunsFromPrecautionsToCompletionOneStepPerClick()
{
    Device device;
    Assistant a;
    // With a port and a model set, the dialog runs in port mode and drives its own engine.
    a.dialog->setDevice(device.line->portName(), QLatin1String(kModel));
    QSignalSpy calibration(a.dialog.get(), &CalibrationDialog::port_calibration);
    QSignalSpy next(a.dialog.get(), &CalibrationDialog::port_next);
    a.dialog->show();
    QCOMPARE(a.page(), int(Start));
    QCOMPARE(a.buttons(), QStringLiteral("-Prev|Next"));

    // Next on the start page goes straight to Progress. It emits port_calibration once, carrying
    // the port name and the model.
    a.next()->click();
    QCOMPARE(a.page(), int(Progress));
    QCOMPARE(a.buttons(), QStringLiteral("-Prev|-Next"));
    QCOMPARE(calibration.count(), 1);
    QCOMPARE(calibration.at(0).at(0).toString(), device.line->portName());
    QCOMPARE(calibration.at(0).at(1).toString(), QLatin1String(kModel));
    const auto *bar = a.dialog->findChild<QProgressBar *>("progressBar");
    QCOMPARE(a.label("info"), QStringLiteral("Please turn off the power to Kestrix and wait for a "
                                             "few seconds, then turn on the power."));
    // The progress bar stays hidden until the engine catches the bootloader.
    QVERIFY(bar->isHidden());

    // The user switches the device off and on: the engine catches its bootloader.
    device.with([](SimSelfCalibration &d) { d.powerCycle(); });
    // Next is enabled only when the transfer ends. The bar then reads 100 and the status label is
    // empty.
    QTRY_VERIFY_WITH_TIMEOUT(a.next()->isEnabled(), kRunMs);
    QCOMPARE(a.label("info"), QStringLiteral("Completed"));
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->value(), 100);
    QVERIFY(a.label("status").isEmpty());
    QCOMPARE(a.buttons(), QStringLiteral("-Prev|Next"));

    a.next()->click();
    QCOMPARE(a.page(), int(Step1));
    QCOMPARE(a.buttons(), QStringLiteral("Cancel|OK"));
    QCOMPARE(a.label("label_12"),
             QStringLiteral("Locate the marking on the serration gear to the 1st position(6 "
                            "o’clock), then click “OK” button."));
    // The step pages are answered in turn. step - Step1 + 1 is the number of steps done; on Step2,
    // for example, it is 2.
    for (int step = Step1; step <= Step4; ++step) {
        QCOMPARE(a.page(), step);
        // A second click before the answer records nothing.
        a.next()->click();
        // The first click disables Cancel and OK while the step runs.
        QCOMPARE(a.buttons(), QStringLiteral("-Cancel|-OK"));
        a.next()->click();
        QTRY_VERIFY_WITH_TIMEOUT(a.page() != step, kRunMs);
        // Despite two clicks per page, port_next fires once per step, and the device counts the
        // same number.
        QCOMPARE(next.count(), step - Step1 + 1);
        QCOMPARE(device.with([](SimSelfCalibration &d) { return d.steps(); }), step - Step1 + 1);
        if (step < Step4)
            QCOMPARE(a.buttons(), QStringLiteral("Cancel|OK"));
    }
    // After Step4 the assistant lands on Finish, with Cancel still present but disabled.
    QCOMPARE(a.page(), int(Finish));
    QCOMPARE(a.label("text"), QStringLiteral("Calibration is successfully completed."));
    QCOMPARE(a.buttons(), QStringLiteral("-Cancel|Finish"));
    QVERIFY(device.with([](SimSelfCalibration &d) { return d.completed(); }));

    // Finish accepts the dialog and hides it.
    a.next()->click();
    QCOMPARE(a.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!a.dialog->isVisible());
}

void tst_CalibrationDialog::portModeFailureShowsTheResult_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("silentStep");
    QTest::addColumn<QString>("text");
    // "Arvo A10" has no calibration firmware, so the run ends on Finish without reaching a step.
    QTest::newRow("model without calibration firmware")
        << QStringLiteral("Arvo A10") << false << QStringLiteral("Calibration Firmware Not Found");
    // Here the device reaches its bootloader but never answers a step, so the first step fails.
    QTest::newRow("step without an answer")
        << QString::fromLatin1(kModel) << true << QStringLiteral("Calibration Failed.");
}

void tst_CalibrationDialog::portModeFailureShowsTheResult()
{
    QFETCH(QString, model);
    QFETCH(bool, silentStep);
    QFETCH(QString, text);
    Device device;
    // The device is power-cycled before the dialog starts, so it is already waiting in its
    // bootloader when the engine looks for it.
    device.with([](SimSelfCalibration &d) {
        d.setStepAnswer(SimSelfCalibration::StepAnswer::Silent);
        d.powerCycle();
    });
    Assistant a;
    a.dialog->setDevice(device.line->portName(), model);
    a.dialog->show();
    a.next()->click();
    if (silentStep) {
        QTRY_VERIFY_WITH_TIMEOUT(a.next()->isEnabled(), kRunMs);
        // Two clicks are needed: the first moves from Progress to Step1, and the second sends the
        // step the device never answers.
        a.next()->click();
        a.next()->click();
    }
    QTRY_COMPARE_WITH_TIMEOUT(a.page(), int(Finish), kRunMs);
    // A silent step leaves the step pages' Cancel label on Finish, whereas the missing firmware
    // fails while Prev is still labelled Prev.
    QCOMPARE(a.label("text"), text);
    // Prev stays visible but disabled after a port-mode failure.
    QCOMPARE(a.buttons(),
             silentStep ? QStringLiteral("-Cancel|Finish") : QStringLiteral("-Prev|Finish"));
}

void tst_CalibrationDialog::portModePrevOnAStepAsksToCancel()
{
    Device device;
    device.with([](SimSelfCalibration &d) { d.powerCycle(); });
    Assistant a;
    a.dialog->setDevice(device.line->portName(), QLatin1String(kModel));
    QSignalSpy cancel(a.dialog.get(), &CalibrationDialog::port_cancel);
    a.dialog->show();
    a.next()->click();
    QTRY_VERIFY_WITH_TIMEOUT(a.next()->isEnabled(), kRunMs);
    a.next()->click();
    QCOMPARE(a.page(), int(Step1));
    // The answerer clicks Yes on the confirmation box that Prev opens on a step page.
    std::unique_ptr<kestest::ModalAnswerer> yes(kestest::ModalAnswerer::clickButton("Yes"));
    a.prev()->click();
    QCOMPARE(yes->lastText(), QStringLiteral("Do you want to cancel the process?"));
    // Yes emits port_cancel once and rejects the dialog.
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(a.dialog->result(), int(QDialog::Rejected));
    // The self-calibration firmware hears the cancel.
    QTRY_VERIFY_WITH_TIMEOUT(device.with([](SimSelfCalibration &d) { return d.cancelled(); }),
                             kRunMs);
}

void tst_CalibrationDialog::connectionModeFollowsTheTransportsAnswers()
{
    Assistant a;
    CalibrationDialog *d = a.dialog.get();
    // With a calibration parameter instead of a device, the dialog runs in connection mode. It
    // emits requests and moves on only when the result slots are called.
    d->setCalibrationParam(someParam());
    QSignalSpy ready(d, &CalibrationDialog::calibration_ready);
    QSignalSpy step(d, &CalibrationDialog::calibration_next_step);
    QSignalSpy finish(d, &CalibrationDialog::calibration_finish);
    QSignalSpy portCalibration(d, &CalibrationDialog::port_calibration);
    d->show();

    // Next emits calibration_ready with the parameter. The dialog then stays on Start with both
    // buttons disabled until a ready result arrives.
    a.next()->click();
    QCOMPARE(a.page(), int(Start));
    QCOMPARE(a.buttons(), QStringLiteral("-Prev|-Next"));
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.at(0).at(0).value<KesComm::CalibrationParam>().id, 3);
    QCOMPARE(ready.at(0).at(0).value<KesComm::CalibrationParam>().address[4], 316);
    // A ready success opens Step1 with both Prev and Next enabled.
    d->onCalibrationReadySucceed();
    QCOMPARE(a.page(), int(Step1));
    QCOMPARE(a.buttons(), QStringLiteral("Prev|Next"));

    // Back to the start page and ready once more.
    a.prev()->click();
    QCOMPARE(a.page(), int(Start));
    QCOMPARE(a.buttons(), QStringLiteral("-Prev|Next"));
    // A second ready request goes out with the same parameter.
    a.next()->click();
    QCOMPARE(ready.count(), 2);
    d->onCalibrationReadySucceed();

    // Each Next emits calibration_next_step with the step's index, 0 to 3, and disables both
    // buttons. Only the answer carrying that same index moves on.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(a.page(), Step1 + i);
        a.next()->click();
        QCOMPARE(a.buttons(), QStringLiteral("-Prev|-Next"));
        QCOMPARE(step.count(), i + 1);
        QCOMPARE(step.last().at(0).toInt(), i);
        d->onCalibrationNextSucceed(7); // no such step: nothing changes
        QCOMPARE(a.page(), Step1 + i);
        d->onCalibrationNextSucceed(i);
        if (i < 3)
            QCOMPARE(a.buttons(), QStringLiteral("Prev|Next"));
    }
    // The answer to the last step emits calibration_finish once. The dialog stays on Step4 with
    // both buttons disabled until the finish result arrives.
    QCOMPARE(finish.count(), 1);
    QCOMPARE(a.page(), int(Step4));
    QCOMPARE(a.buttons(), QStringLiteral("-Prev|-Next"));
    d->onCalibrationFinishSucceed();
    QCOMPARE(a.page(), int(Finish));
    QCOMPARE(a.label("text"), QStringLiteral("Calibration is successfully completed."));
    QCOMPARE(a.buttons(), QStringLiteral("hidden|Finish"));
    // No port-mode signal is emitted in connection mode.
    QCOMPARE(portCalibration.count(), 0);
    a.prev()->click(); // hidden, so nothing
    QVERIFY(d->isVisible());
    a.next()->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
}

void tst_CalibrationDialog::connectionModeFailureHidesPrev_data()
{
    QTest::addColumn<int>("failAt"); // 0: ready, 1: a step, 2: the finishing
    QTest::newRow("ready") << 0;
    QTest::newRow("step") << 1;
    QTest::newRow("finish") << 2;
}

void tst_CalibrationDialog::connectionModeFailureHidesPrev()
{
    QFETCH(int, failAt);
    Assistant a;
    CalibrationDialog *d = a.dialog.get();
    d->setCalibrationParam(someParam());
    d->show();
    a.next()->click();
    // Each failure slot sends the assistant to Finish with Prev hidden. The finish failure is sent
    // while the dialog is still on Start, with no step run.
    if (failAt == 0) {
        d->onCalibrationReadyFaild();
    } else if (failAt == 1) {
        d->onCalibrationReadySucceed();
        a.next()->click();
        // The failure is reported for step 0, the step just requested.
        d->onCalibrationNextFailed(0);
    } else {
        d->onCalibrationFinishFailed();
    }
    QCOMPARE(a.page(), int(Finish));
    QCOMPARE(a.label("text"), QStringLiteral("Calibration Failed."));
    QCOMPARE(a.buttons(), QStringLiteral("hidden|Finish"));
}

void tst_CalibrationDialog::escapeAsksAndNoKeepsThePage_data()
{
    QTest::addColumn<bool>("connectionMode");
    QTest::newRow("port mode") << false;
    QTest::newRow("connection mode") << true;
}

void tst_CalibrationDialog::escapeAsksAndNoKeepsThePage()
{
    QFETCH(bool, connectionMode);
    Assistant a;
    CalibrationDialog *d = a.dialog.get();
    // Connection mode needs only a parameter. Port mode gets a port name, but the test never goes
    // past Start.
    if (connectionMode)
        d->setCalibrationParam(someParam());
    else
        d->setDevice(QStringLiteral("ttyS99"), QLatin1String(kModel));
    QSignalSpy cancel(d, &CalibrationDialog::port_cancel);
    QSignalSpy ready(d, &CalibrationDialog::calibration_ready);
    d->show();
    {
        // The No answerer lives only in this scope and is gone before the Yes answerer is made, so
        // each box is answered once.
        std::unique_ptr<kestest::ModalAnswerer> no(kestest::ModalAnswerer::clickButton("No"));
        QTest::keyClick(d, Qt::Key_Escape);
        QCOMPARE(no->answered(), 1);
        QCOMPARE(no->lastText(), QStringLiteral("Do you want to cancel the process?"));
    }
    // No keeps the dialog open on the same page, with the same buttons, and emits nothing.
    QVERIFY(d->isVisible());
    QCOMPARE(a.page(), int(Start));
    QCOMPARE(a.buttons(), QStringLiteral("-Prev|Next"));
    QCOMPARE(cancel.count() + ready.count(), 0);

    std::unique_ptr<kestest::ModalAnswerer> yes(kestest::ModalAnswerer::clickButton("Yes"));
    QTest::keyClick(d, Qt::Key_Escape);
    QCOMPARE(yes->answered(), 1);
    // Yes rejects the dialog and hides it.
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    // Port mode cancels although no transfer has started; connection mode readies the
    // transport's calibration again.
    QCOMPARE(cancel.count(), connectionMode ? 0 : 1);
    QCOMPARE(ready.count(), connectionMode ? 1 : 0);
}

// A step whose device stays silent keeps the engine busy for longer than the dialog waits for
// its thread; the dialog goes at once and the thread finishes on its own.
void tst_CalibrationDialog::closingDuringAStepLeavesTheThreadToFinish()
{
    Device device;
    device.with([](SimSelfCalibration &d) {
        d.setStepAnswer(SimSelfCalibration::StepAnswer::Silent);
        d.powerCycle();
    });
    Assistant a;
    a.dialog->setDevice(device.line->portName(), QLatin1String(kModel));
    a.dialog->show();
    a.next()->click();
    QTRY_VERIFY_WITH_TIMEOUT(a.next()->isEnabled(), kRunMs);
    a.next()->click();
    a.next()->click();
    // Waiting until the device has counted the step makes sure the engine is inside the step when
    // the dialog is destroyed.
    QTRY_COMPARE_WITH_TIMEOUT(device.with([](SimSelfCalibration &d) { return d.steps(); }), 1,
                              kRunMs);
    // The QPointer clears when the QThread is destroyed. The wait below therefore passes only once
    // the thread object itself is gone, after the dialog.
    QPointer<QThread> thread = a.dialog->findChild<QThread *>();
    QVERIFY(thread);
    a.dialog.reset();
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), kRunMs);
}

void tst_CalibrationDialog::portListIsNumberedAndSorted_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("listed");
    // Ports sort by their number, so "COM10" follows "COM9" even though it comes first as text.
    QTest::newRow("by number, not by text")
        << QStringList{"COM3", "COM10", "COM9"} << QStringList{"COM3", "COM9", "COM10"};
    // Names without any digit are left out, the empty name included.
    QTest::newRow("no digit: left out")
        << QStringList{"ttyUSB", "ttyUSB1", ""} << QStringList{"ttyUSB1"};
    // "COM1a" has a digit, so it is kept, but it counts as 0 and therefore sorts before "COM2".
    QTest::newRow("digits then letters count as 0")
        << QStringList{"COM2", "COM1a"} << QStringList{"COM1a", "COM2"};
    // The escape is a decimal digit outside ASCII. The name is kept and sorts before "COM2".
    QTest::newRow("a non-ASCII decimal digit counts")
        << QStringList{"COM2", "COM\u0663"} << QStringList{"COM\u0663", "COM2"};
}

void tst_CalibrationDialog::portListIsNumberedAndSorted()
{
    QFETCH(QStringList, ports);
    QFETCH(QStringList, listed);
    QCOMPARE(kes::calibrationpage::numberedPorts(ports), listed);
}

void tst_CalibrationDialog::modelWithoutAPictureShowsTheGenericOne()
{
    CalibrationSelectWidget page;
    const auto *list = page.findChild<QListWidget *>("listWidget");
    // The list has one entry per calibration model, and the page starts on the first of them.
    QCOMPARE(list->count(), kes::calibrationModels.size());
    QCOMPARE(page.deviceName(), kes::calibrationModels.first());
    // The generic picture is scaled to fit 240 by 240 while keeping its aspect ratio. The scene
    // must have exactly that size.
    const QPixmap generic = QPixmap(QStringLiteral(":image/image/Kestrix.PNG"))
                                .scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QVERIFY(!generic.isNull());
    const QGraphicsScene *scene = page.findChild<QGraphicsView *>("graphicsView")->scene();
    QVERIFY(scene);
    // The scene is compared with the generic picture by size only, not by its pixels.
    QCOMPARE(scene->sceneRect().size().toSize(), generic.size());
}

QTEST_MAIN(tst_CalibrationDialog)
#include "tst_calibrationdialog.moc"
