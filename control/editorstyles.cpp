/*
 * Holds the style sheets and icon path shared by the editor pages, plus two helpers: one builds a
 * modal message box with a common title and font, the other prepares a page's name, size, locale
 * and outer layout.
 */
#include "control/editorstyles.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

namespace kes {

// Each button style here gives the disabled state gray text, so a disabled button stays
// distinguishable under its background.
const QString greyButtonStyle = QStringLiteral(
    "QPushButton { border: 1px solid #757575; background-color: #cfd8dc; color: black;"
    " font: bold 14px; border-radius: 5px; }"
    "QPushButton:hover { background-color: #1E88E5; color: white; }"
    "QPushButton:pressed { background-color: #1976D2; color: white; }"
    "QPushButton:disabled { color: gray; }");

const QString greenButtonStyle = QStringLiteral(
    "QPushButton { border: 1px solid #757575; background-color: #d6ecd1; color: black;"
    " font: bold 14px; border-radius: 5px; }"
    "QPushButton:hover { background-color: #88c27b; color: white; }"
    "QPushButton:pressed { background-color: #4c983a; color: white; }"
    "QPushButton:disabled { color: gray; }");

// Unlike the other two it has no border and adds a checked state, which shows only on buttons made
// checkable.
const QString directionButtonStyle =
    QStringLiteral("QPushButton { border: none; background-color: transparent; color: black;"
                   " font: bold 14px; border-radius: 12px; }"
                   "QPushButton:disabled { color: gray; }"
                   "QPushButton:hover { background-color: #ff79b0; color: white; }"
                   "QPushButton:pressed { background-color: #c60055; color: white; }"
                   "QPushButton:checked { background-color: #FF4081; color: white; }");

const QString limitLabelStyle = QStringLiteral("QLabel { font: bold 14px; color: #424242; }");

const QString saveIconPath = QStringLiteral(":/image/image/ic_get_app_24px.png");

QMessageBox::StandardButton editorBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                      const QString &informative,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton)
{
    // The title is translated in the MainWindow context, so it shares that context's translation.
    QMessageBox box(icon, QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"), text,
                    buttons, parent);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.setInformativeText(informative);
    box.setDefaultButton(defaultButton);
    // exec blocks until the box closes and returns the closing button as an int, cast back to the
    // button type.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QVBoxLayout *setUpEditorPage(QWidget *page, const QString &name, const QSize &size)
{
    page->setObjectName(name);
    page->resize(size);
    page->setMinimumSize(0, 100);
    // A fixed English (US) locale keeps the page's number formatting independent of the system
    // locale.
    page->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Created with the page as parent, so the page owns the layout; the caller fills it.
    auto *layout = new QVBoxLayout(page);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace kes
