// The simplified panel's status display: the fourth column in its three modes, the velocity
// row's name, the hardware-error strip and its shutdown styles, and the error code.
#include "easyrig.h"

#include "widgets/kesdial.h"

#include <QFrame>
#include <QPushButton>
#include <QSlider>

// Each private slot is a QtTest case that QTEST_MAIN runs in declaration order, and a slot ending
// in _data supplies the rows for the test of the same name without that suffix.
class tst_EasyWidgetStatus : public QObject
{
    Q_OBJECT
private slots:
    void fourthColumnShowsLimitsDecimalOrHex_data();
    void fourthColumnShowsLimitsDecimalOrHex();
    void speedWinsOverVelocityWhenTheModelHasBoth();
    void rowsFollowTheOptionFlagsAndTheModelsItems();
    void shutdownMaskStylesTheErrorButtonsAndTheStatusChecksThem();
    void errorButtonsAreNamedByTheShortNamesOfTheLabels();
    void errorCodeIsShownInHexWithItsNameAsToolTip();
    void refreshMovesDialAndSliderToTheGoal();
};

// Each row edits one servo item and says what its label in the fourth column must read after the
// mode button has been clicked mode times. In Limit mode the scale multiplies min and max, so 160
// at 0.1 reads "max 16.0" and 95..160 reads "9.5 ~ 16.0". An empty scale or a scale of 1 leaves
// the raw numbers, and the position row expects no limit text at all.
void tst_EasyWidgetStatus::fourthColumnShowsLimitsDecimalOrHex_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");

    const QString current = QStringLiteral("Present Current");
    const QString voltage = QStringLiteral("Present Input Voltage");
    const QString position = QStringLiteral("Present Position");
    QTest::newRow("limit scaled") << current << "currentLimitLabel"
                                  << "0.1"
                                  << "0"
                                  << "160" << 2 << 0 << 0 << "max 16.0";
    QTest::newRow("limit without scale") << current << "currentLimitLabel"
                                         << ""
                                         << "0"
                                         << "1023" << 2 << 0 << 0 << "max 1023";
    QTest::newRow("limit scale 1") << current << "currentLimitLabel"
                                   << "1"
                                   << "0"
                                   << "1023" << 2 << 0 << 0 << "max 1023";
    QTest::newRow("voltage range scaled") << voltage << "voltageLimitLabel"
                                          << "0.1"
                                          << "95"
                                          << "160" << 2 << 0 << 0 << "9.5 ~ 16.0";
    QTest::newRow("voltage range raw") << voltage << "voltageLimitLabel"
                                       << ""
                                       << "95"
                                       << "160" << 2 << 0 << 0 << "95 ~ 160";
    QTest::newRow("position has no limit") << position << "positionLimitLabel"
                                           << "0.088"
                                           << "0"
                                           << "4095" << 4 << 7 << 0 << "";
    // The two decimal rows differ only in min. With min 0, the 4-byte value -1 reads as
    // 4294967295. With min -100, the same -1 reads as "-1", padded to eight characters.
    QTest::newRow("dec unsigned 4 bytes") << current << "currentLimitLabel"
                                          << ""
                                          << "0"
                                          << "2147483647" << 4 << -1 << 1 << "4294967295";
    QTest::newRow("dec signed 4 bytes") << current << "currentLimitLabel"
                                        << ""
                                        << "-100"
                                        << "100" << 4 << -1 << 1 << "      -1";
    // Hex rows show the item's length in bytes as two digits per byte, right-aligned to ten
    // characters: 300 in 2 bytes is 0x012C, -1 in 4 bytes is 0xFFFFFFFF, and 5 in 1 byte is 0x05.
    QTest::newRow("hex 2 bytes") << current << "currentLimitLabel"
                                 << ""
                                 << "0"
                                 << "1000" << 2 << 300 << 2 << "    0x012C";
    QTest::newRow("hex 4 bytes negative") << position << "positionLimitLabel"
                                          << ""
                                          << "-100"
                                          << "100" << 4 << -1 << 2 << "0xFFFFFFFF";
    QTest::newRow("hex 1 byte") << voltage << "voltageLimitLabel"
                                << ""
                                << "0"
                                << "255" << 1 << 5 << 2 << "      0x05";
}

void tst_EasyWidgetStatus::fourthColumnShowsLimitsDecimalOrHex()
{
    QFETCH(QString, itemName);
    QFETCH(QString, label);
    QFETCH(int, mode);
    EasyRig rig;
    kes::Item *item = rig.fixture.item(ServoFixture::servo, itemName);
    QVERIFY(item);
    QFETCH(QString, scale);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(int, length);
    QFETCH(int, value);
    // The item is edited before rig.bind. Its unit and min/max conditions are emptied and its sign
    // is zeroed, so the row's own scale, min, max, length and value are what the bound panel
    // formats.
    item->setScale(scale);
    item->setUnitCondition(QString());
    item->min = min;
    item->max = max;
    item->setMinMaxCondition(QString());
    item->setSign(0);
    item->length = quint16(length);
    item->value = value;
    rig.bind(ServoFixture::servo);
    auto *modeButton = rig.child<QPushButton>("modeButton");
    // No click leaves the column in Limit mode, one click gives Dec and two give Hex. The last
    // QCOMPARE checks that the button caption followed.
    for (int i = 0; i < mode; ++i)
        QTest::mouseClick(modeButton, Qt::LeftButton);
    rig.panel->updateValues();
    QTEST(rig.text(label.toLatin1().constData()), "text");
    QCOMPARE(modeButton->text(), QStringList({"Limit", "Dec", "Hex"}).at(mode));
}

// The panel's velocity row should use a "Present Speed" item whenever the model carries one beside
// "Present Velocity". The expected "10.0" matches the copy's raw 20 at scale 0.5, and the unit is
// shown in brackets.
void tst_EasyWidgetStatus::speedWinsOverVelocityWhenTheModelHasBoth()
{
    EasyRig rig;
    kes::ModelInfo *model = rig.fixture.model(ServoFixture::servo);
    rig.item(ServoFixture::servo, "Present Velocity")->value = 10;
    // a second model item named "Present Speed", as some descriptions carry both
    kes::Item speed = *rig.item(ServoFixture::servo, "Present Velocity");
    speed.name = QStringLiteral("Present Speed");
    speed.value = 20;
    speed.setScale(QStringLiteral("0.5"));
    speed.setUnit(QStringLiteral("rpm"));
    // The model's name map stores the address of this local copy, so the copy must outlive every
    // use the panel makes of it.
    model->itemsByName.insert(speed.name, &speed);
    rig.bind(ServoFixture::servo);
    rig.panel->updateValues();
    QCOMPARE(rig.text("velocityLabel"), QStringLiteral("Speed"));
    QCOMPARE(rig.text("velocityValueLabel"), QStringLiteral("10.0"));
    QCOMPARE(rig.text("velocityUnitLabel"), QStringLiteral("[rpm]"));
    // The entry is removed and the panel's device cleared before the stack copy goes out of scope,
    // so neither the model nor the panel keeps its address.
    model->itemsByName.remove(speed.name);
    rig.panel->clearDevice();
}

void tst_EasyWidgetStatus::rowsFollowTheOptionFlagsAndTheModelsItems()
{
    EasyRig rig;
    // The panel is shown first because isVisible stays false for any child of a window that has
    // never been shown.
    rig.panel->show();
    // Changes to rig.options only reach the rows through applyControlOptions. Rows whose item the
    // model lacks stay hidden even when their option is on.
    rig.bind(ServoFixture::protocol1Servo); // no Present Current or PWM
    rig.options.temperature = false;
    rig.panel->applyControlOptions();
    QVERIFY(rig.child<QLabel>("positionValueLabel")->isVisible());
    QVERIFY(rig.child<QLabel>("velocityLimitLabel")->isVisible());
    QVERIFY(!rig.child<QLabel>("currentLabel")->isVisible());
    QVERIFY(!rig.child<QLabel>("pwmUnitLabel")->isVisible());
    QVERIFY(!rig.child<QLabel>("temperatureLabel")->isVisible());
    rig.panel->updateValues();
    QCOMPARE(rig.text("velocityLabel"), QStringLiteral("Speed"));

    // After rebinding to a servo that has a current item, the current row comes back while the pwm
    // row follows the option that was just turned off.
    rig.bind(ServoFixture::servo);
    rig.options.pwm = false;
    rig.panel->applyControlOptions();
    QVERIFY(rig.child<QLabel>("currentLabel")->isVisible());
    QVERIFY(!rig.child<QLabel>("pwmLabel")->isVisible());
}

// The status value sets bit 2 and the shutdown mask sets bits 2, 4 and 5. Button i is checked only
// where the status bit is set, and it takes the dark style only where the mask bit is set. All
// eight buttons stay disabled, so the strip is for display only.
void tst_EasyWidgetStatus::shutdownMaskStylesTheErrorButtonsAndTheStatusChecksThem()
{
    EasyRig rig;
    rig.bind(ServoFixture::servo);
    kes::Item *status = rig.item(ServoFixture::servo, "Hardware Error Status");
    status->value = 1 << 2;
    rig.panel->onShutdownChanged((1 << 2) | (1 << 4) | (1 << 5));
    rig.panel->showHardwareError(status);
    for (int i = 0; i < 8; ++i) {
        auto *button = rig.child<QPushButton>(qPrintable(QStringLiteral("errorButton_%1").arg(i)));
        QCOMPARE(button->isChecked(), i == 2);
        const bool shutdown = i == 2 || i == 4 || i == 5;
        QCOMPARE(button->styleSheet(), shutdown ? kes::buttonStyleDark : kes::buttonStyleLight);
        QVERIFY(!button->isEnabled());
    }
}

// The buttons take their captions from the short names in the status item's labels and their
// tooltips from the long names. Buttons beyond the labelled bits, here 6 and 7, are hidden.
void tst_EasyWidgetStatus::errorButtonsAreNamedByTheShortNamesOfTheLabels()
{
    EasyRig rig;
    rig.panel->show();
    rig.bind(ServoFixture::servo);
    kes::Item *status = rig.item(ServoFixture::servo, "Hardware Error Status");
    rig.panel->setHardwareErrorItem(status);
    QVERIFY(rig.child<QFrame>("errorFrame")->isVisible());
    const QStringList shortNames = {"VOLT", "HALL", "OT", "ENC", "ES", "OL"};
    for (int i = 0; i < 8; ++i) {
        auto *button = rig.child<QPushButton>(qPrintable(QStringLiteral("errorButton_%1").arg(i)));
        QCOMPARE(button->isVisible(), i < 6);
        if (i < 6)
            QCOMPARE(button->text(), shortNames.at(i));
    }
    QCOMPARE(rig.child<QPushButton>("errorButton_2")->toolTip(),
             QStringLiteral("Overheating error"));

    // The copy's label has no short names. Clearing labelsMade makes the labels be built again
    // from it, so the frame stays up while every button is hidden. A null item hides the whole
    // frame.
    kes::Item unnamed = *status;
    unnamed.setLabel(QStringLiteral("Something:Else"));
    unnamed.labelsMade = false;
    rig.panel->setHardwareErrorItem(&unnamed);
    QVERIFY(rig.child<QFrame>("errorFrame")->isVisible());
    for (int i = 0; i < 8; ++i)
        QVERIFY(!rig.child<QPushButton>(qPrintable(QStringLiteral("errorButton_%1").arg(i)))
                     ->isVisible());
    rig.panel->setHardwareErrorItem(nullptr);
    QVERIFY(!rig.child<QFrame>("errorFrame")->isVisible());
}

// A copy of "Present Current" serves only to carry a length and value. The value 18 in 2 bytes
// becomes the four hex digits "0012", and the button is checked while the code is nonzero.
void tst_EasyWidgetStatus::errorCodeIsShownInHexWithItsNameAsToolTip()
{
    EasyRig rig;
    rig.bind(ServoFixture::servo);
    kes::ModelInfo *model = rig.fixture.model(ServoFixture::servo);
    kes::Item code = *rig.item(ServoFixture::servo, "Present Current");
    code.length = 2;
    code.value = 18;
    auto *button = rig.child<QPushButton>("ecButton_2");
    rig.panel->showErrorCode(&code);
    QCOMPARE(button->text(), QStringLiteral("0012"));
    QVERIFY(button->isChecked());

    // The model's error codes are matched by the same four-digit text. The matching entry's name
    // becomes the tooltip without changing the caption.
    model->errorCodes.append(kes::ErrorCode{QStringLiteral("0012"), QStringLiteral("Overcurrent")});
    rig.panel->showErrorCode(&code);
    QCOMPARE(button->text(), QStringLiteral("0012"));
    QCOMPARE(button->toolTip(), QStringLiteral("Overcurrent"));

    code.value = 0x10000; // only the low 16 bits count
    // 0x10000 has nothing in its low 16 bits, so it reads "0000", unchecks the button and clears
    // the tooltip that the earlier match had set.
    rig.panel->showErrorCode(&code);
    QCOMPARE(button->text(), QStringLiteral("0000"));
    QVERIFY(!button->isChecked());
    QCOMPARE(button->toolTip(), QString());
}

// All item values and the multiturn range are set before rig.bind so that the bound panel reads
// them on its first update. The dial takes the min and max limits and the present position, and
// both the dial and the data slider sit at the goal, 1234.
void tst_EasyWidgetStatus::refreshMovesDialAndSliderToTheGoal()
{
    EasyRig rig;
    rig.item(ServoFixture::servo, "Min Position Limit")->value = 100;
    rig.item(ServoFixture::servo, "Max Position Limit")->value = 3000;
    rig.item(ServoFixture::servo, "Present Position")->value = 1500;
    rig.item(ServoFixture::servo, "Goal Position")->value = 1234;
    rig.item(ServoFixture::servo, "Operating Mode")->value = 3;
    rig.fixture.model(ServoFixture::servo)->multiturnMin = -1048575;
    rig.fixture.model(ServoFixture::servo)->multiturnMax = 1048575;
    rig.bind(ServoFixture::servo);
    rig.panel->updateValues();
    KesDial *dial = rig.panel->dial();
    QCOMPARE(dial->minLimit(), 100);
    QCOMPARE(dial->maxLimit(), 3000);
    QCOMPARE(dial->presentPosition(), 1500);
    QCOMPARE(dial->value(), 1234);
    QCOMPARE(rig.child<QSlider>("dataSlider")->value(), 1234);
}

QTEST_MAIN(tst_EasyWidgetStatus)
#include "tst_easywidgetstatus.moc"
