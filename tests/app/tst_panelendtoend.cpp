// The device panel end to end: the real main window scans a simulated bus and a protocol 2.0
// servo is clicked; its header shows the live Present Position, the torque switch writes
// "Torque Enable" and the table follows the device, Reboot restarts the simulated device (it goes
// silent and comes back), and the LED colour of a drive with an RGB LED reaches the device.
#include "control/controlwidget.h"
#include "control/deviceheader.h"
#include "control/startwidget.h"
#include "control/tablewidget.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/itemvalue.h"
#include "freshhome.h"
#include "roadrig.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/simreboot.h"
#include "widgets/togglebutton.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <memory>

using kestest::SimBus;
using kestest::SimPtyEndpoint;

namespace {

constexpr int connectMs = kestest::roadConnectMs;
constexpr int servoId = 2;
constexpr int driveId = 3;
constexpr int rebootSilenceMs = 800;

} // namespace

class tst_PanelEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void headerFollowsAndDrivesTheSelectedServo();

private:
    quint32 value(int id, const char *item)
    {
        return m_line->withBus(
            [id, item](SimBus &bus) { return bus.device(id)->itemValue(QLatin1String(item)); });
    }
    void setValue(int id, const char *item, quint32 v)
    {
        m_line->withBus([id, item, v](SimBus &bus) {
            bus.device(id)->setItemValue(QLatin1String(item), v);
            return 0;
        });
    }

    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<kestest::SimReboot> m_reboot;
    std::unique_ptr<SimPtyEndpoint> m_line;
};

void tst_PanelEndToEnd::initTestCase()
{
    m_bus = std::make_unique<SimBus>();
    kestest::SimDevice *servo =
        m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), servoId);
    // the drive comes at 1 Mbps; here it shares the servo's 57600
    m_bus->addDevice(kestest::deviceDescription("corvan_d30.xml"), driveId)
        ->setItemValue("Baud Rate (Bus)", 1);
    m_reboot = std::make_unique<kestest::SimReboot>(*servo, rebootSilenceMs);
    m_line = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());
    QVERIFY(kestest::writeRoadScanOptions({"2.0"}, {m_line->portName()}, 4));
}

void tst_PanelEndToEnd::cleanupTestCase()
{
    m_line.reset();
    m_reboot.reset();
}

void tst_PanelEndToEnd::headerFollowsAndDrivesTheSelectedServo()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w, 860));
    DeviceHeader::setColorChooser([](const QColor &) { return QColor(10, 20, 30); });

    QStringList boxes;
    kestest::ModalAnswerer answerer([&](QWidget *modal) { kestest::answerScan(modal, boxes); });
    // Before a device is selected the start page is in front.
    ControlWidget *panel = w.controlWidget();
    QVERIFY(panel->startWidget()->isVisible());
    if (!qEnvironmentVariable("KES_SCREENSHOT_DIR").isEmpty()) {
        // what the page shows once the lists have been downloaded
        kes::TutorialList tutorials(2);
        tutorials[0].english = {1, QStringLiteral("Getting started"),
                                QStringLiteral("https://v.example/1")};
        tutorials[1].english = {0, QStringLiteral("Changing the ID"),
                                QStringLiteral("https://v.example/2")};
        panel->setTutorials(tutorials);
        kes::NewsItem news;
        news.text = QStringLiteral("<h3>Firmware 46</h3><p>Smoother profiles. <a "
                                   "href=\"https://n.example/46\">More</a></p>");
        panel->setNews(news);
        QVERIFY(kestest::saveRoadShot(&w, QStringLiteral("start-page")));
    }

    kestest::widenScanReplies(w);
    w.findChild<QAction *>("actionScan")->trigger();
    kestest::selectDeviceTable(w, servoId);
    if (QTest::currentTestFailed())
        return;
    TableWidget *table = panel->tableWidget();
    DeviceHeader *header = table->header();
    QVERIFY(header->isVisible());
    QStandardItemModel *rows = header->statusModel();
    const kes::Item *present = table->model()->itemsByName.value("Present Position");
    QVERIFY(present);
    // the row shows the item's value in its unit, as the table's Actual column does
    auto positionShown = [&](qint32 raw) {
        return present->value == raw &&
               rows->item(0, 1)->text() == kes::scaledValueText(present, 2);
    };

    // the Position row follows the device
    setValue(servoId, "Present Position", 1234);
    QTRY_VERIFY_WITH_TIMEOUT(positionShown(1234), connectMs);
    setValue(servoId, "Present Position", 2345);
    QTRY_VERIFY_WITH_TIMEOUT(positionShown(2345), connectMs);

    // the torque switch writes the device, and the table shows what the device holds
    auto *torque = header->findChild<ToggleButton *>("torqueSwitch");
    QTRY_VERIFY_WITH_TIMEOUT(torque->isEnabled(), connectMs);
    QVERIFY(!torque->toggle());
    QTest::mouseClick(torque, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(value(servoId, "Torque Enable"), 1u, connectMs);
    const kes::Item *torqueItem = table->model()->itemsByName.value("Torque Enable");
    QStandardItem *torqueCell = table->device()->decimalCells.value(torqueItem->address);
    QTRY_COMPARE_WITH_TIMEOUT(torqueCell->text().trimmed(), QStringLiteral("1"), connectMs);
    QTRY_VERIFY_WITH_TIMEOUT(table->device()->torqueEnable && torque->toggle(), connectMs);
    QVERIFY(kestest::saveRoadShot(&w, QStringLiteral("main-window-servo")));

    // Reboot: the device restarts (torque off), answers nothing for a while, then again
    auto *reboot = header->findChild<QPushButton *>("rebootButton");
    QVERIFY(reboot->isEnabled());
    QTest::mouseClick(reboot, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_reboot->reboots(), 1, connectMs);
    QCOMPARE(value(servoId, "Torque Enable"), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(!m_reboot->isSilent(), connectMs);
    setValue(servoId, "Present Position", 3456);
    QTRY_VERIFY_WITH_TIMEOUT(positionShown(3456), connectMs);
    QTRY_VERIFY_WITH_TIMEOUT(!table->device()->torqueEnable && !torque->toggle(), connectMs);

    // The colour chosen for a drive's RGB LED reaches the device.
    kestest::selectDeviceTable(w, driveId);
    if (QTest::currentTestFailed())
        return;
    auto *color = header->findChild<QPushButton *>("ledColorButton");
    QVERIFY(color->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(color->isEnabled(), connectMs);
    QTest::mouseClick(color, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(value(driveId, "LED Red"), 10u, connectMs);
    QTRY_COMPARE_WITH_TIMEOUT(value(driveId, "LED Green"), 20u, connectMs);
    QTRY_COMPARE_WITH_TIMEOUT(value(driveId, "LED Blue"), 30u, connectMs);

    // the servo again, in Korean, for the picture
    kestest::selectDeviceTable(w, servoId);
    if (!qEnvironmentVariable("KES_SCREENSHOT_DIR").isEmpty()) {
        w.findChild<QAction *>("actionKorean")->trigger();
        QCoreApplication::processEvents();
        QVERIFY(kestest::saveRoadShot(&w, QStringLiteral("main-window-servo-ko")));
        w.findChild<QAction *>("actionEnglish")->trigger();
    }
    DeviceHeader::setColorChooser({});
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    w.close();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_PanelEndToEnd)
#include "tst_panelendtoend.moc"
