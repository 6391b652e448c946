#include "dormant/motorlist.h"

#include <QFile>
#include <QMetaType>
#include <QRegularExpression>
#include <QXmlStreamReader>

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

qint32 readNumber(const QXmlStreamAttributes &attributes, const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9]+$"));
    const QString text = attributes.value(name).toString();
    if (!plain.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    return ok ? value : 0;
}

void readText(const QXmlStreamAttributes &attributes, const QString &name, QString &field)
{
    if (attributes.hasAttribute(name))
        field = attributes.value(name).toString();
}

MotorItem readMotor(const QXmlStreamAttributes &a)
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
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QVector<MotorItem>();
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement())
        return fail(xml.hasError() ? xml.errorString() : QStringLiteral("empty document"));
    if (xml.name() != QLatin1String("MotorItems"))
        return fail(QStringLiteral("root element is not MotorItems"));
    QVector<MotorItem> motors;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Item"))
            motors.append(readMotor(xml.attributes()));
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        return fail(xml.errorString());
    if (error)
        error->clear();
    return motors;
}

} // namespace kes
