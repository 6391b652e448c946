// The control table end to end: the real main window scans a simulated bus, the protocol 2.0
// servo is clicked, its table refreshes, "Goal Position" opens the angle page, Save writes the
// device and the next refresh shows the value in the table and the read-outs; with torque on,
// the EEPROM rows are shaded and their pages disabled.
#include "control/angleeditor.h"
#include "control/controlwidget.h"
#include "control/gaugeeditor.h"
#include "control/itemdetail.h"
#include "control/rowpresentation.h"
#include "control/tablewidget.h"
#include "devmodel/deviceinfo.h"
#include "freshhome.h"
#include "roadrig.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStackedWidget>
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
    m_bus->addDevice(kestest::deviceDescription("arvo_a10.xml"), 1)
        ->setItemValue("Baud Rate (Bus)", 34);
    m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), servoId);
    m_line = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());
    QVERIFY(kestest::writeRoadScanOptions({"1.0", "2.0"}, {m_line->portName()}, 3));
}

void tst_ControlTableEndToEnd::cleanupTestCase()
{
    m_line.reset();
}

void tst_ControlTableEndToEnd::tableRefreshesWritesAndShadesTheSelectedServo()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w, 860));

    QStringList boxes;
    kestest::ModalAnswerer answerer([&](QWidget *modal) { kestest::answerScan(modal, boxes); });
    kestest::widenScanReplies(w);
    w.findChild<QAction *>("actionScan")->trigger();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));

    // A click on the 2.0 servo shows its table, which the first refresh fills.
    kestest::selectDeviceTable(w, servoId);
    if (QTest::currentTestFailed())
        return;
    TableWidget *table = w.controlWidget()->tableWidget();
    QCOMPARE(table->titleLabel()->text(), QStringLiteral("Brisk B20"));
    // the first refresh selects the first row, the model number, and reads it from the device
    QCOMPARE(table->selectedAddress(), 0);
    QCOMPARE(table->detail()->valueText(), QStringLiteral("2120"));

    // "Goal Position" opens the angle page; Save writes what the spin box holds.
    const kes::Item *goal = table->model()->itemsByName.value("Goal Position");
    QVERIFY(goal);
    kestest::clickRow(table->view(), row(table, goal->address));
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
    kestest::clickRow(table->view(), row(table, offset->address));
    QCOMPARE(table->selectedAddress(), int(offset->address));
    QWidget *page = table->editorStack()->currentWidget();
    QVERIFY(!page->isEnabled());
    // the RAM goal stays writable
    kestest::clickRow(table->view(), row(table, goal->address));
    QVERIFY(table->editorStack()->currentWidget()->isEnabled());

    QVERIFY(kestest::saveRoadShot(&w, QStringLiteral("control-table-main-window")));

    setServoValue("Torque Enable", 0);
    QTRY_VERIFY_WITH_TIMEOUT(!table->device()->torqueEnable, connectMs);
    QVERIFY(offsetCell->background().color() != kes::greyRowBrush().color());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    w.close();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_ControlTableEndToEnd)
#include "tst_controltableendtoend.moc"
