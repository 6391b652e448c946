#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QGraphicsView;
class QLabel;
class QVBoxLayout;
class QWidget;

// What the pages of the calibration assistant share: their look and their pictures.
namespace kes::calibrationpage {

// Gives page its common look (14-pixel font, United States English, 500 x 300, title "Form")
// and a vertical layout that starts with the blue title banner; titlePx is the banner's font.
QVBoxLayout *setUp(QWidget *page, QLabel *title, int titlePx = 18);
// Shows the picture at path, scaled to fit into fit, in a new scene that page owns; the
// fallback picture when path cannot be loaded. Returns whether a picture was shown.
bool showPicture(QGraphicsView *view, QWidget *page, const QString &path, QSize fit,
                 const QString &fallback = QString());
// Serial ports whose name holds a decimal digit, ascending by the number the name reads as
// from its first digit on (0 when that is not a whole number).
QStringList numberedPorts(const QStringList &ports);

} // namespace kes::calibrationpage
