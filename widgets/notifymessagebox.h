#pragma once

#include <QFont>
#include <QMargins>
#include <QWidget>

class QFontMetricsF;
class QTimer;

// A toast: white bold text on a dark grey band over the lower part of a window, 600 x 60 or
// as wide as its text needs; a text wider than the window wraps onto more lines. It stays
// fully visible for its duration, fades out over half a second and deletes itself.
class NotifyMessageBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)

public:
    NotifyMessageBox(const QString &text, const QFont &font, int duration,
                     QWidget *parent = nullptr);
    explicit NotifyMessageBox(const QString &text, QWidget *parent = nullptr);

    // show a toast that removes itself; the caller keeps nothing
    static void showMessage(const QString &text, const QFont &font, int duration,
                            QWidget *parent = nullptr);
    static void showMessage(const QString &text, const QFont &font, QWidget *parent = nullptr);
    static void showMessage(const QString &text, QWidget *parent = nullptr);

    // show this box at once, processing pending events so it is painted before a long task
    void showImmediately();

    QString text() const { return m_text; }
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

    // the box's place over a parent of the given size, in the parent's coordinates; a box
    // taller than the smallest grows upwards
    static QRect placement(const QSize &parentSize, const QSize &boxSize = minimumBoxSize());

    // the smallest box, and the room kept between the text and the box's edges
    static QSize minimumBoxSize();
    static QMargins textMargins();

    // the box that shows the whole text; in a window of maxWidth the text wraps to fit
    QSize sizeHint() const override;
    static QSize boxSizeFor(const QString &text, const QFontMetricsF &metrics, int maxWidth);

    static constexpr int defaultDuration = 2000;
    static constexpr int fadeDuration = 500;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startFadeOut();
    static QFont toastFont(const QFont &base);
    int maxBoxWidth() const;

    QString m_text;
    double m_opacity = 1.0;
    int m_duration = defaultDuration;
    QFont m_font;
    QTimer *m_displayTimer = nullptr;
};
