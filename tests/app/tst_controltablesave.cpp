/*
 * Drives the main window's save-control-table slot against a small hand-built model and device,
 * with FileNameAnswer answering and counting file questions and BoxRecorder catching message
 * boxes. init rebuilds the model and device before every test and row and deletes the application
 * data folder, so each test begins as a first save. The tests check that nothing is asked when
 * there is nothing to save, that the first save proposes the data folder and writes a header
 * followed by ciphertext that decrypts to the table as indented JSON, that a failed write is
 * reported while its folder is still remembered, and that an empty answer writes nothing.
 */
#include "app/mainwindow.h"
#include "boxrecorder.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "diagnosis/ctdcipher.h"
#include "diagnosis/ctdfile.h"
#include "freshhome.h"
#include "support/fileanswer.h"
#include "testmodel.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// Saving the shown device's control table to a .ctd file.
class tst_ControlTableSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void nothingToSaveOpensNoDialog_data();
    void nothingToSaveOpensNoDialog();
    void firstSaveProposesTheDataFolderAndWritesTheTable();
    void failedSaveIsReportedAndTheFolderRemembered();
    void cancelWritesNothing();

private:
    void save(MainWindow &w)
    {
        // The slot is called by name through the meta-object; a failing QVERIFY here returns only
        // from this helper, not from the calling test.
        QVERIFY(QMetaObject::invokeMethod(&w, "on_actionSaveControlTable_triggered"));
    }

    kestest::TestModel m_model;
    kes::DeviceInfo m_device;
};

void tst_ControlTableSave::init()
{
    m_model = kestest::TestModel();
    m_model.model.name = QStringLiteral("Arvo A10");
    m_model.model.type = QStringLiteral("Kestrix2");
    m_model.add(QStringLiteral("Model Number"), 0, 2, 1010);
    m_model.add(QStringLiteral("ID"), 7, 1, 3);
    // A negative value, so the saved JSON must keep it signed.
    m_model.add(QStringLiteral("Goal Position"), 116, 4, -2048);
    m_model.add(QStringLiteral("Indirect Address 1"), 168, 2, 224, 0);
    m_model.add(QStringLiteral("ID"), 300, 1, 9, 1); // a later item of the same name wins
    m_device = kestest::makeDevice(&m_model.model);
    // With the folder gone, the first save must create it and propose it.
    QDir(kes::appDataPath).removeRecursively();
}

void tst_ControlTableSave::nothingToSaveOpensNoDialog_data()
{
    QTest::addColumn<int>("situation");
    QTest::newRow("no device") << 0;
    QTest::newRow("a group row") << 1;
    QTest::newRow("the panel has no model") << 2;
}

void tst_ControlTableSave::nothingToSaveOpensNoDialog()
{
    QFETCH(int, situation);
    MainWindow w;
    if (situation != 0)
        w.onDeviceSelectionChanged(0, &m_device);
    // Set after selection on the member device, which init rebuilds for every data row.
    m_device.isGroup = situation == 1;
    // Selecting a device hands it to the panel; the third case takes the panel's model away.
    if (situation != 2)
        w.controlWidget()->setDevice(&m_model.model, &m_device);
    else
        w.controlWidget()->clearDevice();
    // An empty answer would act as Cancel if a dialog came; the check is that none comes.
    kestest::FileNameAnswer answer{QString()};
    kestest::BoxRecorder boxes;
    save(w);
    QCOMPARE(answer.dialogs, 0);
    QVERIFY(boxes.seen().isEmpty());
    w.controlWidget()->clearDevice();
}

void tst_ControlTableSave::firstSaveProposesTheDataFolderAndWritesTheTable()
{
    MainWindow w;
    w.onDeviceSelectionChanged(0, &m_device);
    w.controlWidget()->setDevice(&m_model.model, &m_device);
    QTemporaryDir target;
    const QString fileName = target.filePath(QStringLiteral("backup.ctd"));
    auto answer = std::make_unique<kestest::FileNameAnswer>(fileName);
    kestest::BoxRecorder boxes;
    save(w);
    QCOMPARE(answer->dialogs, 1);
    QVERIFY(boxes.seen().isEmpty());
    QCOMPARE(answer->kind, kes::FileNameQuestion::Save);
    QCOMPARE(answer->title, QStringLiteral("Save File"));
    QCOMPARE(answer->folder, kes::appDataPath);
    QVERIFY(QDir(kes::appDataPath).exists());
    // The proposed name is the model name with the .ctd extension inside the data folder.
    QCOMPARE(answer->proposed, kes::appDataPath + QStringLiteral("/Arvo A10.ctd"));
    QCOMPARE(answer->filters, QStringList("ctd (*.ctd)"));

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is a nine-byte plain header followed by ciphertext that CtdCipher with ctdFileKey
    // turns back into JSON.
    QCOMPARE(bytes.left(9), QByteArray("CTDVER001"));
    CtdCipher cipher(kes::ctdFileKey());
    const QByteArray json = cipher.decrypt(bytes.mid(9));
    // Compared byte for byte, so the file must use the same indented layout; QJsonObject keeps
    // keys sorted, so the order in which items were added does not matter.
    QCOMPARE(json, QJsonDocument(QJsonObject{{"Model Number", 1010},
                                             {"ID", 9},
                                             {"Goal Position", -2048},
                                             {"Indirect Address 1", 224}})
                       .toJson(QJsonDocument::Indented));

    // the next save proposes the folder of this one
    answer.reset(); // one answer at a time: each puts back the one it replaced
    answer = std::make_unique<kestest::FileNameAnswer>(QString());
    save(w);
    QCOMPARE(answer->dialogs, 1);
    // The folder of the previous file is proposed now, not the data folder.
    QCOMPARE(answer->folder, target.path());
    w.controlWidget()->clearDevice();
}

void tst_ControlTableSave::failedSaveIsReportedAndTheFolderRemembered()
{
    MainWindow w;
    w.onDeviceSelectionChanged(0, &m_device);
    w.controlWidget()->setDevice(&m_model.model, &m_device);
    QTemporaryDir target;
    const QString fileName = target.filePath(QStringLiteral("gone/backup.ctd"));
    {
        // the folder disappears between the choice and the write
        QVERIFY(QDir(target.path()).mkdir(QStringLiteral("gone")));
        kestest::FileNameAnswer answer(
            kestest::FileNameAnswer::Choose([&](const kes::FileNameQuestion &) {
                // The folder is removed inside the answer, after the choice and before the write,
                // so the write fails.
                QDir(target.filePath(QStringLiteral("gone"))).removeRecursively();
                return fileName;
            }));
        kestest::BoxRecorder boxes;
        save(w);
        QCOMPARE(answer.dialogs, 1);
        // Waits because the box may be recorded after save returns.
        QTRY_COMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen().at(0).title, QStringLiteral("Kestrix Quillon 2.0"));
        QVERIFY(boxes.seen().at(0).text.startsWith(
            QStringLiteral("The control table could not be saved to ")));
    }
    QVERIFY(!QFile::exists(fileName));
    w.controlWidget()->clearDevice();
    w.close(); // stores the remembered folders
    QSettings settings(QStringLiteral("Velmora"), QStringLiteral("KestrixQuillon2"));
    // The folder is remembered even though nothing could be written into it.
    QCOMPARE(settings.value(QStringLiteral("mainWindow/ctdDir")).toString(),
             target.filePath(QStringLiteral("gone")));
}

void tst_ControlTableSave::cancelWritesNothing()
{
    MainWindow w;
    w.onDeviceSelectionChanged(0, &m_device);
    w.controlWidget()->setDevice(&m_model.model, &m_device);
    kestest::FileNameAnswer answer{QString()};
    kestest::BoxRecorder boxes;
    save(w);
    QCOMPARE(answer.dialogs, 1);
    QVERIFY(boxes.seen().isEmpty());
    // The proposed folder holds no .ctd file after the empty answer.
    QVERIFY(QDir(kes::appDataPath).entryList({QStringLiteral("*.ctd")}, QDir::Files).isEmpty());
    w.controlWidget()->clearDevice();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_ControlTableSave)
#include "tst_controltablesave.moc"
