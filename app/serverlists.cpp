/*
 * Reads the XML lists downloaded from the server into plain values: the version an update offers,
 * the tutorial entries, and the last news item of each language. Each reader goes through
 * parseList, which applies the size and depth limits and checks the root tag. A list that fails
 * this gives an empty string or false before any output is touched, except readNews's `last`,
 * which is reset first. isNewerVersion compares two dotted versions number by number.
 */
#include "app/serverlists.h"

#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"

#include <QDomDocument>

namespace {

// Parts 0 to 3 of a dotted version; a missing or non-numeric part reads as 0.
int versionPart(const QStringList &parts, int index)
{
    // For example, "2.1" splits into ["2","1"]: indexes 2 and 3 read as 0, and a part like "x"
    // also reads as 0 through toInt.
    return index < parts.size() ? parts.at(index).toInt(nullptr, 10) : 0;
}

// The first element of that name below the given node, or a null element.
QDomElement firstElement(const QDomElement &parent, const QString &tag)
{
    // elementsByTagName searches all descendants, not just children, so the first match in
    // document order is taken from any depth.
    const QDomNodeList nodes = parent.elementsByTagName(tag);
    if (nodes.isEmpty() || !nodes.at(0).isElement())
        return QDomElement();
    return nodes.at(0).toElement();
}

// A list that is not what it should be reads as no list; the reason goes to the log only, as
// nothing of it is needed to work with devices.
bool parseList(const QByteArray &list, const QString &rootTag, QDomElement *root)
{
    if (list.isEmpty())
        return false;
    QDomDocument document;
    QString error;
    if (!kes::readXmlDocument(list, {kes::maxServerListDepth, kes::maxServerListBytes}, &document,
                              &error)) {
        qWarning("Server list %s ignored: %s", qPrintable(rootTag), qPrintable(error));
        return false;
    }
    *root = document.documentElement();
    // A well-formed document with another root tag is rejected too, such as a news list handed to
    // readTutorials.
    return root->tagName() == rootTag;
}

} // namespace

namespace kes {

QString offeredVersion(const QByteArray &updates)
{
    QDomElement root;
    if (!parseList(updates, QStringLiteral("Updates"), &root))
        return QString();
    const QDomElement package = firstElement(root, QStringLiteral("PackageUpdate"));
    if (package.isNull())
        return QString();
    const QDomElement version = firstElement(package, QStringLiteral("Version"));
    return version.isNull() ? QString() : version.text();
}

bool isNewerVersion(const QString &offered, const QString &own)
{
    const QStringList a = offered.split(QLatin1Char('.'));
    const QStringList b = own.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        if (versionPart(a, i) != versionPart(b, i))
            return versionPart(a, i) > versionPart(b, i);
    }
    return false;
}

bool readTutorials(const QByteArray &list, TutorialList *tutorials)
{
    QDomElement root;
    if (!parseList(list, QStringLiteral("TutorialList"), &root))
        return false;
    // Cleared only after the list has parsed, so a bad download leaves the earlier tutorials in
    // place.
    tutorials->clear();
    const QDomNodeList items = root.elementsByTagName(QStringLiteral("TutorialItem"));
    for (int i = 0; i < items.size(); ++i) {
        TutorialItem entry;
        const QDomNodeList contents =
            items.at(i).toElement().elementsByTagName(QStringLiteral("TutorialContents"));
        for (int c = 0; c < contents.size(); ++c) {
            if (!contents.at(c).isElement())
                continue;
            const QDomElement content = contents.at(c).toElement();
            const QString lang = content.attribute(QStringLiteral("lang"));
            // Contents in any other language are skipped; an item with neither language is still
            // appended, with empty halves.
            TutorialHalf *half = lang == languageKorean    ? &entry.korean
                                 : lang == languageEnglish ? &entry.english
                                                           : nullptr;
            if (!half)
                continue;
            // A missing or non-numeric icon attribute gives 0.
            half->icon = content.attribute(QStringLiteral("icon")).toInt(nullptr, 10);
            // Only direct children are read. A non-element child gives a null element with an
            // empty tag name, and a repeated Title or Link overwrites the earlier one.
            for (QDomNode n = content.firstChild(); !n.isNull(); n = n.nextSibling()) {
                const QDomElement field = n.toElement();
                if (field.tagName() == QLatin1String("Title"))
                    half->title = field.text();
                else if (field.tagName() == QLatin1String("Link"))
                    half->link = field.text();
            }
        }
        tutorials->append(entry);
    }
    return true;
}

bool readNews(const QByteArray &list, NewsItem *english, NewsItem *korean, NewsItem **last)
{
    *last = nullptr;
    QDomElement root;
    if (!parseList(list, QStringLiteral("NewsList"), &root))
        return false;
    const QDomElement news = firstElement(root, QStringLiteral("News"));
    if (news.isNull())
        return false;
    const QDomNodeList items = news.elementsByTagName(QStringLiteral("Item"));
    for (int i = 0; i < items.size(); ++i) {
        if (!items.at(i).isElement())
            continue;
        const QDomElement item = items.at(i).toElement();
        // Any lang other than Korean, including a missing one, fills the English item.
        NewsItem *target =
            item.attribute(QStringLiteral("lang")) == languageKorean ? korean : english;
        // For a later item of the same language, date and number are always overwritten (empty
        // when the attribute is missing). Title, Text and Link are overwritten only when the item
        // has them, so fields it lacks keep the earlier item's values.
        target->date = item.attribute(QStringLiteral("date"));
        target->number = item.attribute(QStringLiteral("num"));
        for (QDomNode n = item.firstChild(); !n.isNull(); n = n.nextSibling()) {
            const QDomElement field = n.toElement();
            if (field.tagName() == QLatin1String("Title"))
                target->title = field.text();
            else if (field.tagName() == QLatin1String("Text"))
                target->text = field.text();
            else if (field.tagName() == QLatin1String("Link"))
                target->link = field.text();
        }
        *last = target;
    }
    // `last` points to whichever of the two items took the final Item element; with no Item
    // elements it stays null and the result is false.
    return *last != nullptr;
}

} // namespace kes
