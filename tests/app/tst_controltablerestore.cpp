// Control-table backup and restore end to end: the real main window scans a simulated bus and
// connects to a protocol 2.0 servo; Save File, enabled by the first refresh, writes a .ctd
// file; three values change on the device, whose torque is on; Load File restores the file
// through the restore assistant, and the device holds the saved table again.
#include "comm/serialports.h"
#include "connection/deviceconnection.h"
#include "devmodel/deviceinfo.h"
#include "diagnosis/backupport.h"
#include "diagnosis/ctdfile.h"
#include "diagnosis/tablebackupdialog.h"
#include "freshhome.h"
#include "roadrig.h"
#include "support/fileanswer.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"
#include "support/simwriteguard.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

using kestest::SimBus;
using kestest::SimPtyEndpoint;

namespace {

constexpr int connectMs = kestest::roadConnectMs;
constexpr int servoId = 2;

// Notes whether the main window's transport still held its port when the restore assistant
// appeared.
class RestoreShowWatch : public QObject
{
public:
    explicit RestoreShowWatch(const DeviceConnection *connection)
        : m_connection(connection)
    {
        qApp->installEventFilter(this);
    }
    ~RestoreShowWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    bool portOpenAtShow = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TableBackupDialog *>(watched)) {
            ++shown;
            portOpenAtShow = portOpenAtShow || m_connection->isOpen();
        }
        return false;
    }

private:
    const DeviceConnection *m_connection;
};

} // namespace

class tst_ControlTableRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void savedTableComesBackOntoTheServo();

private:
    template <typename F> auto sim(F f)
    {
        return m_line->withBus([&](SimBus &bus) { return f(*bus.device(servoId)); });
    }
    // The items a restore writes: read/write EEPROM, apart from the three it leaves alone.
    QStringList restorable(const QJsonObject &saved)
    {
        QStringList names;
        const kestest::SimDescription d =
            m_line->withBus([](SimBus &bus) { return bus.device(servoId)->description(); });
        for (const kestest::SimItem &item : d.items)
            if (item.memory == 1 && item.access == 3 && saved.contains(item.name) &&
                item.name != "ID" && item.name != "Baud Rate (Bus)" && item.name != "Protocol Type")
                names << item.name;
        return names;
    }

    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimPtyEndpoint> m_line;
};

void tst_ControlTableRestore::initTestCase()
{
    // The simulated servos answer from a thread of their own: on a busy machine a reply can
    // come later than a real servo's, and one missed reply ends a restore.
    BackupPort::setReplyLatencyMs(1000);
    m_bus = std::make_unique<SimBus>();
    kestest::SimDevice *servo =
        m_bus->addDevice(kestest::deviceDescription("brisk_b20.xml"), servoId);
    kestest::installWriteGuard(*servo, kestest::SimWriteGuard());
    m_line = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());
    const QString port = m_line->portName();
    kes::setSerialPortLister([port] { return QStringList{port}; });
    QVERIFY(kestest::writeRoadScanOptions({"2.0"}, {port}, 3));
}

void tst_ControlTableRestore::cleanupTestCase()
{
    m_line.reset();
    kes::setSerialPortLister(nullptr);
}

void tst_ControlTableRestore::savedTableComesBackOntoTheServo()
{
    MainWindow w;
    QVERIFY(kestest::showRoadWindow(w, 860));
    auto *save = w.findChild<QAction *>("actionSaveControlTable");
    auto *load = w.findChild<QAction *>("actionLoadControlTable");
    QVERIFY(save && load);

    QTemporaryDir folder;
    const QString file = folder.filePath("servo.ctd");
    QStringList boxes;
    QStringList restoreLines;
    // Save File and the restore's Find both ask for this file.
    kestest::FileNameAnswer files(file);
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (kestest::answerMessageBox(modal, boxes))
            return;
        if (auto *restore = qobject_cast<TableBackupDialog *>(modal)) {
            auto *path = restore->findChild<QLineEdit *>("pathEdit");
            auto *list = restore->findChild<QListWidget *>("listWidget");
            auto *go = restore->findChild<QPushButton *>("nextButton");
            if (path->text().isEmpty()) {
                // Find opens a file dialog of its own: pressed once this answer is done
                QTimer::singleShot(0, restore->findChild<QPushButton *>("selectButton"),
                                   &QPushButton::click);
            } else if (list->count() == 0) {
                restore->findChild<QComboBox *>("portComboBox")->setCurrentText(m_line->portName());
                restore->findChild<QSpinBox *>("idSpinBox")->setValue(servoId);
                QTimer::singleShot(0, go, &QPushButton::click);
            } else if (list->item(list->count() - 1)->text() == "Restore Finish" &&
                       go->isEnabled()) {
                for (int i = 0; i < list->count(); ++i)
                    restoreLines << list->item(i)->text();
                kestest::saveRoadShot(restore, QStringLiteral("restore-window"));
                restore->accept();
            } else if (list->item(list->count() - 1)->text().startsWith("Error") &&
                       go->isEnabled()) {
                for (int i = 0; i < list->count(); ++i)
                    restoreLines << list->item(i)->text();
                restore->accept();
            }
            return;
        }
        kestest::answerScan(modal, boxes);
    });
    kestest::widenScanReplies(w);
    w.findChild<QAction *>("actionScan")->trigger();

    // Connecting enables Save only once the servo's own values have been read.
    bool saveAtConnect = true;
    connect(w.connection(), &DeviceConnection::connected, this,
            [&] { saveAtConnect = save->isEnabled(); });
    kestest::clickDevice(w, servoId);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), connectMs);
    QVERIFY(!saveAtConnect);
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), connectMs);

    save->trigger();
    QVERIFY(QFile::exists(file));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QJsonObject table;
    QCOMPARE(kes::readCtdFile(saved.readAll(), &table), kes::CtdRead::Valid);
    QCOMPARE(table.value("ID").toInt(), servoId);
    QCOMPARE(quint32(table.value("Return Delay Time").toInt()),
             sim([](kestest::SimDevice &d) { return d.itemValue("Return Delay Time"); }));

    // Three values change on the device, and its torque goes on, which locks its EEPROM.
    sim([](kestest::SimDevice &d) {
        d.setItemValue("Return Delay Time", 20);
        d.setItemValue("Homing Offset", quint32(-512));
        d.setItemValue("Max Position Limit", 3000);
        d.setItemValue("Torque Enable", 1);
        return 0;
    });

    // The main transport is inside an exchange of its own when Load File releases the port; the
    // exchange ends only once the launcher has returned. The assistant, which opens the same
    // port, comes only after the transport has closed it.
    QSemaphore exchangeEnds;
    QVERIFY(QMetaObject::invokeMethod(
        w.connection()->transport(), [&exchangeEnds] { exchangeEnds.tryAcquire(1, 60000); },
        Qt::QueuedConnection));
    QTimer::singleShot(0, this, [&exchangeEnds] { exchangeEnds.release(); });
    RestoreShowWatch watch(w.connection());
    load->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!restoreLines.isEmpty(), connectMs);
    QCOMPARE(watch.shown, 1);
    QVERIFY(!watch.portOpenAtShow);
    QCOMPARE(restoreLines,
             QStringList({"Restore Start", "[ID:002] Homing Offset .......... OK",
                          "[ID:002] Max Position Limit .......... OK",
                          "[ID:002] Return Delay Time .......... OK", "Restore Finish"}));
    for (const QString &name : restorable(table))
        QCOMPARE(qint32(sim([&](kestest::SimDevice &d) { return d.itemValue(name); })),
                 table.value(name).toInt());
    QCOMPARE(sim([](kestest::SimDevice &d) { return d.itemValue("Torque Enable"); }), 0u);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    w.close();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_ControlTableRestore)
#include "tst_controltablerestore.moc"
