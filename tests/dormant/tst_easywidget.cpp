// The simplified device panel: what it enables for which device state, its torque and LED
// controls, its picture and title, and the manual page its Knowbase button opens.
#include "control/kesjoypad.h"
#include "easyrig.h"
#include "graph/graphwidget.h"
#include "support/modalanswerer.h"
#include "widgets/kesdial.h"
#include "widgets/togglebutton.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// catches what the desktop would open
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // URLs handed to the catcher, in the order received.
    QList<QUrl> urls;
public slots:
    // Registered by the name "open" as the desktop's http handler, so it runs instead of opening a
    // browser.
    void open(const QUrl &url) { urls << url; }
};

// Each value picks how enablingFollowsTheDeviceState prepares the model and device. It travels
// through the data table as an int.
enum Setup {
    Connected,
    Disconnected,
    Protocol1,
    Modbus,
    GroupWithProtocol1Member,
    GraphRunning,
    Bridge,
    FirstUpdatePending,
    TorqueOn,
    MateTorqueOn,
    Locked,
    Board,
};

} // namespace

class tst_EasyWidget : public QObject
{
    Q_OBJECT
private slots:
    void unboundPanelDisablesDeviceActionsAndShowsTheFamilyPicture();
    void enablingFollowsTheDeviceState_data();
    void enablingFollowsTheDeviceState();
    void stoppedGraphEnablesResetAgainOnTheNextUpdate();
    void deviceWithoutModelShowsNoTitleAndKeepsControlsDisabled();
    void torqueSwitchIsOnWhenAnyPresentHoldingItemIsSet_data();
    void torqueSwitchIsOnWhenAnyPresentHoldingItemIsSet();
    void torqueAndLedFollowTheOptionsAndTheModelsItems();
    void colourDialogAnswerSetsTheColourAndCancelChangesNothing();
    void menuButtonsOnlyAskTheOwner();
    void knowbaseOpensTheManualPageOfLanguageAndFamily_data();
    void knowbaseOpensTheManualPageOfLanguageAndFamily();
    void pictureFillsTheViewAndFallsBackForUnknownModels();
};

void tst_EasyWidget::unboundPanelDisablesDeviceActionsAndShowsTheFamilyPicture()
{
    EasyRig rig;
    // With no device bound, every listed device action is disabled.
    for (const char *name : {"resetButton", "rebootButton", "modeCombo", "idSpin", "saveButton",
                             "dataSpin", "upButton", "downButton"})
        QVERIFY2(!rig.enabled(name), name);
    QVERIFY(!rig.panel->dial()->isEnabled());
    QVERIFY(!rig.panel->joypad()->isEnabled());
    QVERIFY(!rig.panel->torqueSwitch()->isEnabled());
    QCOMPARE(rig.text("title"), QString());
    // The stack starts on the dial page, and the counter-clockwise button reads "+90°".
    QCOMPARE(rig.child<QStackedWidget>("kesStack")->currentWidget()->objectName(),
             QStringLiteral("dialPage"));
    QCOMPARE(rig.child<QPushButton>("ccwButton")->text(), QStringLiteral("+90°"));
}

void tst_EasyWidget::enablingFollowsTheDeviceState_data()
{
    // After the setup come the expected enabled states. "dial" covers both dial and joypad,
    // "settings" eight controls and "editor" three, while "stackShown" is whether the stack is not
    // hidden.
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("reboot");
    QTest::addColumn<bool>("dial");
    QTest::addColumn<bool>("torqueSwitch");
    QTest::addColumn<bool>("modeCombo");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<bool>("stackShown");

    QTest::newRow("connected 2.0 servo")
        << int(Connected) << true << true << true << true << true << true << true << true;
    QTest::newRow("not connected")
        << int(Disconnected) << false << false << false << false << false << false << false << true;
    QTest::newRow("protocol 1.0") << int(Protocol1) << false << false << true << true << true
                                  << true << true << true;
    QTest::newRow("Modbus") << int(Modbus) << false << false << true << true << true << true << true
                            << true;
    QTest::newRow("group with a 1.0 member") << int(GroupWithProtocol1Member) << false << false
                                             << true << true << true << true << true << true;
    QTest::newRow("graph running")
        << int(GraphRunning) << false << false << true << true << true << true << true << true;
    // the rules never enable the bridge's dial; the rest follows the device state
    QTest::newRow("bridge") << int(Bridge) << true << true << false << true << true << true << true
                            << true;
    // While the first update is pending, the torque switch, mode combo, settings and editor are
    // off, but reset and reboot stay on.
    QTest::newRow("first update pending") << int(FirstUpdatePending) << true << true << true
                                          << false << false << false << false << true;
    QTest::newRow("torque on") << int(TorqueOn) << true << true << true << true << false << false
                               << true << true;
    QTest::newRow("mate torque on")
        << int(MateTorqueOn) << true << true << true << true << false << false << true << true;
    QTest::newRow("locked") << int(Locked) << true << true << true << true << false << false << true
                            << true;
    // The controller board enables only reset and the torque switch, and hides the stack.
    QTest::newRow("controller board")
        << int(Board) << true << false << false << true << false << false << false << false;
}

void tst_EasyWidget::enablingFollowsTheDeviceState()
{
    QFETCH(int, setup);
    EasyRig rig;
    kes::Options graphOptions;
    GraphWidget graph(&rig.fixture.registry, &graphOptions);
    // Protocol1, Bridge and Board use their own models; every other setup uses the 2.0 servo.
    const quint16 model = setup == Protocol1 ? ServoFixture::protocol1Servo
                          : setup == Bridge  ? EasyRig::bridge
                          : setup == Board   ? EasyRig::board
                                             : ServoFixture::servo;
    kes::DeviceInfo *device = rig.makeDevice(model);
    // The device type comes from the chosen model so that the type matches the model passed to
    // setDevice.
    device->deviceType = rig.fixture.model(model)->type;
    switch (setup) {
    case Disconnected:
        device->connected = false;
        break;
    case Modbus:
        device->protocolVersion = kes::Protocol::Modbus;
        break;
    case GroupWithProtocol1Member: {
        // A second device at ID 2 speaks protocol 1.0. The panel is then given its group, marked
        // connected, past its first update and of protocol 2.0 type, so only the 1.0 member can
        // cause the disabling.
        kes::DeviceInfo *second = rig.makeDevice(model, 2);
        second->protocolVersion = kes::Protocol::Version1;
        device = DeviceStore::groupOf(second);
        QVERIFY(device);
        device->connected = true;
        device->firstUpdate = false;
        device->deviceType = kes::deviceTypeProtocol2;
        break;
    }
    case GraphRunning:
        // The graph is started on the device and handed to the panel before setDevice, so the
        // running graph counts when the state is worked out.
        graph.setDevice(rig.fixture.model(model), device);
        graph.on_startButton_clicked();
        QVERIFY(graph.isRunning());
        rig.panel->setGraphWidget(&graph);
        break;
    case FirstUpdatePending:
        device->firstUpdate = true;
        break;
    case TorqueOn:
        device->torqueEnable = true;
        break;
    case MateTorqueOn:
        device->mateTorqueEnable = true;
        break;
    case Locked:
        device->lock = true;
        break;
    default:
        break;
    }
    // Binding comes last, so the enabled state reflects everything prepared above.
    rig.panel->setDevice(rig.fixture.model(model), device);

    QTEST(rig.enabled("resetButton"), "reset");
    QTEST(rig.enabled("rebootButton"), "reboot");
    QTEST(rig.panel->dial()->isEnabled(), "dial");
    QTEST(rig.panel->joypad()->isEnabled(), "dial");
    QTEST(rig.panel->torqueSwitch()->isEnabled(), "torqueSwitch");
    QTEST(rig.enabled("modeCombo"), "modeCombo");
    for (const char *name : {"idSpin", "baudrateCombo", "protocolCombo", "returnDelaySpin",
                             "torqueStartupCheck", "torqueGoalCheck", "reverseCheck", "saveButton"})
        QTEST(rig.enabled(name), "settings");
    for (const char *name : {"dataSpin", "upButton", "downButton"})
        QTEST(rig.enabled(name), "editor");
    // isHidden is used because the panel is never shown here; isVisible would be false for every
    // row.
    QTEST(!rig.child<QStackedWidget>("kesStack")->isHidden(), "stackShown");
}

void tst_EasyWidget::stoppedGraphEnablesResetAgainOnTheNextUpdate()
{
    EasyRig rig;
    kes::Options graphOptions;
    GraphWidget graph(&rig.fixture.registry, &graphOptions);
    kes::DeviceInfo *device = rig.makeDevice(ServoFixture::servo);
    graph.setDevice(rig.fixture.model(ServoFixture::servo), device);
    graph.on_startButton_clicked();
    rig.panel->setGraphWidget(&graph);
    rig.panel->setDevice(rig.fixture.model(ServoFixture::servo), device);
    // A running graph keeps reset disabled.
    QVERIFY(!rig.enabled("resetButton"));

    // A second click stops the graph.
    graph.on_startButton_clicked();
    QVERIFY(!graph.isRunning());
    // Stopping alone does not re-enable reset; it comes back only after updateEnabledState runs.
    QVERIFY(!rig.enabled("resetButton"));
    rig.panel->updateEnabledState();
    QVERIFY(rig.enabled("resetButton"));
    QVERIFY(rig.enabled("rebootButton"));
}

void tst_EasyWidget::deviceWithoutModelShowsNoTitleAndKeepsControlsDisabled()
{
    EasyRig rig;
    kes::DeviceInfo *device = rig.makeDevice(ServoFixture::servo);
    // A device bound without a model gets no title, and its settings and editor stay disabled.
    rig.panel->setDevice(nullptr, device);
    QCOMPARE(rig.text("title"), QString());
    QVERIFY(!rig.enabled("saveButton"));
    QVERIFY(!rig.enabled("dataSpin"));
    const auto items = rig.child<QGraphicsView>("productView")->scene()->items();
    // The scene still holds exactly one item.
    QCOMPARE(items.size(), 1);
}

void tst_EasyWidget::torqueSwitchIsOnWhenAnyPresentHoldingItemIsSet_data()
{
    QTest::addColumn<quint16>("model");
    QTest::addColumn<int>("torque");
    QTest::addColumn<int>("lock");
    QTest::addColumn<bool>("on");
    // the 2.0 servo has no "Lock": its torque item alone decides
    QTest::newRow("no Lock item, torque on") << ServoFixture::servo << 1 << 0 << true;
    QTest::newRow("no Lock item, torque off") << ServoFixture::servo << 0 << 0 << false;
    QTest::newRow("Lock set, torque off") << ServoFixture::protocol1Servo << 0 << 1 << true;
    QTest::newRow("Lock clear, torque on") << ServoFixture::protocol1Servo << 1 << 0 << true;
    QTest::newRow("both clear") << ServoFixture::protocol1Servo << 0 << 0 << false;
}

void tst_EasyWidget::torqueSwitchIsOnWhenAnyPresentHoldingItemIsSet()
{
    QFETCH(quint16, model);
    QFETCH(int, torque);
    QFETCH(int, lock);
    EasyRig rig;
    // The torque value is set before binding. Only models with a "Lock" item get a lock value,
    // which is why the lookup is conditional.
    rig.item(model, "Torque Enable")->value = torque;
    if (kes::Item *lockItem = rig.fixture.item(model, QStringLiteral("Lock")))
        lockItem->value = lock;
    // Binding must set the switch from the items without emitting torqueToggleChanged.
    QSignalSpy flips(rig.panel.get(), &EasyWidget::torqueToggleChanged);
    rig.bind(model);
    QTEST(rig.panel->torqueSwitch()->toggle(), "on");
    QCOMPARE(flips.count(), 0);
}

void tst_EasyWidget::torqueAndLedFollowTheOptionsAndTheModelsItems()
{
    EasyRig rig;
    rig.panel->show();
    rig.bind(ServoFixture::servo); // LED, no "LED Red"
    // Visibility is worked out only when applyControlOptions runs, after binding.
    rig.panel->applyControlOptions();
    QVERIFY(rig.panel->torqueSwitch()->isVisible());
    QVERIFY(rig.panel->ledSwitch()->isVisible());
    // With no "LED Red" item, the colour button stays hidden while the plain LED label shows.
    QVERIFY(!rig.child<QPushButton>("ledColorButton")->isVisible());
    QVERIFY(rig.child<QLabel>("ledLabel")->isVisible());

    // Turning both options off hides each switch together with its label.
    rig.options.torque = false;
    rig.options.led = false;
    rig.panel->applyControlOptions();
    QVERIFY(!rig.panel->torqueSwitch()->isVisible());
    QVERIFY(!rig.child<QLabel>("torqueLabel")->isVisible());
    QVERIFY(!rig.panel->ledSwitch()->isVisible());
    QVERIFY(!rig.child<QLabel>("ledLabel")->isVisible());

    rig.options.torque = true;
    rig.options.led = true;
    // With the options back on but no device bound, both switches stay hidden, so visibility also
    // needs a bound model.
    rig.panel->clearDevice();
    rig.panel->applyControlOptions();
    QVERIFY(!rig.panel->torqueSwitch()->isVisible());
    QVERIFY(!rig.panel->ledSwitch()->isVisible());

    // onLedChanged sets the switch even with no device bound.
    rig.panel->onLedChanged(true);
    QVERIFY(rig.panel->ledSwitch()->toggle());
}

void tst_EasyWidget::colourDialogAnswerSetsTheColourAndCancelChangesNothing()
{
    EasyRig rig;
    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    device->ledColor = Qt::red;
    QSignalSpy colours(rig.panel.get(), &EasyWidget::changeColor);
    auto *button = rig.child<QPushButton>("ledColorButton");
    // The brush before any dialog, used to prove that cancelling leaves the button's look
    // unchanged.
    const QBrush before = button->palette().brush(QPalette::Active, QPalette::Button);

    {
        kestest::ModalAnswerer cancel([](QWidget *modal) {
            if (auto *dialog = qobject_cast<QColorDialog *>(modal))
                dialog->reject();
        });
        // The button is enabled explicitly before clicking.
        button->setEnabled(true);
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one dialog was answered.
        QCOMPARE(cancel.answered(), 1);
    }
    QCOMPARE(colours.count(), 0);
    QCOMPARE(device->ledColor, QColor(Qt::red));
    QCOMPARE(button->palette().brush(QPalette::Active, QPalette::Button), before);

    {
        QColor initial;
        kestest::ModalAnswerer pick([&](QWidget *modal) {
            if (auto *dialog = qobject_cast<QColorDialog *>(modal)) {
                // The dialog opens on the device's current LED colour, red.
                initial = dialog->currentColor();
                dialog->setCurrentColor(QColor(0, 128, 255));
                dialog->accept();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(initial, QColor(Qt::red));
    }
    // Accepting emits changeColor once with the chosen colour, stores it in the device, and paints
    // the button with it.
    QCOMPARE(colours.count(), 1);
    QCOMPARE(colours.at(0).at(0).value<QColor>(), QColor(0, 128, 255));
    QCOMPARE(device->ledColor, QColor(0, 128, 255));
    QCOMPARE(button->palette().brush(QPalette::Inactive, QPalette::Button).color(),
             QColor(0, 128, 255));
}

void tst_EasyWidget::menuButtonsOnlyAskTheOwner()
{
    EasyRig rig;
    rig.bind(ServoFixture::servo);
    // Pairs each button's object name with a no-argument signal of the panel, so one loop checks
    // all five.
    struct Case
    {
        const char *button;
        void (EasyWidget::*signal)();
    };
    for (const Case &c :
         {Case{"resetButton", &EasyWidget::reset}, Case{"rebootButton", &EasyWidget::reboot},
          Case{"limitButton", &EasyWidget::showLimit},
          Case{"controllerButton", &EasyWidget::showController},
          Case{"ecClearButton", &EasyWidget::clearErrorCode}}) {
        QSignalSpy spy(rig.panel.get(), c.signal);
        QTest::mouseClick(rig.child<QPushButton>(c.button), Qt::LeftButton);
        // Each click emits its own signal exactly once.
        QVERIFY2(spy.count() == 1, c.button);
    }
}

void tst_EasyWidget::knowbaseOpensTheManualPageOfLanguageAndFamily_data()
{
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("url");
    // The query tail ends every expected URL.
    const QString tail = QStringLiteral("/?utm_source=kes_quillon2&utm_medium=link");
    QTest::newRow("English") << "Brisk B20"
                             << "en"
                             << "http://docs.kestrix.example/docs/en/kes/actuator/brisk%20b20" +
                                    tail;
    // The language code "ko" becomes "kr" in the path.
    QTest::newRow("Korean is kr") << "Arvo A10"
                                  << "ko"
                                  << "http://docs.kestrix.example/docs/kr/kes/actuator/arvo%20a10" +
                                         tail;
    // The bracketed variant is cut, and this model's family segment is "drive" rather than
    // "actuator".
    QTest::newRow("drive variant cut")
        << "Corvan D30 (48V)"
        << "en"
        << "http://docs.kestrix.example/docs/en/kes/drive/corvan%20d30" + tail;
    // Slashes, "?" and "#" in the name are percent-encoded, so it stays inside one path segment.
    QTest::newRow("name cannot leave the page")
        << "Brisk ../../x?y#z"
        << "en"
        << "http://docs.kestrix.example/docs/en/kes/actuator/brisk%20..%2F..%2Fx%3Fy%23z" + tail;
    // An empty expected URL means nothing may be opened: an unsupported language or a family
    // without a manual.
    QTest::newRow("other language") << "Brisk B20"
                                    << "de" << QString();
    QTest::newRow("family without manual") << "Nivero"
                                           << "en" << QString();
}

void tst_EasyWidget::knowbaseOpensTheManualPageOfLanguageAndFamily()
{
    QFETCH(QString, modelName);
    QFETCH(QString, language);
    QFETCH(QString, url);
    EasyRig rig;
    UrlCatcher catcher;
    // http URLs now go to the catcher's open slot; the handler is removed again after the clicks.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    auto *button = rig.child<QPushButton>("knowbaseButton");
    rig.panel->setLanguage(language);
    QTest::mouseClick(button, Qt::LeftButton); // no device: nothing
    QVERIFY(catcher.urls.isEmpty());

    kes::DeviceInfo *device = rig.bind(ServoFixture::servo);
    device->modelName = modelName;
    QTest::mouseClick(button, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    if (url.isEmpty()) {
        QVERIFY(catcher.urls.isEmpty());
        return;
    }
    QCOMPARE(catcher.urls.size(), 1);
    // FullyEncoded keeps the percent escapes, so the encoded name is compared exactly.
    QCOMPARE(catcher.urls.at(0).toString(QUrl::FullyEncoded), url);
    // The host is checked separately, so a crafted name cannot change where the link points.
    QCOMPARE(catcher.urls.at(0).host(), QStringLiteral("docs.kestrix.example"));
}

void tst_EasyWidget::pictureFillsTheViewAndFallsBackForUnknownModels()
{
    EasyRig rig;
    rig.panel->resize(900, 600);
    rig.panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.panel.get()));
    auto *view = rig.child<QGraphicsView>("productView");
    // Takes the scene's first item as the picture. It gives a null pixmap if the scene is empty or
    // the item is not a pixmap item.
    auto picture = [&] {
        const auto items = view->scene()->items();
        auto *pixmap =
            items.isEmpty() ? nullptr : qgraphicsitem_cast<QGraphicsPixmapItem *>(items.first());
        return pixmap ? pixmap->pixmap() : QPixmap();
    };
    // The picture's longer side must equal the view's shorter side.
    const int side = qMin(view->width(), view->height());
    QVERIFY(!picture().isNull());
    QCOMPARE(qMax(picture().width(), picture().height()), side);

    // setModelName sets the title text to the model name.
    rig.panel->setModelName(QStringLiteral("Brisk B20"));
    QCOMPARE(rig.text("title"), QStringLiteral("Brisk B20"));
    rig.panel->setModelName(QStringLiteral("No Such Model"));
    // An unknown model name falls back to this picture, scaled into side by side with its aspect
    // ratio kept.
    QPixmap preliminary(QStringLiteral(":product/product/Preliminary.png"));
    QVERIFY(!preliminary.isNull());
    QCOMPARE(
        picture().toImage(),
        preliminary.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
    // The scene rectangle is fitted to the picture.
    QCOMPARE(view->scene()->sceneRect(), QRectF(picture().rect()));
}

QTEST_MAIN(tst_EasyWidget)
#include "tst_easywidget.moc"
