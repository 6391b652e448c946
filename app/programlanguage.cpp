#include "app/programlanguage.h"

#include "devmodel/constants.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

namespace {
// Each family list ends in a Hangul font that Debian packages (fonts-nanum), so Korean texts
// (and the "한국어" menu entry in English) are drawn where the first family has no Hangul. The
// style sheet and the application's font both name them.
const QStringList koreanFamilies = {QStringLiteral("Malgun Gothic"), QStringLiteral("NanumGothic")};
const QStringList englishFamilies = {QStringLiteral("Roboto"), QStringLiteral("NanumGothic")};

const QStringList &familiesOf(const QString &language)
{
    return language == kes::languageKorean ? koreanFamilies : englishFamilies;
}
} // namespace

QString ProgramLanguage::install(const QString &language)
{
    const bool korean = language == kes::languageKorean;
    load(m_translator, korean ? QStringLiteral("quillon_ko") : QStringLiteral("quillon_en"));
    load(m_qtTranslator, korean ? QStringLiteral("qt_ko") : QStringLiteral("qt_en"));
    return korean ? kes::languageKorean : kes::languageEnglish;
}

QString ProgramLanguage::styleSheet(const QString &language)
{
    QStringList names;
    for (const QString &family : familiesOf(language))
        names << (family.contains(QLatin1Char(' ')) ? QLatin1Char('\'') + family + QLatin1Char('\'')
                                                    : family);
    return QStringLiteral("QWidget { font-family: %1; }").arg(names.join(QStringLiteral(", ")));
}

QFont ProgramLanguage::applicationFont(const QString &language)
{
    const QStringList &families = familiesOf(language);
    QFont font = QGuiApplication::font();
    // as the style sheet names them: the first as the family, all as the families
    font.setFamily(families.first());
    font.setFamilies(families);
    return font;
}

void ProgramLanguage::applyStyle(QWidget *window, const QString &language, bool application)
{
    const QString style = styleSheet(language);
    if (window->styleSheet() != style)
        window->setStyleSheet(style);
    // Setting the program's style sheet repolishes every widget of the program, which costs
    // more than building the window; the text changes only with the language.
    if (application && qApp->styleSheet() != style)
        qApp->setStyleSheet(style);
    // A widget measured before the style sheet reaches it (the status bar measures its text's
    // height as it is made) takes the application's font: given the style sheet's families, it
    // is the font drawn later, not the desktop's default font loaded for nothing. Set on the
    // application without its per-class fonts (a desktop's menu and tool tip fonts) replaced.
    if (application)
        QGuiApplication::setFont(applicationFont(language));
}

bool ProgramLanguage::load(QTranslator &translator, const QString &name)
{
    QCoreApplication::removeTranslator(&translator);
    if (!translator.load(QStringLiteral(":lang/lang/") + name + QStringLiteral(".qm")))
        return false;
    QCoreApplication::installTranslator(&translator);
    return true;
}
