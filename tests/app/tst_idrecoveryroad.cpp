// ID recovery end to end, through the real main window: three servos share ID 1 and a fourth
// sits at ID 4 on a simulated bus. After a first scan has connected, Recovery's ID inspection
// finds the clash, the user gives the three IDs 1, 2 and 3 and applies, and the scan the main
// window runs afterwards lists four servos at unique IDs.
#include "comm/kescomm.h"
#include "comm/serialports.h"
#include "devmodel/deviceinfo.h"
#include "freshhome.h"
#include "roadrig.h"
#include "shortwaits.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <memory>

using kestest::SimBus;
using kestest::SimPtyEndpoint;

namespace {

// The IDs of the device rows (not model rows) of the tree, ascending.
QList<int> deviceIds(const QStandardItemModel *tree)
{
    QList<int> ids;
    std::function<void(const QStandardItem *)> walk = [&](const QStandardItem *parent) {
        for (int i = 0; i < parent->rowCount(); ++i) {
            const QStandardItem *row = parent->child(i);
            const auto *record = row->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
            if (record && !record->isGroup)
                ids << record->id;
            walk(row);
        }
    };
    walk(tree->invisibleRootItem());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Plays the user of the assistant, one step per look.
struct AssistantUser
{
    QStringList chips;
    QString count;
    QList<int> ownIds;
    bool applied = false;
    bool finished = false;

    void look(QWidget *dialog)
    {
        if (!dialog->isEnabled())
            return; // busy under its spinner
        auto *stack = dialog->findChild<QStackedWidget *>("stack");
        auto *next = dialog->findChild<QPushButton *>("nextButton");
        const QString page = stack->currentWidget()->objectName();
        if (page == "startPage") {
            dialog->findChild<QPushButton *>("scanButton")->click();
        } else if (page == "scanPage" && next->isEnabled()) {
            count = dialog->findChild<QLabel *>("count")->text();
            for (int n = 1; n <= 30; ++n) {
                auto *chip = dialog->findChild<QLabel *>(
                    QStringLiteral("device_%1").arg(n, 2, 10, QLatin1Char('0')));
                if (chip->isVisible())
                    chips << chip->text() + (chip->styleSheet().contains("#FF4081") ? "!" : "");
            }
            next->click();
        } else if (page == "listPage" && !applied) {
            auto *tree = dialog->findChild<QTreeView *>("treeView");
            QAbstractItemModel *rows = tree->model();
            if (rows->rowCount() < 4)
                return;
            auto *idTree = dialog->findChild<QTreeView *>("idTreeView");
            int newId = 2;
            for (int r = 0; r < rows->rowCount(); ++r) {
                ownIds << rows->index(r, 1).data().toInt();
                // the first device at ID 1 keeps it; the next two get 2 and 3
                if (ownIds.last() != 1 || ownIds.count(1) == 1)
                    continue;
                tree->setCurrentIndex(rows->index(r, 0));
                QAbstractItemModel *free = idTree->model();
                const QModelIndexList match =
                    free->match(free->index(0, 0), Qt::DisplayRole, QString::number(newId++), 1,
                                Qt::MatchExactly);
                if (match.isEmpty())
                    return;
                idTree->setCurrentIndex(match.first());
                dialog->findChild<QPushButton *>("saveButton")->click();
            }
            applied = true;
            next->click();
        } else if (page == "finishPage" && !finished) {
            finished = true;
            next->click();
        }
    }
};

} // namespace

class tst_IdRecoveryRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clashingServosGetUniqueIdsAndTheNextScanListsThemAll();

private:
    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<SimPtyEndpoint> m_line;
};

void tst_IdRecoveryRoad::initTestCase()
{
    m_bus = std::make_unique<SimBus>();
    const QString brisk = kestest::deviceDescription("brisk_b20.xml");
    for (int id : {1, 1, 1, 4})
        QVERIFY(m_bus->addDevice(brisk, id));
    m_line = std::make_unique<SimPtyEndpoint>(m_bus.get());
    QVERIFY(m_line->isValid());
    const QString port = m_line->portName();
    kes::setSerialPortLister([port] { return QStringList{port}; });
    QVERIFY(kestest::writeRoadScanOptions({"2.0"}, {port}, 6));
}

void tst_IdRecoveryRoad::cleanupTestCase()
{
    kes::setSerialPortLister({});
    m_line.reset();
}

void tst_IdRecoveryRoad::clashingServosGetUniqueIdsAndTheNextScanListsThemAll()
{
    MainWindow w;
    kestest::shortenWaits(w);
    QVERIFY(kestest::showRoadWindow(w));

    AssistantUser user;
    int scans = 0;
    QStringList boxes;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (kestest::answerMessageBox(modal, boxes))
            return;
        if (modal->inherits("IdRecoveryDialog")) {
            user.look(modal);
        } else if (QPushButton *skip = kestest::completedScanSkip(modal)) {
            ++scans;
            skip->click();
        }
    });

    // A first scan connects to the first device; the clashing servos show as one.
    w.findChild<QAction *>("actionScan")->trigger();
    QCOMPARE(scans, 1);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), kestest::roadConnectMs);
    QCOMPARE(deviceIds(w.deviceList()->itemModel()), (QList<int>{1, 4}));

    // Recovery: the assistant comes once the connection has let go of the port; the scan
    // follows once the devices have had the rescan delay to come back from their reboots.
    w.findChild<QAction *>("actionIdRecovery")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(user.finished, kestest::roadConnectMs);
    QCOMPARE(user.count, QStringLiteral("4 found"));
    QCOMPARE(user.chips, (QStringList{"1!", "1!", "1!", "4"}));
    QCOMPARE(user.ownIds, (QList<int>{1, 1, 1, 4}));
    QTRY_COMPARE_WITH_TIMEOUT(scans, 2, kestest::roadConnectMs);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QCOMPARE(deviceIds(w.deviceList()->itemModel()), (QList<int>{1, 2, 3, 4}));
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_IdRecoveryRoad)
#include "tst_idrecoveryroad.moc"
