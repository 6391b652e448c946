/*
 * Checks the firmware engine's fixed lookups and its board probe, each slot a self-contained case.
 * Data-driven slots feed rows through QTest columns: model names map to bootloader kinds, failure
 * values map to texts, and file layouts in a temporary folder map to external images. The
 * catalogue and embedded-image slots walk the shipped tables, so every kind must be reached by
 * some model and every release and calibration model must reach a real file. The probe slot builds
 * a pseudo-terminal bus with or without a simulated board and runs the engine against it. It then
 * reads back the instructions the bus saw and the line settings the engine left behind.
 */
#include "firmware/kesfirmware.h"

#include "comm/kesprotocol2.h"
#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "support/ptybus.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates any missing parent folders first, because some cases place images in sub-folders.
// Returns true only when the file opened and every byte was written. The cases depend only on the
// names and suffixes, not on the content.
bool writeFile(const QString &path, const QByteArray &bytes = "image")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using ImageMap = QMap<QString, QString>;

} // namespace

// The engine's fixed tables, its external image folder, its failure texts and the probe for a
// controller board.
class tst_KesFirmware : public QObject
{
    Q_OBJECT
private slots:
    void bootloaderKindIsTheFirstMatchingPrefix_data();
    void bootloaderKindIsTheFirstMatchingPrefix();
    void everyKindIsReachedByACatalogueModel();
    void everyReleaseAndCalibrationImageIsShipped();
    void externalFolderKeysEcpImagesByTheirFirstToken_data();
    void externalFolderKeysEcpImagesByTheirFirstToken();
    void engineTakesTheImagesOfTheAppDataFolder();
    void failureTextsAreFixed_data();
    void failureTextsAreFixed();
    void argumentLessFailureSaysFailed();
    void boardProbeAcceptsOnlyTheTwoBoardModels_data();
    void boardProbeAcceptsOnlyTheTwoBoardModels();
};

// Each row pairs a model name with the kind expected for it. Names that match no prefix fall to
// kind 2, as the bridge, empty, wrong-case and mid-string rows show. Matching is case-sensitive
// and anchored at the start, so "kestrix X1" and "My Arvo A10" both give 2.
void tst_KesFirmware::bootloaderKindIsTheFirstMatchingPrefix_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("kind");
    QTest::newRow("protocol 1.0 servo") << "Arvo A10" << 0;
    QTest::newRow("drive series") << "Corvan D30" << 1;
    QTest::newRow("the one block-mode servo") << "Brisk B20" << 4;
    // "Brisk B2" only begins the name "Brisk B20" that kind 4 needs, so it falls through to the
    // default 2 instead of 4.
    QTest::newRow("a name the full-name row only begins") << "Brisk B2" << 2;
    QTest::newRow("module series") << "Lumo L5" << 3;
    QTest::newRow("house prefix") << "Kestrix X1" << 3;
    QTest::newRow("motor-controller drive") << "Doran M40" << 3;
    QTest::newRow("controller board") << "Nivero" << 5;
    // "Nivero Mini" still gives 5, since the match only asks whether the name starts with the
    // board's name.
    QTest::newRow("any name starting with the board's") << "Nivero Mini" << 5;
    QTest::newRow("Ethernet bridge matches nothing") << "Vantrel E1" << 2;
    QTest::newRow("empty name") << "" << 2;
    QTest::newRow("case counts") << "kestrix X1" << 2;
    QTest::newRow("case counts for the board") << "NIVERO" << 2;
    QTest::newRow("prefix only at the start") << "My Arvo A10" << 2;
}

void tst_KesFirmware::bootloaderKindIsTheFirstMatchingPrefix()
{
    QFETCH(QString, model);
    QFETCH(int, kind);
    QCOMPARE(KesFirmware::bootloaderKind(model), kind);
}

// Maps every catalogue model through bootloaderKind and requires the resulting set to be exactly 0
// to 5. A kind that no shipped model reaches fails the comparison, and so does a kind outside that
// range.
void tst_KesFirmware::everyKindIsReachedByACatalogueModel()
{
    QSet<int> kinds;
    for (const auto &entry : kes::modelCatalogue)
        kinds.insert(KesFirmware::bootloaderKind(entry.second));
    QCOMPARE(kinds, (QSet<int>{0, 1, 2, 3, 4, 5}));
}

void tst_KesFirmware::everyReleaseAndCalibrationImageIsShipped()
{
    KesFirmware engine; // registers the embedded images
    kes::ModelRegistry registry;
    QStringList items;
    kes::loadDevices(registry, QStringLiteral(":/device/xml/"), items, false);
    QVERIFY(!registry.isEmpty());
    qint64 largest = 0;
    for (const kes::ModelInfo &model : qAsConst(registry)) {
        for (const kes::Release &release : model.releases) {
            // Encrypted releases are looked up as .ecp and all others as .bin under the same
            // resource prefix, so a release whose flag is wrong also shows up as a missing file.
            const QString path =
                QStringLiteral(":fw/fw/") + release.fileName +
                (release.encrypt ? QStringLiteral(".ecp") : QStringLiteral(".bin"));
            QVERIFY2(QFile::exists(path), qPrintable(path));
            largest = std::max(largest, QFileInfo(path).size());
        }
    }
    QVERIFY2(largest >= 64 * 1024, "the benchmark needs an image of 64 KiB");

    // The set counts distinct images, so models that share a file count once; exactly two distinct
    // paths must remain.
    QSet<QString> calibrationImages;
    for (const QString &model : kes::calibrationModels) {
        const QString path = KesFirmware::calibrationFirmware(model);
        QVERIFY2(QFile::exists(path), qPrintable(model));
        calibrationImages.insert(path);
    }
    QCOMPARE(calibrationImages.size(), 2);
    // A model outside the calibration list gets an empty path rather than a path to a missing
    // file.
    QVERIFY(KesFirmware::calibrationFirmware(QStringLiteral("Arvo A10")).isEmpty());
}

// The file list is relative to a fresh temporary folder, and the expected map gives each key the
// relative path of the image it should choose.
void tst_KesFirmware::externalFolderKeysEcpImagesByTheirFirstToken_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<ImageMap>("expected");
    QTest::newRow("token before the first underscore")
        << QStringList{"A_V1.ecp"} << ImageMap{{"A", "A_V1.ecp"}};
    QTest::newRow("suffix in any case, sub-folders too")
        << QStringList{"a.ECP", "x/y/B_2.Ecp"} << ImageMap{{"a", "a.ECP"}, {"B", "x/y/B_2.Ecp"}};
    QTest::newRow("no underscore: the whole base name")
        << QStringList{"D.ecp"} << ImageMap{{"D", "D.ecp"}};
    QTest::newRow("base name ends at the first dot")
        << QStringList{"E_1.rev2.ecp"} << ImageMap{{"E", "E_1.rev2.ecp"}};
    QTest::newRow("other suffixes are not images")
        << QStringList{"C.bin", "C_1.ecp.bak", "notes.txt"} << ImageMap{};
    // Full paths compare as strings. "b/A_1.ecp" sorts after "a/A_9.ecp" and "A_2.ecp" because 'b'
    // follows 'a' and lower case follows upper. So the number in the name plays no part in which
    // image wins.
    QTest::newRow("of one token the path sorting last wins")
        << QStringList{"b/A_1.ecp", "a/A_9.ecp", "A_2.ecp"} << ImageMap{{"A", "b/A_1.ecp"}};
}

void tst_KesFirmware::externalFolderKeysEcpImagesByTheirFirstToken()
{
    QFETCH(QStringList, files);
    QFETCH(ImageMap, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &file : files)
        QVERIFY(writeFile(dir.filePath(file)));
    // The scan returns absolute paths, so the expected values are rebased onto the temporary
    // folder before the comparison.
    ImageMap full;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        full.insert(it.key(), dir.filePath(it.value()));
    QCOMPARE(KesFirmware::scanExternalFirmware(dir.path()), full);
}

void tst_KesFirmware::engineTakesTheImagesOfTheAppDataFolder()
{
    // Uses the real application data folder, so it is cleared first in case an earlier failed run
    // left images there. A failing check below would skip the cleanup at the end.
    const QString folder = kes::appDataPath + QStringLiteral("/externalBIN");
    QDir(folder).removeRecursively();
    {
        // This engine is destroyed before any file exists. The second engine is built after the
        // files are written and no rescan is called, so it must pick the images up as it is built.
        KesFirmware engine; // no folder: nothing external
        QVERIFY(engine.externalFirmware().isEmpty());
    }
    // The key keeps its space, "Arvo A10", because only the part before the underscore is taken.
    // The .bin under old/ is ignored for its suffix, since sub-folders are scanned too.
    QVERIFY(writeFile(folder + QStringLiteral("/Arvo A10_v32.ecp")));
    QVERIFY(writeFile(folder + QStringLiteral("/old/Arvo A10_v31.bin")));
    KesFirmware engine;
    QCOMPARE(engine.externalFirmware(),
             (ImageMap{{"Arvo A10", folder + QStringLiteral("/Arvo A10_v32.ecp")}}));
    QDir(folder).removeRecursively();
}

void tst_KesFirmware::failureTextsAreFixed_data()
{
    using F = KesFirmware::Failure;
    QTest::addColumn<F>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("port") << F::PortOpen << "Port Open Failed";
    QTest::newRow("image") << F::FirmwareNotFound << "Firmware Not Found";
    QTest::newRow("type") << F::DeviceTypeUnknown << "Device Type is Unknown";
    QTest::newRow("init") << F::KestrixInit << "Kestrix Init Failed";
    QTest::newRow("reboot") << F::KestrixReboot << "Kestrix Reboot Failed";
    QTest::newRow("entry") << F::BootloaderEntry << "Bootloader Entry Failed";
    QTest::newRow("bootloader") << F::BootloaderError << "Bootloader Error";
    QTest::newRow("transfer") << F::FirmwareTransfer << "Firmware Transfer Failed";
    QTest::newRow("restart bootloader") << F::BootloaderRestart << "Bootloader Restart Failed";
    QTest::newRow("restart device") << F::KestrixRestart << "Kestrix Restart Failed";
    QTest::newRow("torque") << F::KestrixTorqueOff << "Kestrix Torque Off Failed";
}

void tst_KesFirmware::failureTextsAreFixed()
{
    QFETCH(KesFirmware::Failure, failure);
    QFETCH(QString, text);
    QCOMPARE(KesFirmware::failureText(failure), text);
}

// emitFailed with no argument still sends firmware_failed with one string, the word Failed, so a
// listener reading argument 0 finds text.
void tst_KesFirmware::argumentLessFailureSaysFailed()
{
    KesFirmware engine;
    QSignalSpy failed(&engine, &KesFirmware::firmware_failed);
    engine.emitFailed();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Failed"));
}

// Each row holds the board's description file (empty for no device), the model number it reports,
// the probe's expected answer and how many pings the bus must see.
void tst_KesFirmware::boardProbeAcceptsOnlyTheTwoBoardModels_data()
{
    QTest::addColumn<QString>("board"); // description, empty for none
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("pings");
    QTest::newRow("board 400") << "nivero.xml" << 400 << 400 << 1;
    QTest::newRow("board 450") << "nivero_mini.xml" << 450 << 450 << 1;
    // A device at the board's ID answers with model number 401, yet the probe returns 0 because
    // only 400 and 450 are accepted.
    QTest::newRow("another model at ID 200") << "nivero.xml" << 401 << 0 << 1;
    // With nobody answering, the probe pings once more after a pause and still returns 0.
    QTest::newRow("nobody at ID 200: pinged twice") << "" << 0 << 0 << 2;
}

void tst_KesFirmware::boardProbeAcceptsOnlyTheTwoBoardModels()
{
    QFETCH(QString, board);
    QFETCH(int, modelNumber);
    QFETCH(int, answer);
    QFETCH(int, pings);
    kestest::PtyBus bus;
    // The model number is stored in the simulated device before the bus opens, and the line is
    // told which device is the controller board.
    if (!board.isEmpty()) {
        kestest::SimDevice *device = bus.add(board.toLatin1().constData(), kes::boardId);
        QVERIFY(device);
        device->setValue(0, 2, quint32(modelNumber));
        bus.open();
        bus.line->setControllerBoard(device);
    } else {
        bus.open();
    }
    KesFirmware engine;
    // A low 30 ms network delay, checked again at the end to show that the probe restores it.
    engine.setNetworkDelay(30);
    // What the pings wait for during the pause: their latency, and how long a late answer to
    // the first ping is still waited for before the second goes out.
    QStringList pauses;
    // Replaces the engine's pause with a recorder. The test then runs without real waiting and
    // captures the latency and late-reply grace in force at that moment.
    engine.setPause([&](int ms) {
        pauses << QStringLiteral("%1 ms, latency %2, late answer %3 ms")
                      .arg(ms)
                      .arg(engine.protocol2()->latency())
                      .arg(engine.protocol2()->lateReplyGraceMs());
    });

    QCOMPARE(engine.probeBridge(bus.port()), answer);
    QList<int> expectedPings;
    // Each ping appears on the bus as instruction 0x01, so the expected list holds that byte once
    // per ping.
    for (int i = 0; i < pings; ++i)
        expectedPings << 0x01;
    QCOMPARE(bus.instructions2(), expectedPings);
    // The board's replies may take long: the pings wait at least 200 ms for them. The pause
    // before the second ping is all the time a late answer to the first gets.
    if (pings == 2)
        QCOMPARE(pauses, QStringList{"50 ms, latency 200, late answer 50 ms"});
    else
        QVERIFY(pauses.isEmpty());
    // The 30 ms set above reads 200 during the pause, yet afterwards 30 is back. The default grace
    // and 57600 bps are restored, the engine and its serial port are both closed, and the host end
    // of the line shows 57600 as well.
    QCOMPARE(engine.protocol2()->latency(), 30);
    QCOMPARE(engine.protocol2()->lateReplyGraceMs(), KesProtocol::defaultLateReplyGraceMs);
    QCOMPARE(engine.protocol2()->baudrate(), 57600);
    QVERIFY(!engine.isOpen());
    QVERIFY(!engine.serialPort()->isOpen());
    QCOMPARE(bus.line->hostBaudrate(), 57600);
}

QTEST_MAIN(tst_KesFirmware)
#include "tst_kesfirmware.moc"
