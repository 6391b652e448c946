/*
 * Shows a short message as a dark, frameless box that fades out and deletes itself. showMessage
 * builds the box, shows it and starts the display timer. The timeout starts an animation that
 * lowers the opacity, which setOpacity applies by repainting, and the animation's end deletes the
 * box. The static helpers size the box to its text, at least 600 by 60 and within the parent's or
 * screen's width, and place it centred near the parent's bottom.
 */
#include "widgets/notifymessagebox.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
constexpr int boxWidth = 600;
constexpr int boxHeight = 60;
constexpr int textFlags = Qt::AlignCenter | Qt::TextWordWrap;
} // namespace

NotifyMessageBox::NotifyMessageBox(const QString &text, const QFont &font, int duration,
                                   QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_duration(duration)
    , m_font(font)
{
    setFont(m_font);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Without a parent, the box keeps its own position and only takes its size.
    if (parent)
        setGeometry(placement(parent->size(), sizeHint()));
    else
        resize(sizeHint());
    m_displayTimer = new QTimer(this);
    m_displayTimer->setSingleShot(true);
    connect(m_displayTimer, &QTimer::timeout, this, &NotifyMessageBox::startFadeOut);
}

NotifyMessageBox::NotifyMessageBox(const QString &text, QWidget *parent)
    : NotifyMessageBox(text, toastFont(QFont(QStringLiteral("Roboto"))), defaultDuration, parent)
{
}

QFont NotifyMessageBox::toastFont(const QFont &base)
{
    // The font is always 13 points and bold, whatever the size and weight of base.
    QFont font(base.family(), 13, QFont::Bold, false);
    // keeps the fallback families (a Hangul font after the Latin one) of the window's font
    if (!base.families().isEmpty())
        font.setFamilies(base.families());
    return font;
}

QSize NotifyMessageBox::minimumBoxSize()
{
    return QSize(boxWidth, boxHeight);
}

QMargins NotifyMessageBox::textMargins()
{
    return QMargins(20, 10, 20, 10);
}

QSize NotifyMessageBox::boxSizeFor(const QString &text, const QFontMetricsF &metrics, int maxWidth)
{
    const QMargins m = textMargins();
    const int widest = std::max(boxWidth, maxWidth);
    const qreal room = widest - m.left() - m.right();
    // A text that fits on one line gets a box just wide enough (one pixel spare against
    // rounding); a longer one wraps in the widest box.
    const qreal natural = metrics.boundingRect(QRectF(), Qt::AlignLeft, text).width();
    // With 20-pixel side margins, a text 300.4 wide fits on one line. It gets 302 pixels, a
    // 342-wide box, raised to the 600 minimum. A text 900 wide under an 800-wide parent wraps in
    // 760.
    const bool oneLine = std::ceil(natural) + 1 <= room;
    const qreal lineRoom = oneLine ? std::ceil(natural) + 1 : room;
    const QRectF textRect =
        metrics.boundingRect(QRectF(0, 0, lineRoom, QWIDGETSIZE_MAX), textFlags, text);
    const int width = int(lineRoom) + m.left() + m.right();
    const int height = int(std::ceil(textRect.height())) + m.top() + m.bottom();
    return QSize(std::max(boxWidth, width), std::max(boxHeight, height));
}

int NotifyMessageBox::maxBoxWidth() const
{
    if (parentWidget())
        return parentWidget()->width();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
}

QSize NotifyMessageBox::sizeHint() const
{
    // measured at the box's own resolution, which the painting uses
    return boxSizeFor(m_text, QFontMetricsF(m_font, this), maxBoxWidth());
}

QRect NotifyMessageBox::placement(const QSize &parentSize, const QSize &boxSize)
{
    const int w = parentSize.width();
    const int h = parentSize.height();
    int c;
    // c is the gap from the parent's bottom row up to the smallest box's top. It is 60 up to a
    // parent 59 high and 120 from 180 high, rising by one per two rows in between. A 100-high
    // parent gives 80 and a top of 19.
    if (h - 1 <= 58)
        c = 60;
    else if (h - 1 > 178)
        c = 120;
    else
        c = (h - 1 - 59) / 2 + 60;
    // the bottom edge stays where the smallest box's would be
    const int top = (h - 1) - c - (boxSize.height() - boxHeight);
    // An 800-wide parent centres a 600-wide box at 99. A box wider than its parent stays centred
    // and spills over both sides.
    int left = (w - 1) / 2 - boxSize.width() / 2;
    if (boxSize.width() <= w) // a box as wide as the window stays inside it
        left = std::clamp(left, 0, w - boxSize.width());
    return QRect(left, top, boxSize.width(), boxSize.height());
}

void NotifyMessageBox::showMessage(const QString &text, const QFont &font, int duration,
                                   QWidget *parent)
{
    // The box is not returned: it deletes itself after the fade. duration is in milliseconds,
    // counted from the show.
    auto *box = new NotifyMessageBox(text, toastFont(font), duration, parent);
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
    showMessage(text, toastFont(QFont(QStringLiteral("Roboto"))), defaultDuration, parent);
}

void NotifyMessageBox::showImmediately()
{
    show();
    // Handles pending events so that the box is painted now, not only when control next returns to
    // the event loop.
    QApplication::processEvents();
}

void NotifyMessageBox::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void NotifyMessageBox::startFadeOut()
{
    auto *fade = new QPropertyAnimation(this, "opacity", this);
    fade->setDuration(fadeDuration);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    // The animation deletes itself when stopped; its finished signal schedules the box's own
    // deletion.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotifyMessageBox::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // The opacity applies to the fill and the text alike, so both fade together.
    p.setOpacity(m_opacity);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(event->rect(), QColor(66, 68, 70));
    p.setPen(Qt::white);
    p.setFont(m_font);
    p.drawText(rect().marginsRemoved(textMargins()), textFlags, m_text);
}
