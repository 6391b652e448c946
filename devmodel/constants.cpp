/*
 * Builds the values the constants header cannot write as literals: the Documents path, the
 * translated table column titles, and the conversion in both directions between protocol texts and
 * the Protocol enum.
 */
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
    // Translated at each call, so the titles follow whichever translator is installed at that
    // moment.
    return {QCoreApplication::translate("QObject", "Address"),
            QCoreApplication::translate("QObject", "Item"),
            QCoreApplication::translate("QObject", "Decimal"),
            QCoreApplication::translate("QObject", "Hex"),
            QCoreApplication::translate("QObject", "Actual")};
}

Protocol protocolOf(const QString &text)
{
    // The match is exact, case included. Any other text gives Unknown.
    if (text == protocolVersion1)
        return Protocol::Version1;
    if (text == protocolVersion2)
        return Protocol::Version2;
    if (text == protocolModbus)
        return Protocol::Modbus;
    return Protocol::Unknown;
}

QString protocolText(Protocol protocol)
{
    switch (protocol) {
    case Protocol::Version1:
        return protocolVersion1;
    case Protocol::Version2:
        return protocolVersion2;
    case Protocol::Modbus:
        return protocolModbus;
    // Unknown has no text, so it yields an empty string, and protocolOf() of that text gives
    // Unknown again.
    case Protocol::Unknown:
        break;
    }
    return QString();
}

} // namespace kes
