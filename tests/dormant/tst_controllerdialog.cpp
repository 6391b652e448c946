/*
 * Tests the controller gain dialog on the fixture's servo and drive models. `open` sets the
 * device, turns on editing and sets the operating mode, in that order. The mode picks a row index,
 * a stacked page and a picture, and the page's spin boxes then take scale, decimals, step, unit
 * and limits from the items. Changes mark their labels with '*'. Apply or OK emits `writeData`
 * once per changed control on the shown page, in page order, with the typed value divided by the
 * scale and truncated. The private helpers read the page name, the shown pixmap, the marked labels
 * and the spied writes.
 */
#include "dormant/controllerdialog.h"

#include "dialogkeys.h"
#include "servofixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

// The controller gain dialog on the shipped first-family servo (Brisk B20) and second-family
// drive (Corvan D30): the operating mode chooses page and picture, controls show the
// description's units, the user's changes are marked and written in page order as raw values.
class tst_ControllerDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startsHiddenOnTheEmptyPageWithEditingDisabled();
    void modeNameAndFamilyChooseIndexPageAndPicture_data();
    void modeNameAndFamilyChooseIndexPageAndPicture();
    void modeWithoutARowForTheFamilyChangesNothing_data();
    void modeWithoutARowForTheFamilyChangesNothing();
    void modelNamePrefixesTellTheFamilies_data();
    void modelNamePrefixesTellTheFamilies();
    void decimalControlShowsDescriptionUnitsAndWritesTruncatedRawValue_data();
    void decimalControlShowsDescriptionUnitsAndWritesTruncatedRawValue();
    void singleStepAndUnitFollowTheScaleInForce();
    void gainWithoutScaleShowsTheRawValueWhateverActual();
    void changedControlsAreMarkedOnceAndApplyWritesTheShownPageInOrder();
    void clearingActualShowsRawInitValuesAndDropsPendingChanges();
    void enterIsSwallowedEscapeKeepsMarksAndClosingClearsThem();
    void resizingRescalesThePictureToTheView();
    void zeroScaleCountsAsOne();

private:
    static QString page(ControllerDialog &d)
    {
        // Returns the object name of the stacked widget's current page, which is how tests tell
        // which page a mode chose.
        return d.findChild<QStackedWidget *>("stack")->currentWidget()->objectName();
    }
    template <typename T> static T *child(ControllerDialog &d, const QString &name)
    {
        // `qFatal` stops the run when a widget name is wrong, instead of letting a null pointer
        // crash a later check.
        T *w = d.findChild<T *>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }
    static QPixmap shownPicture(ControllerDialog &d)
    {
        const QGraphicsView *view = child<QGraphicsView>(d, "pic");
        // Returns the first pixmap item in the view's scene. A null pixmap means no picture is
        // shown.
        for (QGraphicsItem *item : view->scene()->items()) {
            if (auto *p = dynamic_cast<QGraphicsPixmapItem *>(item))
                return p->pixmap();
        }
        return QPixmap();
    }
    static QStringList markedLabels(ControllerDialog &d)
    {
        QStringList marked;
        for (const QLabel *l : d.findChildren<QLabel *>()) {
            // A label counts as marked when its text contains '*', whether the text is plain or
            // rich.
            if (l->text().contains('*'))
                marked << l->objectName();
        }
        return marked;
    }
    using Write = QPair<QString, int>;
    static QList<Write> writes(const QSignalSpy &spy)
    {
        QList<Write> list;
        for (const QList<QVariant> &args : spy)
            list << Write(args.at(0).value<const kes::Item *>()->name, args.at(1).toInt());
        return list;
    }
    // a dialog showing the model in the mode, ready for editing
    void open(ControllerDialog &d, quint16 model, const QString &mode)
    {
        // Editing is enabled before the mode is set, so the page's controls are already usable
        // when the page is chosen.
        d.setDevice(m_fixture->model(model), &m_fixture->device);
        d.setEditEnabled(true);
        d.setOperatingMode(mode);
    }

    std::unique_ptr<ServoFixture> m_fixture;
};

Q_DECLARE_METATYPE(const kes::Item *)

void tst_ControllerDialog::init()
{
    // Registering the pointer type lets `QSignalSpy` store the `const kes::Item *` argument of
    // `writeData`.
    qRegisterMetaType<const kes::Item *>();
    // A fresh fixture for each test, so scale and value changes made by one test cannot leak into
    // the next.
    m_fixture = std::make_unique<ServoFixture>();
    QVERIFY(m_fixture->item(ServoFixture::servo, "Goal PWM"));
    QVERIFY(m_fixture->item(ServoFixture::drive, "Goal Current"));
    // the goals' limits are the current values of the limit items
    m_fixture->item(ServoFixture::servo, "PWM Limit")->value = 885;
    m_fixture->item(ServoFixture::servo, "Current Limit")->value = 1193;
    m_fixture->item(ServoFixture::drive, "PWM Limit")->value = 885;
    m_fixture->item(ServoFixture::drive, "Current Limit")->value = 2000;
}

void tst_ControllerDialog::startsHiddenOnTheEmptyPageWithEditingDisabled()
{
    ControllerDialog d;
    QVERIFY(!d.isVisible());
    QCOMPARE(d.windowTitle(), QString("Controller Settings"));
    QCOMPARE(d.size(), QSize(1012, 600));
    QCOMPARE(page(d), QString("emptyPage"));
    QCOMPARE(d.modeIndex(), -1);
    QVERIFY(shownPicture(d).isNull());
    const QList<QAbstractSpinBox *> controls = d.findChildren<QAbstractSpinBox *>();
    // All 41 spin boxes on every page stay disabled until `setEditEnabled(true)`.
    QCOMPARE(controls.size(), 41);
    for (const QAbstractSpinBox *box : controls)
        QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
    QVERIFY(!child<QPushButton>(d, "okButton")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "applyButton")->isEnabled());
    QVERIFY(child<QPushButton>(d, "cancelButton")->isEnabled());
    QVERIFY(child<QCheckBox>(d, "actualCheck")->isEnabled());
    QVERIFY(child<QCheckBox>(d, "actualCheck")->isChecked());
    // a model set but no mode yet: still nothing to show
    d.setDevice(m_fixture->model(ServoFixture::servo), &m_fixture->device);
    QCOMPARE(page(d), QString("emptyPage"));
    d.setEditEnabled(true);
    for (const QAbstractSpinBox *box : controls)
        QVERIFY(box->isEnabled());
}

void tst_ControllerDialog::modeNameAndFamilyChooseIndexPageAndPicture_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("picture");
    const int first = ServoFixture::servo;
    const int second = ServoFixture::drive;
    QTest::newRow("first, current") << first << "Current" << 0 << "currentPage"
                                    << "ctrl_current";
    QTest::newRow("first, velocity") << first << "Velocity" << 1 << "velocityPage"
                                     << "ctrl_velocity";
    // PWM has a mode index and a picture but no controls page, so it shows the empty page.
    QTest::newRow("first, PWM") << first << "PWM" << 2 << "emptyPage"
                                << "ctrl_pwm";
    QTest::newRow("first, position") << first << "Position" << 3 << "positionPage"
                                     << "ctrl_position";
    QTest::newRow("first, extended position") << first << "Extended Position" << 4 << "positionPage"
                                              << "ctrl_position";
    // Current-based Position exists only for the first family, so the second family's rows start
    // at index 6.
    QTest::newRow("first, current-based position")
        << first << "Current-based Position" << 5 << "currentPositionPage"
        << "ctrl_current_position";
    QTest::newRow("second, current") << second << "Current" << 6 << "currentPage"
                                     << "ctrl_current";
    QTest::newRow("second, velocity") << second << "Velocity" << 7 << "secondVelocityPage"
                                      << "ctrl_velocity2";
    QTest::newRow("second, position") << second << "Position" << 8 << "secondPositionPage"
                                      << "ctrl_position2";
    QTest::newRow("second, extended position")
        << second << "Extended Position" << 9 << "secondPositionPage"
        << "ctrl_position2";
    QTest::newRow("second, PWM") << second << "PWM" << 10 << "emptyPage"
                                 << "ctrl_pwm";
}

void tst_ControllerDialog::modeNameAndFamilyChooseIndexPageAndPicture()
{
    QFETCH(int, model);
    QFETCH(QString, mode);
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, picture);
    ControllerDialog d;
    open(d, quint16(model), mode);
    QCOMPARE(d.modeIndex(), index);
    QCOMPARE(this->page(d), page);
    // After a mode is set, focus rests on Cancel.
    QCOMPARE(d.focusWidget(), child<QPushButton>(d, "cancelButton"));
    const QGraphicsView *view = child<QGraphicsView>(d, "pic");
    const QPixmap full(":/image/image/" + picture + ".png");
    QCOMPARE(full.size(), QSize(1800, 800));
    // The expected picture is the 1800×800 image scaled with smooth filtering, keeping its aspect
    // ratio, into the view's width minus 4 and the view's full height.
    const QImage expected = full.scaled(view->width() - 4, view->height(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation)
                                .toImage();
    QCOMPARE(shownPicture(d).toImage(), expected);
}

void tst_ControllerDialog::modeWithoutARowForTheFamilyChangesNothing_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("index");
    // Each row first opens the model in Position mode, so `index` is that starting index: 8 for
    // the second family, 3 for the first and -1 for a model of neither family.
    QTest::newRow("second family has no current-based position")
        << int(ServoFixture::drive) << "Current-based Position" << 8;
    QTest::newRow("unknown mode name") << int(ServoFixture::servo) << "Spin" << 3;
    // Mode names must match exactly: "position" in lower case is not found.
    QTest::newRow("name compared whole and case-sensitive")
        << int(ServoFixture::servo) << "position" << 3;
    QTest::newRow("model of neither family")
        << int(ServoFixture::protocol1Servo) << "Velocity" << -1;
}

void tst_ControllerDialog::modeWithoutARowForTheFamilyChangesNothing()
{
    QFETCH(int, model);
    QFETCH(QString, mode);
    QFETCH(int, index);
    ControllerDialog d;
    open(d, quint16(model), "Position");
    QCOMPARE(d.modeIndex(), index);
    const QString before = page(d);
    const QImage picture = shownPicture(d).toImage();
    // A mode with no row for the family is ignored, so index, page and picture all stay as they
    // were.
    d.setOperatingMode(mode);
    QCOMPARE(d.modeIndex(), index);
    QCOMPARE(page(d), before);
    QCOMPARE(shownPicture(d).toImage(), picture);
}

void tst_ControllerDialog::modelNamePrefixesTellTheFamilies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");
    QTest::newRow("first family, B line") << "Brisk B20" << true;
    QTest::newRow("first family, H line") << "Brisk H54" << true;
    QTest::newRow("second family") << "Corvan D30" << true;
    QTest::newRow("protocol 1.0 servo") << "Arvo A10" << false;
    QTest::newRow("sensor module") << "Lumo L5" << false;
    // Family prefixes are checked case-sensitively and only at the start of the name.
    QTest::newRow("case differs") << "brisk B20" << false;
    QTest::newRow("prefix not at the start") << "New Corvan" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_ControllerDialog::modelNamePrefixesTellTheFamilies()
{
    QFETCH(QString, name);
    QFETCH(bool, supported);
    QCOMPARE(ControllerDialog::isSupportedModel(name), supported);
}

void tst_ControllerDialog::decimalControlShowsDescriptionUnitsAndWritesTruncatedRawValue_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("current");
    QTest::addColumn<double>("shown");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("typed");
    QTest::addColumn<int>("raw");
    // 885 × 0.11299… gives the shown value 100.0. Writing back divides by the scale: 100.0 /
    // 0.11299… is just under 885, which truncates to 884, and 50.0 / 0.11299… = 442.5 gives 442.
    // The step is 1.0 because 1.1 × 0.113 is not above 1.
    const QString pwmScale = "0.1129943502824859";
    QTest::newRow("goal PWM 100.0 writes 884")
        << "Current"
        << "goalPwm"
        << "Goal PWM" << pwmScale << 885 << 100.0 << 1.0 << 100.0 << 884;
    QTest::newRow("goal PWM 50.0 writes 442")
        << "Current"
        << "goalPwm"
        << "Goal PWM" << pwmScale << 885 << 100.0 << 1.0 << 50.0 << 442;
    QTest::newRow("negative goal current truncates toward zero")
        << "Current-based Position"
        << "goalCurrent"
        << "Goal Current"
        << "2.69" << 0 << 0.0 << 1.1 * 2.69 << -10.0 << -3;
}

void tst_ControllerDialog::decimalControlShowsDescriptionUnitsAndWritesTruncatedRawValue()
{
    QFETCH(QString, mode);
    QFETCH(QString, control);
    QFETCH(QString, item);
    QFETCH(QString, scale);
    QFETCH(int, current);
    QFETCH(double, shown);
    QFETCH(double, step);
    QFETCH(double, typed);
    QFETCH(int, raw);
    kes::Item *it = m_fixture->item(ServoFixture::servo, item);
    // The scale is set on the item before the dialog is opened, so the controls read it when the
    // mode is set.
    it->setScale(scale);
    it->value = current;
    ControllerDialog d;
    QSignalSpy spy(&d, &ControllerDialog::writeData);
    open(d, ServoFixture::servo, mode);
    auto *box = child<QDoubleSpinBox>(d, control);
    QCOMPARE(box->value(), shown);
    QCOMPARE(box->decimals(), 1);
    QCOMPARE(box->singleStep(), step); // 1.1 x scale when that is above 1
    QCOMPARE(child<QLabel>(d, control + "Unit")->text(), it->unit());
    // the user's entry, after a first change (retyping the shown value is no change)
    box->setValue(typed - 1.0);
    // Apply writes a control only if it was changed, which is why the value is first set to
    // something else.
    box->setValue(typed);
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(writes(spy), QList<Write>{Write(item, raw)});
    // The write carries the fixture's own item pointer, not a copy of the item.
    QCOMPARE(spy.at(0).at(0).value<const kes::Item *>(), it);
}

void tst_ControllerDialog::singleStepAndUnitFollowTheScaleInForce()
{
    ControllerDialog d;
    open(d, ServoFixture::servo, "Velocity");
    auto *box = child<QDoubleSpinBox>(d, "profileAcceleration");
    // The default profile scale is 214.577 with unit rev/min2, so the step is 236.0347 with one
    // decimal.
    QCOMPARE(box->singleStep(), 1.1 * 214.577); // 236.0347
    QCOMPARE(box->decimals(), 1);
    QCOMPARE(child<QLabel>(d, "profileAccelerationUnit")->text(), QString("rev/min2"));
    // the time-based profile bit of Drive Mode chooses the first scale and unit
    m_fixture->item(ServoFixture::servo, "Drive Mode")->value = 4;
    // Drive Mode is read only when the mode is set, so the mode is set again to take in the
    // changed bit.
    d.setOperatingMode("Velocity");
    QCOMPARE(box->singleStep(), 1.1); // 1.1 x scale 1 is above 1
    // With scale 1 the control shows whole numbers.
    QCOMPARE(box->decimals(), 0);
    QCOMPARE(child<QLabel>(d, "profileAccelerationUnit")->text(), QString("ms"));
}

void tst_ControllerDialog::gainWithoutScaleShowsTheRawValueWhateverActual()
{
    m_fixture->item(ServoFixture::servo, "Velocity P Gain")->value = 1234;
    ControllerDialog d;
    open(d, ServoFixture::servo, "Velocity");
    auto *gain = child<QSpinBox>(d, "velocityPGain");
    QCOMPARE(gain->value(), 1234);
    // Unscaled gains use an integer `QSpinBox` with a maximum of 16383.
    QCOMPARE(gain->maximum(), 16383);
    child<QCheckBox>(d, "actualCheck")->setChecked(false);
    QCOMPARE(gain->value(), 100); // Init, until the mode is set again
    // Setting the mode reloads the current values even though the actual box is still unchecked.
    d.setOperatingMode("Velocity");
    QCOMPARE(gain->value(), 1234);
}

void tst_ControllerDialog::changedControlsAreMarkedOnceAndApplyWritesTheShownPageInOrder()
{
    ControllerDialog d;
    QSignalSpy spy(&d, &ControllerDialog::writeData);
    open(d, ServoFixture::servo, "Velocity");
    QVERIFY(markedLabels(d).isEmpty());
    auto *gain = child<QSpinBox>(d, "velocityPGain");
    gain->setValue(500);
    // Changing the value twice still adds only one '*'. The gain label is rich text, so the mark
    // appears as ">*K<".
    gain->setValue(600);
    const QString gainLabel = child<QLabel>(d, "velocityPGainLabel")->text();
    QVERIFY2(gainLabel.contains(">*K<"), qPrintable(gainLabel));
    QCOMPARE(gainLabel.count('*'), 1);
    child<QDoubleSpinBox>(d, "profileAcceleration")->setValue(3000.0);
    QCOMPARE(child<QLabel>(d, "profileAccelerationLabel")->text(), QString("*Acceleration"));
    // a change on a page that is not shown is not written
    child<QDoubleSpinBox>(d, "goalPwm")->setValue(50.0);
    QCOMPARE(markedLabels(d).size(), 3);

    child<QPushButton>(d, "applyButton")->click();
    // 3000 / 214.577 = 13.98
    QCOMPARE(writes(spy),
             (QList<Write>{Write("Profile Acceleration", 13), Write("Velocity P Gain", 600)}));
    // Apply clears the marks, so a second apply writes nothing.
    QVERIFY(markedLabels(d).isEmpty());
    // the typed values stay until the mode is set again
    QCOMPARE(gain->value(), 600);
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(spy.size(), 2);
}

void tst_ControllerDialog::clearingActualShowsRawInitValuesAndDropsPendingChanges()
{
    m_fixture->item(ServoFixture::servo, "Goal PWM")->value = 885;
    ControllerDialog d;
    QSignalSpy spy(&d, &ControllerDialog::writeData);
    open(d, ServoFixture::servo, "Position");
    child<QDoubleSpinBox>(d, "goalPwm3")->setValue(20.0);
    // Unchecking actual drops the pending `goalPwm3` change together with its mark.
    child<QCheckBox>(d, "actualCheck")->setChecked(false);
    QVERIFY(markedLabels(d).isEmpty());
    for (const QDoubleSpinBox *box : d.findChildren<QDoubleSpinBox *>()) {
        // In the raw view every decimal control shows whole numbers with a step of 1, whatever its
        // scale.
        QCOMPARE(box->decimals(), 0);
        QCOMPARE(box->singleStep(), 1.0);
    }
    for (const QLabel *unit : d.findChildren<QLabel *>(QRegularExpression("Unit$")))
        QVERIFY2(unit->text().isEmpty(), qPrintable(unit->objectName()));
    // The Init value is shown even though Goal PWM holds 885.
    QCOMPARE(child<QDoubleSpinBox>(d, "goalPwm3")->value(), 0.0);     // Init
    QCOMPARE(child<QDoubleSpinBox>(d, "goalPwm3")->maximum(), 885.0); // the PWM Limit
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(spy.size(), 0);
    // raw units are written as typed
    child<QDoubleSpinBox>(d, "goalPwm3")->setValue(300);
    child<QPushButton>(d, "applyButton")->click();
    // With actual unchecked, the scale is not applied: 300 is written as typed.
    QCOMPARE(writes(spy), QList<Write>{Write("Goal PWM", 300)});
}

void tst_ControllerDialog::enterIsSwallowedEscapeKeepsMarksAndClosingClearsThem()
{
    ControllerDialog d;
    QSignalSpy spy(&d, &ControllerDialog::writeData);
    open(d, ServoFixture::servo, "Velocity");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    child<QSpinBox>(d, "velocityIGain")->setValue(77);
    // Enter never reaches a default button: the dialog stays open and nothing is written.
    kestest::pressEnterEverywhere(d);
    QVERIFY(d.isVisible());
    QCOMPARE(spy.size(), 0);
    QCOMPARE(markedLabels(d), QStringList{"velocityIGainLabel"});

    // Escape hides the dialog but keeps the pending change, and the OK pressed after reopening
    // writes it.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(markedLabels(d), QStringList{"velocityIGainLabel"});
    d.show();
    child<QPushButton>(d, "okButton")->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(writes(spy), QList<Write>{Write("Velocity I Gain", 77)});

    d.show();
    child<QSpinBox>(d, "velocityIGain")->setValue(78);
    // Unlike Escape, a close through the title bar clears the marks. The apply that follows
    // therefore writes nothing, and the spy stays at 1.
    d.close(); // the title-bar close
    QVERIFY(!d.isVisible());
    QVERIFY(markedLabels(d).isEmpty());
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(spy.size(), 1);
}

void tst_ControllerDialog::resizingRescalesThePictureToTheView()
{
    ControllerDialog d;
    open(d, ServoFixture::drive, "Position");
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    for (const QSize size : {QSize(1012, 600), QSize(1500, 900), QSize(800, 700)}) {
        d.resize(size);
        const QGraphicsView *view = child<QGraphicsView>(d, "pic");
        const QMargins m = d.layout()->contentsMargins();
        // The layout settles after the resize event, so the width is retried until the view fills
        // the dialog less its layout margins.
        QTRY_COMPARE(view->width(), d.width() - m.left() - m.right());
        const QPixmap shown = shownPicture(d);
        const QSize bound(view->width() - 4, view->height());
        QVERIFY(shown.width() <= bound.width() && shown.height() <= bound.height());
        // The picture fills the bound on at least one side.
        QVERIFY(shown.width() == bound.width() || shown.height() == bound.height());
        // Checks that the 1800:800 aspect ratio holds to within one pixel of height: |w × 800 − h
        // × 1800| ≤ 1800.
        QVERIFY(qAbs(shown.width() * 800 - shown.height() * 1800) <= 1800);
    }
}

void tst_ControllerDialog::zeroScaleCountsAsOne()
{
    kes::Item *pwm = m_fixture->item(ServoFixture::servo, "Goal PWM");
    pwm->setScale("abc"); // reads as 0
    pwm->value = 885;
    ControllerDialog d;
    QSignalSpy spy(&d, &ControllerDialog::writeData);
    open(d, ServoFixture::servo, "Current");
    auto *box = child<QDoubleSpinBox>(d, "goalPwm");
    // With scale 0 treated as 1, the raw 885 is shown as is, and a typed 300 is written as 300.
    QCOMPARE(box->value(), 885.0);
    QCOMPARE(box->decimals(), 0);
    box->setValue(300.0);
    child<QPushButton>(d, "applyButton")->click();
    QCOMPARE(writes(spy), QList<Write>{Write("Goal PWM", 300)});
}

QTEST_MAIN(tst_ControllerDialog)
#include "tst_controllerdialog.moc"
