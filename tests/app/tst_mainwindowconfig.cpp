#include "app/configfile.h"
#include "app/mainwindow.h"
#include "comm/serialports.h"
#include "devmodel/constants.h"
#include "freshhome.h"
#include "support/modalanswerer.h"
#include "support/protocollist.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/stat.h>

// What the main window does with config.xml at start and when it saves the options: a start
// writes nothing, an unreadable file is reported once, and a save that fails is reported.
class tst_MainWindowConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startWritesNoConfig_data();
    void startWritesNoConfig();
    void unreadableConfigIsReportedOnceNamingTheKeptFile();
    void failedSaveIsReportedToTheUser_data();
    void failedSaveIsReportedToTheUser();
    void nameThatIsNoFileGivesDefaultsAtEveryStart_data();
    void nameThatIsNoFileGivesDefaultsAtEveryStart();

private:
    static QString configPath() { return ConfigFile::defaultPath(); }
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // The start is over once the show event's follow-up has run.
    static bool startFinished(const MainWindow &w)
    {
        return w.options().appVersion == MainWindow::version();
    }
};

void tst_MainWindowConfig::init()
{
    QDir().mkpath(kes::appDataPath);
}

void tst_MainWindowConfig::cleanup()
{
    QFile::remove(kes::appDataPath); // the file that blocked the folder, if any
    QDir(kes::appDataPath).removeRecursively();
}

void tst_MainWindowConfig::startWritesNoConfig_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::newRow("first start") << QByteArray();
    // Elements the writer does not produce would vanish with any write.
    QTest::newRow("readable file")
        << QByteArray("<?xml version=\"1.0\"?>\n<Config language=\"ko\"><Kept by=\"hand\"/>"
                      "<PacketOption><Preset title=\"mine\" value=\"FF\"/></PacketOption>"
                      "</Config>\n");
}

void tst_MainWindowConfig::startWritesNoConfig()
{
    QFETCH(QByteArray, content);
    if (!content.isEmpty())
        QVERIFY(writeBytes(configPath(), content));
    {
        MainWindow w;
        w.show();
        QTRY_VERIFY(startFinished(w));
        QCOMPARE(QFile::exists(configPath()), !content.isEmpty());
        QCOMPARE(readAll(configPath()), content);
        if (!content.isEmpty())
            QCOMPARE(w.options().packet.presets.size(), 1);
        w.close(); // closing still saves the options
    }
    QVERIFY(readAll(configPath()).contains("<PresetList>"));
}

void tst_MainWindowConfig::unreadableConfigIsReportedOnceNamingTheKeptFile()
{
    const QByteArray broken("<?xml version=\"1.0\"?>\n<Config><PacketOption><PresetList>");
    QVERIFY(writeBytes(configPath() + ".bad", "an earlier unreadable file"));
    QVERIFY(writeBytes(configPath(), broken));
    std::unique_ptr<kestest::ModalAnswerer> answerer(kestest::ModalAnswerer::clickButton());
    {
        MainWindow w;
        w.show();
        QTRY_COMPARE(answerer->answered(), 1);
        QTRY_VERIFY(startFinished(w));
        QVERIFY2(answerer->lastText().contains(QDir::toNativeSeparators(configPath() + ".bad.2")),
                 qPrintable(answerer->lastText()));
        QVERIFY(!QFile::exists(configPath())); // nothing written over it at start
        QCOMPARE(readAll(configPath() + ".bad.2"), broken);
        w.close();
    }
    QVERIFY(QFile::exists(configPath()));
    QCOMPARE(readAll(configPath() + ".bad"), QByteArray("an earlier unreadable file"));
    QCOMPARE(readAll(configPath() + ".bad.2"), broken);
    QCOMPARE(answerer->answered(), 1);
}

void tst_MainWindowConfig::failedSaveIsReportedToTheUser_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("language switch") << "actionKorean";
    QTest::newRow("closing the window") << QString();
}

void tst_MainWindowConfig::failedSaveIsReportedToTheUser()
{
    QFETCH(QString, trigger);
    // A file where the data folder belongs: nothing can be written below it.
    QDir(kes::appDataPath).removeRecursively();
    QVERIFY(writeBytes(kes::appDataPath, "in the way"));
    MainWindow w;
    w.show();
    QTRY_VERIFY(startFinished(w));
    std::unique_ptr<kestest::ModalAnswerer> answerer(kestest::ModalAnswerer::clickButton());
    // The report is modal, so it has been answered once the save returns.
    if (trigger.isEmpty())
        w.close();
    else
        w.findChild<QAction *>(trigger)->trigger();
    QCOMPARE(answerer->answered(), 1);
    QVERIFY2(answerer->lastText().contains(QDir::toNativeSeparators(configPath())),
             qPrintable(answerer->lastText()));
}

void tst_MainWindowConfig::nameThatIsNoFileGivesDefaultsAtEveryStart_data()
{
    QTest::addColumn<bool>("fifo"); // otherwise a folder
    QTest::newRow("folder") << false;
    QTest::newRow("FIFO") << true;
}

// A folder or FIFO named config.xml is not an options file: every start has the first-run
// scan protocols, ports and rates, none moves it aside, and the save that cannot replace it
// is reported each time instead of passing for done.
void tst_MainWindowConfig::nameThatIsNoFileGivesDefaultsAtEveryStart()
{
    QFETCH(bool, fifo);
    const QByteArray name = QFile::encodeName(configPath());
    QVERIFY(fifo ? ::mkfifo(name.constData(), 0600) == 0 : QDir().mkdir(configPath()));
    if (!fifo)
        QVERIFY(writeBytes(configPath() + "/notes.txt", "mine"));
    struct Ports
    {
        kes::SerialPortLister previous;
        ~Ports() { kes::setSerialPortLister(previous); }
    } ports{kes::setSerialPortLister([] { return QStringList{"ttyUSB3"}; })};
    std::unique_ptr<kestest::ModalAnswerer> answerer(kestest::ModalAnswerer::clickButton());
    for (int start = 1; start <= 2; ++start) {
        MainWindow w;
        w.show();
        QTRY_VERIFY(startFinished(w));
        const kes::ScanOption &scan = w.options().scan;
        QCOMPARE(kestest::protocolTexts(scan.protocols), (QStringList{"1.0", "2.0"}));
        QCOMPARE(scan.ports, QStringList{"ttyUSB3"});
        QCOMPARE(scan.baudrates, (QVector<qint32>{9600, 57600, 115200, 1000000, 2000000, 3000000,
                                                  4000000, 4500000}));
        QCOMPARE(w.options().packet.presets.size(), 9);
        QCOMPARE(answerer->answered(), start - 1); // nothing to report at the start
        w.close();
        QCOMPARE(answerer->answered(), start);
        QVERIFY2(answerer->lastText().contains(QDir::toNativeSeparators(configPath())),
                 qPrintable(answerer->lastText()));
        const QFileInfo standing(configPath());
        QVERIFY(fifo ? !standing.isDir() && !standing.isFile() && standing.exists()
                     : standing.isDir());
        QVERIFY(!QFileInfo::exists(configPath() + ".bad"));
    }
    if (!fifo)
        QCOMPARE(readAll(configPath() + "/notes.txt"), QByteArray("mine"));
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_MainWindowConfig)
#include "tst_mainwindowconfig.moc"
