#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>

class QObject;

namespace kes {

// An icon of one of the program's pictures that reads the picture's size when a layout first
// asks for it and decodes it when the icon is first drawn: menus, hidden actions and a window
// icon that the display never asks for then cost nothing at start.
QIcon pictureIcon(const QString &path);
// Gives each action under `root` that names one of the program's pictures in its property
// "picture" an icon of it (pictureIcon). A form names its actions' pictures so: the icons it
// would make itself decode every picture while its window is built.
void setActionPictures(const QObject *root);

// The picture at path, read in the format its name gives; a null image when it cannot be read.
// An embedded picture that the build also stored decoded (its name with the suffix .argb) is
// those pixels instead, premultiplied and read-only (anything that changes it copies it first).
QImage readPicture(const QString &path);

// A picture stored decoded: this magic number, the width and the height (32 bits each, in the
// machine's byte order), then the rows of premultiplied ARGB pixels. The build's picture tool
// writes them; the program reads them.
constexpr quint32 decodedPixelsMagic = 0x4b455350;
constexpr qint64 decodedPixelsHeaderSize = 3 * sizeof(quint32);

// The picture that decoded pixels hold (see above); a null image when the bytes hold none.
QImage pictureFromPixels(const char *data, qint64 size);

// Reads the picture at path into the toolkit's pixmap cache under the name a style sheet's
// url() looks it up by, so that a style sheet naming it finds it read.
void cachePicture(const QString &path);

// An icon that make() gives, made when the icon is first asked anything (its size, its pixels,
// whether it is null) rather than now.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace kes
