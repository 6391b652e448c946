#pragma once

#include <QFont>
#include <QStaticText>
#include <QWidget>

class QTimer;

// A toast: white bold text on a dark grey 600 x 60 band over the lower part of a window. It
// stays fully visible for its duration, fades out over half a second and deletes itself.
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

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

    // the box's place over a parent of the given size, in the parent's coordinates
    static QRect placement(const QSize &parentSize);

    static constexpr int defaultDuration = 2000;
    static constexpr int fadeDuration = 500;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startFadeOut();
    static QFont toastFont(const QString &family);

    QStaticText m_text;
    double m_opacity = 1.0;
    int m_duration = defaultDuration;
    QFont m_font;
    QTimer *m_displayTimer = nullptr;
};
