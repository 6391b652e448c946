#include "devmodel/constants.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace kes {

QString documentsLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QStringList makeTableColumnTitles()
{
    return {QCoreApplication::translate("QObject", "Address"),
            QCoreApplication::translate("QObject", "Item"),
            QCoreApplication::translate("QObject", "Decimal"),
            QCoreApplication::translate("QObject", "Hex"),
            QCoreApplication::translate("QObject", "Actual")};
}

} // namespace kes
