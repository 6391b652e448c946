/*
 * Reads the motor catalogue XML into MotorItem records and registers that record type with Qt's
 * meta-type system. readMotorList first reads the file under a byte cap, then parses it under a
 * depth cap, checks the root element and hands each Item element to readMotor, which fills text
 * and numeric fields from its attributes. motorCatalogueFile makes sure the embedded resource is
 * initialised before it returns the resource path.
 */
#include "dormant/motorlist.h"

#include "devmodel/boundedinput.h"

#include <QDomDocument>
#include <QMetaType>
#include <QRegularExpression>

// Q_INIT_RESOURCE runs inside a function-local static's initialiser, so it runs once however often
// motorCatalogueFile is called; the macro cannot be used inside a namespace, which is why this
// helper sits above namespace kes.
static void initMotorCatalogue()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(kes_motors);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace kes {

namespace {

qint32 readNumber(const QDomElement &attributes, const QString &name)
{
    // Only a run of digits passes the pattern, so a sign, spaces, a decimal point or an absent
    // attribute all read 0; the ok flag then catches digit runs too large for qint32, so
    // "3000000000" also reads 0.
    static const QRegularExpression plain(QStringLiteral("^[0-9]+$"));
    const QString text = attributes.attribute(name);
    if (!plain.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    return ok ? value : 0;
}

// An absent attribute leaves the field at its MotorItem default, but a present empty attribute
// overwrites it with empty text.
void readText(const QDomElement &attributes, const QString &name, QString &field)
{
    if (attributes.hasAttribute(name))
        field = attributes.attribute(name);
}

MotorItem readMotor(const QDomElement &a)
{
    MotorItem motor;
    readText(a, QStringLiteral("manufacturer"), motor.manufacturer);
    readText(a, QStringLiteral("model"), motor.model);
    readText(a, QStringLiteral("type"), motor.type);
    motor.maxSpeed = readNumber(a, QStringLiteral("maxSpeed"));
    motor.ratedCurrent = readNumber(a, QStringLiteral("ratedCurrent"));
    motor.inductance = readNumber(a, QStringLiteral("inductance"));
    motor.resistance = readNumber(a, QStringLiteral("resistance"));
    motor.inertia = readNumber(a, QStringLiteral("inertia"));
    motor.torqueConstant = readNumber(a, QStringLiteral("torqueConstant"));
    motor.polePair = readNumber(a, QStringLiteral("polePair"));
    return motor;
}

} // namespace

void registerMotorItemType()
{
    qRegisterMetaType<MotorItem>("kes::MotorItem");
    if (!QMetaType::hasRegisteredComparators<MotorItem>())
        QMetaType::registerEqualsComparator<MotorItem>();
}

QString motorCatalogueFile()
{
    initMotorCatalogue();
    return QStringLiteral(":/db/xml/MotorList.xml");
}

QVector<MotorItem> readMotorList(const QString &fileName, QString *error)
{
    // Common failure path: the reason is stored only when the caller passed somewhere to put it,
    // and the result is always an empty list.
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QVector<MotorItem>();
    };
    QByteArray bytes;
    QString reason;
    if (!readBoundedFile(fileName, maxMotorListBytes, &bytes, &reason))
        return fail(reason);
    // A file that was read but holds zero bytes is refused here rather than being handed to the
    // parser.
    if (bytes.isEmpty())
        return fail(QStringLiteral("empty document"));
    QDomDocument document;
    if (!readXmlDocument(bytes, {maxMotorListDepth, maxMotorListBytes}, &document, &reason))
        return fail(reason);
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("MotorItems"))
        return fail(QStringLiteral("root element is not MotorItems"));
    QVector<MotorItem> motors;
    // Only direct children named Item become motors; other element names are skipped and nothing
    // below an Item is examined.
    for (QDomElement item = root.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement()) {
        if (item.tagName() == QLatin1String("Item"))
            motors.append(readMotor(item));
    }
    // Success clears error, so text left from an earlier failed call is not mistaken for a
    // failure; a root with no Item children succeeds with an empty list.
    if (error)
        error->clear();
    return motors;
}

} // namespace kes
