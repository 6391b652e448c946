#pragma once

#include <QIcon>
#include <QString>

namespace kes {

// An icon of one of the program's pictures that reads the picture's size when a layout first
// asks for it and decodes it when the icon is first drawn: menus, hidden actions and a window
// icon that the display never asks for then cost nothing at start.
QIcon pictureIcon(const QString &path);

} // namespace kes
