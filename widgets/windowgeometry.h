#pragma once

#include <QByteArray>
#include <QRect>

class QWidget;

namespace kes {

// The frame rectangle a window had when its geometry was saved (QWidget::saveGeometry), or an
// empty rectangle for bytes that are no saved geometry. Restoring a geometry already pulls an
// off-screen window into view, so this is what tells that the window was saved on a screen
// that is gone.
QRect savedFrameGeometry(const QByteArray &geometry);

// Whether a window restored from `geometry` and now at `current` lies wholly inside
// `available`, both as saved and as restored.
bool liesInside(const QRect &available, const QRect &current, const QByteArray &geometry);

// Restores `window` from `geometry` (empty bytes restore nothing) and moves it to the top left
// corner unless it then lies wholly inside `available`.
void restoreInside(QWidget *window, const QByteArray &geometry, const QRect &available);

} // namespace kes
