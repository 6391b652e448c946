/*
 * Shows a short message band over a parent window that removes itself. The constructor prepares
 * the text and places the box; only showMessage starts the display timer, whose timeout begins a
 * fade that animates the opacity property from 1 to 0 and then deletes the box. A box built
 * directly and shown with showImmediately therefore stays until something deletes it.
 */
#include "app/widgets/notifymessagebox.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QTransform>

#include <cmath>

namespace {
constexpr int boxWidth = 600;
constexpr int boxHeight = 60;
} // namespace

NotifyMessageBox::NotifyMessageBox(const QString &text, const QFont &font, int duration,
                                   QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_duration(duration)
    , m_font(font)
{
    setFont(m_font);
    // Laying the static text out once here lets paintEvent reuse the layout and read its size on
    // every repaint.
    m_text.prepare(QTransform(), m_font);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // With a parent the box sits inside it at placement(); without one it only takes its size, at
    // a position left to the window system.
    if (parent)
        setGeometry(placement(parent->size()));
    else
        resize(boxWidth, boxHeight);
    m_displayTimer = new QTimer(this);
    m_displayTimer->setSingleShot(true);
    connect(m_displayTimer, &QTimer::timeout, this, &NotifyMessageBox::startFadeOut);
}

NotifyMessageBox::NotifyMessageBox(const QString &text, QWidget *parent)
    : NotifyMessageBox(text, toastFont(QStringLiteral("Roboto")), defaultDuration, parent)
{
}

QFont NotifyMessageBox::toastFont(const QString &family)
{
    QFont font(family, 13, QFont::Bold, false);
    return font;
}

// The gap from the parent's bottom edge to the box's top grows with the parent's height and stays
// between 60 and 120 pixels. For example, a 100-pixel-high parent gives (99 - 59) / 2 + 60 = 80,
// so the box's top is at 19; any parent higher than 179 pixels gets 120. The box is centred
// horizontally: a 1000-pixel-wide parent puts its left edge at 499 - 300 = 199.
QRect NotifyMessageBox::placement(const QSize &parentSize)
{
    const int w = parentSize.width();
    const int h = parentSize.height();
    int c;
    if (h - 1 <= 58)
        c = 60;
    else if (h - 1 > 178)
        c = 120;
    else
        c = (h - 1 - 59) / 2 + 60;
    return QRect((w - 1) / 2 - boxWidth / 2, (h - 1) - c, boxWidth, boxHeight);
}

void NotifyMessageBox::showMessage(const QString &text, const QFont &font, int duration,
                                   QWidget *parent)
{
    // Only the family of the given font is used; toastFont sets 13 point bold.
    auto *box = new NotifyMessageBox(text, toastFont(font.family()), duration, parent);
    box->show();
    box->update();
    box->m_displayTimer->start(duration);
}

void NotifyMessageBox::showMessage(const QString &text, const QFont &font, QWidget *parent)
{
    showMessage(text, font, defaultDuration, parent);
}

void NotifyMessageBox::showMessage(const QString &text, QWidget *parent)
{
    showMessage(text, toastFont(QStringLiteral("Roboto")), defaultDuration, parent);
}

void NotifyMessageBox::showImmediately()
{
    show();
    // Pending events are handled here, so the box is painted before the caller blocks the event
    // loop.
    QApplication::processEvents();
}

void NotifyMessageBox::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void NotifyMessageBox::startFadeOut()
{
    // The animation drives the opacity property, so each step goes through setOpacity and
    // repaints. It deletes itself when stopped, and the box is deleted after the fade ends.
    auto *fade = new QPropertyAnimation(this, "opacity", this);
    fade->setDuration(fadeDuration);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotifyMessageBox::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setOpacity(m_opacity);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(event->rect(), QColor(66, 68, 70));
    p.setPen(Qt::white);
    p.setFont(m_font);
    const QSizeF textSize = m_text.size();
    const int tw = int(std::lround(textSize.width()));
    const int th = int(std::lround(textSize.height()));
    // The text is centred on the box; in a 600-pixel-wide box, 200-pixel-wide text starts at 299 -
    // 100 = 199.
    const int x = (width() - 1) / 2 - int(std::lround(tw / 2.0));
    const int y = (height() - 1) / 2 - int(std::lround(th / 2.0));
    p.drawStaticText(x, y, m_text);
}
