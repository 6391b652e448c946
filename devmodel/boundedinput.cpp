#include "devmodel/boundedinput.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace kes {

namespace {

// Shown after "could not be opened" like the system's own reasons.
const char *const notRegularFile = QT_TRANSLATE_NOOP("kes::BoundedInput", "Not a regular file.");
const char *const fileTooLarge = QT_TRANSLATE_NOOP("kes::BoundedInput", "The file is too large.");

QString text(const char *source)
{
    return QCoreApplication::translate("kes::BoundedInput", source);
}

bool refuse(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool isEmbedded(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"));
}

} // namespace

bool openBoundedFile(QFile &file, qint64 maxBytes, QIODevice::OpenMode mode, QString *error)
{
    const QString path = file.fileName();
    if (isEmbedded(path)) {
        if (!file.open(mode | QIODevice::ReadOnly))
            return refuse(error, file.errorString());
        if (file.size() > maxBytes) {
            file.close();
            return refuse(error, text(fileTooLarge));
        }
        return true;
    }
    // Looked at before it is opened: opening a FIFO waits for a writer, opening a terminal
    // can make it the program's own.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return refuse(error, text(notRegularFile));
    if (info.exists() && info.size() > maxBytes)
        return refuse(error, text(fileTooLarge));
#ifdef Q_OS_UNIX
    // Checked again on what was really opened, so a name swapped in between cannot slip past.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status;
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (!regular || status.st_size > maxBytes) {
        ::close(fd);
        return refuse(error, regular ? text(fileTooLarge) : text(notRegularFile));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(error, file.errorString());
    }
    return true;
#else
    if (!file.open(mode | QIODevice::ReadOnly))
        return refuse(error, file.errorString());
    return true;
#endif
}

bool readBoundedFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    bytes->clear();
    QFile file(path);
    if (!openBoundedFile(file, maxBytes, QIODevice::ReadOnly, error))
        return false;
    // Read in pieces, so a file that grows while it is read is stopped at the bound rather
    // than followed, and no buffer of the bound's size is set up for a small file.
    QByteArray read;
    char piece[64 * 1024];
    for (;;) {
        const qint64 count = file.read(piece, sizeof piece);
        if (count < 0)
            return refuse(error, file.errorString());
        if (count == 0)
            break;
        read.append(piece, int(count));
        if (read.size() > maxBytes)
            return refuse(error, text(fileTooLarge));
    }
    *bytes = read;
    return true;
}

bool readXmlDocument(const QByteArray &bytes, const XmlLimits &limits, QDomDocument *document,
                     QString *error)
{
    *document = QDomDocument();
    if (bytes.size() > limits.maxBytes)
        return refuse(error, QStringLiteral("larger than %1 bytes").arg(limits.maxBytes));
    // The streaming reader keeps its own stack and does not recurse, so it measures first.
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limits.maxDepth)
                return refuse(error,
                              QStringLiteral("nested deeper than %1 levels").arg(limits.maxDepth));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            return refuse(error, QStringLiteral("document type declaration"));
        default:
            break;
        }
    }
    if (reader.hasError())
        return refuse(error, reader.errorString());
    QString message;
    int line = 0;
    if (!document->setContent(bytes, &message, &line)) {
        *document = QDomDocument();
        return refuse(error, QStringLiteral("%1 (line %2)").arg(message).arg(line));
    }
    return true;
}

} // namespace kes
