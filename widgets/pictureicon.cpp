#include "widgets/pictureicon.h"

#include <QAction>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmapCache>
#include <QResource>

#include <cstring>

namespace {

// A reader of the picture in the format its name gives. Left to find the format itself, the
// toolkit's reader asks every installed image plugin whether it reads the file before trying
// its own formats, and so loads them all (with their libraries) at the first picture read.
void readByName(QImageReader &reader, const QString &path)
{
    reader.setFileName(path);
    reader.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

// Hands every request to the icon make() gives, made on the first request that needs it. An
// icon of a picture file (sizePath) answers a layout's size request from the picture's header,
// read then, so that only drawing decodes the pixels.
class DeferredIconEngine final : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make, const QString &sizePath = {})
        : m_make(std::move(make))
        , m_sizePath(sizePath)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // As the toolkit's own engine answers for a single picture: its size, scaled down to fit.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!m_make || m_sizePath.isEmpty() || !headerSize().isValid())
            return icon().actualSize(size, mode, state);
        QSize actual = headerSize();
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return icon().availableSizes(mode, state);
    }

    QString key() const override { return QStringLiteral("kes-deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &icon() const
    {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    const QSize &headerSize()
    {
        if (!m_sizeRead) {
            QImageReader reader;
            readByName(reader, m_sizePath);
            m_size = reader.size();
            m_sizeRead = true;
        }
        return m_size;
    }

    mutable std::function<QIcon()> m_make;
    mutable QIcon m_icon;
    QString m_sizePath;
    QSize m_size;
    bool m_sizeRead = false;
};

// The size of the picture that decoded pixels hold, or an invalid size when they hold none.
QSize pixelsSize(const char *data, qint64 size)
{
    constexpr qint64 maxSide = 16384;
    quint32 header[3];
    if (!data || size < kes::decodedPixelsHeaderSize)
        return {};
    std::memcpy(header, data, sizeof header);
    const qint64 width = header[1];
    const qint64 height = header[2];
    if (header[0] != kes::decodedPixelsMagic || width < 1 || height < 1 || width > maxSide ||
        height > maxSide || size != kes::decodedPixelsHeaderSize + width * height * 4)
        return {};
    return QSize(int(width), int(height));
}

} // namespace

namespace kes {

QIcon pictureIcon(const QString &path)
{
    // The toolkit's icons decode a picture file as soon as it is added, whatever size is
    // given; this one reads the header when a size is asked and the pixels when they are drawn.
    return QIcon(new DeferredIconEngine(
        [path] { return QIcon(QPixmap::fromImage(kes::readPicture(path))); }, path));
}

void setActionPictures(const QObject *root)
{
    const QList<QAction *> actions = root->findChildren<QAction *>();
    for (QAction *action : actions) {
        const QString picture = action->property("picture").toString();
        if (!picture.isEmpty())
            action->setIcon(pictureIcon(picture));
    }
}

QImage readPicture(const QString &path)
{
    // The first window's pictures are drawn from their decoded pixels where the program's
    // image holds them (they stay for the program's life; a painter on such a picture copies
    // it first), or copied where those are not aligned for it.
    if (path.startsWith(QLatin1Char(':'))) {
        const QResource pixels(path.left(path.lastIndexOf(QLatin1Char('.'))) +
                               QLatin1String(".argb"));
        if (pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression) {
            const auto *data = reinterpret_cast<const char *>(pixels.data());
            const QSize size = pixelsSize(data, pixels.size());
            if (size.isValid() && quintptr(data + decodedPixelsHeaderSize) % alignof(quint32) == 0)
                return QImage(reinterpret_cast<const uchar *>(data + decodedPixelsHeaderSize),
                              size.width(), size.height(), size.width() * 4,
                              QImage::Format_ARGB32_Premultiplied);
            QImage picture = pictureFromPixels(data, pixels.size());
            if (!picture.isNull())
                return picture;
        }
    }
    QImageReader reader;
    readByName(reader, path);
    return reader.read();
}

QImage pictureFromPixels(const char *data, qint64 size)
{
    const QSize pictureSize = pixelsSize(data, size);
    if (!pictureSize.isValid())
        return {};
    QImage picture(pictureSize, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull() || picture.bytesPerLine() != pictureSize.width() * 4)
        return {};
    std::memcpy(picture.bits(), data + decodedPixelsHeaderSize,
                size_t(size - decodedPixelsHeaderSize));
    return picture;
}

void cachePicture(const QString &path)
{
    // The key under which the toolkit's pixmap keeps a picture read from a file: the path, the
    // file's time and size and the kind of pixmap, each number written byte by byte in memory
    // order (the lowest byte first here), the low digit of each byte first. Should the key ever
    // differ, the style sheet finds nothing and reads the picture itself, as before.
    const auto digits = [](quint64 value, int bytes) {
        QString text;
        for (int i = 0; i < bytes; ++i, value >>= 8) {
            text += QLatin1Char("0123456789abcdef"[value & 0xf]);
            text += QLatin1Char("0123456789abcdef"[(value >> 4) & 0xf]);
        }
        return text;
    };
    const QFileInfo info(path);
    const QString key = QLatin1String("qt_pixmap") + info.absoluteFilePath() +
                        digits(uint(info.lastModified().toSecsSinceEpoch()), 4) +
                        digits(quint64(info.size()), 8) + digits(0, 4);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return;
    const QImage picture = readPicture(path);
    if (!picture.isNull())
        QPixmapCache::insert(key, QPixmap::fromImage(picture));
}

QIcon deferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make)));
}

} // namespace kes
