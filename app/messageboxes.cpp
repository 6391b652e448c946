/*
 * Builds the program's modal message boxes. Each is run with exec() over a parent, so the call
 * blocks until a button closes it, and then returns or tests that button. Most boxes share
 * messageBoxStyle and the translated main-window title, and the product boxes replace the icon
 * with productPicture(). mainWindowBox is the common path under mainWindowNotice and the
 * device-operation and options reports, while the update boxes build their own QMessageBox. iconOf
 * maps the device operations' notice kinds onto box icons.
 */
#include "app/messageboxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>

namespace kes {

// Sets a 14 px font for every widget of the box and a right margin on the main text label, which
// is selected by the box's internal object name.
const QString messageBoxStyle =
    QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }");

QPixmap productPicture()
{
    // Scaled on each call to fit inside 80 x 80 with its aspect ratio kept, so a non-square
    // picture comes out with one side under 80.
    return QPixmap(QStringLiteral(":image/image/velmora.png"))
        .scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

int runMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // The box lives on the stack, and exec() returns the clicked standard button as an int for the
    // caller to compare with QMessageBox values.
    QMessageBox box(icon, QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"), text,
                    buttons, parent);
    box.setStyleSheet(messageBoxStyle);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

int runProductBox(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setStyleSheet(messageBoxStyle);
    box.setIconPixmap(productPicture());
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec();
}

QMessageBox::StandardButton mainWindowBox(QWidget *parent, QMessageBox::Icon icon,
                                          const QString &text, const QString &informative,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(parent);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.setWindowTitle(QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"));
    box.setIcon(icon);
    box.setText(text);
    // An empty informative text is left unset, so the box shows no second paragraph;
    // mainWindowNotice relies on this by passing an empty string.
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

void mainWindowNotice(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    mainWindowBox(parent, icon, text, QString(), QMessageBox::Ok, QMessageBox::Ok);
}

bool askToInstallUpdate(QWidget *parent, const QString &version)
{
    QMessageBox box(
        QMessageBox::NoIcon, QCoreApplication::translate("MainWindow", "Check for Updates"),
        QCoreApplication::translate("MainWindow", "Updates for Kestrax Quillon 2.0 are available!"),
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setStyleSheet(messageBoxStyle);
    box.setIconPixmap(productPicture());
    // This covers only the main text; the informative text has its own label, whose format is set
    // below.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(
        QCoreApplication::translate("MainWindow", "New Version : %1\nDo you want to install now?")
            .arg(version));
    // The version comes from the server: shown as it stands, never as markup.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    // button() returns the Yes and No buttons made from the standard buttons above, and
    // relabelling them keeps their roles, so the return value still compares against Yes.
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("MainWindow", "Install Now"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("MainWindow", "Later"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Any close other than Install Now, including Escape through the No button, counts as a
    // refusal.
    return box.exec() == QMessageBox::Yes;
}

void reportUpdaterNotStarted(QWidget *parent, const QString &program)
{
    QMessageBox failed(
        QMessageBox::Warning, QCoreApplication::translate("MainWindow", "Check for Updates"),
        QCoreApplication::translate("MainWindow", "The maintenance tool could not be started.\n%1")
            .arg(program),
        QMessageBox::Ok, parent);
    failed.setStyleSheet(messageBoxStyle);
    failed.exec();
}

namespace {
QMessageBox::Icon iconOf(DeviceOperations::Notice kind)
{
    // Warning and Question get their own icons; Information and any other value fall through to
    // the Information icon.
    switch (kind) {
    case DeviceOperations::Notice::Warning:
        return QMessageBox::Warning;
    case DeviceOperations::Notice::Question:
        return QMessageBox::Question;
    case DeviceOperations::Notice::Information:
        break;
    }
    return QMessageBox::Information;
}
} // namespace

bool askForOperation(QWidget *parent, DeviceOperations::Notice kind, const QString &text,
                     const QString &detail)
{
    // True for any closing button except No, so pressing Enter on the Yes default lets the
    // operation proceed.
    return mainWindowBox(parent, iconOf(kind), text, detail, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes) != QMessageBox::No;
}

void operationNotice(QWidget *parent, DeviceOperations::Notice kind, const QString &text)
{
    mainWindowNotice(parent, iconOf(kind), text);
}

void reportOptionsUnreadable(QWidget *parent, const QString &path, const QString &kept)
{
    // With no kept copy, the message names the original path, which the next save overwrites;
    // otherwise it names the kept copy. On Windows, native separators turn forward slashes into
    // backslashes.
    const QString text =
        kept.isEmpty()
            ? QCoreApplication::translate(
                  "MainWindow",
                  "The options file could not be read, so the options start afresh.\n"
                  "The unreadable file could not be kept aside and will be replaced when "
                  "the options are next saved:\n%1")
                  .arg(QDir::toNativeSeparators(path))
            : QCoreApplication::translate(
                  "MainWindow", "The options file could not be read, so the options start afresh.\n"
                                "The unreadable file has been kept as:\n%1")
                  .arg(QDir::toNativeSeparators(kept));
    mainWindowNotice(parent, QMessageBox::Warning, text);
}

void reportOptionsNotSaved(QWidget *parent, const QString &path)
{
    mainWindowNotice(
        parent, QMessageBox::Warning,
        QCoreApplication::translate("MainWindow", "The options could not be saved to:\n%1")
            .arg(QDir::toNativeSeparators(path)));
}

} // namespace kes
