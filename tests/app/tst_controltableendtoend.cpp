// The control table end to end: the real main window scans a simulated bus, the protocol 2.0
// servo is clicked, its table refreshes, "Goal Position" opens the angle page, Save writes the
// device and the next refresh shows the value in the table and the read-outs; with torque on,
// the EEPROM rows are shaded and their pages disabled.
#include "app/configfile.h"
#include "app/mainwindow.h"
#include "control/angleeditor.h"
#include "control/controlwidget.h"
#include "control/gaugeeditor.h"
#include "control/itemdetail.h"
#include "control/rowpresentation.h"
#include "control/tablewidget.h"
#include "devmodel/deviceinfo.h"
#include "discovery/devicelistwidget.h"
#include "freshhome.h"
#include "support/modalanswerer.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStackedWidget>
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

QString description(const char *file)
{
    return QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/") + QLatin1String(file);
}

// The tree row of the device (not a group) with this ID.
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

} // namespace

class tst_ControlTableEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tableRefreshesWritesAndShadesTheSelectedServo();

private:
    quint32 servoValue(const char *item)
    {
        return m_line->withBus(
            [item](SimBus &bus) { return bus.device(servoId)->itemValue(QLatin1String(item)); });
    }
    void setServoValue(const char *item, quint32 value)
    {
        m_line->withBus([item, value](SimBus &bus) {
            bus.device(servoId)->setItemValue(QLatin1String(item), value);
            return 0;
        });
    }
    // The table row of an item of the shown device, in the view's terms.
    QModelIndex row(TableWidget *table, quint16 address)
    {
        QStandardItem *cell = table->device()->addressCells.value(address);
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(table->view()->model());
        return cell && proxy ? proxy->mapFromSource(cell->index()) : QModelIndex();
    }

    // a protocol 1.0 servo at ID 1 and a protocol 2.0 servo at ID 2, both at 57600
    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimPtyEndpoint> m_line;
};

void tst_ControlTableEndToEnd::initTestCase()
{
    m_bus = std::make_unique<SimBus>();
    m_bus->addDevice(description("arvo_a10.xml"), 1)->setItemValue("Baud Rate (Bus)", 34);
    m_bus->addDevice(description("brisk_b20.xml"), servoId);
    m_line = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());

    kes::Options options;
    ConfigFile::read(ConfigFile::defaultPath(), options);
    options.scan.protocols = QStringList{"1.0", "2.0"};
    options.scan.ports = QStringList{m_line->portName()};
    options.scan.baudrates = {57600};
    options.scan.idStart = 0;
    options.scan.idEnd = 3;
    QVERIFY(ConfigFile::write(ConfigFile::defaultPath(), options));
}

void tst_ControlTableEndToEnd::cleanupTestCase()
{
    m_line.reset();
}

void tst_ControlTableEndToEnd::tableRefreshesWritesAndShadesTheSelectedServo()
{
    MainWindow w;
    w.resize(1280, 860);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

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
    w.findChild<QAction *>("actionScan")->trigger();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));

    // A click on the 2.0 servo shows its table, which the first refresh fills.
    const QModelIndex servo = deviceIndex(w.deviceList()->itemModel(), servoId);
    QVERIFY(servo.isValid());
    click(w.deviceList()->treeView(), servo);
    QTRY_VERIFY_WITH_TIMEOUT(w.currentDevice() && w.currentDevice()->id == servoId, connectMs);
    TableWidget *table = w.controlWidget()->tableWidget();
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected() && table->device() == w.currentDevice() &&
                                 !w.currentDevice()->firstUpdate,
                             connectMs);
    QCOMPARE(table->titleLabel()->text(), QStringLiteral("Brisk B20"));
    // the first refresh selects the first row, the model number, and reads it from the device
    QCOMPARE(table->selectedAddress(), 0);
    QCOMPARE(table->detail()->valueText(), QStringLiteral("2120"));

    // "Goal Position" opens the angle page; Save writes what the spin box holds.
    const kes::Item *goal = table->model()->itemsByName.value("Goal Position");
    QVERIFY(goal);
    click(table->view(), row(table, goal->address));
    QCOMPARE(table->selectedAddress(), int(goal->address));
    auto *angle = qobject_cast<AngleEditor *>(table->editorStack()->currentWidget());
    QVERIFY(angle);
    QVERIFY(angle->isEnabled());
    auto *spin = angle->findChild<QSpinBox *>("spinBox");
    spin->setValue(1500);
    QTest::mouseClick(angle->findChild<QAbstractButton *>("saveButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(servoValue("Goal Position"), 1500u, connectMs);
    QStandardItem *decimal = table->device()->decimalCells.value(goal->address);
    QTRY_COMPARE_WITH_TIMEOUT(decimal->text().trimmed(), QStringLiteral("1500"), connectMs);
    QTRY_COMPARE_WITH_TIMEOUT(table->detail()->valueText(), QStringLiteral("1500"), connectMs);
    QCOMPARE(table->detail()->hexText(), QStringLiteral("0x000005DC"));
    QCOMPARE(spin->value(), 1500);

    // Torque on: the EEPROM rows turn grey and an EEPROM item's page cannot be used.
    const kes::Item *offset = table->model()->itemsByName.value("Operating Mode");
    QVERIFY(offset && offset->memory == 1);
    QStandardItem *offsetCell = table->device()->decimalCells.value(offset->address);
    QVERIFY(offsetCell->background().color() != kes::greyRowBrush().color());
    setServoValue("Torque Enable", 1);
    QTRY_VERIFY_WITH_TIMEOUT(table->device()->torqueEnable, connectMs);
    QCOMPARE(offsetCell->background().color(), kes::greyRowBrush().color());
    click(table->view(), row(table, offset->address));
    QCOMPARE(table->selectedAddress(), int(offset->address));
    QWidget *page = table->editorStack()->currentWidget();
    QVERIFY(!page->isEnabled());
    // the RAM goal stays writable
    click(table->view(), row(table, goal->address));
    QVERIFY(table->editorStack()->currentWidget()->isEnabled());

    const QString shot = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (!shot.isEmpty())
        QVERIFY(w.grab().save(shot + QStringLiteral("/control-table-main-window.png")));

    setServoValue("Torque Enable", 0);
    QTRY_VERIFY_WITH_TIMEOUT(!table->device()->torqueEnable, connectMs);
    QVERIFY(offsetCell->background().color() != kes::greyRowBrush().color());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    w.close();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_ControlTableEndToEnd)
#include "tst_controltableendtoend.moc"
