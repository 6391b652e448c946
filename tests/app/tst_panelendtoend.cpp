// The device panel end to end: the real main window scans a simulated bus and a protocol 2.0
// servo is clicked; its header shows the live Present Position, the torque switch writes
// "Torque Enable" and the table follows the device, Reboot restarts the simulated device (it goes
// silent and comes back), and the LED colour of a drive with an RGB LED reaches the device.
#include "app/configfile.h"
#include "app/mainwindow.h"
#include "app/widgets/togglebutton.h"
#include "control/controlwidget.h"
#include "control/deviceheader.h"
#include "control/startwidget.h"
#include "control/tablewidget.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/itemvalue.h"
#include "discovery/devicelistwidget.h"
#include "freshhome.h"
#include "support/modalanswerer.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/simreboot.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include <memory>

using kestest::SimBus;
using kestest::SimPtyEndpoint;

namespace {

constexpr int connectMs = 15000; // generous: the suite runs in parallel
constexpr int servoId = 2;
constexpr int driveId = 3;
constexpr int rebootSilenceMs = 800;

QString description(const char *file)
{
    return QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/") + QLatin1String(file);
}

QModelIndex deviceIndex(const QStandardItemModel *tree, int id, const QModelIndex &parent = {})
{
    for (int r = 0; r < tree->rowCount(parent); ++r) {
        const QModelIndex index = tree->index(r, 0, parent);
        const auto *record = index.data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
        if (record && !record->isGroup && record->id == id)
            return index;
        const QModelIndex below = deviceIndex(tree, id, index);
        if (below.isValid())
            return below;
    }
    return {};
}

void click(QTreeView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

void saveShot(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(w.grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
}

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
    void select(MainWindow &w, int id)
    {
        const QModelIndex index = deviceIndex(w.deviceList()->itemModel(), id);
        QVERIFY(index.isValid());
        click(w.deviceList()->treeView(), index);
        QTRY_VERIFY_WITH_TIMEOUT(w.currentDevice() && w.currentDevice()->id == id, connectMs);
        TableWidget *table = w.controlWidget()->tableWidget();
        QTRY_VERIFY_WITH_TIMEOUT(w.isConnected() && table->device() == w.currentDevice() &&
                                     !w.currentDevice()->firstUpdate,
                                 connectMs);
    }

    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<kestest::SimReboot> m_reboot;
    std::unique_ptr<SimPtyEndpoint> m_line;
};

void tst_PanelEndToEnd::initTestCase()
{
    m_bus = std::make_unique<SimBus>();
    kestest::SimDevice *servo = m_bus->addDevice(description("brisk_b20.xml"), servoId);
    // the drive comes at 1 Mbps; here it shares the servo's 57600
    m_bus->addDevice(description("corvan_d30.xml"), driveId)->setItemValue("Baud Rate (Bus)", 1);
    m_reboot = std::make_unique<kestest::SimReboot>(*servo, rebootSilenceMs);
    m_line = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());

    kes::Options options;
    ConfigFile::read(ConfigFile::defaultPath(), options);
    options.scan.protocols = QStringList{"2.0"};
    options.scan.ports = QStringList{m_line->portName()};
    options.scan.baudrates = {57600};
    options.scan.idStart = 0;
    options.scan.idEnd = 4;
    QVERIFY(ConfigFile::write(ConfigFile::defaultPath(), options));
}

void tst_PanelEndToEnd::cleanupTestCase()
{
    m_line.reset();
    m_reboot.reset();
}

void tst_PanelEndToEnd::headerFollowsAndDrivesTheSelectedServo()
{
    MainWindow w;
    w.resize(1280, 860);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    DeviceHeader::setColorChooser([](const QColor &) { return QColor(10, 20, 30); });

    QStringList boxes;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            box->buttons().first()->click();
            return;
        }
        auto *skip = modal->findChild<QPushButton *>("skipButton");
        if (skip && skip->text().startsWith(QStringLiteral("Completed")))
            skip->click();
    });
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
        saveShot(w, "start-page.png");
    }

    w.findChild<QAction *>("actionScan")->trigger();
    select(w, servoId);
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
    saveShot(w, "main-window-servo.png");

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
    select(w, driveId);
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
    select(w, servoId);
    if (!qEnvironmentVariable("KES_SCREENSHOT_DIR").isEmpty()) {
        w.findChild<QAction *>("actionKorean")->trigger();
        QCoreApplication::processEvents();
        saveShot(w, "main-window-servo-ko.png");
        w.findChild<QAction *>("actionEnglish")->trigger();
    }
    DeviceHeader::setColorChooser({});
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    w.close();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_PanelEndToEnd)
#include "tst_panelendtoend.moc"
