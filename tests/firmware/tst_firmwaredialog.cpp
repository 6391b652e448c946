// The firmware assistant and its pages: the page flow of both modes, what each page shows, and
// whole installations through the assistant's own engine against a simulated device on a
// pseudo-terminal.
#include "updaterig.h"

#include "comm/serialports.h"
#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "devmodel/options.h"
#include "firmware/firmwaredialog.h"
#include "firmware/firmwarefinishwidget.h"
#include "firmware/firmwareinfowidget.h"
#include "firmware/firmwarelistwidget.h"
#include "firmware/firmwareoutcome.h"
#include "firmware/firmwarepage.h"
#include "firmware/firmwareportwidget.h"
#include "firmware/firmwareprogresswidget.h"
#include "firmware/firmwareselectwidget.h"
#include "resources/kesresources.h"
#include "support/modalanswerer.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <atomic>
#include <memory>

namespace {

// Timeout for every run, signal and semaphore wait below. A wait that succeeds returns at once, so
// this bound only lengthens a failing test.
constexpr int kRunMs = 30000; // generous: the suite runs in parallel
// Byte size of the image that rig.image builds for the servo. It is also the size of the small
// external image; the big one is 50 bytes more, so 350.
constexpr int kImageSize = 300;

// A model of its own with releases 1 (dated, a two-line note), 2 (disabled) and 3 (no date,
// enciphered).
kes::ModelRegistry releaseRegistry()
{
    // The list and info page tests rest on these three releases. Release 2 is disabled and must be
    // left out. Release 3 is enciphered, and its path is expected to end in ".ecp", while release
    // 1's ends in ".bin".
    kes::ModelInfo model;
    model.name = QStringLiteral("Test M1");
    model.modelNumber = 9001;
    // Each release gets the file name "test_m1_<version>", for example "test_m1_3" for version 3.
    // The page tests expect the path ":fw/fw/" plus that name plus the extension.
    auto release = [](int version, const char *date, const char *note, bool enable, bool encrypt) {
        kes::Release r;
        r.version = version;
        r.date = QLatin1String(date);
        r.fileName = QStringLiteral("test_m1_%1").arg(version);
        r.note = QLatin1String(note);
        r.enable = enable;
        r.encrypt = encrypt;
        return r;
    };
    // Stored oldest first, so a list that shows V3 before V1 proves the page reverses the order
    // rather than keeping it.
    model.releases = {release(1, "01/02/2020", "a***b", true, false),
                      release(2, "02/02/2020", "gone", false, false),
                      release(3, "", "third", true, true)};
    kes::ModelRegistry registry;
    // The registry is keyed by model number 9001, but every page under test is given the name
    // "Test M1".
    registry.insert(model.modelNumber, model);
    return registry;
}

// Drives an assistant the way a user does.
struct Assistant
{
    // The version defaults to -1, which the tests use for the recovery flow. A real installed
    // version, such as 30 or 40, makes the assistant take the update flow through the Info page.
    Assistant(const kes::ModelRegistry *registry, kes::Options *options, int version = -1)
        : dialog(std::make_unique<FirmwareDialog>(registry, options, false, version))
    {
    }
    // Compared against FirmwareDialog's page enum, so the stack's page order must match those
    // values.
    int page() const { return stack()->currentIndex(); }
    // These helpers dereference what findChild returns without a check, so the object names here
    // must match the dialog's widgets exactly.
    QStackedWidget *stack() const { return dialog->findChild<QStackedWidget *>("firmwareStack"); }
    QPushButton *prev() const { return dialog->findChild<QPushButton *>("prevButton"); }
    QPushButton *next() const { return dialog->findChild<QPushButton *>("nextButton"); }
    // "Prev|Next" with "-" for a disabled button
    QString buttons() const
    {
        // Uses Next's own text so that the Finish page reads "-|Finish". A running Progress page
        // reads "-|-", and the Start page reads "-|Next".
        return QStringLiteral("%1|%2").arg(prev()->isEnabled() ? "Prev" : "-",
                                           next()->isEnabled() ? next()->text() : "-");
    }
    // Returns the first descendant of that type, so the tests rely on the dialog holding one
    // widget per page type.
    template <typename T> T *pageWidget() const { return dialog->findChild<T *>(); }
    QString label(QWidget *page, const char *name) const
    {
        return page->findChild<QLabel *>(QLatin1String(name))->text();
    }
    // An empty parent takes the first exact match anywhere in the tree. A parent name tells apart
    // equal texts, such as "ABC" under "External". Making the item current is what sets the select
    // page's deviceName and filePath.
    void select(const QString &text, const QString &parent = QString())
    {
        auto *tree = pageWidget<FirmwareSelectWidget>()->findChild<QTreeWidget *>("treeWidget");
        for (QTreeWidgetItem *item : tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive)) {
            // Top-level rows have no parent, so with a parent name given they are never chosen.
            if (parent.isEmpty() || (item->parent() && item->parent()->text(0) == parent)) {
                tree->setCurrentItem(item);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no tree item ") + text));
    }
    // Must run before Next starts a run, because it acts on the engine that the progress page
    // already holds.
    void fastEngine() { kestest::makeFirmwareFast(pageWidget<FirmwareProgressWidget>()->engine()); }
    // Held in a unique_ptr so that the cancel tests can destroy the dialog while its engine's
    // thread is still running.
    std::unique_ptr<FirmwareDialog> dialog;
};

// A protocol 2.0 servo at 1 Mbps and the request the main window builds for it.
KesFirmware::UpdateParam servoAt1Mbps(UpdateRig &rig)
{
    // The bus rate is set on the simulated device before the image is built and the port opened,
    // so the device is already at that rate when the engine first speaks to it.
    rig.device->setItemValue("Baud Rate (Bus)", 3);
    const QString image = rig.image(kImageSize);
    // On failure the result is a default request. Callers check rig.line instead of this value, as
    // ServoUpdate::opened and the cancel test do.
    if (!rig.open())
        return {};
    KesFirmware::UpdateParam param =
        rig.param(kes::deviceTypeProtocol2, QStringLiteral("SIM-KX20"), 1000000);
    // Address 8 is the register that later shows up in the rig log as "2.0 write 8=…". For
    // example, "1000000 2.0 write 8=1" is baudRateInit being written at 1000000 bps.
    param.torqueEnableAddress = 64;
    param.baudRateAddress = 8;
    param.baudRateInit = 1;
    param.protocolTypeAddress = 13;
    // Points at the rig's generated image of kImageSize bytes rather than at a catalogue release.
    param.firmwarePath = image;
    return param;
}

// The update assistant (release 40 offered, its engine fast) holding the request for that servo.
struct ServoUpdate
{
    // The assistant starts in update mode with installed version 40 and gets the fast engine. It
    // receives the request before any test clicks Next.
    explicit ServoUpdate(const kes::ModelRegistry *catalogue)
        : a(catalogue, &options, 40)
    {
        a.fastEngine();
        a.dialog->setUpdateParam(param);
    }
    // Judges the opening by the rig's line, because a failed servoAt1Mbps still returns a request,
    // only an empty one.
    bool opened() const { return rig.line && rig.line->isValid(); }
    // The device loses its first `count` answers to this exchange.
    void loseAnswers(const QString &exchange, int count)
    {
        // Sends the loss to the simulated device through rig.sim. The returned 0 is not used.
        rig.sim([&](kestest::SimFirmwareDevice &d) {
            d.loseAnswers(exchange, count, 0);
            return 0;
        });
    }

    // Members are built in declaration order. The rig comes first, then param, which opens the
    // port, then options, and the assistant last, because its constructor reads both param and the
    // address of options.
    UpdateRig rig{"sim-kx20.xml", 1, 2};
    const KesFirmware::UpdateParam param = servoAt1Mbps(rig);
    kes::Options options;
    Assistant a;
};

// Lists the given names as the system's serial ports while it lives.
struct FakePorts
{
    // Captures the names by value. The previous lister, returned by setSerialPortLister, is kept
    // in old so the destructor can put it back when the test's scope ends.
    explicit FakePorts(const QStringList &names)
        : old(kes::setSerialPortLister([names] { return names; }))
    {
    }
    ~FakePorts() { kes::setSerialPortLister(old); }
    kes::SerialPortLister old;
};

} // namespace

// m_catalogue is loaded once in initTestCase and shared by every flow and run test. cleanup
// deletes the external image folder after each test, so images written by one test never show up
// on a later select page.
class tst_FirmwareDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // pages
    void releaseListShowsEnabledReleasesNewestFirst();
    void releaseListOfUnknownModelStaysEmpty();
    // Each _data function supplies named rows that the test of the same name reads with QFETCH;
    // that test runs once per row.
    void infoPageText_data();
    void infoPageText();
    void portPageListsNumberedPortsAndKeepsTheSavedOne_data();
    void portPageListsNumberedPortsAndKeepsTheSavedOne();
    void portPageTellsTheBoardProcedureOnlyForTheBoard();
    void selectPageListsCatalogueAndExternalImages();
    void finishPageStartsWithTheSuccessTexts();

    // flow
    void recoveryRefusesNextWithoutAModel();
    void recoveryWithCatalogueModelGoesThroughTheReleaseList();
    void recoveryWithExternalImageSkipsTheReleaseList();
    void updateFlowGoesBackOnlyFromInfo();
    void escapeAsksBeforeClosingAndNoKeepsTheDialog();

    // runs
    void recoveryInstallsTheChosenReleaseOnTheSimulatedDevice();
    void recoveryOfAnExternalImageInstallsThatExactFile();
    void failedRecoveryEndsInOopsAndKeepsThePort();
    void updateInstallsTheNewestReleaseOnTheSimulatedDevice();
    void cancelWhileCatchingClosesWithoutAbort();
    void cancelBeforeTheEngineTakesItsRequestStillReachesIt_data();
    void cancelBeforeTheEngineTakesItsRequestStillReachesIt();
    void engineStuckPastTheWaitIsLeftToFinishOnItsOwn();
    void failedUpdateTellsWhereItLeftTheDevice();
    void updateCancelledBeforeTheBootloaderEndsAfterTheAssistantWithItsFailure();

private:
    // Lives under appDataPath. initTestCase checks that this path is inside the home folder before
    // cleanup ever removes it recursively.
    QString externalFolder() const { return kes::appDataPath + QStringLiteral("/externalBIN"); }
    // With no bytes given, the file holds the single byte "x". That is enough for the select page,
    // which lists files and never reads them.
    void writeExternal(const QString &relative, const QByteArray &bytes = QByteArray("x"));

    // Filled from the bundled device XML. The flow tests pick models such as "Arvo A10" and "Lumo
    // L5" from it by name.
    kes::ModelRegistry m_catalogue;
};

void tst_FirmwareDialog::initTestCase()
{
    // Registers the resources, so the ":/device/xml/" folder read below resolves.
    kes::initResources();
    KesFirmware engine; // makes the engine's images reachable
    QStringList names;
    // Checking for model 1110 afterwards confirms that the load actually found the XML files.
    kes::loadDevices(m_catalogue, QStringLiteral(":/device/xml/"), names, false);
    QVERIFY(m_catalogue.contains(1110));
    // Guards the recursive removal in cleanup against an appDataPath outside the home folder.
    QVERIFY(kes::appDataPath.startsWith(QDir::homePath()));
}

void tst_FirmwareDialog::cleanup()
{
    // Runs after every test function, and after each data row of a data-driven test.
    QDir(externalFolder()).removeRecursively();
}

void tst_FirmwareDialog::writeExternal(const QString &relative, const QByteArray &bytes)
{
    const QString path = externalFolder() + QLatin1Char('/') + relative;
    // A relative path such as "sub/ABC_V1.ECP" needs its folder created first.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// --- pages --------------------------------------------------------------------------------------

void tst_FirmwareDialog::releaseListShowsEnabledReleasesNewestFirst()
{
    const kes::ModelRegistry registry = releaseRegistry();
    FirmwareListWidget page(&registry);
    page.setDeviceName(QStringLiteral("Test M1"));
    auto *list = page.findChild<QListWidget *>("listWidget");
    // Three releases exist, but release 2 is disabled, so only two rows are shown.
    QCOMPARE(list->count(), 2);
    // Newest first: V3, then V1.
    QCOMPARE(list->item(0)->text(), QStringLiteral("V3"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("V1"));
    // The newest row starts out selected, so version() and filePath() answer without any click.
    QVERIFY(list->item(0)->isSelected());
    QCOMPARE(page.findChild<QLabel *>("device")->text(), QStringLiteral("Test M1"));
    QCOMPARE(page.version(), 3);
    // Enciphered release 3 gets ".ecp", while the plain release 1 gets ".bin".
    QCOMPARE(page.filePath(), QStringLiteral(":fw/fw/test_m1_3.ecp"));
    // Release 3 has an empty date, so the heading holds only the version, with no Date part.
    QCOMPARE(page.html(),
             QStringLiteral("<b>●&nbsp;Version&nbsp;:&nbsp;3</b><br><br>third<br><br>"));

    // Selecting another row changes what version(), filePath() and html() return.
    list->setCurrentRow(1);
    QCOMPARE(page.version(), 1);
    QCOMPARE(page.filePath(), QStringLiteral(":fw/fw/test_m1_1.bin"));
    // The note "a***b" is expected to come out as two lines, "a<br>b". The date follows the
    // version after four non-breaking spaces.
    QCOMPARE(page.html(),
             QStringLiteral("<b>●&nbsp;Version&nbsp;:&nbsp;1&nbsp;&nbsp;&nbsp;&nbsp;●&nbsp;Date"
                            "&nbsp;:&nbsp;01/02/2020</b><br><br>a<br>b<br><br>"));
}

void tst_FirmwareDialog::releaseListOfUnknownModelStaysEmpty()
{
    const kes::ModelRegistry registry = releaseRegistry();
    FirmwareListWidget page(&registry);
    page.setDeviceName(QStringLiteral("Test M1"));
    // A name the registry does not know clears everything the first name filled in, rather than
    // keeping it.
    page.setDeviceName(QStringLiteral("Nobody"));
    QCOMPARE(page.findChild<QListWidget *>("listWidget")->count(), 0);
    // With no release chosen, version() is 0 and the path is empty.
    QCOMPARE(page.version(), 0);
    QVERIFY(page.filePath().isEmpty());
}

void tst_FirmwareDialog::infoPageText_data()
{
    QTest::addColumn<int>("installed");
    QTest::addColumn<int>("newVersion");
    QTest::addColumn<QString>("html");
    // Installed version 38 is not a release of the model, so the Current line shows only the
    // number. New version 1 brings its date and its two-line note.
    QTest::newRow("installed is no release, new is dated")
        << 38 << 1
        << QStringLiteral("<b>●&nbsp;Current Version&nbsp;:&nbsp;38</b><br><br><br>"
                          "<b>●&nbsp;Version&nbsp;:&nbsp;1&nbsp;&nbsp;&nbsp;&nbsp;●&nbsp;Date&nbsp;"
                          ":&nbsp;01/02/2020</b><br><br>a<br>b<br><br>");
    QTest::newRow("installed is dated, new has no date")
        << 1 << 3
        << QStringLiteral("<b>●&nbsp;Current Version&nbsp;:&nbsp;1&nbsp;&nbsp;&nbsp;&nbsp;●"
                          "&nbsp;Date&nbsp;:&nbsp;01/02/2020</b><br><br><br>"
                          "<b>●&nbsp;Version&nbsp;:&nbsp;3</b><br><br>third<br><br>");
    // A disabled new version empties the whole text, the Current line included.
    QTest::newRow("a disabled release is no new version") << 1 << 2 << QString();
    // The same holds for a version the model does not have.
    QTest::newRow("an unknown version leaves the text empty") << 1 << 44 << QString();
}

void tst_FirmwareDialog::infoPageText()
{
    QFETCH(int, installed);
    QFETCH(int, newVersion);
    QFETCH(QString, html);
    const kes::ModelRegistry registry = releaseRegistry();
    FirmwareInfoWidget page(&registry);
    page.setFirmwareInfo(QStringLiteral("Test M1"), installed, newVersion);
    QCOMPARE(page.html(), html);
    QCOMPARE(page.findChild<QLabel *>("device")->text(), QStringLiteral("Test M1"));
}

void tst_FirmwareDialog::portPageListsNumberedPortsAndKeepsTheSavedOne_data()
{
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("current");
    // Ports sort by the number in their name, not by text: COM1, COM2, COM10. The saved port is
    // kept as the current one when it is listed.
    QTest::newRow("by number, saved port listed") << QStringList{"COM10", "COM2", "COM1"} << "COM2"
                                                  << QStringList{"COM1", "COM2", "COM10"} << "COM2";
    // If the saved port is gone, the first listed port becomes current.
    QTest::newRow("saved port gone: the first stays")
        << QStringList{"COM10", "COM2", "COM1"} << "COM7" << QStringList{"COM1", "COM2", "COM10"}
        << "COM1";
    // "console" has no digit and is dropped. "ttyUSB0" counts as number 0, so it comes before
    // COM3.
    QTest::newRow("no digit is not listed, ttyUSB0 sorts as 0")
        << QStringList{"COM3", "console", "ttyUSB0"} << "" << QStringList{"ttyUSB0", "COM3"}
        << "ttyUSB0";
    // With no ports, the current name is empty, whatever port was saved.
    QTest::newRow("no ports") << QStringList{} << "COM1" << QStringList{} << "";
}

void tst_FirmwareDialog::portPageListsNumberedPortsAndKeepsTheSavedOne()
{
    QFETCH(QStringList, system);
    QFETCH(QString, saved);
    QFETCH(QStringList, listed);
    QFETCH(QString, current);
    FakePorts ports(system);
    FirmwarePortWidget page;
    // Version 31 is expected to show as "V31" on the version label.
    page.setInfo(QStringLiteral("Arvo A10"), saved, 31);
    auto *combo = page.findChild<QComboBox *>("portComboBox");
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, listed);
    QCOMPARE(page.portName(), current);
    QCOMPARE(page.findChild<QLabel *>("version")->text(), QStringLiteral("V31"));
}

void tst_FirmwareDialog::portPageTellsTheBoardProcedureOnlyForTheBoard()
{
    FirmwarePortWidget page;
    // These default texts are read before any setInfo call, so they can be compared again after
    // the "Nivero Mini" call.
    const QString oneKestrix = page.findChild<QLabel *>("info1")->text();
    const QString multiple = page.findChild<QLabel *>("info2")->text();
    QVERIFY(oneKestrix.contains(QStringLiteral("Only ONE(1)</span><span style='font-weight:600;'> "
                                               "Kestrix must be connected to the selected port "
                                               "when recoverying the firmware.")));
    QCOMPARE(
        multiple,
        QStringLiteral("Connecting multiple Kestrix may cause malfunction or hardware damage."));

    // The exact name "Nivero" replaces both labels with the controller texts and the button
    // procedure.
    page.setInfo(QStringLiteral("Nivero"), QString(), 8);
    QCOMPARE(page.findChild<QLabel *>("info1")->text(),
             QStringLiteral("<html><head/><body><p><span style='font-weight:600; "
                            "color:#ff0000;'>Only ONE(1)</span><span style='font-weight:600;'> "
                            "Controller must be connected to the selected port when recoverying "
                            "the firmware.</span></p></body></html>"));
    QCOMPARE(page.findChild<QLabel *>("info2")->text(),
             QStringLiteral("If you are using the Micro-USB cable, Do not connect a Bluetooth "
                            "module.\n- Disconnect the controller from the PC.\n- Power off the "
                            "controller.\n- Hold the user button and power on the controller.\n- "
                            "Check for the green LED ON and release the user button.\n- Connect "
                            "the controller to the PC.\n- Click on [Next]."));
    QCOMPARE(page.findChild<QLabel *>("device")->text(), QStringLiteral("Nivero"));

    // "Nivero Mini" brings the defaults back, so setInfo rewrites both labels on every call rather
    // than only changing them once.
    page.setInfo(QStringLiteral("Nivero Mini"), QString(), 8);
    QCOMPARE(page.findChild<QLabel *>("info1")->text(), oneKestrix);
    QCOMPARE(page.findChild<QLabel *>("info2")->text(), multiple);
}

void tst_FirmwareDialog::selectPageListsCatalogueAndExternalImages()
{
    // The extension is matched without regard to case, subfolders are scanned, and the .bin file
    // is skipped. Names are cut at "_": ABC_V2 and sub/ABC_V1 both give "ABC", and DEF, having no
    // "_", stays "DEF".
    writeExternal(QStringLiteral("ABC_V2.ecp"));
    writeExternal(QStringLiteral("DEF.Ecp"));
    writeExternal(QStringLiteral("sub/ABC_V1.ECP"));
    writeExternal(QStringLiteral("GHI_V1.bin"));
    FirmwareSelectWidget page;
    auto *tree = page.findChild<QTreeWidget *>("treeWidget");

    // the series in catalogue order, each with its models, then "External"
    QStringList series;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        series << tree->topLevelItem(i)->text(0);
    QStringList expected;
    // modelCatalogue holds (series, model) pairs. Each series is taken once, in the order it first
    // appears.
    for (const auto &entry : kes::modelCatalogue)
        if (!expected.contains(entry.first))
            expected << entry.first;
    // "External" always comes last, after the catalogue series.
    QCOMPARE(series, expected + QStringList{"External"});
    QTreeWidgetItem *external = tree->topLevelItem(tree->topLevelItemCount() - 1);
    QStringList images;
    for (int i = 0; i < external->childCount(); ++i)
        images << external->child(i)->text(0);
    // Expected order: ABC_V2, DEF, then sub/ABC_V1. So child 2 below is the file in the subfolder.
    QCOMPARE(images, (QStringList{"ABC", "DEF", "ABC"}));

    // a model, a series row, an external image of its own file
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QCOMPARE(page.deviceName(), kes::modelCatalogue.first().second);
    QVERIFY(page.filePath().isEmpty());
    // A series row names no model, so deviceName is empty.
    tree->setCurrentItem(tree->topLevelItem(0));
    QVERIFY(page.deviceName().isEmpty());
    // An external image is named with an "E:" prefix and carries the full path of its own file.
    tree->setCurrentItem(external->child(2));
    QCOMPARE(page.deviceName(), QStringLiteral("E:ABC"));
    QCOMPARE(page.filePath(), externalFolder() + QStringLiteral("/sub/ABC_V1.ECP"));
    // The "External" row itself, like a series row, names nothing.
    tree->setCurrentItem(external);
    QVERIFY(page.deviceName().isEmpty());
}

void tst_FirmwareDialog::finishPageStartsWithTheSuccessTexts()
{
    FirmwareFinishWidget page;
    // The title and text are the success texts until a run fails.
    QCOMPARE(page.findChild<QLabel *>("title")->text(), QStringLiteral("Congratulations!"));
    QCOMPARE(page.findChild<QLabel *>("text")->text(),
             QStringLiteral("Succeed to install Firmware!"));
    // The version is shown as "V31", and the port name exactly as given.
    page.setInfo(QStringLiteral("Arvo A10"), 31, QStringLiteral("COM3"));
    QCOMPARE(page.findChild<QLabel *>("version")->text(), QStringLiteral("V31"));
    QCOMPARE(page.findChild<QLabel *>("port")->text(), QStringLiteral("COM3"));
}

// --- flow ---------------------------------------------------------------------------------------

void tst_FirmwareDialog::recoveryRefusesNextWithoutAModel()
{
    kes::Options options;
    Assistant a(&m_catalogue, &options);
    // With the default version of -1 the assistant opens on Start. Prev is disabled there.
    QCOMPARE(a.page(), int(FirmwareDialog::Start));
    QCOMPARE(a.buttons(), QStringLiteral("-|Next"));
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Select));
    QCOMPARE(a.buttons(), QStringLiteral("Prev|Next"));

    QStringList texts;
    // Every modal that opens is passed to this callback. Message boxes are recorded as
    // "text/title" and closed with their first button, so the test is never blocked.
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            texts << box->text() + QLatin1Char('/') + box->windowTitle();
            // Clicking the first button closes the box and lets the click on Next return.
            box->buttons().first()->click();
        }
    });
    a.next()->click();
    // "Arvo" is a row that names no model, so Next is refused just as it is with no row selected.
    // That is why the message appears twice.
    a.select(QStringLiteral("Arvo"));
    a.next()->click();
    // Both refusals leave the assistant on Select.
    QCOMPARE(texts, (QStringList{"Please select Kestrix./Kestrix Quillon 2.0",
                                 "Please select Kestrix./Kestrix Quillon 2.0"}));
    QCOMPARE(a.page(), int(FirmwareDialog::Select));
    a.prev()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Start));
    QCOMPARE(a.buttons(), QStringLiteral("-|Next"));
}

void tst_FirmwareDialog::recoveryWithCatalogueModelGoesThroughTheReleaseList()
{
    // The saved recovery port COM2 is among the fake ports, so the port page is expected to
    // preselect it.
    FakePorts ports({"COM1", "COM2"});
    kes::Options options;
    options.recoveryPort = QStringLiteral("COM2");
    Assistant a(&m_catalogue, &options);
    a.next()->click();
    a.select(QStringLiteral("Arvo A10"));
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::List));
    // The release list for Arvo A10 opens on its newest catalogue release, 31.
    QCOMPARE(a.pageWidget<FirmwareListWidget>()->version(), 31);
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Port));
    QCOMPARE(a.buttons(), QStringLiteral("Prev|Next"));
    auto *port = a.pageWidget<FirmwarePortWidget>();
    // The saved port is kept, not the first one listed.
    QCOMPARE(port->portName(), QStringLiteral("COM2"));
    QCOMPARE(a.label(port, "device"), QStringLiteral("Arvo A10"));
    QCOMPARE(a.label(port, "version"), QStringLiteral("V31"));
    // Prev retraces the recovery flow: Port, then List, then Select.
    a.prev()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::List));
    a.prev()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Select));
}

void tst_FirmwareDialog::recoveryWithExternalImageSkipsTheReleaseList()
{
    // ABC_V2.ecp is listed under External as "ABC".
    writeExternal(QStringLiteral("ABC_V2.ecp"));
    kes::Options options;
    Assistant a(&m_catalogue, &options);
    a.next()->click();
    // The parent "External" picks the image row, not some other row with the same text.
    a.select(QStringLiteral("ABC"), QStringLiteral("External"));
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Port));
    auto *port = a.pageWidget<FirmwarePortWidget>();
    QCOMPARE(a.label(port, "device"), QStringLiteral("ABC"));
    // An external image carries no version, so the port page shows "-". Prev from Port goes
    // straight back to Select, skipping the list.
    QCOMPARE(a.label(port, "version"), QStringLiteral("-"));
    a.prev()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Select));
    QCOMPARE(a.buttons(), QStringLiteral("Prev|Next"));
}

void tst_FirmwareDialog::updateFlowGoesBackOnlyFromInfo()
{
    kes::Options options;
    // An installed version of 30 selects the update flow, which runs Start, Info, Progress and
    // Finish.
    Assistant a(&m_catalogue, &options, 30);
    KesFirmware::UpdateParam param;
    param.modelName = QStringLiteral("Arvo A10");
    param.latestFirmware = 31;
    // The port name is never opened successfully. The run ends on the missing device type, as the
    // test's later check of the info text shows.
    param.portName = QStringLiteral("/dev/kes-no-such-port9");
    a.dialog->setUpdateParam(param);
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Info));
    QCOMPARE(a.buttons(), QStringLiteral("Prev|Next"));
    QVERIFY(a.pageWidget<FirmwareInfoWidget>()->html().startsWith(
        QStringLiteral("<b>●&nbsp;Current Version&nbsp;:&nbsp;30&nbsp;")));
    a.prev()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Start));
    QCOMPARE(a.buttons(), QStringLiteral("-|Next"));
    // The first Next returns to Info; the second starts the run and moves to Progress.
    a.next()->click();
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Progress));
    // Both buttons stay disabled while the run goes on.
    QCOMPARE(a.buttons(), QStringLiteral("-|-"));
    auto *progress = a.pageWidget<FirmwareProgressWidget>();
    // isVisibleTo is used because the dialog itself is never shown in this test.
    QVERIFY(progress->findChild<QProgressBar *>("progressBar")->isVisibleTo(progress));
    QCOMPARE(a.label(progress, "info"),
             QStringLiteral("Do NOT turn off the power or unplug the cable until the process is "
                            "completed."));
    // Prev is disabled during a run, so clicking it leaves the page unchanged.
    a.prev()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Progress));
    // a request without a device type: the engine's failure ends the run
    QTRY_COMPARE_WITH_TIMEOUT(a.buttons(), QStringLiteral("-|Next"), kRunMs);
    QCOMPARE(a.label(progress, "info"), QStringLiteral("Device Type is Unknown"));
    // Once the run has ended, Next leads to Finish even though it failed. Prev then stays
    // disabled.
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Finish));
    QCOMPARE(a.buttons(), QStringLiteral("-|Finish"));
    auto *finish = a.pageWidget<FirmwareFinishWidget>();
    QCOMPARE(a.label(finish, "title"), QStringLiteral("Oops!"));
    QCOMPARE(a.label(finish, "text"), QStringLiteral("Failed to install Firmware!"));
    QCOMPARE(a.label(finish, "version"), QStringLiteral("V31"));
    a.prev()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Finish));
    a.next()->click();
    // Finish accepts the dialog even after a failure. Only succeeded() tells the two cases apart.
    QCOMPARE(a.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!a.dialog->succeeded());
}

void tst_FirmwareDialog::escapeAsksBeforeClosingAndNoKeepsTheDialog()
{
    kes::Options options;
    Assistant a(&m_catalogue, &options);
    // Shown, so that isVisible can reveal whether reject closed it.
    a.dialog->show();
    // Captured by reference, so setting it to Yes later changes the next reply.
    QMessageBox::StandardButton answer = QMessageBox::No;
    QStringList texts;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        texts << box->text();
        box->button(answer)->click();
    });
    // reject asks first. A No answer leaves the dialog open.
    a.dialog->reject();
    QCOMPARE(texts, QStringList{"Do you want to cancel the process?"});
    QVERIFY(a.dialog->isVisible());
    // With Yes, the same reject closes the dialog as Rejected.
    answer = QMessageBox::Yes;
    a.dialog->reject();
    QVERIFY(!a.dialog->isVisible());
    QCOMPARE(a.dialog->result(), int(QDialog::Rejected));
    QVERIFY(!a.dialog->succeeded());
}

// --- runs ---------------------------------------------------------------------------------------

void tst_FirmwareDialog::recoveryInstallsTheChosenReleaseOnTheSimulatedDevice()
{
    // A Lumo L5 rig whose bootloader kind is taken from the engine for that model name.
    UpdateRig rig("lumo_l5.xml", 1, KesFirmware::bootloaderKind(QStringLiteral("Lumo L5")));
    QFile image(QStringLiteral(":fw/fw/lumo_l5_3.bin"));
    // The simulated bootloader is told the size of the catalogue release that the assistant will
    // choose, "lumo_l5_3.bin".
    rig.firmware->textBootloader().setImageSize(int(image.size()));
    // Sets the simulated device's behaviour for when it is woken, before the port is opened.
    rig.firmware->setPowerCycleAtWake(true);
    QVERIFY(rig.open());
    // The only port listed is the rig's pseudo-terminal, so the port page has nothing else to
    // choose.
    FakePorts ports({rig.line->portName()});
    kes::Options options;
    Assistant a(&m_catalogue, &options);
    a.fastEngine();
    a.next()->click();
    a.select(QStringLiteral("Lumo L5"));
    a.next()->click();
    a.next()->click();
    // The two clicks lead from Select through List to Port.
    QCOMPARE(a.pageWidget<FirmwarePortWidget>()->portName(), rig.line->portName());

    auto *progress = a.pageWidget<FirmwareProgressWidget>();
    auto *bar = progress->findChild<QProgressBar *>("progressBar");
    // Counts bootloader-entry signals from the engine. Exactly one is expected for a whole run.
    QSignalSpy entry(progress->engine(), &KesFirmware::firmware_bootloaderEntry);
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Progress));
    QCOMPARE(a.buttons(), QStringLiteral("-|-"));
    // The chosen port is saved as the recovery port as soon as the run starts.
    QCOMPARE(options.recoveryPort, rig.line->portName());
    QCOMPARE(a.label(progress, "info"),
             QStringLiteral("Please turn off the power to Kestrix and wait for a few seconds, "
                            "then turn on the power."));
    // The bar is hidden while the user is asked to power-cycle. It is expected to show again by
    // the end of the run.
    QVERIFY(!bar->isVisibleTo(progress));
    QCOMPARE(a.label(progress, "version"), QStringLiteral("V3"));

    QTRY_COMPARE_WITH_TIMEOUT(a.buttons(), QStringLiteral("-|Next"), kRunMs);
    // The run's end is seen as Next becoming enabled again.
    QCOMPARE(entry.count(), 1);
    QCOMPARE(a.label(progress, "info"), QStringLiteral("Completed"));
    QCOMPARE(bar->value(), 100);
    QVERIFY(bar->isVisibleTo(progress));
    QVERIFY(a.dialog->succeeded());
    // If the check fails, the rig's exchange log is printed with it.
    QVERIFY2(rig.sim([](kestest::SimFirmwareDevice &d) { return d.installedVersion(); }) ==
                 UpdateRig::newVersion,
             qPrintable(rig.log().join(" | ")));
    a.next()->click();
    auto *finish = a.pageWidget<FirmwareFinishWidget>();
    QCOMPARE(a.label(finish, "title"), QStringLiteral("Congratulations!"));
    QCOMPARE(a.label(finish, "text"), QStringLiteral("Succeed to install Firmware!"));
    QCOMPARE(a.label(finish, "port"), rig.line->portName());
}

void tst_FirmwareDialog::recoveryOfAnExternalImageInstallsThatExactFile()
{
    // Two images share the name. The engine's own scan would take the one whose path sorts
    // last; the user picks the first.
    writeExternal(QStringLiteral("Lumo L5_big.ecp"), QByteArray(kImageSize + 50, '\x11'));
    writeExternal(QStringLiteral("Lumo L5_small.ecp"), QByteArray(kImageSize, '\x22'));
    UpdateRig rig("lumo_l5.xml", 1, KesFirmware::bootloaderKind(QStringLiteral("Lumo L5")));
    // The device expects 350 bytes, the big file's size, so only that exact file can complete the
    // transfer.
    rig.firmware->textBootloader().setImageSize(kImageSize + 50);
    rig.firmware->setPowerCycleAtWake(true);
    QVERIFY(rig.open());
    FakePorts ports({rig.line->portName()});
    kes::Options options;
    Assistant a(&m_catalogue, &options);
    a.fastEngine();
    a.next()->click();
    auto *tree = a.pageWidget<FirmwareSelectWidget>()->findChild<QTreeWidget *>("treeWidget");
    QTreeWidgetItem *external = tree->topLevelItem(tree->topLevelItemCount() - 1);
    QCOMPARE(external->childCount(), 2);
    // The child at index 0 is expected to be the big file; the rig log at the end confirms the
    // 350-byte transfer.
    tree->setCurrentItem(external->child(0));
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Port));
    a.next()->click();
    QTRY_COMPARE_WITH_TIMEOUT(a.buttons(), QStringLiteral("-|Next"), kRunMs);
    // the device was told the first image's size: only that file completes
    QVERIFY2(a.dialog->succeeded(),
             qPrintable(a.label(a.pageWidget<FirmwareProgressWidget>(), "info")));
    // A log entry of a 350-byte image accepted at 57600 bps proves the chosen file was the one
    // sent.
    QVERIFY2(rig.log().contains(QStringLiteral("57600 text image %1 ok").arg(kImageSize + 50)),
             qPrintable(rig.log().join(" | ")));
}

void tst_FirmwareDialog::failedRecoveryEndsInOopsAndKeepsThePort()
{
    // A listed port that does not exist, so the run fails when the port is opened.
    FakePorts ports({"/dev/kes-no-such-port7"});
    kes::Options options;
    Assistant a(&m_catalogue, &options);
    a.next()->click();
    a.select(QStringLiteral("Lumo L5"));
    a.next()->click();
    a.next()->click();
    a.next()->click();
    QTRY_COMPARE_WITH_TIMEOUT(a.buttons(), QStringLiteral("-|Next"), kRunMs);
    QCOMPARE(a.label(a.pageWidget<FirmwareProgressWidget>(), "info"),
             QStringLiteral("Port Open Failed"));
    QVERIFY(!a.dialog->succeeded());
    // The port is saved even though opening it failed.
    QCOMPARE(options.recoveryPort, QStringLiteral("/dev/kes-no-such-port7"));
    a.next()->click();
    QCOMPARE(a.label(a.pageWidget<FirmwareFinishWidget>(), "title"), QStringLiteral("Oops!"));
    QCOMPARE(a.buttons(), QStringLiteral("-|Finish"));
}

void tst_FirmwareDialog::updateInstallsTheNewestReleaseOnTheSimulatedDevice()
{
    ServoUpdate update(&m_catalogue);
    QVERIFY(update.opened());
    UpdateRig &rig = update.rig;
    Assistant &a = update.a;
    auto *progress = a.pageWidget<FirmwareProgressWidget>();
    // Collects the engine's progress reports; at least one is expected over the run.
    QSignalSpy reports(progress->engine(), &KesFirmware::firmware_progress);
    a.next()->click();
    a.next()->click();
    // The progress page shows the port taken from the request.
    QCOMPARE(a.label(progress, "port"), rig.line->portName());
    QTRY_COMPARE_WITH_TIMEOUT(a.buttons(), QStringLiteral("-|Next"), kRunMs);
    QVERIFY2(a.dialog->succeeded(), qPrintable(a.label(progress, "info")));
    // Reports arrived during the run, and the bar ends at 100.
    QVERIFY(!reports.isEmpty());
    QCOMPARE(progress->findChild<QProgressBar *>("progressBar")->value(), 100);
    QCOMPARE(rig.sim([](kestest::SimFirmwareDevice &d) { return d.installedVersion(); }),
             UpdateRig::newVersion);
    a.next()->click();
    QCOMPARE(a.label(a.pageWidget<FirmwareFinishWidget>(), "title"),
             QStringLiteral("Congratulations!"));
    a.next()->click();
    QCOMPARE(a.dialog->result(), int(QDialog::Accepted));
}

// The device never opens its boot window, so the engine keeps calling it; Yes to the cancel
// question closes the assistant, and destroying it ends the engine's thread without the abort a
// running thread's destruction would cause.
void tst_FirmwareDialog::cancelWhileCatchingClosesWithoutAbort()
{
    UpdateRig rig("arvo_a10.xml", 1, KesFirmware::bootloaderKind(QStringLiteral("Arvo A10")));
    QVERIFY(rig.open());
    FakePorts ports({rig.line->portName()});
    kes::Options options;
    Assistant a(&m_catalogue, &options);
    a.next()->click();
    a.select(QStringLiteral("Arvo A10"));
    a.next()->click();
    a.next()->click();
    auto *progress = a.pageWidget<FirmwareProgressWidget>();
    // Waiting for the engine's port to open makes sure the run has really started before
    // cancelling.
    QSignalSpy opened(progress->engine(), &KesComm::openSucceed);
    // QPointer becomes null once the QThread object is deleted. That lets the test see the thread
    // end after the dialog is destroyed.
    QPointer<QThread> thread = progress->engine()->thread();
    a.next()->click();
    // The thread must still be running at the moment reject is called.
    QVERIFY(opened.wait(kRunMs));
    QVERIFY(thread->isRunning());

    kestest::ModalAnswerer yes([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::Yes)->click();
    });
    a.dialog->reject();
    QCOMPARE(a.dialog->result(), int(QDialog::Rejected));
    QVERIFY(!a.dialog->succeeded());
    // Destroying the dialog while the engine's thread still runs is the case under test.
    a.dialog.reset();
    // The thread is expected to finish and delete itself within kRunMs.
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), kRunMs);
    // The port chosen for the run stays saved after the cancel.
    QCOMPARE(options.recoveryPort, rig.line->portName());
}

void tst_FirmwareDialog::cancelBeforeTheEngineTakesItsRequestStillReachesIt_data()
{
    QTest::addColumn<bool>("recovery");
    QTest::newRow("update") << false;
    QTest::newRow("recovery") << true;
}

// The user confirms Cancel while the assistant's request is still on its way to the engine,
// which is busy a moment longer and takes it only afterwards. The Cancel reaches it all the
// same: the request fails at once and nothing goes to the servo, whose bootloader would never
// answer the catch.
void tst_FirmwareDialog::cancelBeforeTheEngineTakesItsRequestStillReachesIt()
{
    QFETCH(bool, recovery);
    // The same servo and request as in the update tests, built here without the assistant.
    UpdateRig rig("sim-kx20.xml", 1, 2);
    const KesFirmware::UpdateParam param = servoAt1Mbps(rig);
    QVERIFY(rig.line && rig.line->isValid());
    // A silent bootloader would never answer, so if anything reached the servo the run would hang
    // instead of failing at once.
    rig.sim([](kestest::SimFirmwareDevice &d) {
        d.textBootloader().setSilent(true);
        d.setPowerCycleAtWake(true);
        return 0;
    });
    FakePorts ports({rig.line->portName()});
    kes::Options options;
    // Update mode needs a real installed version; recovery uses the default of -1.
    Assistant a(&m_catalogue, &options, recovery ? -1 : 40);
    a.fastEngine();
    KesFirmware *engine = a.pageWidget<FirmwareProgressWidget>()->engine();
    QPointer<QThread> thread = engine->thread();
    // Records the engine's results as text, such as "failed:<reason>".
    SignalLog results(engine);
    if (recovery) {
        a.next()->click();
        a.select(QStringLiteral("Lumo L5"));
        a.next()->click();
        a.next()->click();
    } else {
        a.dialog->setUpdateParam(param);
        a.next()->click();
    }

    // The engine's thread is kept in a step of its own while the request is sent.
    auto inside = std::make_shared<QSemaphore>();
    auto gate = std::make_shared<QSemaphore>();
    // Queued onto the engine's thread, where it blocks until the gate opens or kRunMs has passed.
    QMetaObject::invokeMethod(
        engine,
        [inside, gate] {
            inside->release();
            gate->tryAcquire(1, kRunMs);
        },
        Qt::QueuedConnection);
    // Once inside is acquired, the engine is known to be blocked before Next sends the request.
    QVERIFY(inside->tryAcquire(1, kRunMs));
    // The request now waits in the engine's queue behind the blocked step.
    a.next()->click();
    QCOMPARE(a.page(), int(FirmwareDialog::Progress));
    kestest::ModalAnswerer yes([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::Yes)->click();
    });
    a.dialog->reject();
    QCOMPARE(a.dialog->result(), int(QDialog::Rejected));
    // Opening the gate lets the engine take the request. The cancel has already been given by
    // then.
    gate->release();

    QTRY_COMPARE_WITH_TIMEOUT(results.results(),
                              QStringList{QStringLiteral("failed:Cancelled before it started")},
                              kRunMs);
    // An empty rig log shows that no bytes went to the device.
    QVERIFY2(rig.log().isEmpty(), qPrintable(rig.log().join(" | ")));
    QVERIFY(!a.dialog->succeeded());
    a.dialog.reset();
    // Destroying the dialog ends the engine's thread, as in the other cancel tests.
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), kRunMs);
}

// An engine in a blocking step that neither sees the cancel nor the stop request outlasts the
// owner's wait: its thread is detached and deletes itself, with the engine, when the step ends.
void tst_FirmwareDialog::engineStuckPastTheWaitIsLeftToFinishOnItsOwn()
{
    // Stands in for the dialog as the owner of the engine and its thread.
    auto owner = std::make_unique<QObject>();
    QThread *raw = nullptr;
    // Returns the engine and writes its thread into raw.
    KesFirmware *engine = kes::firmwarepage::startEngine(owner.get(), &raw);
    QPointer<QThread> thread = raw;
    QPointer<KesFirmware> watched = engine;
    std::atomic<bool> release{false};
    std::atomic<bool> stuck{false};
    bool reported = false;
    // The owner is the connection's context, so destroying it drops this connection. "reported"
    // should then stay false when the late failure is emitted.
    connect(engine, &KesFirmware::firmware_failed, owner.get(), [&] { reported = true; });
    // Queued to the engine's thread, which then loops until release is set.
    QMetaObject::invokeMethod(engine, [engine, &release, &stuck] {
        stuck = true;
        while (!release)
            QThread::msleep(5);
        emit engine->firmware_failed(QStringLiteral("late"));
    });
    // Waits until the thread is known to be inside the blocking step.
    QTRY_VERIFY(stuck);

    // The step never sees the stop, so the wait runs out with the thread still busy.
    kes::firmwarepage::stopEngine(raw, engine, owner.get());
    QVERIFY(thread);
    QVERIFY(thread->isRunning());
    // After the stop, the thread has no parent, so destroying the owner no longer deletes it.
    QVERIFY(!thread->parent());
    owner.reset(); // would abort if it still owned the running thread
    // Ends the step. The thread then finishes and deletes itself.
    release = true;
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), kRunMs);
    // The engine was deleted together with its thread.
    QVERIFY(watched.isNull());
    // The failure emitted after the owner was gone reached nobody.
    QVERIFY(!reported);
}

void tst_FirmwareDialog::failedUpdateTellsWhereItLeftTheDevice()
{
    // The new image runs at 57600 and never takes its old rate back.
    ServoUpdate update(&m_catalogue);
    QVERIFY(update.opened());
    // Both answers to the rate write are lost, so the engine gives up after switching the device.
    update.loseAnswers(QStringLiteral("2.0 write 8=3"), 2);
    Assistant &a = update.a;
    a.next()->click();
    a.next()->click();
    QTRY_COMPARE_WITH_TIMEOUT(a.buttons(), QStringLiteral("-|Next"), kRunMs);
    QVERIFY(!a.dialog->succeeded());
    // This failure was shown in the assistant, unlike the case of a run cancelled before it ended.
    QVERIFY(a.dialog->resultShown());
    QCOMPARE(
        a.label(a.pageWidget<FirmwareProgressWidget>(), "info"),
        QStringLiteral("Bootloader Restart Failed\nThe device may now listen at 57600 bps with "
                       "protocol 2.0. Firmware Recovery can bring it back."));
}

// Cancel while the engine still talks to the application, after it has switched the device's
// rate: the engine ends after the assistant has closed. Its failure still reaches whoever
// follows the outcome, with where the device was left, once the engine's thread has ended.
void tst_FirmwareDialog::updateCancelledBeforeTheBootloaderEndsAfterTheAssistantWithItsFailure()
{
    ServoUpdate update(&m_catalogue);
    QVERIFY(update.opened());
    // The rate write's first answer is lost: the engine waits its latency, then retries.
    update.loseAnswers(QStringLiteral("2.0 write 8=1"), 1);
    UpdateRig &rig = update.rig;
    Assistant &a = update.a;
    // Built from the engine and its thread before the run, so it can outlive the dialog and still
    // receive the engine's end.
    auto outcome = std::make_unique<FirmwareOutcome>(a.dialog->engine(), a.dialog->engineThread());
    QPointer<QThread> thread = a.dialog->engineThread();
    QSignalSpy ended(outcome.get(), &FirmwareOutcome::ended);
    a.next()->click();
    a.next()->click();
    // Waits until the rate write has gone out at 1 Mbps, the point where the device begins to
    // move.
    QTRY_VERIFY_WITH_TIMEOUT(rig.log().contains(QStringLiteral("1000000 2.0 write 8=1")), kRunMs);

    kestest::ModalAnswerer yes([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::Yes)->click();
    });
    a.dialog->reject();
    // The cancel closed the assistant before any result could be shown in it.
    QVERIFY(!a.dialog->resultShown());
    a.dialog.reset();
    // Tells the outcome the dialog is gone, so it now waits for the engine's end on its own.
    outcome->ownerGone();
    QVERIFY(ended.wait(kRunMs));
    // The thread may already have been deleted, or may only have finished.
    QVERIFY(thread.isNull() || thread->isFinished());
    QVERIFY(outcome->failed());
    QVERIFY(outcome->deviceMoved());
    // The cancel is looked for only while the bootloader is caught: the engine goes on with its
    // step, whose retry finds the servo already gone to 57600.
    QCOMPARE(outcome->failure(),
             QStringLiteral("Kestrix Reboot Failed\nThe device may now listen at 57600 bps with "
                            "protocol 2.0. Firmware Recovery can bring it back."));
}

QTEST_MAIN(tst_FirmwareDialog)
#include "tst_firmwaredialog.moc"
