#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QDomDocument;
class QFile;

// The one way the program takes in a file from a user's folder and an XML document from
// anywhere outside it. A FIFO, device or socket would block or never end when read, and the
// document builder recurses once per level of nesting, so both are bounded before anything
// is built from them.
namespace kes {

// opening files

// Opens `file` (its file name set) for reading when the name, after links are resolved, is a
// regular file of at most maxBytes bytes. Anything else is left closed with the reason in
// *error, as any file that cannot be opened. Files embedded in the program (":/...") are
// opened as they are.
bool openBoundedFile(QFile &file, qint64 maxBytes, QIODevice::OpenMode mode = QIODevice::ReadOnly,
                     QString *error = nullptr);
// The whole of such a file; false (and bytes empty) when it is not one, cannot be read or
// grows past maxBytes while it is read.
bool readBoundedFile(const QString &path, qint64 maxBytes, QByteArray *bytes,
                     QString *error = nullptr);

// reading XML

struct XmlLimits
{
    int maxDepth = 32;
    qint64 maxBytes = 1024 * 1024;
};

// Builds *document from bytes that are well-formed, carry no document type declaration (whose
// entities could expand without end) and stay within the limits; false with the reason in
// *error otherwise, leaving *document empty.
bool readXmlDocument(const QByteArray &bytes, const XmlLimits &limits, QDomDocument *document,
                     QString *error = nullptr);

} // namespace kes
