#include "app/configfile.h"
#include "app/mainwindow.h"
#include "connectionrig.h"
#include "discovery/scandialog.h"
#include "freshhome.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QXmlStreamReader>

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
    void applicationFontNamesTheStartStyleFamilies_data();
    void applicationFontNamesTheStartStyleFamilies();

    // Korean texts
    void koreanCatalogueTranslatesEveryEntry();
    void everyTextOfTheWindowsChangesToKorean();
    void styleFontsDrawHangul_data();
    void styleFontsDrawHangul();
    void stateTextsKeepTheirStateThroughASwitch_data();
    void stateTextsKeepTheirStateThroughASwitch();
    void toolBarKeepsItsSpacingAndPaddingFromTheStartThroughASwitch();

private:
    const QFont m_startFont = QGuiApplication::font();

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

// The texts a user reads in a window: actions (menus, menu titles, tool bar), their tool tips,
// labels and buttons; keyed by where they are, so the same place can be compared across
// languages.
QMap<QString, QString> visibleTexts(const QWidget &window)
{
    QMap<QString, QString> texts;
    auto add = [&texts](const QObject *o, const char *what, QString text) {
        text.remove(QLatin1Char('&'));
        if (!text.trimmed().isEmpty())
            texts.insert(
                QStringLiteral("%1 %2 %3")
                        .arg(o->metaObject()->className(), o->objectName(), QLatin1String(what)) +
                    QString::number(quintptr(o), 16),
                text);
    };
    for (const QAction *a : window.findChildren<QAction *>()) {
        if (a->isSeparator())
            continue;
        add(a, "text", a->text());
        if (a->toolTip() != a->text())
            add(a, "toolTip", a->toolTip());
    }
    for (const QLabel *l : window.findChildren<QLabel *>())
        add(l, "text", l->text());
    for (const QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
        add(b, "text", b->text());
        add(b, "toolTip", b->toolTip());
    }
    return texts;
}
} // namespace

void tst_Language::cleanup()
{
    QFile::remove(ConfigFile::defaultPath());
    qApp->setStyleSheet(QString());
    QGuiApplication::setFont(m_startFont);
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

void tst_Language::applicationFontNamesTheStartStyleFamilies_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("families");
    QTest::newRow("English") << "en" << QStringList{"Roboto", "NanumGothic"};
    QTest::newRow("Korean") << "ko" << QStringList{"Malgun Gothic", "NanumGothic"};
}

// The application's font names the families of the start's style sheet, so that what is
// measured before the style sheet reaches it loads the font drawn later; its size stays, and so
// do the fonts a desktop gives a class of widgets (here the menus'; a new application style
// sheet reads them from the desktop again, so the window is made where it is set already).
void tst_Language::applicationFontNamesTheStartStyleFamilies()
{
    QFETCH(QString, code);
    QFETCH(QStringList, families);
    if (code == QLatin1String("ko")) {
        MainWindow first;
        first.setLanguage(code, false); // stored in config.xml
    }
    qApp->setStyleSheet(code == QLatin1String("ko") ? koreanStyle : englishStyle);
    QFont menuFont = m_startFont;
    menuFont.setPointSize(m_startFont.pointSize() + 3);
    QApplication::setFont(menuFont, "QMenu");
    MainWindow w;
    QCOMPARE(QGuiApplication::font().family(), families.first());
    QCOMPARE(QGuiApplication::font().families(), families);
    QCOMPARE(QGuiApplication::font().pointSize(), m_startFont.pointSize());
    QCOMPARE(QApplication::font("QMenu").pointSize(), menuFont.pointSize());
    // a switch from the menu changes the main window's style sheet only, as before
    action(w, code == QLatin1String("ko") ? "actionEnglish" : "actionKorean")->trigger();
    QCOMPARE(QGuiApplication::font().families(), families);
    QApplication::setFont(m_startFont, "QMenu");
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

// A text of the code that lupdate has taken in but nobody has translated stays English in the
// Korean program; scripts/update-translations.sh --check also finds texts not yet taken in.
void tst_Language::koreanCatalogueTranslatesEveryEntry()
{
    QFile file(QStringLiteral(KES_TEST_SOURCE_DIR "/resources/translations/quillon_ko.ts"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QStringList untranslated;
    int entries = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QStringRef type = xml.attributes().value(QLatin1String("type"));
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete")) {
                xml.skipCurrentElement();
                continue;
            }
            ++entries;
            const bool unfinished = type == QLatin1String("unfinished");
            const QString text =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            if (unfinished || text.isEmpty())
                untranslated << context + QStringLiteral(": ") + source;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(entries > 100);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

// Menus, tool bar, status bar and the scan dialog: after the switch every text is Korean
// except the few that read the same in both languages.
void tst_Language::everyTextOfTheWindowsChangesToKorean()
{
    const QStringList same = {
        "English", QStringLiteral("한국어"), "LED", "DC", "CRC", "T", "R",
        // the control table's empty read-outs, the IP editor's dots, the
        // editor pages' arrows, angles and directions
        "-----", ".", QStringLiteral("◀"), QStringLiteral("▶"), QStringLiteral("+90°"),
        QStringLiteral("0°"), QStringLiteral("-90°"), "CCW", "CW",
        // the start page's names, the empty error code and its bit labels
        "Velmora", "Kestrix", "Knowbase", "0000", "0", "1", "2", "3", "4", "5", "6", "7"};
    MainWindow w;
    w.setLanguage("en", false);
    auto *scan = new ScanDialog(kes::ScanOption(), 0, false, &w); // no ports: ends at once
    const QMap<QString, QString> english = visibleTexts(w);
    QVERIFY(english.size() > 80);

    w.setLanguage("ko", false);
    QCoreApplication::processEvents(); // the catalogue's change reaches the other windows
    const QMap<QString, QString> korean = visibleTexts(w);
    QStringList unchanged;
    for (auto it = english.cbegin(); it != english.cend(); ++it)
        if (korean.value(it.key()) == it.value() && !same.contains(it.value()))
            unchanged << it.key() + QStringLiteral(": ") + it.value();
    QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged.join(QLatin1Char('\n'))));

    // the two "Load"s of the menus are different words
    QCOMPARE(action(w, "actionLoad")->text(), QStringLiteral("불러오기"));
    QCOMPARE(action(w, "actionLoad2")->text(), QStringLiteral("부하"));
    QVERIFY(english.values().contains(QStringLiteral("Scanning...")));
    QVERIFY(korean.values().contains(QStringLiteral("검색 중...")));
    delete scan;
    w.setLanguage("en", false);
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

// The form's retranslation puts back "Connect", "Start" and the protocol 2.0 error names;
// what the window showed for its state must come back in the new language instead.
void tst_Language::stateTextsKeepTheirStateThroughASwitch()
{
    QFETCH(bool, graph);
    kestest::PtyBus bus;
    bus.add("arvo_a10.xml", 1)->setItemValue("Baud Rate (Bus)", 34);
    bus.open();
    MainWindow w;
    kestest::DeviceTreeRig tree(*w.deviceStore());
    kes::DeviceInfo *device =
        tree.add(kestest::foundDevice(0, bus.port(), 57600, 1, 1110, kes::Protocol::Version1));
    w.onDeviceSelectionChanged(1110, device);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 15000);
    if (graph)
        w.startGraph();
    ErrorButton *first = kestest::errorButtons(w).first();
    QCOMPARE(first->text(), QStringLiteral("Input Voltage"));

    struct Expected
    {
        const char *code, *connect, *toolBar, *start, *firstError;
    };
    const Expected rows[] = {
        {"ko", "연결 해제", "Kestrix 연결 해제", graph ? "중지" : "시작", "입력 전압"},
        {"en", "Disconnect", "Disconnect Kestrix", graph ? "Stop" : "Start", "Input Voltage"},
    };
    for (const Expected &e : rows) {
        w.setLanguage(QLatin1String(e.code), false);
        QCoreApplication::processEvents();
        QCOMPARE(action(w, "actionConnect")->text(), QString::fromUtf8(e.connect));
        QCOMPARE(w.toolBarActions().at(1)->toolTip(), QString::fromUtf8(e.toolBar));
        QCOMPARE(action(w, "actionStart")->text(), QString::fromUtf8(e.start));
        QCOMPARE(first->text(), QString::fromUtf8(e.firstError));
        QVERIFY(!kestest::errorButtons(w).at(7)->isVisibleTo(&w)); // protocol 1.0 has seven
    }
    if (graph)
        w.stopGraph();
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_Language)
// The tool bar's own style sheet gives it 3 px between buttons and 6 px of padding: in the first
// window too, not only once a language switch has restyled it (the window's bars kept their
// size through a switch and back only if they had it from the start).
void tst_Language::toolBarKeepsItsSpacingAndPaddingFromTheStartThroughASwitch()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *bar = w.findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    QVERIFY(bar);
    auto look = [bar] {
        return QStringLiteral("spacing %1, padding %2")
            .arg(bar->layout()->spacing())
            .arg(bar->layout()->contentsMargins().top());
    };
    QCOMPARE(look(), QStringLiteral("spacing 3, padding 6"));
    const QSize start = bar->sizeHint();
    action(w, "actionKorean")->trigger();
    action(w, "actionEnglish")->trigger();
    QCOMPARE(look(), QStringLiteral("spacing 3, padding 6"));
    QCOMPARE(bar->sizeHint(), start);
    w.close();
}

#include "tst_language.moc"
