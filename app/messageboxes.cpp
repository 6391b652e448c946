#include "app/messageboxes.h"

#include <QCoreApplication>

namespace kes {

const QString messageBoxStyle =
    QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }");

QPixmap productPicture()
{
    return QPixmap(QStringLiteral(":image/image/velmora.png"))
        .scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

int runMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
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

} // namespace kes
