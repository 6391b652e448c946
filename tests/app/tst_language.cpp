#include "app/configfile.h"
#include "app/mainwindow.h"
#include "connectionrig.h"
#include "freshhome.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QRawFont>
#include <QToolBar>
#include <QtTest>

// Switching between English and Korean at run time, and what the start-up language sets.
class tst_Language : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void switchesCataloguesStyleAndMenu_data();
    void switchesCataloguesStyleAndMenu();
    void titleCarriesTheVersionOnceAfterEverySwitch();
    void menuSwitchKeepsTheApplicationStyleOfTheStart();
    void storedKoreanAppliesToTheWholeApplication();
    void everySwitchWritesConfig();

    // Korean texts
    void styleFontsDrawHangul_data();
    void styleFontsDrawHangul();
    void stateTextsKeepTheirStateThroughASwitch_data();
    void stateTextsKeepTheirStateThroughASwitch();

private:
    static QAction *action(MainWindow &w, const char *name)
    {
        return w.findChild<QAction *>(QLatin1String(name));
    }
};

namespace {
const QString koreanStyle =
    QStringLiteral("QWidget { font-family: 'Malgun Gothic', NanumGothic; }");
const QString englishStyle = QStringLiteral("QWidget { font-family: Roboto, NanumGothic; }");

QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

void tst_Language::cleanup()
{
    QFile::remove(ConfigFile::defaultPath());
    qApp->setStyleSheet(QString());
}

void tst_Language::switchesCataloguesStyleAndMenu_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("scan");    // program text
    QTest::addColumn<QString>("cancel");  // toolkit text
    QTest::addColumn<QString>("toolTip"); // tool-bar Scan
    QTest::newRow("ko") << "ko"
                        << "ko" << koreanStyle << QStringLiteral("검색") << QStringLiteral("취소")
                        << QStringLiteral("Kestrix 검색");
    QTest::newRow("en") << "en"
                        << "en" << englishStyle << "Scan"
                        << "Cancel"
                        << "Scan Kestrix";
    QTest::newRow("unknown code") << "fr"
                                  << "en" << englishStyle << "Scan"
                                  << "Cancel"
                                  << "Scan Kestrix";
    QTest::newRow("empty code") << ""
                                << "en" << englishStyle << "Scan"
                                << "Cancel"
                                << "Scan Kestrix";
}

void tst_Language::switchesCataloguesStyleAndMenu()
{
    QFETCH(QString, code);
    QFETCH(QString, language);
    QFETCH(QString, style);
    QFETCH(QString, scan);
    QFETCH(QString, cancel);
    QFETCH(QString, toolTip);
    MainWindow w;
    w.setLanguage(code, false);
    QCOMPARE(w.options().language, language);
    QCOMPARE(w.styleSheet(), style);
    QCOMPARE(action(w, "actionKorean")->isChecked(), language == "ko");
    QCOMPARE(action(w, "actionEnglish")->isChecked(), language == "en");
    QCOMPARE(translated("MainWindow", "Scan"), scan);
    QCOMPARE(translated("QProgressDialog", "Cancel"), cancel);
    QCOMPARE(action(w, "actionScan")->text(), scan);
    QCOMPARE(w.toolBarActions().first()->toolTip(), toolTip);
    w.setLanguage("en", false);
}

void tst_Language::titleCarriesTheVersionOnceAfterEverySwitch()
{
    MainWindow w;
    w.show();
    const QString title = QStringLiteral("Kestrix Quillon 2.0 - v2.1.5.7");
    for (const char *code : {"ko", "ko", "en", "ko", "en"}) {
        action(w, QByteArray(code) == "ko" ? "actionKorean" : "actionEnglish")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(w.windowTitle(), title);
        const QString menu = w.menuBar()->actions().first()->text();
        QCOMPARE(menu,
                 QByteArray(code) == "ko" ? QStringLiteral("장치") : QStringLiteral("Device"));
    }
    w.close();
}

void tst_Language::menuSwitchKeepsTheApplicationStyleOfTheStart()
{
    MainWindow w; // starts in the system language, which is English here
    QCOMPARE(qApp->styleSheet(), englishStyle);
    action(w, "actionKorean")->trigger();
    QCOMPARE(w.styleSheet(), koreanStyle);
    QCOMPARE(qApp->styleSheet(), englishStyle);
    action(w, "actionEnglish")->trigger();
}

void tst_Language::storedKoreanAppliesToTheWholeApplication()
{
    {
        MainWindow first;
        first.setLanguage("ko", false); // stored in config.xml
    }
    MainWindow w;
    QCOMPARE(w.options().language, QStringLiteral("ko"));
    QCOMPARE(qApp->styleSheet(), koreanStyle);
    action(w, "actionEnglish")->trigger();
    QCOMPARE(w.styleSheet(), englishStyle);
    QCOMPARE(qApp->styleSheet(), koreanStyle); // only the main window follows a menu switch
}

void tst_Language::everySwitchWritesConfig()
{
    MainWindow w;
    for (const char *name : {"actionKorean", "actionKorean", "actionEnglish"}) {
        QFile::remove(ConfigFile::defaultPath());
        action(w, name)->trigger();
        QVERIFY2(QFile::exists(ConfigFile::defaultPath()), name);
        QFile file(ConfigFile::defaultPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray code = QByteArray(name) == "actionKorean" ? "ko" : "en";
        QVERIFY(file.readAll().contains("language=\"" + code + "\""));
    }
}

void tst_Language::styleFontsDrawHangul_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("Korean") << "ko";
    QTest::newRow("English (the language menu reads 한국어)") << "en";
}

void tst_Language::styleFontsDrawHangul()
{
    QFETCH(QString, code);
    MainWindow w;
    w.setLanguage(code, false);
    w.ensurePolished();
    const QRawFont font = QRawFont::fromFont(w.font(), QFontDatabase::Korean);
    QVERIFY2(font.isValid(), qPrintable(w.font().families().join(", ")));
    QVERIFY2(font.supportsCharacter(QChar(0xD55C)) && font.supportsCharacter(QChar(0xAD6D)),
             qPrintable(font.familyName() + " from " + w.font().families().join(", ")));
    w.setLanguage("en", false);
}

void tst_Language::stateTextsKeepTheirStateThroughASwitch_data()
{
    QTest::addColumn<bool>("graph");
    QTest::newRow("connected") << false;
    QTest::newRow("connected, graph running") << true;
}

// The form's retranslation puts back "Connect" and "Start";
// what the window showed for its state must come back in the new language instead.
void tst_Language::stateTextsKeepTheirStateThroughASwitch()
{
    QFETCH(bool, graph);
    kestest::PtyBus bus;
    bus.add("arvo_a10.xml", 1)->setItemValue("Baud Rate (Bus)", 34);
    bus.open();
    MainWindow w;
    kestest::DeviceTreeRig tree(w.registry());
    kes::DeviceInfo *device = tree.add(kestest::foundDevice(0, bus.port(), 57600, 1, 1110, "1.0"));
    w.onDeviceSelectionChanged(1110, device);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 5000);
    if (graph)
        w.startGraph();

    struct Expected
    {
        const char *code, *connect, *toolBar, *start;
    };
    const Expected rows[] = {
        {"ko", "연결 해제", "Kestrix 연결 해제", graph ? "중지" : "시작"},
        {"en", "Disconnect", "Disconnect Kestrix", graph ? "Stop" : "Start"},
    };
    for (const Expected &e : rows) {
        w.setLanguage(QLatin1String(e.code), false);
        QCoreApplication::processEvents();
        QCOMPARE(action(w, "actionConnect")->text(), QString::fromUtf8(e.connect));
        QCOMPARE(w.toolBarActions().at(1)->toolTip(), QString::fromUtf8(e.toolBar));
        QCOMPARE(action(w, "actionStart")->text(), QString::fromUtf8(e.start));
    }
    if (graph)
        w.stopGraph();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_Language)
#include "tst_language.moc"
