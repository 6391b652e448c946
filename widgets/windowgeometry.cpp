/*
 * Reads the frame rectangle from saveGeometry bytes and checks it, along with the restored
 * position, to decide whether a window goes back to the top left corner.
 */
#include "widgets/windowgeometry.h"

#include <QDataStream>
#include <QWidget>

namespace kes {

QRect savedFrameGeometry(const QByteArray &geometry)
{
    // The layout QWidget::saveGeometry writes: magic, major and minor version, frame rect, ...
    constexpr quint32 magic = 0x1D9D0CB;
    QDataStream stream(geometry);
    // Pins the stream version so reading does not depend on the running Qt's default.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 storedMagic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    stream >> storedMagic >> major >> minor >> frame;
    // Short or foreign bytes, empty ones included, give a null rectangle here.
    if (stream.status() != QDataStream::Ok || storedMagic != magic)
        return QRect();
    return frame;
}

bool liesInside(const QRect &available, const QRect &current, const QByteArray &geometry)
{
    const QRect saved = savedFrameGeometry(geometry);
    // A null saved rectangle leaves only the current position to check.
    return available.contains(current) && (saved.isNull() || available.contains(saved));
}

void restoreInside(QWidget *window, const QByteArray &geometry, const QRect &available)
{
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry);
    if (!liesInside(available, window->geometry(), geometry))
        window->move(0, 0);
}

} // namespace kes
