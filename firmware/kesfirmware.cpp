#include "firmware/kesfirmware.h"

KesFirmware::KesFirmware(QObject *parent)
    : QObject(parent)
{
}
