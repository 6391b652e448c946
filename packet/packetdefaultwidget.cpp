#include "packet/packetdefaultwidget.h"

#include <QLocale>

PacketDefaultWidget::PacketDefaultWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PacketDefaultWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    resize(400, 300);
}
