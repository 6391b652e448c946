/*
 * Converts three kinds of aging sequence settings to and from XML documents, and moves those
 * documents to and from files picked in file dialogs. Writers put every setting in an attribute,
 * with lists as child elements or value1, value2, … attributes. Readers parse under the depth and
 * size limits and check the root tag. They then read leniently: a missing or non-decimal number
 * reads as 0, counts clamp to 0..maxAgingCount, and element lists are capped. Export and import
 * share *lastFolder: agingFolder gives it a default under appDataPath, and each picked file moves
 * it to that file's folder.
 */
#include "dormant/agingfile.h"

#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"
#include "widgets/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace kes {

namespace {

// The root element is left open; each writer's writeEndDocument closes it along with any element
// still open.
void startDocument(QXmlStreamWriter &xml, const QString &root)
{
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(root);
}

// Adds the attribute to the element open at the moment, so callers write all attributes of an
// element before starting any child of it.
void writeNumber(QXmlStreamWriter &xml, const QString &name, int value)
{
    xml.writeAttribute(name, QString::number(value));
}

// value1, value2, ... one per element of the list
void writeNumbered(QXmlStreamWriter &xml, const QVector<qint32> &values)
{
    // Names start at 1: {7, 9} is written as value1="7" value2="9".
    for (int i = 0; i < values.size(); ++i)
        writeNumber(xml, QStringLiteral("value%1").arg(i + 1), values.at(i));
}

int readNumber(const QDomElement &element, const QString &name)
{
    bool ok = false;
    // Base 10 only, so "0x10", "" or a missing attribute all read as 0, the same as a written 0.
    const int value = element.attribute(name).toInt(&ok, 10);
    return ok ? value : 0;
}

int readCount(const QDomElement &element, const QString &name)
{
    // Clamping bounds the readNumbered loops that use this count: "-3" reads as 0 and any larger
    // value as maxAgingCount.
    return std::clamp(readNumber(element, name), 0, maxAgingCount);
}

QVector<qint32> readNumbered(const QDomElement &element, int count)
{
    QVector<qint32> values;
    // Exactly count values come back whatever the element holds; names absent from it read as 0.
    for (int i = 0; i < count; ++i)
        values << readNumber(element, QStringLiteral("value%1").arg(i + 1));
    return values;
}

// The document's root when the bytes are well-formed and the root is of the expected kind.
QDomElement rootOf(const QByteArray &document, const QString &kind)
{
    QDomDocument dom;
    // A failed parse and a wrong root both give a null element, and the readers then return false
    // without touching the option.
    if (!readXmlDocument(document, {maxAgingDepth, maxAgingFileBytes}, &dom))
        return {};
    const QDomElement root = dom.documentElement();
    return root.tagName() == kind ? root : QDomElement();
}

// The first element of this name anywhere below the root (a null element when there is none).
QDomElement container(const QDomElement &root, const QString &name)
{
    // elementsByTagName searches all descendants, not only direct children. On an empty list,
    // item(0) is a null node and its element is null.
    return root.elementsByTagName(name).item(0).toElement();
}

// The elements of this name anywhere below the parent, in document order, at most
// maxAgingCount of them.
QVector<QDomElement> elementsBelow(const QDomElement &parent, const QString &name)
{
    QVector<QDomElement> elements;
    const QDomNodeList nodes = parent.elementsByTagName(name);
    for (int i = 0; i < std::min(nodes.size(), maxAgingCount); ++i)
        elements << nodes.item(i).toElement();
    return elements;
}

} // namespace

// Attributes are written before WriteItems is opened, as writeNumber requires.
QByteArray agingDocument(const AgingOption &option)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startDocument(xml, QStringLiteral("AgingOption"));
    writeNumber(xml, QStringLiteral("mode"), option.mode);
    writeNumber(xml, QStringLiteral("interval"), option.interval);
    writeNumber(xml, QStringLiteral("repeat"), option.repeat);
    xml.writeStartElement(QStringLiteral("WriteItems"));
    for (const AgingItem &item : option.items) {
        xml.writeStartElement(QStringLiteral("Item"));
        writeNumber(xml, QStringLiteral("value"), item.value);
        writeNumber(xml, QStringLiteral("playTime"), item.playTime);
        writeNumber(xml, QStringLiteral("delayTime"), item.delayTime);
        xml.writeEndElement();
    }
    // Also closes WriteItems, which is not ended explicitly above.
    xml.writeEndDocument();
    return bytes;
}

QByteArray agingDocument(const MultiAgingOption &option)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startDocument(xml, QStringLiteral("MultiAgingOption"));
    writeNumber(xml, QStringLiteral("mode"), option.mode);
    writeNumber(xml, QStringLiteral("interval"), option.interval);
    writeNumber(xml, QStringLiteral("repeat"), option.repeat);
    // idCount is written as stored, and the reader reads exactly that many IDs back. With idCount
    // 2 and ids {5, 6, 7}, three values are written but only 5 and 6 come back.
    writeNumber(xml, QStringLiteral("idCount"), option.idCount);
    xml.writeStartElement(QStringLiteral("IdItems"));
    writeNumbered(xml, option.ids);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("WriteItems"));
    for (const MultiAgingItem &item : option.items) {
        xml.writeStartElement(QStringLiteral("Item"));
        writeNumber(xml, QStringLiteral("playTime"), item.playTime);
        writeNumber(xml, QStringLiteral("delayTime"), item.delayTime);
        // Each item writes its own numbered list, and the reader reads idCount values from each.
        writeNumbered(xml, item.values);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}

QByteArray agingDocument(const MotionAgingOption &option)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    startDocument(xml, QStringLiteral("MotionAgingOption"));
    writeNumber(xml, QStringLiteral("inposInterval"), option.inPositionInterval);
    writeNumber(xml, QStringLiteral("repeat"), option.repeat);
    writeNumber(xml, QStringLiteral("dof"), option.degreesOfFreedom);
    writeNumber(xml, QStringLiteral("movingAddr"), option.movingAddress);
    writeNumber(xml, QStringLiteral("goalPositionAddr"), option.goalPositionAddress);
    writeNumber(xml, QStringLiteral("profileVelocityAddr"), option.profileVelocityAddress);
    // the file format has always spelt these two names so
    writeNumber(xml, QStringLiteral("profileAccelrationAddr"), option.profileAccelerationAddress);
    xml.writeStartElement(QStringLiteral("Id"));
    writeNumbered(xml, option.ids);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("MotionList"));
    for (const MotionStep &step : option.motions) {
        xml.writeStartElement(QStringLiteral("MotionData"));
        writeNumber(xml, QStringLiteral("delayTime"), step.delay);
        // one Item per device; an entry without an ID of its own (a step made in code) names
        // the device of the ID list in its place
        const int devices = std::max({step.goalPositions.size(), step.profileVelocities.size(),
                                      step.profileAccelerations.size()});
        // With goal positions {100, 200} and velocities {50}, two Items are written, and the
        // second has profileVelocity 0 from value(); an ID past the end of the ID list is also
        // written as 0.
        for (int k = 0; k < devices; ++k) {
            xml.writeStartElement(QStringLiteral("Item"));
            writeNumber(xml, QStringLiteral("id"),
                        k < step.itemIds.size() ? step.itemIds.at(k) : option.ids.value(k));
            writeNumber(xml, QStringLiteral("goalPosition"), step.goalPositions.value(k));
            writeNumber(xml, QStringLiteral("profileVelocity"), step.profileVelocities.value(k));
            writeNumber(xml, QStringLiteral("profileAccelration"),
                        step.profileAccelerations.value(k));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}

bool readAgingDocument(const QByteArray &document, AgingOption *option)
{
    const QDomElement root = rootOf(document, QStringLiteral("AgingOption"));
    if (root.isNull())
        return false;
    // On success, every root attribute is overwritten, with a missing one read as 0. The item list
    // is replaced only when WriteItems exists, and otherwise keeps its old entries.
    option->mode = readNumber(root, QStringLiteral("mode"));
    option->interval = readNumber(root, QStringLiteral("interval"));
    option->repeat = readNumber(root, QStringLiteral("repeat"));
    const QDomElement items = container(root, QStringLiteral("WriteItems"));
    if (!items.isNull()) {
        option->items.clear();
        for (const QDomElement &item : elementsBelow(items, QStringLiteral("Item")))
            option->items << AgingItem{readNumber(item, QStringLiteral("value")),
                                       readNumber(item, QStringLiteral("playTime")),
                                       readNumber(item, QStringLiteral("delayTime"))};
    }
    return true;
}

bool readAgingDocument(const QByteArray &document, MultiAgingOption *option)
{
    const QDomElement root = rootOf(document, QStringLiteral("MultiAgingOption"));
    if (root.isNull())
        return false;
    option->mode = readNumber(root, QStringLiteral("mode"));
    option->interval = readNumber(root, QStringLiteral("interval"));
    option->repeat = readNumber(root, QStringLiteral("repeat"));
    // Read before the ID list because it sets how many IDs and values are read.
    option->idCount = readCount(root, QStringLiteral("idCount"));
    const QDomElement ids = container(root, QStringLiteral("IdItems"));
    if (!ids.isNull())
        option->ids = readNumbered(ids, option->idCount);
    const QDomElement items = container(root, QStringLiteral("WriteItems"));
    if (!items.isNull()) {
        option->items.clear();
        for (const QDomElement &item : elementsBelow(items, QStringLiteral("Item")))
            option->items << MultiAgingItem{readNumber(item, QStringLiteral("playTime")),
                                            readNumber(item, QStringLiteral("delayTime")),
                                            readNumbered(item, option->idCount)};
    }
    return true;
}

bool readAgingDocument(const QByteArray &document, MotionAgingOption *option)
{
    const QDomElement root = rootOf(document, QStringLiteral("MotionAgingOption"));
    if (root.isNull())
        return false;
    option->inPositionInterval = readNumber(root, QStringLiteral("inposInterval"));
    option->repeat = readNumber(root, QStringLiteral("repeat"));
    // Clamped because it is the length of the ID list read next.
    option->degreesOfFreedom = readCount(root, QStringLiteral("dof"));
    const QDomElement ids = container(root, QStringLiteral("Id"));
    if (!ids.isNull())
        option->ids = readNumbered(ids, option->degreesOfFreedom);
    option->movingAddress = readNumber(root, QStringLiteral("movingAddr"));
    option->goalPositionAddress = readNumber(root, QStringLiteral("goalPositionAddr"));
    option->profileVelocityAddress = readNumber(root, QStringLiteral("profileVelocityAddr"));
    option->profileAccelerationAddress = readNumber(root, QStringLiteral("profileAccelrationAddr"));
    const QDomElement motions = container(root, QStringLiteral("MotionList"));
    // With no MotionList, the motions held before are kept and the read still succeeds.
    if (motions.isNull())
        return true;
    option->motions.clear();
    for (const QDomElement &data : elementsBelow(motions, QStringLiteral("MotionData"))) {
        MotionStep step;
        step.delay = readNumber(data, QStringLiteral("delayTime"));
        // Each Item adds one entry to all four lists, so after reading they always have equal
        // lengths. Items are searched among all descendants of the MotionData and capped at
        // maxAgingCount.
        for (const QDomElement &item : elementsBelow(data, QStringLiteral("Item"))) {
            step.itemIds << readNumber(item, QStringLiteral("id"));
            step.goalPositions << readNumber(item, QStringLiteral("goalPosition"));
            step.profileVelocities << readNumber(item, QStringLiteral("profileVelocity"));
            step.profileAccelerations << readNumber(item, QStringLiteral("profileAccelration"));
        }
        option->motions << step;
    }
    return true;
}

QString agingFolder(QString *lastFolder)
{
    // lastFolder must not be null. Only an empty value gets the default; a remembered folder is
    // returned as is, even if it no longer exists. QDir::mkdir makes one level at a time, so
    // appDataPath is made first; neither result is checked.
    if (lastFolder->isEmpty()) {
        *lastFolder = appDataPath + QStringLiteral("/aging");
        if (!QDir(*lastFolder).exists()) {
            QDir().mkdir(appDataPath);
            QDir().mkdir(*lastFolder);
        }
    }
    return *lastFolder;
}

void exportAgingFile(QWidget *parent, QString *lastFolder, const QString &title,
                     const QString &proposedName, const QString &filter, const QByteArray &document)
{
    const QString folder = agingFolder(lastFolder);
    // proposedName carries a %1 that takes the folder, as in "%1/sequence.xml".
    const QString fileName = kes::askSaveFileName(parent, title, proposedName.arg(folder), filter);
    // A cancelled dialog saves nothing and keeps the remembered folder.
    if (fileName.isEmpty())
        return;
    *lastFolder = QFileInfo(fileName).absolutePath();
    // The folder was remembered before the write, so even a failed save moves it to the chosen
    // file's folder.
    QString error;
    if (!writeAgingFile(fileName, document, &error)) {
        QMessageBox::warning(
            parent, QCoreApplication::translate("AgingFile", "Kestrix Quillon 2.0"),
            QCoreApplication::translate("AgingFile", "The sequence could not be saved to %1.\n%2")
                .arg(QDir::toNativeSeparators(fileName), error));
    }
}

bool writeAgingFile(const QString &fileName, const QByteArray &document, QString *error)
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit. commit is
    // reached only after a full write, so a short write or a failed commit leaves any existing
    // file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(document) == document.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

QByteArray importAgingFile(QWidget *parent, QString *lastFolder, const QString &title,
                           const QString &filter)
{
    const QString folder = agingFolder(lastFolder);
    const QString fileName = kes::askOpenFileName(parent, title, folder, filter);
    const QFileInfo info(fileName);
    // A cancel or a pick that is not a regular file returns empty bytes and keeps the remembered
    // folder.
    if (fileName.isEmpty() || !info.isFile())
        return {};
    *lastFolder = info.absolutePath();
    QByteArray bytes;
    // The size limit here is the same one rootOf gives the parser. The return value is not
    // checked, and the bytes go back as readBoundedFile left them.
    readBoundedFile(fileName, maxAgingFileBytes, &bytes);
    return bytes;
}

} // namespace kes
