/*
 * Checks the device descriptions loaded from the resource folder ":/device/xml/" into a
 * kes::ModelRegistry. The cases cover the set of model numbers, each model's name, type and table
 * size, item addresses and absences, mode set and condition strings, error codes and multiturn
 * limits, and the model-name tables kept in constants. initTestCase loads everything once, and the
 * other cases only read m_registry and m_names. The two schema cases instead read the XML sources
 * under the KES_SOURCE_DIR environment variable and run the external xmllint tool, so they fail
 * when it is not on PATH.
 */
#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "devmodel/modelregistry.h"

#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The descriptions embedded in the program: every one loads, has the table size and the items
// the rest of the program looks up, and is valid against the schema.
class tst_ShippedDescriptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyDescriptionLoads();
    void descriptionHasItsTable_data();
    void descriptionHasItsTable();
    void indirectItemsMatchTheByteExamples();
    void modesErrorCodesAndMultiturnFitTheirModel_data();
    void modesErrorCodesAndMultiturnFitTheirModel();
    void modelTablesNameShippedModels();
    void descriptionsAreValidAgainstTheSchema();
    void schemaRejectsAMisspeltAttribute();

private:
    // Builds a path under KES_SOURCE_DIR/resources/devices/; an empty name gives the folder
    // itself. If the variable is unset, QDir of an empty string means the current directory.
    QString sourceFile(const QString &name) const;

    kestest::TempHome m_home;
    kes::ModelRegistry m_registry;
    QStringList m_names;
};

void tst_ShippedDescriptions::initTestCase()
{
    // Loads once for every case; the registry gets one ModelInfo per description, and m_names
    // collects item names, leaving hidden ones out, as everyDescriptionLoads checks.
    kes::loadDevices(m_registry, ":/device/xml/", m_names, false);
}

QString tst_ShippedDescriptions::sourceFile(const QString &name) const
{
    return QDir(QString::fromLocal8Bit(qgetenv("KES_SOURCE_DIR")))
        .filePath("resources/devices/" + name);
}

void tst_ShippedDescriptions::everyDescriptionLoads()
{
    // Lists every model number in ascending order, as the registry returns them; adding or
    // removing a description changes this list and the file count compared in the schema test.
    QCOMPARE(m_registry.keys(),
             (QList<quint16>{0, 400, 450, 1110, 1112, 2120, 3130, 3300, 4140, 5105}));
    for (const kes::ModelInfo &model : qAsConst(m_registry)) {
        // Every model loaded from the embedded resources must have external unset and at least one
        // item.
        QVERIFY(!model.external);
        QVERIFY2(!model.itemsByName.isEmpty(), qPrintable(model.name));
    }
    QVERIFY(m_names.contains("Realtime Tick"));
    // Brisk B20 does define QC Command at 504 (see the table rows), so hiding removes a name from
    // m_names but not from the model's itemsByName.
    QVERIFY(!m_names.contains("QC Command")); // hidden
}

void tst_ShippedDescriptions::descriptionHasItsTable_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("tableSize");
    QTest::addColumn<QStringList>("items"); // "Name@address"
    QTest::addColumn<QStringList>("absent");

    // The address layout shared by most models; rows whose layout differs, such as the protocol
    // 1.0 servo with ID at 3, list every item themselves.
    const QStringList common{"Model Number@0", "ID@7", "Firmware Version@6"};
    // Model 0 has only Model Number at address 0 and a table size of 0.
    QTest::newRow("unknown") << 0 << "Unknown"
                             << "Unknown" << 0 << QStringList{"Model Number@0"} << QStringList{};
    QTest::newRow("protocol 1.0 servo") << 1110 << "Arvo A10"
                                        << "Kestrix1" << 208
                                        << QStringList{"Model Number@0",
                                                       "Firmware Version@2",
                                                       "ID@3",
                                                       "Baud Rate (Bus)@4",
                                                       "Return Delay Time@5",
                                                       "Torque Enable@24",
                                                       "LED@25",
                                                       "Goal Position@30",
                                                       "Present Position@36",
                                                       "Present Load@40",
                                                       "Error History Data 1@204"}
                                        << QStringList{"Protocol Type"};
    // With a table size of 662 the last valid address is 661, which is where Indirect Data 56
    // sits. Address 29 at 578 and address 56 at 632 are 54 bytes apart, which is 27 steps of two
    // bytes.
    QTest::newRow("protocol 2.0 servo") << 2120 << "Brisk B20"
                                        << "Kestrix2" << 662
                                        << common + QStringList{"Baud Rate (Bus)@8",
                                                                "Drive Mode@10",
                                                                "Protocol Type@13",
                                                                "Velocity Limit@44",
                                                                "Mate ID@61",
                                                                "Torque Enable@64",
                                                                "LED@65",
                                                                "Mate Torque Enable@66",
                                                                "Hardware Error Status@70",
                                                                "Error Code@72",
                                                                "Profile Acceleration@108",
                                                                "Profile Velocity@112",
                                                                "Goal Position@116",
                                                                "Realtime Tick@120",
                                                                "Moving Status@123",
                                                                "Present Position@132",
                                                                "Position Raw@500",
                                                                "QC Command@504",
                                                                "QC Response@505",
                                                                "QC Address@506",
                                                                "QC Data@508",
                                                                "Indirect Address 1@168",
                                                                "Indirect Data 1@224",
                                                                "Indirect Address 29@578",
                                                                "Indirect Address 56@632",
                                                                "Indirect Data 56@661"}
                                        << QStringList{"LED Red"};
    // Has separate red, green and blue LED items at 65 to 67, so the single "LED" item must not
    // exist.
    QTest::newRow("drive with Modbus switch") << 3130 << "Corvan D30"
                                              << "Kestrix2" << 147
                                              << common + QStringList{"Baud Rate (Bus)@8",
                                                                      "Protocol Type@13",
                                                                      "Gear Ratio Numerator@16",
                                                                      "Torque Enable@64",
                                                                      "LED Red@65",
                                                                      "LED Green@66",
                                                                      "LED Blue@67",
                                                                      "Hardware Error Status@70",
                                                                      "Error Code@72",
                                                                      "Goal Position@116",
                                                                      "Realtime Tick@120",
                                                                      "Present Position@132"}
                                              << QStringList{"LED", "Mate ID"};
    QTest::newRow("module without baud rate")
        << 5105 << "Lumo L5"
        << "Kestrix2" << 147 << common + QStringList{"LED@65", "Realtime Tick@120"}
        << QStringList{"Baud Rate (Bus)"};
    // The two controller boards share the same table size and addresses and differ only in number
    // and name.
    QTest::newRow("controller board")
        << 400 << "Nivero"
        << "Controller2" << 14 << common + QStringList{"Dump Size@8", "Baud Rate (Bus)@12"}
        << QStringList{};
    QTest::newRow("second controller board")
        << 450 << "Nivero Mini"
        << "Controller2" << 14 << common + QStringList{"Dump Size@8", "Baud Rate (Bus)@12"}
        << QStringList{};
    QTest::newRow("motor-controller drive") << 4140 << "Doran M40"
                                            << "Kestrix2" << 122
                                            << common + QStringList{"Motor Type@20",
                                                                    "Encoder 1 Type@48",
                                                                    "Commutation Mode@64",
                                                                    "Gear Reduction Numerator@72",
                                                                    "Digital Output 1 Mode@84",
                                                                    "Brake Off Time@90",
                                                                    "Error History Count@104",
                                                                    "Error History Index@105",
                                                                    "Error History Data 1@106",
                                                                    "Error History Data 4@112"}
                                            << QStringList{"Encoder 2 Type"};
    QTest::newRow("Ethernet bridge")
        << 3300 << "Vantrel E1"
        << "Vantrel" << 66
        << common + QStringList{"Baud Rate (Bus)@8", "Local IP@20", "Local Port@24"}
        << QStringList{};
}

// Each entry is split at '@'; for "Goal Position@116", section('@', 0, 0) gives the name and
// section('@', 1) gives 116. value(name, nullptr) returns null for a missing item, so QVERIFY2
// stops the row before the dereference.
void tst_ShippedDescriptions::descriptionHasItsTable()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, tableSize);
    QFETCH(QStringList, items);
    QFETCH(QStringList, absent);
    QVERIFY(m_registry.contains(quint16(number)));
    const kes::ModelInfo &model = m_registry[quint16(number)];
    QCOMPARE(model.name, name);
    QCOMPARE(model.type, type);
    QCOMPARE(int(model.tableSize), tableSize);
    for (const QString &entry : items) {
        const QString itemName = entry.section('@', 0, 0);
        const kes::Item *item = model.itemsByName.value(itemName, nullptr);
        QVERIFY2(item, qPrintable(itemName));
        QCOMPARE(int(item->address), entry.section('@', 1).toInt());
    }
    for (const QString &itemName : absent)
        QVERIFY2(!model.itemsByName.contains(itemName), qPrintable(itemName));
    // the devices the simulated bus plays start from these values
    QCOMPARE(model.itemsByName.value("Model Number")->init, number);
}

void tst_ShippedDescriptions::indirectItemsMatchTheByteExamples()
{
    // The servo's categories, calibration, firmware and limits are read from the loaded model and
    // compared with fixed values.
    const kes::ModelInfo &servo = m_registry[2120];
    QStringList categories;
    for (const kes::Category &c : servo.categories)
        categories << c.name;
    // The indirect addresses are grouped into a category named for the range 29 to 56.
    QVERIFY(categories.contains("Indirect Address 29~56"));
    QCOMPARE(servo.calibrationKind, 1);
    QCOMPARE(servo.latestFirmware, quint8(45));
    // The firmware path names the same number, 45, as latestFirmware.
    QCOMPARE(servo.firmwarePath, QString(":fw/fw/brisk_b20_45.ecp"));
    QCOMPARE(m_registry[3130].resolution, 1048576);
    QCOMPARE(m_registry[3130].calibrationKind, 0);
    // The three model types each carry a different minMaxType: 1, 2 and 3.
    QCOMPARE(m_registry[1110].minMaxType, 1);
    QCOMPARE(servo.minMaxType, 2);
    QCOMPARE(m_registry[3130].minMaxType, 3);
    // the protocol-type item of the drive reaches the Modbus value 10, the servo's does not
    const kes::Item *driveType = m_registry[3130].itemsByName.value("Protocol Type");
    QVERIFY(driveType->min.toInt() <= 10 && driveType->max.toInt() >= 10);
    QVERIFY(servo.itemsByName.value("Protocol Type")->max.toInt() < 10);
    // The starting ID depends on the model: 252 for the bridge and 200 for the board, both read
    // from the ID item's init.
    QCOMPARE(m_registry[3300].itemsByName.value("ID")->init, 252);
    QCOMPARE(m_registry[400].itemsByName.value("ID")->init, 200);
}

// The control panel switches operating modes by these records and names error codes by them:
// every mode has a known name and sets and tests the same item of its model.
void tst_ShippedDescriptions::modesErrorCodesAndMultiturnFitTheirModel_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("modes");
    // Error codes are compared as written in the description, with leading zeros kept, such as
    // "01".
    QTest::addColumn<QStringList>("errorCodes"); // "code|name"
    QTest::addColumn<int>("multiturnMin");
    QTest::addColumn<int>("multiturnMax");
    // Six modes, no error codes and a multiturn range of -256 to 256.
    QTest::newRow("protocol 2.0 servo") << 2120 << QStringList{"Current",
                                                               "Velocity",
                                                               "Position",
                                                               "Extended Position",
                                                               "Current-based Position",
                                                               "PWM"}
                                        << QStringList{} << -256 << 256;
    QTest::newRow("drive with Modbus switch")
        << 3130 << QStringList{"Current", "Velocity", "Position", "Extended Position"}
        << QStringList{"01|Over voltage", "02|Under voltage", "10|Over current",
                       "21|Encoder signal lost", "8001|Bus watchdog expired"}
        << -32768 << 32767;
    // The protocol 1.0 servo has no modes, no error codes and both multiturn limits at 0.
    QTest::newRow("protocol 1.0 servo") << 1110 << QStringList{} << QStringList{} << 0 << 0;
    QTest::newRow("protocol 1.0 wheel servo")
        << 1112 << QStringList{"Joint", "Wheel"} << QStringList{} << 0 << 0;
}

void tst_ShippedDescriptions::modesErrorCodesAndMultiturnFitTheirModel()
{
    QFETCH(int, number);
    QFETCH(QStringList, modes);
    QFETCH(QStringList, errorCodes);
    QFETCH(int, multiturnMin);
    QFETCH(int, multiturnMax);
    const kes::ModelInfo &model = m_registry[quint16(number)];
    // Any mode whose name is not one of these constants fails the row.
    const QStringList known{kes::itemJoint,
                            kes::itemWheel,
                            kes::itemMultiturn,
                            kes::itemCurrent,
                            kes::itemVelocity,
                            kes::itemPwm,
                            kes::itemPosition,
                            kes::itemExtendedPosition,
                            kes::itemCurrentBasedPosition};
    // Setting a mode writes exactly what its condition then finds.
    const QRegularExpression set("^addr(\\d+)=(\\d+)$");
    // The condition uses "==" where the set uses "="; for example, "addr11=3" at index i must pair
    // with "addr11==3" at the same index.
    const QRegularExpression test("^addr(\\d+)==(\\d+)$");
    QStringList names;
    for (const kes::ModelMode &mode : model.modes) {
        names << mode.name;
        QVERIFY2(known.contains(mode.name), qPrintable(mode.name));
        const QStringList sets = mode.set.split(',');
        const QStringList tests = mode.condition.split(',');
        // Equal counts let index i pair each set term with its condition term.
        QCOMPARE(sets.size(), tests.size());
        for (int i = 0; i < sets.size(); ++i) {
            const QRegularExpressionMatch s = set.match(sets[i]);
            const QRegularExpressionMatch t = test.match(tests[i]);
            QVERIFY2(s.hasMatch() && t.hasMatch(), qPrintable(mode.set + " / " + mode.condition));
            QCOMPARE(s.captured(1), t.captured(1));
            QCOMPARE(s.captured(2), t.captured(2));
            // The written address must be the start of an item in the model, not a byte inside
            // one.
            QVERIFY(model.itemsByAddress.contains(s.captured(1).toInt()));
        }
    }
    // The mode names must also appear in the order the row lists them.
    QCOMPARE(names, modes);
    QStringList codes;
    for (const kes::ErrorCode &code : model.errorCodes)
        codes << code.code + '|' + code.name;
    // Codes are compared in the order the description lists them, as "code|name" strings.
    QCOMPARE(codes, errorCodes);
    QCOMPARE(model.multiturnMin, multiturnMin);
    QCOMPARE(model.multiturnMax, multiturnMax);
}

void tst_ShippedDescriptions::modelTablesNameShippedModels()
{
    QStringList names;
    // Collects every loaded model name, and each name in the program's model tables must be among
    // them.
    for (const kes::ModelInfo &model : qAsConst(m_registry))
        names << model.name;
    for (const QString &name : kes::calibrationModels)
        QVERIFY2(names.contains(name), qPrintable(name));
    for (const auto &pair : kes::modelCatalogue)
        QVERIFY2(names.contains(pair.second), qPrintable(pair.second));
    // The catalogue's last entry must be the board name.
    QCOMPARE(kes::modelCatalogue.last().second, kes::boardName);
}

void tst_ShippedDescriptions::descriptionsAreValidAgainstTheSchema()
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    QVERIFY2(!xmllint.isEmpty(), "xmllint (Debian package libxml2-utils) is needed");
    // An empty name resolves to the description folder itself.
    const QDir folder(sourceFile(QString()));
    // Sorted list of the XML files; device.xsd does not match "*.xml".
    const QStringList files = folder.entryList({"*.xml"}, QDir::Files, QDir::Name);
    // Ties the source folder to the embedded set, so a description added to one place but not the
    // other fails here.
    QCOMPARE(files.size(), m_registry.size());
    for (const QString &file : files) {
        QProcess lint;
        // --noout suppresses the document output and --schema validates against device.xsd;
        // xmllint exits with a non-zero code when validation fails.
        lint.start(xmllint,
                   {"--noout", "--schema", folder.filePath("device.xsd"), folder.filePath(file)});
        QVERIFY(lint.waitForFinished(60000));
        // Puts xmllint's error output into the failure message.
        QVERIFY2(lint.exitCode() == 0, qPrintable(file + ": " + lint.readAllStandardError()));
    }
}

void tst_ShippedDescriptions::schemaRejectsAMisspeltAttribute()
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    QVERIFY2(!xmllint.isEmpty(), "xmllint (Debian package libxml2-utils) is needed");
    QFile original(sourceFile("vantrel_e1.xml"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray text = original.readAll();
    // Checks that the attribute exists, so the replacement below really changes the file.
    QVERIFY(text.contains("Address=\"24\""));
    // QByteArray::replace changes every occurrence, so each Address="24" becomes the misspelt
    // attribute.
    text.replace("Address=\"24\"", "Adress=\"24\"");
    // The temporary folder and the broken copy are removed when the test function returns.
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.xml"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(text);
    // Closing flushes the data before xmllint reads the file.
    broken.close();
    QProcess lint;
    lint.start(xmllint, {"--noout", "--schema", sourceFile("device.xsd"), broken.fileName()});
    QVERIFY(lint.waitForFinished(60000));
    // A non-zero exit shows that the schema rejects an attribute it does not know.
    QVERIFY(lint.exitCode() != 0);
}

// QTEST_GUILESS_MAIN runs the cases without a GUI application; the moc include is needed for the
// Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(tst_ShippedDescriptions)
#include "tst_shippeddescriptions.moc"
