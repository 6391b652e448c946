// The application set-up that main() runs before the first window: the embedded fonts it
// registers and the fonts the text engine then draws with.
#include "app/startup.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QtTest/QtTest>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void embeddedFontsAreRegisteredAndDraw();
};

// Fonts registered from the program's memory must stay usable after the set-up returns: the
// text engine loads each one when its first text is laid out, well after registration.
void tst_Startup::embeddedFontsAreRegisteredAndDraw()
{
    QStringList expected;
    for (const auto &[file, family] :
         {std::pair{"Roboto-Regular", "Roboto"}, {"Roboto-Bold", "Roboto"},
          {"RobotoMono-Regular", "Roboto Mono"}, {"RobotoMono-Bold", "Roboto Mono"}})
        if (QFile::exists(QStringLiteral(":/font/font/%1.ttf").arg(QLatin1String(file))))
            expected << QLatin1String(family);
    if (expected.isEmpty())
        QSKIP("no font embedded in this build");

    kes::setUpApplication();
    QStringList registered;
    for (int id = 0; id < 16; ++id)
        registered += QFontDatabase::applicationFontFamilies(id);
    QCOMPARE(registered, expected);

    for (const QString &family : qAsConst(expected)) {
        for (const bool bold : {false, true}) {
            QFont font(family, 12);
            font.setBold(bold);
            const QRawFont raw = QRawFont::fromFont(font);
            QVERIFY2(raw.isValid(), qPrintable(family));
            QCOMPARE(raw.familyName(), family);
            QVERIFY(raw.supportsCharacter(QLatin1Char('A')));
            QVERIFY(!raw.glyphIndexesForString(QStringLiteral("Quillon")).contains(0));
        }
    }
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
