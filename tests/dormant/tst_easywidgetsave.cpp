// The simplified panel's settings page and Save sequence, driven by a scripted owner that
// confirms each change the way a real one does: later, through the panel's public slots.
#include "dormant/easysavesequence.h"
#include "easyrig.h"
#include "support/modalanswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <functional>

namespace {

// This is the wait each save step gets. The Owner confirms on the next event-loop turn, so
// confirmed steps finish well inside it. Unconfirmed steps, such as an ID left unanswered, give up
// after a quarter second instead of stalling the test.
constexpr int stepTimeoutMs = 250;

// What a message box said and how it looked.
struct Box
{
    QString text;
    QString informative;
    QString title;
    QString style;
    // Starts as NoIcon, so a box recorded without an icon compares unequal to Warning.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Records the panel's requests in order and confirms the chosen ones through the panel's
// slots, queued (or inside the emit, for a synchronous owner).
class Owner : public QObject
{
    Q_OBJECT
public:
    // Each panel request is logged as a short string such as "id 7", "baud 2" or "write Drive Mode
    // 1", so a test compares the whole ordered log. "start" and "stop" come from the spinner
    // signals and bracket a sequence. The confirmation type picks queued or in-emit replies.
    Owner(EasyWidget *panel, Qt::ConnectionType confirmation = Qt::QueuedConnection)
        : m_panel(panel)
    {
        connect(panel, &EasyWidget::startSpinner, this, [this] { log << "start"; });
        connect(panel, &EasyWidget::stopSpinner, this, [this] { log << "stop"; });
        connect(panel, &EasyWidget::changeId, this, [=](int id) {
            log << QStringLiteral("id %1").arg(id);
            // With confirmId false the panel never hears back about the ID, so the sequence waits
            // for it until the step times out.
            if (confirmId)
                confirm(confirmation, [=] { m_panel->onIdChanged(id); });
        });
        connect(panel, &EasyWidget::changeBaudrate, this, [=](int value) {
            log << QStringLiteral("baud %1").arg(value);
            confirm(confirmation, [=] { m_panel->onBaudrateChanged(value); });
        });
        // Version and type requests are both confirmed through onProtocolChanged with the
        // requested value.
        connect(panel, &EasyWidget::changeProtocolVersion, this, [=](int value) {
            log << QStringLiteral("version %1").arg(value);
            confirm(confirmation, [=] { m_panel->onProtocolChanged(value); });
        });
        connect(panel, &EasyWidget::changeProtocolType, this, [=](int value) {
            log << QStringLiteral("type %1").arg(value);
            confirm(confirmation, [=] { m_panel->onProtocolChanged(value); });
        });
        // Writes are confirmed through the slot matching the item's name; a write to any other
        // item is logged but never confirmed. The name is copied first, so the queued reply reads
        // no item data later.
        connect(panel, &EasyWidget::writeData, this, [=](const kes::Item *item, int value) {
            log << QStringLiteral("write %1 %2").arg(item->name).arg(value);
            const QString name = item->name;
            confirm(confirmation, [=] {
                if (name == QLatin1String("Protocol Type"))
                    m_panel->onProtocolChanged(value);
                else if (name == QLatin1String("Drive Mode"))
                    m_panel->onDriveModeChanged(value);
                else if (name == QLatin1String("Startup Configuration"))
                    m_panel->onStartupChanged(value);
                else if (name == QLatin1String("Return Delay Time"))
                    m_panel->onReturnDelayChanged(value);
            });
        });
    }

    // answers every message box with that button and records it
    void answerBoxes(QMessageBox::StandardButton button)
    {
        // The answerer sees each modal widget. Ones that are not message boxes are ignored; a
        // message box is recorded and logged as "box" before its button is clicked, so "box" lands
        // in the log where the question was asked.
        m_answerer = std::make_unique<kestest::ModalAnswerer>([=](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            boxes << Box{box->text(), box->informativeText(), box->windowTitle(), box->styleSheet(),
                         box->icon()};
            log << QStringLiteral("box");
            box->button(button)->click();
        });
    }

    QStringList log;
    QVector<Box> boxes;
    bool confirmId = true;

private:
    // A direct owner runs the reply inside the panel's emit, before the request signal returns.
    // Otherwise the reply is queued on this object and runs at the next event-loop turn.
    void confirm(Qt::ConnectionType type, std::function<void()> f)
    {
        if (type == Qt::DirectConnection)
            f();
        else
            QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    }

    // Not owned; the panel belongs to the EasyRig.
    EasyWidget *m_panel;
    std::unique_ptr<kestest::ModalAnswerer> m_answerer;
};

// Brisk B20 at ID 1 and 57600 bps, its page and record in step with its items
kes::DeviceInfo *bindServo(EasyRig &rig, int id = 1)
{
    // The settings page reads baud value 1, protocol type 2 and return delay 125, and
    // refreshSettings loads them into the page's controls.
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo, id);
    device->deviceType = kes::deviceTypeProtocol2;
    rig.item(ServoFixture::servo, "Baud Rate (Bus)")->value = 1;
    rig.item(ServoFixture::servo, "Protocol Type")->value = 2;
    rig.item(ServoFixture::servo, "Return Delay Time")->value = 125;
    rig.panel->refreshSettings();
    return device;
}

// Gives the item a min/max range and a colon-separated label text. labelsMade is cleared, marking
// the item's labels as not yet made from the new text.
void setLabels(kes::Item *item, const QString &min, const QString &max, const QString &label)
{
    item->min = min;
    item->max = max;
    item->setLabel(label);
    item->labelsMade = false;
}

// clicks Save and, when a sequence started, lets it run to its end (and its message)
void save(EasyRig &rig)
{
    // The owner confirms at the next turn of the event loop; the device settles at once.
    if (auto *sequence = rig.panel->findChild<EasySaveSequence *>())
        sequence->setStepTimeoutMs(stepTimeoutMs);
    // If the click started no sequence (no startSpinner), there is nothing to wait for. Otherwise
    // the wait lasts until saving ends and no modal box is left open, so any closing message has
    // been answered.
    QSignalSpy started(rig.panel.get(), &EasyWidget::startSpinner);
    QTest::mouseClick(rig.child<QPushButton>("saveButton"), Qt::LeftButton);
    if (!started.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!rig.panel->isSaving() && !QApplication::activeModalWidget(),
                                 10000);
}

} // namespace

class tst_EasyWidgetSave : public QObject
{
    Q_OBJECT
private slots:
    void unchangedSettingsOnlyWaitAndStop();
    void idTakenOnThePortAndRateIsRefused_data();
    void idTakenOnThePortAndRateIsRefused();
    void confirmedIdGoesOnAndUnconfirmedIdIsReported();
    void synchronousConfirmationIsNotLost();
    void protocolRangeChoosesVersionOrType_data();
    void protocolRangeChoosesVersionOrType();
    void modbusIsRefusedForIdZero();
    void experimentalProtocolIsAskedAndNoSkipsOnlyThatStep_data();
    void experimentalProtocolIsAskedAndNoSkipsOnlyThatStep();
    void checksRewriteOnlyTheirBits();
    void returnDelayIsShownAndWrittenInUnitsOfItsScale();
    void deviceTypeWithoutBaudMapDoesNothing();
    void baudBoxCarriesTheRegisterValue_data();
    void baudBoxCarriesTheRegisterValue();
    void baudStepIsSkippedWithoutAChoice();
    void saveIsIgnoredWhileASequenceRunsAndEndsWhenTheDeviceGoes();
    void bridgeOverTcpNeedsNoConflictSearch();
    void panelDeletedDuringAWaitLeavesNothingRunning();
};

void tst_EasyWidgetSave::unchangedSettingsOnlyWaitAndStop()
{
    EasyRig rig;
    bindServo(rig);
    Owner owner(rig.panel.get());
    // Baud register 1 shows as 57600 bps and protocol type 2 as "2.0". With nothing changed, Save
    // only brackets its wait with start and stop.
    QCOMPARE(rig.child<QComboBox>("baudrateCombo")->currentText(), QStringLiteral("57600 bps"));
    QCOMPARE(rig.child<QComboBox>("protocolCombo")->currentText(), QStringLiteral("2.0"));
    save(rig);
    QCOMPARE(owner.log, QStringList({"start", "stop"}));
    QVERIFY(!rig.panel->isSaving());
}

void tst_EasyWidgetSave::idTakenOnThePortAndRateIsRefused_data()
{
    QTest::addColumn<int>("otherBaud");
    QTest::addColumn<QString>("baudChoice");
    QTest::addColumn<QStringList>("log");
    // A device at ID 5 sits on the port at otherBaud. Moving to ID 5 at the current rate is
    // refused before any request. Keeping ID 5 and moving to 1 Mbps is refused after the ID step,
    // before the baud step. At a free rate the ID goes through with no box.
    QTest::newRow("new ID at the device's rate")
        << 57600 << "57600 bps" << QStringList{"start", "stop", "box"};
    QTest::newRow("same ID at the new rate")
        << 1000000 << "1 Mbps" << QStringList{"start", "id 5", "stop", "box"};
    QTest::newRow("other rate is free")
        << 115200 << "57600 bps" << QStringList{"start", "id 5", "stop"};
}

void tst_EasyWidgetSave::idTakenOnThePortAndRateIsRefused()
{
    QFETCH(int, otherBaud);
    QFETCH(QString, baudChoice);
    EasyRig rig;
    bindServo(rig);
    rig.makeDevice(ServoFixture::servo, 5, otherBaud);
    Owner owner(rig.panel.get());
    owner.answerBoxes(QMessageBox::Ok);
    rig.child<QSpinBox>("idSpin")->setValue(5);
    rig.child<QComboBox>("baudrateCombo")->setCurrentText(baudChoice);
    save(rig);
    QTEST(owner.log, "log");
    // Every refusal box is a warning with the fixed wording, title and stylesheet.
    for (const Box &box : owner.boxes) {
        QVERIFY(box.text.startsWith(QStringLiteral("Same ID founded!!!\nWhen changing the ")));
        QVERIFY(box.text.endsWith(QStringLiteral("\nPlease try again with non conflicting ID.")));
        QCOMPARE(box.title, QStringLiteral("Kestrix Quillon 2.0"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.style, QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { "
                                           "margin-right: 10px; }"));
    }
}

void tst_EasyWidgetSave::confirmedIdGoesOnAndUnconfirmedIdIsReported()
{
    EasyRig rig;
    bindServo(rig);
    Owner owner(rig.panel.get());
    owner.answerBoxes(QMessageBox::Ok);
    rig.child<QSpinBox>("idSpin")->setValue(7);
    rig.child<QCheckBox>("reverseCheck")->setChecked(true);
    save(rig);
    // Checking reverse writes Drive Mode 1 after the confirmed ID.
    QCOMPARE(owner.log, QStringList({"start", "id 7", "write Drive Mode 1", "stop"}));

    owner.log.clear();
    owner.confirmId = false;
    save(rig);
    // The second Save sends the ID again but writes no drive mode, since it is already 1. With the
    // ID unconfirmed the sequence stops and then reports, with a warning box mentioning the ID.
    QCOMPARE(owner.log, QStringList({"start", "id 7", "stop", "box"}));
    QCOMPARE(owner.boxes.size(), 1);
    QVERIFY(owner.boxes.at(0).text.contains(QStringLiteral("ID")));
    QCOMPARE(owner.boxes.at(0).icon, QMessageBox::Warning);
}

void tst_EasyWidgetSave::synchronousConfirmationIsNotLost()
{
    EasyRig rig;
    bindServo(rig);
    Owner owner(rig.panel.get(), Qt::DirectConnection);
    owner.answerBoxes(QMessageBox::Ok);
    rig.child<QSpinBox>("idSpin")->setValue(9);
    rig.child<QComboBox>("baudrateCombo")->setCurrentText(QStringLiteral("115200 bps"));
    rig.child<QCheckBox>("torqueStartupCheck")->setChecked(true);
    save(rig);
    // Replies arrive inside the emit, before the sequence starts waiting, and every step still
    // runs in order. 115200 bps is baud register 2.
    QCOMPARE(owner.log,
             QStringList({"start", "id 9", "baud 2", "write Startup Configuration 1", "stop"}));
}

void tst_EasyWidgetSave::protocolRangeChoosesVersionOrType_data()
{
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("request");
    // With minimum 1, a maximum of 2 sends a version request. A maximum of 10 sends a type
    // request, where Modbus is the tenth entry. A maximum of 22 writes Protocol Type directly;
    // "Other" is the 22nd entry.
    QTest::newRow("range 1 to 2") << "2"
                                  << "1.0:2.0" << 2 << "1.0"
                                  << "version 1";
    QTest::newRow("range 1 to 10") << "10"
                                   << "1.0:2.0:-:-:-:-:-:-:-:Modbus" << 1 << "2.0"
                                   << "type 2";
    QTest::newRow("Modbus") << "10"
                            << "1.0:2.0:-:-:-:-:-:-:-:Modbus" << 2 << "Modbus"
                            << "type 10";
    QTest::newRow("other protocol")
        << "22"
        << "1.0:2.0:-:-:-:-:-:-:-:Modbus:-:-:-:-:-:-:-:-:-:-:-:Other" << 2 << "Other"
        << "write Protocol Type 22";
}

void tst_EasyWidgetSave::protocolRangeChoosesVersionOrType()
{
    QFETCH(QString, max);
    QFETCH(QString, label);
    QFETCH(int, current);
    QFETCH(QString, choice);
    EasyRig rig;
    setLabels(rig.item(ServoFixture::servo, "Protocol Type"), QStringLiteral("1"), max, label);
    bindServo(rig);
    rig.item(ServoFixture::servo, "Protocol Type")->value = current;
    Owner owner(rig.panel.get());
    rig.child<QComboBox>("protocolCombo")->setCurrentText(choice);
    save(rig);
    QFETCH(QString, request);
    QCOMPARE(owner.log, QStringList({"start", request, "stop"}));
}

void tst_EasyWidgetSave::modbusIsRefusedForIdZero()
{
    EasyRig rig;
    setLabels(rig.item(ServoFixture::servo, "Protocol Type"), QStringLiteral("1"),
              QStringLiteral("10"), QStringLiteral("1.0:2.0:-:-:-:-:-:-:-:Modbus"));
    bindServo(rig, 0);
    rig.child<QSpinBox>("idSpin")->setValue(0);
    Owner owner(rig.panel.get());
    owner.answerBoxes(QMessageBox::Ok);
    rig.child<QComboBox>("protocolCombo")->setCurrentText(QStringLiteral("Modbus"));
    save(rig);
    // Modbus is refused for ID 0 before any request, and only the box follows the stop.
    QCOMPARE(owner.log, QStringList({"start", "stop", "box"}));
    QCOMPARE(owner.boxes.at(0).text,
             QStringLiteral("For Modbus, ID 0 is not allowed.\nPlease try again with another ID."));
}

void tst_EasyWidgetSave::experimentalProtocolIsAskedAndNoSkipsOnlyThatStep_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("question");
    const QString sbus = QStringLiteral(
        "Experimental S.BUS is an experimental protocol and may not fully support all the "
        "features of S.BUS and also may not be fully compatible with other 3rd party devices.");
    const QString ibus = QStringLiteral(
        "Experimental iBUS is an experimental protocol and may not fully support all the "
        "features of iBUS and also may not be fully compatible with other 3rd party devices. ");
    // S.BUS and iBUS are entries 20 and 21 of the label. Yes writes Protocol Type 20; No skips
    // only that write. Either way the torque-goal check still writes Drive Mode 8 and the sequence
    // ends normally.
    QTest::newRow("S.BUS yes") << "S.BUS" << int(QMessageBox::Yes)
                               << QStringList{"start", "box", "write Protocol Type 20",
                                              "write Drive Mode 8", "stop"}
                               << sbus;
    QTest::newRow("iBUS no") << "iBUS" << int(QMessageBox::No)
                             << QStringList{"start", "box", "write Drive Mode 8", "stop"} << ibus;
}

void tst_EasyWidgetSave::experimentalProtocolIsAskedAndNoSkipsOnlyThatStep()
{
    QFETCH(QString, choice);
    QFETCH(int, answer);
    EasyRig rig;
    setLabels(rig.item(ServoFixture::servo, "Protocol Type"), QStringLiteral("1"),
              QStringLiteral("21"),
              QStringLiteral("1.0:2.0:-:-:-:-:-:-:-:Modbus:-:-:-:-:-:-:-:-:-:S.BUS:iBUS"));
    bindServo(rig);
    Owner owner(rig.panel.get());
    owner.answerBoxes(QMessageBox::StandardButton(answer));
    rig.child<QComboBox>("protocolCombo")->setCurrentText(choice);
    rig.child<QCheckBox>("torqueGoalCheck")->setChecked(true);
    save(rig);
    QTEST(owner.log, "log");
    QCOMPARE(owner.boxes.size(), 1);
    QTEST(owner.boxes.at(0).text, "question");
    QCOMPARE(owner.boxes.at(0).informative, QStringLiteral("Do you want to continue?"));
}

void tst_EasyWidgetSave::checksRewriteOnlyTheirBits()
{
    EasyRig rig;
    // Drive Mode 0x0C has bits 0x04 and 0x08. Bit 0x08 shows as the torque-goal check and the
    // clear bit 0x01 as reverse unchecked. Startup 0x02 leaves bit 0x01 clear, so torque at
    // startup is unchecked.
    rig.item(ServoFixture::servo, "Drive Mode")->value = 0x0C;
    rig.item(ServoFixture::servo, "Startup Configuration")->value = 0x02;
    kes::DeviceInfo *device = bindServo(rig);
    QCOMPARE(device->driveMode, 0x0C);
    QVERIFY(rig.child<QCheckBox>("torqueGoalCheck")->isChecked());
    QVERIFY(!rig.child<QCheckBox>("reverseCheck")->isChecked());
    QVERIFY(!rig.child<QCheckBox>("torqueStartupCheck")->isChecked());
    Owner owner(rig.panel.get());
    rig.child<QCheckBox>("torqueGoalCheck")->setChecked(false);
    rig.child<QCheckBox>("reverseCheck")->setChecked(true);
    rig.child<QCheckBox>("torqueStartupCheck")->setChecked(true);
    save(rig);
    // Each check only touches its own bit. Drive Mode: 0x0C with 0x08 cleared and 0x01 set gives
    // 0x05. Startup: 0x02 with 0x01 set gives 3.
    QCOMPARE(owner.log,
             QStringList({"start", "write Drive Mode 5", "write Startup Configuration 3", "stop"}));
}

void tst_EasyWidgetSave::returnDelayIsShownAndWrittenInUnitsOfItsScale()
{
    EasyRig rig;
    rig.item(ServoFixture::servo, "Return Delay Time")->setScale(QStringLiteral("2.0"));
    kes::DeviceInfo *device = bindServo(rig);
    auto *spin = rig.child<QSpinBox>("returnDelaySpin");
    // With scale 2.0 the raw 125 shows as 250, and a shown 100 is written as 100 / 2 = 50.
    QCOMPARE(spin->value(), 250);
    QCOMPARE(device->returnDelayTime, 125);
    Owner owner(rig.panel.get());
    spin->setValue(100);
    save(rig);
    QCOMPARE(owner.log, QStringList({"start", "write Return Delay Time 50", "stop"}));

    // a Scale that reads as 0 shows and writes the raw value
    rig.item(ServoFixture::servo, "Return Delay Time")->setScale(QStringLiteral("0"));
    rig.panel->onReturnDelayChanged(40);
    QCOMPARE(spin->value(), 40);
}

void tst_EasyWidgetSave::deviceTypeWithoutBaudMapDoesNothing()
{
    EasyRig rig;
    kes::DeviceInfo *device = bindServo(rig);
    // A controller has no baud map, so Save emits nothing at all, not even start.
    device->deviceType = kes::deviceTypeController;
    rig.child<QSpinBox>("idSpin")->setValue(7);
    Owner owner(rig.panel.get());
    save(rig);
    QVERIFY(owner.log.isEmpty());
}

void tst_EasyWidgetSave::baudBoxCarriesTheRegisterValue_data()
{
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("deviceBaud");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("log");
    // With minimum 0, the label "9600 bps:-:115200 bps:1 Mbps" holds register values 0 to 3. The
    // "-" entry takes value 1 but no combo entry. So 1 Mbps sends baud 3, the register value, not
    // its combo position 2. With minimum 1, 115200 bps is register 2.
    QTest::newRow("gap kept") << "0"
                              << "9600 bps:-:115200 bps:1 Mbps" << 2 << 115200 << "115200 bps"
                              << "115200 bps" << QStringList{"start", "stop"};
    QTest::newRow("gap, new rate") << "0"
                                   << "9600 bps:-:115200 bps:1 Mbps" << 2 << 115200 << "115200 bps"
                                   << "1 Mbps" << QStringList{"start", "baud 3", "stop"};
    QTest::newRow("minimum 1") << "1"
                               << "57600 bps:115200 bps" << 1 << 57600 << "57600 bps"
                               << "115200 bps" << QStringList{"start", "baud 2", "stop"};
}

void tst_EasyWidgetSave::baudBoxCarriesTheRegisterValue()
{
    QFETCH(QString, min);
    QFETCH(QString, label);
    QFETCH(int, current);
    QFETCH(int, deviceBaud);
    QFETCH(QString, choice);
    EasyRig rig;
    kes::Item *baud = rig.item(ServoFixture::servo, "Baud Rate (Bus)");
    // The maximum is min plus the number of colons, giving one register value per label entry;
    // three colons from 0 give 3.
    setLabels(baud, min, QString::number(min.toInt() + label.count(':')), label);
    kes::DeviceInfo *device = bindServo(rig);
    device->baudRate = deviceBaud;
    baud->value = current;
    rig.panel->refreshSettings();
    auto *combo = rig.child<QComboBox>("baudrateCombo");
    QTEST(combo->currentText(), "shown");
    combo->setCurrentText(choice);
    Owner owner(rig.panel.get());
    save(rig);
    QTEST(owner.log, "log");
}

void tst_EasyWidgetSave::baudStepIsSkippedWithoutAChoice()
{
    EasyRig rig;
    kes::DeviceInfo *device = bindServo(rig);
    Owner owner(rig.panel.get());
    // An empty combo has no choice, so the baud step is left out.
    rig.child<QComboBox>("baudrateCombo")->clear();
    save(rig);
    QCOMPARE(owner.log, QStringList({"start", "stop"}));

    // a value the box has no entry for selects nothing rather than a wrong rate
    owner.log.clear();
    // setDevice and refreshSettings refill the combo emptied above.
    rig.panel->setDevice(rig.fixture.model(ServoFixture::servo), device);
    rig.panel->refreshSettings();
    // 34 matches no entry, so the combo selects nothing rather than a wrong rate.
    rig.panel->onBaudrateChanged(34);
    QCOMPARE(rig.child<QComboBox>("baudrateCombo")->currentIndex(), -1);
    save(rig);
    QCOMPARE(owner.log, QStringList({"start", "stop"}));
}

void tst_EasyWidgetSave::saveIsIgnoredWhileASequenceRunsAndEndsWhenTheDeviceGoes()
{
    EasyRig rig;
    bindServo(rig);
    Owner owner(rig.panel.get());
    owner.confirmId = false;
    owner.answerBoxes(QMessageBox::Ok);
    int starts = 0;
    // Counts every start, to show the second click starts nothing.
    connect(rig.panel.get(), &EasyWidget::startSpinner, this, [&] { ++starts; });
    connect(rig.panel.get(), &EasyWidget::changeId, this, [&] {
        // Runs while the first Save waits for its unconfirmed ID. The nested save() returns at
        // once because no startSpinner follows the second click. clearDevice then ends the waiting
        // sequence with a stop and no box.
        QTimer::singleShot(0, rig.panel.get(), [&] {
            save(rig); // a second click while the first waits
            rig.panel->clearDevice();
        });
    });
    rig.child<QSpinBox>("idSpin")->setValue(7);
    save(rig);
    QCOMPARE(starts, 1);
    QCOMPARE(owner.log, QStringList({"start", "id 7", "stop"}));
    QVERIFY(owner.boxes.isEmpty());
}

void tst_EasyWidgetSave::bridgeOverTcpNeedsNoConflictSearch()
{
    EasyRig rig;
    kes::DeviceInfo *device = bindServo(rig);
    rig.makeDevice(ServoFixture::servo, 5);
    // For a bridge over TCP the existing ID 5 does not block the change, so the ID request goes
    // out without a refusal.
    device->deviceType = kes::bridgeType;
    device->connectionType = kes::TcpBridgeConnection;
    Owner owner(rig.panel.get());
    rig.child<QSpinBox>("idSpin")->setValue(5);
    save(rig);
    QCOMPARE(owner.log, QStringList({"start", "id 5", "stop"}));
}

void tst_EasyWidgetSave::panelDeletedDuringAWaitLeavesNothingRunning()
{
    EasyRig rig;
    bindServo(rig);
    QSignalSpy stops(rig.panel.get(), &EasyWidget::stopSpinner);
    QSignalSpy ids(rig.panel.get(), &EasyWidget::changeId);
    rig.child<QSpinBox>("idSpin")->setValue(7);
    QTest::mouseClick(rig.child<QPushButton>("saveButton"), Qt::LeftButton);
    QCOMPARE(ids.count(), 1);
    // No Owner is connected, so nothing confirms the ID and the sequence is still waiting.
    QVERIFY(rig.panel->isSaving());
    QPointer<EasyWidget> panel(rig.panel.get());
    rig.panel.reset();
    QVERIFY(!panel);
    // Any queued work left by the deleted panel runs here; none of it may emit stopSpinner.
    QCoreApplication::processEvents();
    QCOMPARE(stops.count(), 0);
}

QTEST_MAIN(tst_EasyWidgetSave)
#include "tst_easywidgetsave.moc"
