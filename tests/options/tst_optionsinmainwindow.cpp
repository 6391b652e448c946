// The options dialog as the main window runs it: the page it reopens on, Cancel and OK with
// config.xml, and the road a user takes: choose the scan's port and ID range in Options, press
// OK, scan, and find what the simulated bus behind a pseudo-terminal holds in that range; after
// a restart config.xml still holds the choice.
#include "app/configfile.h"
#include "app/freshhome.h"
#include "app/mainwindow.h"
#include "app/shortwaits.h"
#include "checklistclicks.h"
#include "comm/serialports.h"
#include "options/optionsdialog.h"
#include "support/modalanswerer.h"
#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simptyendpoint.h"

#include <QAction>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// Builds the absolute path of a device description under the test source tree's resources/devices
// folder; KES_TEST_SOURCE_DIR is a string literal, so it joins the folder part at compile time.
QString description(const char *file)
{
    return QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/") + QLatin1String(file);
}

// Reads config.xml as raw bytes so a test can compare the file exactly; a missing or unreadable
// file gives an empty array, so no file and an empty file compare equal.
QByteArray configBytes()
{
    QFile file(ConfigFile::defaultPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Read-modify-write of config.xml, meant to run before a MainWindow exists: it starts from default
// options and loads whatever the file holds. The read result is ignored, so after init removes the
// file the change is applied to defaults. It returns only whether the write succeeded.
bool saveOptions(const std::function<void(kes::Options &)> &change)
{
    kes::Options options;
    ConfigFile::read(ConfigFile::defaultPath(), options);
    change(options);
    return ConfigFile::write(ConfigFile::defaultPath(), options);
}

QListWidgetItem *portRow(QListWidget *list, const QString &port)
{
    // Row 0 is skipped because the port list's first row is "Select All". Rows are matched on the
    // value under Qt::UserRole + 1, not on the shown text. Null means the port is not listed.
    for (int row = 1; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole + 1).toString() == port)
            return list->item(row);
    return nullptr;
}

} // namespace

class tst_OptionsInMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesWithoutANumberReopenOnScanAndStoreIt_data();
    void pagesWithoutANumberReopenOnScanAndStoreIt();
    void cancelKeepsEveryEditOutAndOkTakesThemAllIn_data();
    void cancelKeepsEveryEditOutAndOkTakesThemAllIn();
    void aSavedPortThatIsGoneIsDroppedOnlyByOk_data();
    void aSavedPortThatIsGoneIsDroppedOnlyByOk();
    void scanUsesThePortAndIdRangeChosenInOptionsAndKeepsThemAfterARestart();

private:
    // the platform store the main window keeps its window state in
    static std::unique_ptr<QSettings> settings()
    {
        // A new QSettings is built on each call, all on the same organization and application
        // names, so a value written through one object is read back through the next.
        return std::make_unique<QSettings>(QStringLiteral("Velmora"),
                                           QStringLiteral("KestrixQuillon2"));
    }

    // The ports the replaced lister reports. The lambda reads this member on every listing, so a
    // test can add a port after init, as the pseudo-terminal test does.
    QStringList m_ports;
    kes::SerialPortLister m_previous;
};

void tst_OptionsInMainWindow::init()
{
    // Every test starts without config.xml, so the MainWindow it builds begins from defaults or
    // from what the test saved.
    QFile::remove(ConfigFile::defaultPath());
    m_ports = QStringList{"kesport1", "kesport2"};
    // setSerialPortLister returns the lister it replaces; it is kept in m_previous so cleanup can
    // put it back for the tests that follow.
    m_previous = kes::setSerialPortLister([this] { return m_ports; });
}

void tst_OptionsInMainWindow::cleanup()
{
    kes::setSerialPortLister(m_previous);
}

void tst_OptionsInMainWindow::pagesWithoutANumberReopenOnScanAndStoreIt_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // Stored pages 3, 4, 6, -1 and 9 are each expected to open as page 0 and to be written back as
    // 0; only 7 opens as stored.
    for (const int page : {3, 4, 6, -1, 9})
        QTest::addRow("%d", page) << page << 0;
    QTest::newRow("7") << 7 << 7;
}

void tst_OptionsInMainWindow::pagesWithoutANumberReopenOnScanAndStoreIt()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    MainWindow w;
    // The page is written after the window is built, so what the dialog shows must come from what
    // option() reads from the store when it opens.
    settings()->setValue("options/type", stored);
    // -2 is none of the stored values, so it remains only if no OptionsDialog reached the
    // callback.
    int seen = -2;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<OptionsDialog *>(modal)) {
            seen = dialog->page();
            dialog->reject();
        }
    });
    // The callback rejects the dialog, so option() is expected to report false; the page check
    // runs after the dialog has closed.
    QVERIFY(!w.option());
    QCOMPARE(seen, shown);
    QCOMPARE(settings()->value("options/type").toInt(), shown);
}

void tst_OptionsInMainWindow::cancelKeepsEveryEditOutAndOkTakesThemAllIn_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
}

void tst_OptionsInMainWindow::cancelKeepsEveryEditOutAndOkTakesThemAllIn()
{
    QFETCH(bool, ok);
    // A known file is written first so that Cancel can be checked against its exact bytes.
    QVERIFY(saveOptions([](kes::Options &o) {
        o.scan.ports = QStringList{"kesport1"};
        o.scan.protocols = QVector<kes::Protocol>{kes::Protocol::Version2};
    }));
    const QByteArray fileBefore = configBytes();
    MainWindow w;
    // Copy of the window's options taken before the dialog opens, compared by value after Cancel.
    const kes::Options before = w.options();
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        auto *dialog = qobject_cast<OptionsDialog *>(modal);
        if (!dialog)
            return;
        // edits on three pages, through their controls
        dialog->findChild<QSpinBox *>("endIdSpinBox")->setValue(40);
        auto *type = dialog->findChild<QListWidget *>("typeListWidget");
        // Unchecking row 1 of the type list is expected to clear control.hex on OK.
        type->item(1)->setCheckState(Qt::Unchecked); // Hexadecimal
        dialog->findChild<QSpinBox *>("intervalSpinBox")->setValue(3000);
        // Clicking the buttons goes through their signal connections rather than calling accept()
        // or reject() directly.
        ok ? dialog->findChild<QPushButton *>("okButton")->click()
           : dialog->findChild<QPushButton *>("cancelButton")->click();
    });
    QCOMPARE(w.option(), ok);
    if (!ok) {
        // Cancel must leave both the in-memory options and config.xml unchanged, down to the byte.
        QVERIFY(w.options() == before);
        QCOMPARE(configBytes(), fileBefore);
        return;
    }
    QCOMPARE(int(w.options().scan.idEnd), 40);
    QVERIFY(!w.options().control.hex);
    QCOMPARE(w.options().logging.graphInterval, 3000);
    kes::Options saved;
    // Reading the file back shows that OK also wrote config.xml, not only the window's copy.
    QCOMPARE(ConfigFile::read(ConfigFile::defaultPath(), saved), ConfigFile::ReadResult::Read);
    QCOMPARE(int(saved.scan.idEnd), 40);
    QVERIFY(!saved.control.hex);
    QCOMPARE(saved.logging.graphInterval, 3000);
}

void tst_OptionsInMainWindow::aSavedPortThatIsGoneIsDroppedOnlyByOk_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("kept");
    // kesport7 is not among the ports the lister offers in init (kesport1, kesport2), so the page
    // drops it. Only OK is expected to carry that drop into the window and into config.xml.
    QTest::newRow("Cancel keeps it") << false << QStringList{"kesport1", "kesport7"};
    QTest::newRow("OK drops it") << true << QStringList{"kesport1"};
}

void tst_OptionsInMainWindow::aSavedPortThatIsGoneIsDroppedOnlyByOk()
{
    QFETCH(bool, ok);
    QFETCH(QStringList, kept);
    QVERIFY(saveOptions([](kes::Options &o) {
        o.scan.ports = QStringList{"kesport1", "kesport7"};
    }));
    MainWindow w;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<OptionsDialog *>(modal))
            ok ? dialog->accept() : dialog->reject();
    });
    QCOMPARE(w.option(), ok);
    QCOMPARE(w.options().scan.ports, kept);
    kes::Options saved;
    ConfigFile::read(ConfigFile::defaultPath(), saved);
    QCOMPARE(saved.scan.ports, kept);
}

void tst_OptionsInMainWindow::scanUsesThePortAndIdRangeChosenInOptionsAndKeepsThemAfterARestart()
{
    // Servos at IDs 3 and 9 on one bus; the saved options name another port and every ID.
    kestest::SimBus bus;
    // Two devices share one bus. With the range later set to 2 to 5, ID 3 lies inside and ID 9
    // outside, so only ID 3 should be found.
    bus.addDevice(description("brisk_b20.xml"), 3)->setItemValue("Baud Rate (Bus)", 1);
    bus.addDevice(description("brisk_b20.xml"), 9)->setItemValue("Baud Rate (Bus)", 1);
    kestest::SimPtyEndpoint line(&bus);
    QVERIFY(line.isValid());
    // The pseudo-terminal's name is added to the lister's ports, so the options page offers it as
    // a row.
    m_ports = QStringList{"kesport1", line.portName()};
    // A scan using these saved settings would look only on kesport1. The dialog has to switch the
    // port to the pseudo-terminal and narrow the range for the scan to reach the bus.
    QVERIFY(saveOptions([](kes::Options &o) {
        o.scan.protocols = QVector<kes::Protocol>{kes::Protocol::Version2};
        o.scan.ports = QStringList{"kesport1"};
        o.scan.baudrates = {57600};
        o.scan.idStart = 0;
        o.scan.idEnd = 252;
    }));

    {
        MainWindow w;
        kestest::widenScanReplies(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Options: the pseudo-terminal instead of kesport1, IDs 2 to 5 typed, OK.
        bool done = false;
        kestest::ModalAnswerer options([&](QWidget *modal) {
            auto *dialog = qobject_cast<OptionsDialog *>(modal);
            // done makes the callback act once; the answerer stays alive through the scan below,
            // and a second options dialog would be ignored.
            if (!dialog || done)
                return;
            done = true;
            auto *ports = dialog->findChild<QListWidget *>("portListWidget");
            QListWidgetItem *old = portRow(ports, "kesport1");
            QListWidgetItem *pty = portRow(ports, line.portName());
            if (!old || !pty)
                return dialog->reject();
            // The first click lands on kesport1's check box and clears it; the second lands on the
            // pseudo-terminal row's text. Each click toggles its row once.
            kestest::clickRow(ports, old, true);
            kestest::clickRow(ports, pty, false);
            // From the saved 0..252, the end goes to 5 (range 0..5) and then the start to 2 (range
            // 2..5). Neither step crosses the other bound, so the page does not move the other
            // spin box.
            dialog->findChild<QSpinBox *>("endIdSpinBox")->setValue(5);
            dialog->findChild<QSpinBox *>("startIdSpinBox")->setValue(2);
            dialog->findChild<QPushButton *>("okButton")->click();
        });
        w.findChild<QAction *>("actionOptions")->trigger();
        QVERIFY(done);
        QCOMPARE(w.options().scan.ports, QStringList{line.portName()});
        QCOMPARE(int(w.options().scan.idStart), 2);
        QCOMPARE(int(w.options().scan.idEnd), 5);

        // Scan: what it finds and whom it asked.
        line.withBus([](kestest::SimBus &b) { b.clearRequests(); });
        QSignalSpy found(&w, &MainWindow::deviceFound);
        QStringList boxes;
        kestest::ModalAnswerer scan([&](QWidget *modal) { kestest::answerScan(modal, boxes); });
        w.scan();
        // Any texts that answerScan gathers into boxes fail the test and are printed joined by " |
        // ".
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        QStringList seen;
        // Each deviceFound emission carries a DeviceInfo; its port, rate and ID are joined into
        // one line so the whole result compares at once.
        for (const QList<QVariant> &args : qAsConst(found)) {
            const auto d = args.at(0).value<kes::DeviceInfo>();
            seen << QStringLiteral("%1 %2 %3").arg(d.portName).arg(d.baudRate).arg(d.id);
        }
        // One hit: the pseudo-terminal chosen in the dialog, 57600 from the saved file, and ID 3.
        // ID 9 lies outside 2 to 5.
        QCOMPARE(seen, QStringList{line.portName() + " 57600 3"});
        // protocol 2.0 pings (instruction 1) went to IDs 2 to 5 only,
        const QList<int> pinged = line.withBus([](kestest::SimBus &b) {
            QList<int> ids;
            // Each request is read as the code lays out the packet: header bytes at 0 and 2, ID at
            // 4, instruction at 7. An ID is kept once, at its first ping, so repeated pings add
            // nothing and the order of first contact is kept.
            for (const QByteArray &r : b.requests())
                if (r.size() > 7 && uchar(r[0]) == 0xFF && uchar(r[2]) == 0xFD &&
                    uchar(r[7]) == 0x01 && !ids.contains(uchar(r[4])))
                    ids << uchar(r[4]);
            return ids;
        });
        // after the scan's usual look for a controller board at ID 200
        QCOMPARE(pinged, (QList<int>{200, 2, 3, 4, 5}));
    }

    // After a restart the main window reads the same choice from config.xml.
    MainWindow again;
    QCOMPARE(again.options().scan.ports, QStringList{line.portName()});
    QCOMPARE(int(again.options().scan.idStart), 2);
    QCOMPARE(int(again.options().scan.idEnd), 5);
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_OptionsInMainWindow)
#include "tst_optionsinmainwindow.moc"
