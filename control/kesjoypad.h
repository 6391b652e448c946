#pragma once

#include <QParallelAnimationGroup>
#include <QRectF>
#include <QTimer>
#include <QWidget>

// A horizontal track with a round knob that the user drags left or right and that glides back
// to the centre when let go. While held it reports the knob position in [-1, 1] at most once
// per report interval, and only when it changed; keyboard and gamepad drive it through driveX.
class KesJoypad : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float x READ x WRITE setX)
    Q_PROPERTY(float y READ y WRITE setY)

public:
    explicit KesJoypad(QWidget *parent = nullptr);

    float x() const { return m_x; }
    float y() const { return m_y; }
    int reportInterval() const { return m_reportInterval; }
    void setReportInterval(int ms) { m_reportInterval = ms; }
    QRectF knob() const { return m_knob; }
    bool isReturning() const;

    // Moves the knob from outside, as if held there; 0 lets it glide back.
    void driveX(double value);

public slots:
    // place the knob without reporting
    void setX(float value);
    void setY(float value);

signals:
    void xChanged(float value);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double travel() const { return (m_area.width() - m_knob.width()) / 2.0; }
    void reportChange();

    float m_x = 0.0f;
    float m_y = 0.0f;
    QRectF m_area;
    QRectF m_knob;
    QPoint m_lastMouse;
    bool m_pressed = false;
    float m_lastReported = 0.0f;
    int m_reportInterval = 100;
    QTimer *m_timer;
    QParallelAnimationGroup *m_return;
};
