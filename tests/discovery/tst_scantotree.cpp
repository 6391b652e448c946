// A whole scan over pseudo-terminals, as the main window runs it: the scan dialog's found
// devices go to the device tree, which lists them under their port, baud rate and model.
#include "devmodel/constants.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"
#include "discovery/devicelistwidget.h"
#include "discovery/scandialog.h"
#include "resources/kesresources.h"
#include "scanoption.h"
#include "support/ptybus.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/temphome.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using kestest::SimBus;
using kestest::SimDevice;
using kestest::SimPtyEndpoint;

namespace {

// The texts of every row below `parent`, indented by level, in tree order.
void collect(const QStandardItem *parent, int level, QStringList &out)
{
    // Depth-first: each row is written before its children, and each level is indented two more
    // spaces, matching the leading spaces of the expected lists.
    for (int i = 0; i < parent->rowCount(); ++i) {
        out << QString(level * 2, QLatin1Char(' ')) + parent->child(i)->text();
        collect(parent->child(i), level + 1, out);
    }
}

} // namespace

class tst_ScanToTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void scanFillsTheTree();

private:
    kestest::TempHome m_home;
    kes::ModelRegistry m_registry;
    // the servo bus: a protocol 1.0 and a protocol 2.0 servo at 57600
    std::unique_ptr<SimBus> m_servoBus;
    std::unique_ptr<SimPtyEndpoint> m_servoLine;
    // a controller board with a servo behind it
    std::unique_ptr<SimBus> m_boardBus;
    std::unique_ptr<SimPtyEndpoint> m_boardLine;
    // a Modbus drive
    std::unique_ptr<SimBus> m_modbusBus;
    std::unique_ptr<SimPtyEndpoint> m_modbusLine;
};

// Loads every device description from the resource folder into the registry, then builds three
// buses, each with its own pseudo-terminal. Devices are added before each endpoint is made, and
// the board's endpoint learns its board afterwards.
void tst_ScanToTree::initTestCase()
{
    kes::registerMetaTypes();
    kes::initResources();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), names, false);

    m_servoBus = std::make_unique<SimBus>();
    // The 1.0 servo has its bus rate item set to 34 so that it answers at the scanned 57600.
    m_servoBus->addDevice(kestest::deviceDescription("arvo_a10.xml"), 1)
        ->setItemValue("Baud Rate (Bus)", 34);
    m_servoBus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 2);
    m_servoLine = std::make_unique<SimPtyEndpoint>(m_servoBus.get());

    m_boardBus = std::make_unique<SimBus>();
    SimDevice *board = m_boardBus->addDevice(kestest::deviceDescription("nivero.xml"), 200);
    m_boardBus->addDevice(kestest::deviceDescription("brisk_b20.xml"), 7);
    m_boardLine = std::make_unique<SimPtyEndpoint>(m_boardBus.get());
    m_boardLine->setControllerBoard(board);

    m_modbusBus = std::make_unique<SimBus>();
    QByteArray table(147, '\0');
    table[0] = char(3130 & 0xFF);
    table[1] = char(3130 >> 8);
    // The firmware byte is the registry's latest for model 3130, so the drive reports the version
    // the registry knows.
    table[6] = char(m_registry.value(3130).latestFirmware);
    m_modbusBus->addRegisterDevice(table, 4);
    m_modbusLine = std::make_unique<SimPtyEndpoint>(m_modbusBus.get());
    QVERIFY(m_servoLine->isValid() && m_boardLine->isValid() && m_modbusLine->isValid());
}

// The endpoints hold raw pointers to the buses, so they are reset here while the buses still
// exist; the buses go with the test object.
void tst_ScanToTree::cleanupTestCase()
{
    m_servoLine.reset();
    m_boardLine.reset();
    m_modbusLine.reset();
}

void tst_ScanToTree::scanFillsTheTree()
{
    DeviceStore store(&m_registry);
    DeviceListWidget tree(&store);
    tree.resize(320, 520);

    kes::ScanOption option;
    option.protocols = QVector<kes::Protocol>{kes::Protocol::Version1, kes::Protocol::Version2,
                                              kes::Protocol::Modbus};
    option.ports =
        QStringList{m_servoLine->portName(), m_boardLine->portName(), m_modbusLine->portName()};
    option.baudrates = {57600};
    option.idStart = 0;
    option.idEnd = 8;
    {
        // The dialog lives only in this block, so it is gone before the tree is read; its found
        // devices go straight to the tree.
        ScanDialog dialog(option, 0, false, nullptr, kestest::scanReplyWindowMs);
        connect(&dialog, &ScanDialog::deviceFound, &tree, &DeviceListWidget::onDeviceFound);
        auto *bar = dialog.findChild<QProgressBar *>("progressBar");
        // 3 ports × 1 rate × 9 IDs (0..8) × 3 protocols = 81 steps.
        QCOMPARE(bar->maximum(), 3 * 1 * 9 * 3);
        // Skip through the three-second countdown once the scan has finished.
        QTimer skip;
        // Runs every 50 ms and does nothing until the skip button's text starts with "Completed".
        // Then it may save a picture of the dialog, and it clicks the button, which ends exec.
        connect(&skip, &QTimer::timeout, &dialog, [&] {
            auto *button = dialog.findChild<QPushButton *>("skipButton");
            if (!button->text().startsWith(QStringLiteral("Completed")))
                return;
            const QString shot = qEnvironmentVariable("KES_SCREENSHOT_DIR");
            if (!shot.isEmpty())
                dialog.grab().save(shot + QStringLiteral("/scan-dialog.png"));
            button->click();
        });
        skip.start(50);
        dialog.exec();
        // A full bar means every one of the 81 steps was reported.
        QCOMPARE(bar->value(), bar->maximum());
        const QStringList lines = [&] {
            QStringList l;
            auto *list = dialog.findChild<QListWidget *>("msgList");
            for (int i = 0; i < list->count(); ++i)
                l << list->item(i)->text();
            return l;
        }();
        const QString servo = m_servoLine->portName(), board = m_boardLine->portName(),
                      modbus = m_modbusLine->portName();
        // Messages follow the port order of the option and, on each port, the 1.0 stage before
        // 2.0; on the board's line the board comes before the device behind it.
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("%1, 57600 bps, Protocol 1.0, ID: 1 Found").arg(servo),
                            QStringLiteral("%1, 57600 bps, Protocol 2.0, ID: 2 Found").arg(servo),
                            QStringLiteral("%1, 57600 bps, Protocol 2.0, ID: 200 Found").arg(board),
                            QStringLiteral("%1, 57600 bps, Protocol 2.0, ID: 7 Found").arg(board),
                            QStringLiteral("%1, 57600 bps, Modbus, ID: 4 Found").arg(modbus)}));
    }

    QStringList rows;
    collect(tree.itemModel()->invisibleRootItem(), 0, rows);
    // Ports sort by their number; the board's servo carries the board's model number.
    QStringList expected;
    const QVector<QPair<QString, QStringList>> ports = {
        {m_servoLine->portName(),
         {"  57600 bps", "    Arvo A10", "      [ID:001] Arvo A10", "    Brisk B20",
          "      [ID:002] Brisk B20"}},
        {m_boardLine->portName(),
         {"  57600 bps", "    Nivero", "      [ID:200] Nivero", "    Brisk B20",
          "      [ID:007] Brisk B20"}},
        {m_modbusLine->portName(),
         {"  57600 bps", "    Corvan D30 (M)", "      [ID:004] Corvan D30 (M)"}}};
    // The sort key is the number from the first digit of a port name onward, so a name ending in
    // 12 sorts after one ending in 3.
    auto key = [](const QString &p) { return p.mid(p.indexOf(QRegularExpression("\\d"))).toInt(); };
    auto sorted = ports;
    // The sort is stable, so ports with equal numbers keep the order given above.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto &a, const auto &b) { return key(a.first) < key(b.first); });
    for (const auto &port : sorted)
        expected << port.first << port.second;
    QCOMPARE(rows, expected);
    const QList<kes::DeviceInfo *> records = store.records();
    // Finds the servo behind the board by ID 7 among records that are not groups; it must carry
    // the board's model 400 as its bridge.
    const auto behind = std::find_if(records.begin(), records.end(),
                                     [](kes::DeviceInfo *r) { return r->id == 7 && !r->isGroup; });
    QVERIFY(behind != records.end());
    QCOMPARE((*behind)->bridgeModelNumber, 400);

    QSignalSpy selected(&tree, &DeviceListWidget::deviceSelectionChanged);
    // Selecting the first device must emit exactly one selection change.
    QVERIFY(tree.selectFirstDevice());
    QCOMPARE(selected.count(), 1);

    // For a reviewer: the tree as it looks after the scan.
    const QString shot = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (!shot.isEmpty()) {
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QVERIFY(tree.grab().save(shot + QStringLiteral("/device-tree.png")));
    }
    tree.clear();
}

QTEST_MAIN(tst_ScanToTree)
#include "tst_scantotree.moc"
