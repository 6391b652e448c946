/*
 * Drives the self-diagnosis assistant through its pages against the rig's simulated servo,
 * clicking the yes and no buttons as a user would. The engine answers from its own thread over the
 * simulated bus, so each page change that waits on it is checked with a QTRY timeout, while a
 * change that comes from a click alone is compared at once. AssistantRig builds, configures and
 * shows a dialog bound to the rig's device info and model, and its sim callback shapes the
 * simulated device and motion between steps. BoxAnswers answers message boxes by button text for
 * as long as it lives. Some tests run the flow and check what it leaves on the device; others
 * change the model first and check what a page derives from it.
 */
#include "diagnosisrig.h"

#include "diagnosis/kesscaledraw.h"
#include "diagnosis/selfdiagnosisdialog.h"
#include "diagnosis/speedometer.h"
#include "resources/kesresources.h"
#include "support/fileanswer.h"
#include "support/modalanswerer.h"
#include "support/temphome.h"

#include <QLCDNumber>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <qwt_plot.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_scale_div.h>

using kestest::SimDevice;
using kestest::SimMotion;

namespace {

// The engine answers from its own thread over the simulated bus; on a loaded machine that can
// take a while, and only a failure waits this long.
constexpr int engineMs = 30000;

} // namespace

class tst_SelfDiagnosisDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kes::initResources(); }

    // page flow on a simulated servo
    void wholeRunReachesTheSummaryAndOkFinishesWithReset();
    void failedPreparationWarnsAndStaysOnTheStartPage();
    void cancelDuringATestAsksAndFinishesWithoutReset();
    void savedResultGoesToTheChosenFileAndIsProposedByModelAndTime();

    // pages
    void hardwareErrorLinesShowTheBits();
    void modelWithoutHardwareErrorStatusGoesToTheTemperaturePage();
    void positionTestGoalsAndBandsFollowTheLimits();
    void velocityPageSetsTheGaugeAndBandFromTheRpm();
    void velocityDisplayColourFollowsTheReference_data();
    void velocityDisplayColourFollowsTheReference();
};

namespace {

// An assistant for the servo, shown as the main window shows it.
struct AssistantRig : SimServo
{
    // The dialog gets the rig's short durations and its device before it is shown.
    AssistantRig()
    {
        rig.reset(new SelfDiagnosisDialog);
        rig->setDurations(fast());
        rig->setDevice(&info, &model);
        rig->show();
    }
    // The dialog is destroyed before the SimServo base whose info and model it was given.
    ~AssistantRig() { rig.reset(); }

    // Finds a child by object name and returns null if there is none.
    template <class W> W *child(const char *name) { return rig->findChild<W *>(name); }
    // The page the stacked widget shows now; pageName gives its object name.
    QWidget *page() { return child<QStackedWidget>("stackedWidget")->currentWidget(); }
    QString pageName() { return page()->objectName(); }
    // Clicks go through QTest as mouse events on the named buttons.
    void yes() { QTest::mouseClick(child<QPushButton>("yesButton"), Qt::LeftButton); }
    void no() { QTest::mouseClick(child<QPushButton>("noButton"), Qt::LeftButton); }
    QString text(const char *label) { return child<QLabel>(label)->text(); }

    std::unique_ptr<SelfDiagnosisDialog> rig;
};

// Answers every message box with the button of this text and records the box texts.
struct BoxAnswers
{
    explicit BoxAnswers(const QString &button)
        : answerer([this, button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            texts << box->text();
            for (QAbstractButton *b : box->buttons())
                if (box->buttonRole(b) != QMessageBox::InvalidRole &&
                    b->text().remove(QLatin1Char('&')) == button) {
                    b->click();
                    return;
                }
        })
    {
    }
    // Declared before answerer, so it is built before and destroyed after the callback that
    // appends to it.
    QStringList texts;
    kestest::ModalAnswerer answerer;
};

} // namespace

void tst_SelfDiagnosisDialog::wholeRunReachesTheSummaryAndOkFinishesWithReset()
{
    AssistantRig a;
    a.sim([](SimDevice &d, SimMotion &m) {
        m.setPositionSpeed(100.0);
        m.setVelocityPerPwm(0.296);
        // Return Delay Time starts at 7 here.
        d.setItemValue(QStringLiteral("Return Delay Time"), 7);
    });
    a.yes();
    // Leaving the start page waits for the engine.
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("devicePage"), engineMs);
    QCOMPARE(a.text("deviceLabel"),
             QStringLiteral("Model Name : Brisk B20\nFirmware Version : 45"));
    a.yes();
    // Each question page moves on at once on yes, without waiting.
    QCOMPARE(a.pageName(), QStringLiteral("hwErrorStatusPage"));
    a.yes();
    QCOMPARE(a.pageName(), QStringLiteral("temperaturePage"));
    a.yes();
    QCOMPARE(a.pageName(), QStringLiteral("voltagePage"));
    a.yes();
    QCOMPARE(a.pageName(), QStringLiteral("ledPage"));
    QTRY_VERIFY_WITH_TIMEOUT(a.pty.requests2(0x03).contains(QStringLiteral("1:65:1")), engineMs);
    a.yes();
    QCOMPARE(a.pageName(), QStringLiteral("calibrationPage"));
    // Waits until the engine sets Goal Position to 2047 before answering no; that no appears as
    // "Calibration is not OK" in the summary.
    QTRY_COMPARE_WITH_TIMEOUT(a.item("Goal Position"), 2047u, engineMs);
    a.no();
    QCOMPARE(a.pageName(), QStringLiteral("positionPage"));
    // On the position page yes is hidden and no reads Cancel; the page then moves on by itself to
    // velocity and to the summary.
    QVERIFY(a.child<QPushButton>("yesButton")->isHidden());
    QCOMPARE(a.child<QPushButton>("noButton")->text(), QStringLiteral("Cancel"));
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("velocityPage"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("finishPage"), 30000);

    // Each summary line ends with its text after the icon tag, and the failed line carries the
    // fail icon.
    QVERIFY(a.text("resultLabel_2").endsWith(QLatin1String("/> LED is OK.")));
    QVERIFY(a.text("resultLabel_3").endsWith(QLatin1String("/> Calibration is not OK.")));
    QVERIFY(a.text("resultLabel_3").contains(QLatin1String("test_fail.png")));
    QVERIFY(a.text("resultLabel_4")
                .endsWith(QLatin1String("/> Position Accuracy is OK.(Threshold is under 20)")));
    QVERIFY(a.text("resultLabel_5")
                .endsWith(QLatin1String("/> Velocity is OK.(Reference: 60 [rev/min])")));
    // On the summary yes becomes Save and no becomes OK.
    QCOMPARE(a.child<QPushButton>("yesButton")->text(), QStringLiteral("Save"));
    QCOMPARE(a.child<QPushButton>("noButton")->text(), QStringLiteral("OK"));

    // Return Delay Time is changed to 9 just before OK, so reading 125 afterwards shows that the
    // finish wrote it.
    a.sim(
        [](SimDevice &d, SimMotion &) { d.setItemValue(QStringLiteral("Return Delay Time"), 9); });
    QSignalSpy accepted(a.rig.get(), &QDialog::accepted);
    a.no();
    QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, engineMs);
    // Torque is off once the dialog is accepted.
    QCOMPARE(a.item("Torque Enable"), 0u);
    QCOMPARE(a.item("Return Delay Time"), 125u); // factory reset at the finish
}

void tst_SelfDiagnosisDialog::failedPreparationWarnsAndStaysOnTheStartPage()
{
    AssistantRig a;
    // No simulated device answers at ID 9, so preparation fails.
    a.info.id = 9; // nobody answers
    BoxAnswers boxes(QStringLiteral("OK"));
    a.yes();
    // Exactly one box with this text is expected; then the dialog stays on the start page.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList(QStringLiteral("Device is not prepared.")),
                              engineMs);
    QCOMPARE(a.pageName(), QStringLiteral("startPage"));
    // The yes button can come back only after the failed attempt ends, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(a.child<QPushButton>("yesButton")->isEnabled(), engineMs);
}

void tst_SelfDiagnosisDialog::cancelDuringATestAsksAndFinishesWithoutReset()
{
    AssistantRig a;
    KesSelfDiagnosis::Durations slow = SimServo::fast();
    // A 60-second settle keeps the position test running when it is cancelled.
    slow.settleMs = 60000; // the position test would run for minutes
    a.rig->setDurations(slow);
    a.yes();
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("devicePage"), engineMs);
    // Set after the device page, so an unchanged 7 at the end shows that no factory reset ran.
    a.sim(
        [](SimDevice &d, SimMotion &) { d.setItemValue(QStringLiteral("Return Delay Time"), 7); });
    for (int i = 0; i < 4; ++i)
        a.yes(); // hardware errors, temperature, voltage, LED question
    a.yes();     // LED blinks
    a.yes();     // centred
    QCOMPARE(a.pageName(), QStringLiteral("positionPage"));
    // Torque on shows that the position test has begun.
    QTRY_COMPARE_WITH_TIMEOUT(a.item("Torque Enable"), 1u, engineMs);

    QSignalSpy rejected(a.rig.get(), &QDialog::rejected);
    {
        BoxAnswers boxes(QStringLiteral("No"));
        a.no();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts,
                                  QStringList(QStringLiteral("Do you want to cancel the process?")),
                                  engineMs);
    }
    QCOMPARE(a.pageName(), QStringLiteral("positionPage"));
    QCOMPARE(rejected.count(), 0);
    BoxAnswers boxes(QStringLiteral("Yes"));
    a.no();
    // Yes ends the run with rejected, and torque is off afterwards.
    QTRY_COMPARE_WITH_TIMEOUT(rejected.count(), 1, engineMs);
    QCOMPARE(a.item("Torque Enable"), 0u);
    QCOMPARE(a.item("Return Delay Time"), 7u); // no factory reset
}

void tst_SelfDiagnosisDialog::savedResultGoesToTheChosenFileAndIsProposedByModelAndTime()
{
    // TempHome gives a throwaway home directory, and the last directory is set to it.
    kestest::TempHome home;
    AssistantRig a;
    a.rig->setLastDir(home.path());
    a.sim([](SimDevice &, SimMotion &m) { m.setPositionSpeed(100.0); });
    a.yes();
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("devicePage"), engineMs);
    // Six yes clicks pass the device, hardware-error, temperature, voltage, LED and calibration
    // pages; position and velocity then run on their own.
    for (int i = 0; i < 6; ++i)
        a.yes();
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("finishPage"), 60000);

    const QString chosen = home.path() + QStringLiteral("/chosen.dat");
    // Answers the save dialog with chosen and records the name the dialog proposed.
    kestest::FileNameAnswer files(chosen);
    a.yes();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(chosen), engineMs);
    const QString proposed = files.proposed;
    // The proposed name is the last directory, the model name, eight digits, six digits and .dat.
    QVERIFY(QRegularExpression(QRegularExpression::escape(home.path()) +
                               QStringLiteral("/Brisk B20_\\d{8}_\\d{6}\\.dat"))
                .match(proposed)
                .hasMatch());
    // The last directory stays the same, since chosen lies in it.
    QCOMPARE(a.rig->lastDir(), home.path());
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.left(9), QByteArray("VER001\x48\x08\x2d", 9)); // model 2120, firmware 45
    QCOMPARE(bytes.size() % 32, (21 + 64) % 32);
    // Saving does not leave the summary.
    QCOMPARE(a.pageName(), QStringLiteral("finishPage"));
}

void tst_SelfDiagnosisDialog::hardwareErrorLinesShowTheBits()
{
    AssistantRig a;
    kes::Item *status = a.model.itemsByName.value(QStringLiteral("Hardware Error Status"));
    status->setLabel(QStringLiteral("Input voltage error:-:Overheating error")); // 3 of 6 entries
    // 5 is binary 101: bits 0 and 2 are set, so only the Input Voltage and Overheating lines carry
    // the fail icon.
    status->value = 5;
    a.yes();
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("devicePage"), engineMs);
    a.yes();
    QCOMPARE(a.pageName(), QStringLiteral("hwErrorStatusPage"));
    const char *labels[] = {"errorLabel_0", "errorLabel_1", "errorLabel_2",
                            "errorLabel_3", "errorLabel_4", "errorLabel_5"};
    const char *names[] = {"Input Voltage", "Motor Hall Sensor", "Overheating",
                           "Motor Encoder", "Electrical Shock",  "Overload"};
    const bool failed[] = {true, false, true, false, false, false};
    for (int k = 0; k < 6; ++k) {
        QLabel *label = a.child<QLabel>(labels[k]);
        QCOMPARE(label->isHidden(), k == 1);
        QVERIFY(label->text().endsWith(QLatin1String("/> ") + QLatin1String(names[k])));
        QCOMPARE(label->text().contains(QLatin1String("test_fail.png")), failed[k]);
    }
}

void tst_SelfDiagnosisDialog::modelWithoutHardwareErrorStatusGoesToTheTemperaturePage()
{
    AssistantRig a;
    // Without the status item, yes on the device page goes straight to the temperature page.
    a.model.itemsByName.remove(QStringLiteral("Hardware Error Status"));
    a.model.itemsByName.value(QStringLiteral("Present Temperature"))->value = 31;
    a.yes();
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("devicePage"), engineMs);
    a.yes();
    QCOMPARE(a.pageName(), QStringLiteral("temperaturePage"));
    // Present Temperature 31 is shown, with -5 and 80 as the bounds.
    QCOMPARE(a.text("temperatureLabel"), QStringLiteral("31 [degC]"));
    QCOMPARE(a.text("temperatureMinLabel"), QStringLiteral("-5 [degC]"));
    QCOMPARE(a.text("temperatureMaxLabel"), QStringLiteral("80 [degC]"));
}

void tst_SelfDiagnosisDialog::positionTestGoalsAndBandsFollowTheLimits()
{
    AssistantRig a;
    // With this scale on both limits and a threshold of 10, the test is asked once for the goals
    // 2047, 1023 and 3071.
    for (const char *name : {"Min Position Limit", "Max Position Limit"})
        a.model.itemsByName.value(QLatin1String(name))->setScale(QStringLiteral("0.087890625"));
    a.model.diagnosis.positionThreshold = 10;
    // Spies on the signal the dialog emits to start the position test.
    QSignalSpy asked(a.rig.get(), &SelfDiagnosisDialog::port_positionTest);
    a.yes();
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("devicePage"), engineMs);
    for (int i = 0; i < 6; ++i)
        a.yes();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0), QVariantList({2047, 1023, 3071}));
    QwtPlot *plot = a.child<QWidget>("posGraphFrame")->findChild<QwtPlot *>();
    QList<QwtInterval> bands;
    for (QwtPlotItem *i : plot->itemList(QwtPlotItem::Rtti_PlotZone))
        bands << static_cast<QwtPlotZoneItem *>(i)->interval();
    // Each band is its goal plus or minus the threshold, shifted by half a unit: 1023 - 10 + 0.5 =
    // 1013.5 to 1023 + 10 + 0.5 = 1033.5, and 3061.5 to 3081.5 around 3071; 2047 gets no band.
    QCOMPARE(bands, QList<QwtInterval>({QwtInterval(1013.5, 1033.5), QwtInterval(3061.5, 3081.5)}));
    // The progress range is one settle plus 11 move-and-settle steps of the rig's fast durations.
    QCOMPARE(a.child<QProgressBar>("progressBar")->maximum(),
             SimServo::fast().settleMs +
                 11 * (SimServo::fast().moveMs + SimServo::fast().settleMs));
}

void tst_SelfDiagnosisDialog::velocityPageSetsTheGaugeAndBandFromTheRpm()
{
    AssistantRig a;
    // At 64 rev/min the band runs from 0.9 × 64 = 57.6 to 1.1 × 64 = 70.4, and the gauge top is
    // 1.4 × 64 = 89.6, in steps of 5.
    a.model.diagnosis.velocityRpm = 64;
    a.sim([](SimDevice &, SimMotion &m) { m.setPositionSpeed(100.0); });
    a.yes();
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("devicePage"), engineMs);
    for (int i = 0; i < 6; ++i)
        a.yes();
    QTRY_COMPARE_WITH_TIMEOUT(a.pageName(), QStringLiteral("velocityPage"), 30000);
    auto *gauge = a.rig->findChild<SpeedoMeter *>();
    const auto *scale = static_cast<const KesScaleDraw *>(gauge->scaleDraw());
    QCOMPARE(scale->bandMin, 57.6);
    QCOMPARE(scale->bandMax, 70.4);
    QCOMPARE(gauge->upperBound(), 89.6);
    QCOMPARE(gauge->scaleStepSize(), 5.0);
    QwtPlot *plot = a.child<QWidget>("velGraphFrame")->findChild<QwtPlot *>();
    const QwtPlotItemList zones = plot->itemList(QwtPlotItem::Rtti_PlotZone);
    QCOMPARE(zones.size(), 1);
    // The plot carries one zone, the same band as the gauge.
    QCOMPARE(static_cast<QwtPlotZoneItem *>(zones[0])->interval(), QwtInterval(57.6, 70.4));
}

void tst_SelfDiagnosisDialog::velocityDisplayColourFollowsTheReference_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("style");
    // reference 60 rev/min
    QTest::newRow("above 1.1 x") << 66.5 << "color:red;";
    QTest::newRow("at 1.1 x") << 66.0 << "color:green;";
    QTest::newRow("above 0.9 x") << 54.5 << "color:green;";
    QTest::newRow("at 0.9 x") << 54.0 << "";
}

void tst_SelfDiagnosisDialog::velocityDisplayColourFollowsTheReference()
{
    QFETCH(double, speed);
    QFETCH(QString, style);
    AssistantRig a;
    // Called by name through the meta-object, so onVelocityData must be invokable; QVERIFY fails
    // when it is not found.
    QVERIFY(QMetaObject::invokeMethod(a.rig.get(), "onVelocityData", Q_ARG(double, speed)));
    auto *lcd = a.child<QLCDNumber>("velocityLcd");
    QCOMPARE(lcd->styleSheet(), style);
    // The LCD shows the speed unchanged.
    QCOMPARE(lcd->value(), speed);
}

QTEST_MAIN(tst_SelfDiagnosisDialog)
#include "tst_selfdiagnosisdialog.moc"
