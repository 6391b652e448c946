#include "widgets/pictureicon.h"

#include <QIconEngine>
#include <QImageReader>

namespace {

// Hands every request to an icon of the picture that it makes on the first request that needs
// the pixels; until then the size read from the picture's header answers for the layout. The
// header too is read only when a size is first asked for.
class PictureIconEngine final : public QIconEngine
{
public:
    explicit PictureIconEngine(const QString &path)
        : m_path(path)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // As the toolkit's own engine answers for a single picture: its size, scaled down to fit.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!m_icon.isNull() || !headerSize().isValid())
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

    QString key() const override { return QStringLiteral("kes-picture"); }
    QIconEngine *clone() const override { return new PictureIconEngine(*this); }

private:
    const QIcon &icon() const
    {
        if (m_icon.isNull())
            m_icon = QIcon(m_path);
        return m_icon;
    }

    const QSize &headerSize()
    {
        if (!m_sizeRead) {
            m_size = QImageReader(m_path).size();
            m_sizeRead = true;
        }
        return m_size;
    }

    QString m_path;
    QSize m_size;
    bool m_sizeRead = false;
    mutable QIcon m_icon;
};

} // namespace

namespace kes {

QIcon pictureIcon(const QString &path)
{
    // The toolkit's icons decode a picture file as soon as it is added, whatever size is
    // given; this one reads the header when a size is asked and the pixels when they are drawn.
    return QIcon(new PictureIconEngine(path));
}

} // namespace kes
