#pragma once

#include <QFont>
#include <QString>
#include <QTranslator>

class QWidget;

// The program's language: the catalogues of its own texts and of the toolkit's, and the style
// sheet whose font families draw Hangul.
class ProgramLanguage
{
public:
    // Installs the catalogues of `language` (English for anything but Korean) in place of the
    // previous ones and returns the language now in use.
    QString install(const QString &language);

    static QString styleSheet(const QString &language);
    // The application's font with the style sheet's families, for what is measured before the
    // style sheet reaches it.
    static QFont applicationFont(const QString &language);
    // The style sheet of `language` on `window`, and with `application` on the whole program
    // together with the application's font.
    static void applyStyle(QWidget *window, const QString &language, bool application);

private:
    bool load(QTranslator &translator, const QString &name);

    QTranslator m_translator;
    QTranslator m_qtTranslator;
};
