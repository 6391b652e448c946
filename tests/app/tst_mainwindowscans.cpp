// The main window's two scans as the user starts them: Scan checks the scan options first and
// pings the chosen IDs at the chosen rates; Scan All sweeps every rate with broadcast pings.
// The real scan dialog runs against a simulated bus behind a pseudo-terminal.
#include "app/configfile.h"
#include "connection/deviceconnection.h"
#include "connectionrig.h"
#include "freshhome.h"
#include "options/optionsdialog.h"
#include "shortwaits.h"
#include "tests/discovery/scanoption.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using kestest::PtyBus;
using kestest::scanOption;

namespace {

// The scan options a user has saved; the main window reads them when it is built.
bool saveScanOptions(const kes::ScanOption &scan)
{
    kes::Options options;
    ConfigFile::read(ConfigFile::defaultPath(), options);
    options.scan = scan;
    return ConfigFile::write(ConfigFile::defaultPath(), options);
}

} // namespace

class tst_MainWindowScans : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void incompleteScanOptionsWarnAndScanOnlyAfterTheOptionsAreAccepted_data();
    void incompleteScanOptionsWarnAndScanOnlyAfterTheOptionsAreAccepted();
    void scanAllSweepsEveryRateWithBroadcastPings_data();
    void scanAllSweepsEveryRateWithBroadcastPings();
    void scanOfTheTestsWaitsForALateReply();
};

void tst_MainWindowScans::init()
{
    QFile::remove(ConfigFile::defaultPath());
}

void tst_MainWindowScans::incompleteScanOptionsWarnAndScanOnlyAfterTheOptionsAreAccepted_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<bool>("accept"); // the answer to the options dialog
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("dialogs");
    const QString warning =
        QStringLiteral("Some of scan settings are missing. Please check scan options.\n");
    QTest::newRow("complete: no warning")
        << QStringList() << false << QStringList() << QStringList{"ScanDialog"};
    QTest::newRow("no port, options declined: no scan")
        << QStringList{"ports"} << false << QStringList{warning + "Port is not set."}
        << QStringList{"OptionsDialog"};
    QTest::newRow("nothing set, options accepted: scan")
        << QStringList{"protocols", "ports", "baudrates"} << true
        << QStringList{warning +
                       "Protocol version is not set.\nPort is not set.\nBaudrate is not set."}
        << QStringList{"OptionsDialog", "ScanDialog"};
}

void tst_MainWindowScans::incompleteScanOptionsWarnAndScanOnlyAfterTheOptionsAreAccepted()
{
    QFETCH(QStringList, missing);
    QFETCH(bool, accept);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, dialogs);
    kes::ScanOption scan = scanOption({"2.0"}, {"kes-test-no-such-port"}, {57600}, 1, 1);
    if (missing.contains("protocols"))
        scan.protocols.clear();
    if (missing.contains("ports"))
        scan.ports.clear();
    if (missing.contains("baudrates"))
        scan.baudrates.clear();
    QVERIFY(saveScanOptions(scan));
    MainWindow w;
    QStringList seenBoxes, seenDialogs;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seenBoxes << box->text();
            box->buttons().first()->click();
            return;
        }
        seenDialogs << QLatin1String(modal->metaObject()->className());
        if (auto *options = qobject_cast<OptionsDialog *>(modal); options && accept)
            options->accept();
        else
            modal->close();
    });
    QSignalSpy released(w.connection(), &DeviceConnection::disconnectRequested);

    w.scan();
    QCOMPARE(seenBoxes, boxes);
    QCOMPARE(seenDialogs, dialogs);
    // A scan lets go of the connection's port first; an abandoned one touches nothing.
    QCOMPARE(released.count(), dialogs.contains("ScanDialog") ? 1 : 0);
}

void tst_MainWindowScans::scanAllSweepsEveryRateWithBroadcastPings_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("found");
    // The servo runs at 9600; the scan options name 1 Mbps only.
    QTest::newRow("Scan pings at the chosen rates") << false << QStringList();
    QTest::newRow("Scan All finds it at its own rate") << true << QStringList{"9600:1:2120"};
}

void tst_MainWindowScans::scanAllSweepsEveryRateWithBroadcastPings()
{
    QFETCH(bool, all);
    QFETCH(QStringList, found);
    PtyBus bus;
    bus.add("brisk_b20.xml", 1)->setItemValue("Baud Rate (Bus)", 0);
    bus.open();
    QVERIFY(saveScanOptions(scanOption({"2.0"}, {bus.port()}, {1000000}, 1, 3)));
    MainWindow w;
    kestest::shortenWaits(w);
    QSignalSpy foundSpy(&w, &MainWindow::deviceFound);
    QStringList boxes;
    // Scan All goes on through every rate; once the servo is found that is enough here.
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (kestest::answerMessageBox(modal, boxes))
            return;
        if (!foundSpy.isEmpty() || kestest::completedScanSkip(modal))
            modal->close();
    });

    all ? w.scanAll() : w.scan();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QStringList seen;
    for (const QList<QVariant> &args : qAsConst(foundSpy)) {
        const auto d = args.at(0).value<kes::DeviceInfo>();
        seen << QStringLiteral("%1:%2:%3").arg(d.baudRate).arg(d.id).arg(d.modelNumber);
    }
    QCOMPARE(seen, found);
}

// The tests' scans wait longer for each reply than the product's line time: a servo that
// answers well past that time, as one whose simulated bus was kept off a busy machine's cores,
// is still found.
void tst_MainWindowScans::scanOfTheTestsWaitsForALateReply()
{
    PtyBus bus;
    bus.add("brisk_b20.xml", 1)->faults().extraDelayUs = 200 * 1000;
    bus.open();
    QVERIFY(saveScanOptions(scanOption({"2.0"}, {bus.port()}, {57600}, 1, 1)));
    MainWindow w;
    kestest::shortenWaits(w);
    QSignalSpy found(&w, &MainWindow::deviceFound);
    QStringList boxes;
    kestest::ModalAnswerer answerer([&](QWidget *modal) { kestest::answerScan(modal, boxes); });
    w.scan();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QCOMPARE(found.count(), 1);
    QCOMPARE(found.at(0).at(0).value<kes::DeviceInfo>().id, 1);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowScans)
#include "tst_mainwindowscans.moc"
