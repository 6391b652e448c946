#pragma once

#include <QMessageBox>
#include <QSize>
#include <QString>

class QVBoxLayout;
class QWidget;

// The look shared by the editor pages below the control table, and their message boxes.
namespace kes {

// push buttons and step buttons
extern const QString greyButtonStyle;
// Apply buttons: the value goes to the device's working memory only
extern const QString greenButtonStyle;
// the CW and CCW buttons of the speed editor
extern const QString directionButtonStyle;
// the limits under a slider
extern const QString limitLabelStyle;
extern const QString saveIconPath;

// A modal box over an editor page in the program's box style and title; returns the button
// that closed it.
QMessageBox::StandardButton editorBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                      const QString &informative,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton);

// Gives an editor page its name, size, English number format and a vertical layout without
// margins, which it returns for the page's contents.
QVBoxLayout *setUpEditorPage(QWidget *page, const QString &name, const QSize &size);

} // namespace kes
