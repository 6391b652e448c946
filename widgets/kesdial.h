#pragma once

#include <QDial>

class QTimer;

// A circular dial for choosing and showing an actuator position: the allowed range (the
// position limits) is drawn as an arc, the chosen value as a red marker and, in marker mode 0,
// the device's present position as a green marker. Values grow counter-clockwise.
class KesDial : public QDial
{
    Q_OBJECT
    Q_PROPERTY(int minLimit READ minLimit WRITE setMinLimit)
    Q_PROPERTY(int maxLimit READ maxLimit WRITE setMaxLimit)
    Q_PROPERTY(int presentPosition READ presentPosition WRITE setPresentPosition)
    Q_PROPERTY(int angleRange READ angleRange WRITE setAngleRange)
public:
    explicit KesDial(QWidget *parent = nullptr);

    // limits and geometry; none of these repaints, owners call update() afterwards
    int minLimit() const { return m_minLimit; }
    void setMinLimit(int limit);
    int maxLimit() const { return m_maxLimit; }
    void setMaxLimit(int limit);
    int presentPosition() const { return m_presentPosition; }
    void setPresentPosition(int position) { m_presentPosition = position; }
    int angleRange() const { return m_angleRange; }
    void setAngleRange(int degrees) { m_angleRange = degrees; }
    // 0: present position green and value red; 1, 2: value red; 3: value green; other: none
    int markerMode() const { return m_markerMode; }
    void setMarkerMode(int mode) { m_markerMode = mode; }
    // How often a held dial reports its position, in ms.
    int repeatInterval() const { return m_repeatInterval; }
    void setRepeatInterval(int ms) { m_repeatInterval = ms; }

    // owner operations
    // Shows a value from the device, unless the user is holding the dial.
    void setPosition(int value);
    // Turns the dial by angle degrees of a full turn, within the limits.
    void rotateBy(double angle);
    // On: widens the limits to the whole range, remembering them; off: puts them back.
    void setUnlimited(bool on);
    // Remembers value as the last reported one and reports it.
    void emitPosition(int value);

signals:
    void positionChanged(int position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    void repeatTick();
    // The dial value of a widget point, already within the limits.
    int valueAt(const QPoint &point) const;
    int limited(int value) const;
    // The slider range, never 0, so an empty range draws at the minimum.
    int span() const;
    void drawMarker(QPainter &painter, int value, const QColor &color) const;

    int m_minLimit = 0;
    int m_maxLimit = 100;
    int m_presentPosition = 0;
    int m_lastEmitted = 0;
    QTimer *m_repeatTimer = nullptr;
    int m_angleRange = 360;
    int m_markerMode = 0;
    int m_savedMinLimit = 0;
    int m_savedMaxLimit = 0;
    int m_repeatInterval = 100;
    // Wrapping is switched off while the range is empty and switched back on afterwards.
    bool m_wrappingSuspended = false;
};
