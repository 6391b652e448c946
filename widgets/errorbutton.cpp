/*
 * Draws a red count badge over an ordinary push button, and lights the button briefly when asked.
 * setCount stores the count and repaints. paintEvent paints the button first, then the badge,
 * using the rect and text from the static badgeRect and badgeText, so both can be checked without
 * painting. blink checks the button, and a single-shot timer unchecks it.
 */
#include "widgets/errorbutton.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int badgeHeight = 18;
constexpr int blinkMs = 1000;
} // namespace

ErrorButton::ErrorButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_resetTimer(new QTimer(this))
{
    m_resetTimer->setSingleShot(true);
    connect(m_resetTimer, &QTimer::timeout, this, [this] { setChecked(false); });
}

void ErrorButton::setCount(int count)
{
    m_count = count;
    update();
}

void ErrorButton::blink()
{
    setChecked(true);
    m_resetTimer->start(blinkMs);
}

QString ErrorButton::badgeText(int count)
{
    if (count <= 0)
        return QString();
    return count < 1000 ? QString::number(count) : QStringLiteral("999+");
}

QRect ErrorButton::badgeRect(const QSize &buttonSize, int count)
{
    if (count <= 0)
        return QRect();
    // The width grows by two pixels per digit: a count of 42 on a 100x30 button gives a 20x18 rect
    // at (78, 6).
    const int digits = QString::number(std::min(count, 1000)).size();
    const int width = 2 * digits + 16;
    return QRect(buttonSize.width() - width - 2, (buttonSize.height() - badgeHeight) / 2, width,
                 badgeHeight);
}

void ErrorButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (m_count <= 0)
        return;
    const QRect rect = badgeRect(size(), m_count);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#b71c1c"));
    p.drawEllipse(rect);
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    p.setFont(font());
    p.drawText(rect, Qt::AlignCenter, badgeText(m_count));
}
