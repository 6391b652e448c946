// The main road of the program, end to end, with nothing stood in for: the options file names
// pseudo-terminal ports, Scan runs the real scan dialog over simulated buses, the found
// devices fill the device tree, a click on a servo connects to it and starts the refresh, and
// a write through the main window changes the simulated device's control table.
#include "control/controlwidget.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "discovery/devicelistwidget.h"
#include "freshhome.h"
#include "roadrig.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QtEndian>

#include <memory>

using kestest::SimBus;
using kestest::SimDevice;
using kestest::SimPtyEndpoint;

namespace {

constexpr int connectMs = kestest::roadConnectMs;
constexpr int servo2Id = 2;

// The device rows (not the model rows that stand for a group) below a port row, by text.
QStringList deviceRows(const QStandardItem *port)
{
    QStringList rows;
    for (int b = 0; b < port->rowCount(); ++b) {
        const QStandardItem *baud = port->child(b);
        for (int m = 0; m < baud->rowCount(); ++m) {
            const QStandardItem *model = baud->child(m);
            for (int d = 0; d < model->rowCount(); ++d)
                rows << baud->text() + QStringLiteral(" / ") + model->child(d)->text();
        }
    }
    return rows;
}

QStandardItem *portRow(const QStandardItemModel *tree, const QString &port)
{
    for (int i = 0; i < tree->rowCount(); ++i)
        if (tree->item(i)->text() == port)
            return tree->item(i);
    return nullptr;
}

// The tree row of the device (not a group) with this ID on this port.
QModelIndex deviceIndex(const QStandardItemModel *tree, const QString &port, int id)
{
    const QStandardItem *top = portRow(tree, port);
    if (!top)
        return {};
    for (int b = 0; b < top->rowCount(); ++b)
        for (int m = 0; m < top->child(b)->rowCount(); ++m) {
            const QStandardItem *model = top->child(b)->child(m);
            for (int d = 0; d < model->rowCount(); ++d) {
                const auto *record =
                    model->child(d)->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
                if (record && !record->isGroup && record->id == id)
                    return model->child(d)->index();
            }
        }
    return {};
}

} // namespace

class tst_EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void scanSelectPollAndWriteReachTheDevice();

private:
    void writeScanOptions();
    quint32 servo2Value(const char *item)
    {
        return m_servoLine->withBus(
            [item](SimBus &bus) { return bus.device(servo2Id)->itemValue(QLatin1String(item)); });
    }

    // a protocol 1.0 servo at ID 1 and a protocol 2.0 servo at ID 2, both at 57600
    std::unique_ptr<SimBus> m_servoBus;
    std::unique_ptr<SimPtyEndpoint> m_servoLine;
    // a controller board at ID 200 with a protocol 2.0 servo at ID 7 behind it
    std::unique_ptr<SimBus> m_boardBus;
    std::unique_ptr<SimPtyEndpoint> m_boardLine;
    // a Modbus drive at ID 4
    std::unique_ptr<SimBus> m_modbusBus;
    std::unique_ptr<SimPtyEndpoint> m_modbusLine;
};

void tst_EndToEnd::initTestCase()
{
    m_servoBus = std::make_unique<SimBus>();
    m_servoBus->addDevice(kestest::deviceDescription("arvo_a10.xml"), 1)
        ->setItemValue("Baud Rate (Bus)", 34);
    m_servoBus->addDevice(kestest::deviceDescription("brisk_b20.xml"), servo2Id);
    m_servoLine = std::make_unique<SimPtyEndpoint>(m_servoBus.get());

    m_boardBus = std::make_unique<SimBus>();
    SimDevice *board = m_boardBus->addDevice(kestest::deviceDescription("nivero.xml"), 200);
    m_boardBus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 7);
    m_boardLine = std::make_unique<SimPtyEndpoint>(m_boardBus.get());
    m_boardLine->setControllerBoard(board);

    // The drive as its description starts it (model number and current firmware), switched to
    // Modbus at 57600.
    m_modbusBus = std::make_unique<SimBus>();
    SimDevice *drive = m_modbusBus->addDevice(kestest::deviceDescription("corvan_d30.xml"), 4);
    QVERIFY(drive);
    drive->setProtocol(SimDevice::ProtocolModbus);
    drive->setItemValue("Baud Rate (Bus)", 1);
    m_modbusLine = std::make_unique<SimPtyEndpoint>(m_modbusBus.get());
    QVERIFY(m_servoLine->isValid() && m_boardLine->isValid() && m_modbusLine->isValid());

    writeScanOptions();
}

// The ports to scan come from config.xml, as a user sets them in the options.
void tst_EndToEnd::writeScanOptions()
{
    QVERIFY(kestest::writeRoadScanOptions(
        {"1.0", "2.0", "MODBUS"},
        {m_servoLine->portName(), m_boardLine->portName(), m_modbusLine->portName()}, 8));
}

void tst_EndToEnd::cleanupTestCase()
{
    m_servoLine.reset();
    m_boardLine.reset();
    m_modbusLine.reset();
}

void tst_EndToEnd::scanSelectPollAndWriteReachTheDevice()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w));
    QCOMPARE(w.options().scan.ports.size(), 3);

    // The scan dialog is skipped once it reads "Completed"; any message box is noted and
    // answered, as none belongs on this road.
    QStringList foundLines, boxes;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (kestest::answerMessageBox(modal, boxes))
            return;
        QPushButton *skip = kestest::completedScanSkip(modal);
        if (!skip)
            return;
        if (auto *list = modal->findChild<QListWidget *>("msgList"))
            for (int i = 0; i < list->count(); ++i)
                foundLines << list->item(i)->text();
        skip->click();
    });

    kestest::widenScanReplies(w);
    // Scan (tool bar, F2) returns once the dialog has closed and the first device is selected.
    w.findChild<QAction *>("actionScan")->trigger();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QCOMPARE(foundLines.size(), 5);

    // The tree lists every device under its port and baud rate; the servo behind the board
    // is listed with the board.
    const QStandardItemModel *tree = w.deviceList()->itemModel();
    QCOMPARE(tree->rowCount(), 3);
    const QVector<QPair<QString, QStringList>> expected = {
        {m_servoLine->portName(),
         {"57600 bps / [ID:001] Arvo A10", "57600 bps / [ID:002] Brisk B20"}},
        {m_boardLine->portName(),
         {"57600 bps / [ID:200] Nivero", "57600 bps / [ID:007] Brisk B20"}},
        {m_modbusLine->portName(), {"57600 bps / [ID:004] Corvan D30 (M)"}}};
    for (const auto &port : expected) {
        const QStandardItem *row = portRow(tree, port.first);
        QVERIFY2(row, qPrintable(port.first));
        QCOMPARE(deviceRows(row), port.second);
    }

    // After the scan the first device of the tree is selected and connected.
    QVERIFY(w.currentDevice());
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);

    // A click on the protocol 2.0 servo connects to it, and the refresh shows its cycle time.
    const QModelIndex servo = deviceIndex(tree, m_servoLine->portName(), servo2Id);
    QVERIFY(servo.isValid());
    kestest::clickRow(w.deviceList()->treeView(), servo);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(w.currentDevice() && w.currentDevice()->id == servo2Id &&
                                 !w.currentDevice()->isGroup,
                             connectMs);
    QCOMPARE(w.currentDevice()->portName, m_servoLine->portName());
    QCOMPARE(w.currentDevice()->protocolVersion, kes::Protocol::Version2);
    // The selection has put a new transport in place; its refresh repeats, so listening from
    // here on misses nothing that matters.
    QVERIFY(w.transport());
    QCOMPARE(w.transport()->portName(), m_servoLine->portName());
    int refreshes = 0;
    QByteArray refreshed;
    connect(w.transport(), &KesComm::updateCompleted, &w,
            [&](int result, uchar id, ushort, QByteArray data, uchar) {
                if (result != 0 || id != servo2Id)
                    return;
                ++refreshes;
                refreshed = data;
            });
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected() && refreshes >= 2, connectMs);
    auto *cycle = w.findChild<QLabel *>("readCycleLabel");
    QTRY_VERIFY_WITH_TIMEOUT(cycle->text().endsWith(QStringLiteral(" [ms]")) &&
                                 cycle->text().split(' ').first().toDouble() > 0,
                             connectMs);

    // A named write through the main window lands in the device's control table, and the
    // refresh reads it back.
    QCOMPARE(servo2Value("Goal Position"), 0u);
    w.write(QStringLiteral("Goal Position"), 2048);
    QTRY_COMPARE_WITH_TIMEOUT(servo2Value("Goal Position"), 2048u, connectMs);
    const kes::Item *goal = w.controlWidget()->currentModel()->itemsByName.value("Goal Position");
    QVERIFY(goal);
    QTRY_VERIFY_WITH_TIMEOUT(
        refreshed.size() >= goal->address + 4 &&
            qFromLittleEndian<quint32>(refreshed.constData() + goal->address) == 2048u,
        connectMs);

    // The control panel's write, as the main window forwards it to the transport.
    const kes::Item *led = w.controlWidget()->currentModel()->itemsByName.value("LED");
    QVERIFY(led);
    emit w.controlWidget()->write1Byte(uchar(servo2Id), led->address, 1, QStringLiteral("2.0"),
                                       false);
    QTRY_COMPARE_WITH_TIMEOUT(servo2Value("LED"), 1u, connectMs);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));

    // For a reviewer: the window and its device tree as the road left them.
    QVERIFY(kestest::saveRoadShot(&w, QStringLiteral("endtoend-main-window")));
    QVERIFY(kestest::saveRoadShot(w.deviceList(), QStringLiteral("endtoend-device-tree")));
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_EndToEnd)
#include "tst_endtoend.moc"
