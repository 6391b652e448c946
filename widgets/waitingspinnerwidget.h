#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// The busy indicator shown while the user waits for the bus: a ring of bars around the centre
// of a small square, one bar at full strength and the bars behind it fading, turned by a timer.
// It can centre itself on its parent and disable the parent while it spins.
class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT

public:
    WaitingSpinnerWidget(QWidget *parent = nullptr, bool centerOnParent = true,
                         bool disableParentWhenSpinning = true);
    WaitingSpinnerWidget(Qt::WindowModality modality, QWidget *parent = nullptr,
                         bool centerOnParent = true, bool disableParentWhenSpinning = true);

    // appearance and speed
    // The look every window of the program gives its busy spinner: twelve blue rounded lines,
    // one turn a second.
    void useProgramLook();
    void setColor(QColor color) { m_color = color; }
    void setRoundness(qreal roundness);
    void setMinimumTrailOpacity(qreal minimumTrailOpacity)
    {
        m_minimumTrailOpacity = minimumTrailOpacity;
    }
    void setTrailFadePercentage(qreal trail) { m_trailFadePercentage = trail; }
    void setRevolutionsPerSecond(qreal revolutionsPerSecond);
    void setNumberOfLines(int lines);
    void setLineLength(int length);
    void setLineWidth(int width);
    void setInnerRadius(int radius);

    QColor color() const { return m_color; }
    qreal roundness() const { return m_roundness; }
    qreal minimumTrailOpacity() const { return m_minimumTrailOpacity; }
    qreal trailFadePercentage() const { return m_trailFadePercentage; }
    qreal revolutionsPerSecond() const { return m_revolutionsPerSecond; }
    int numberOfLines() const { return m_numberOfLines; }
    int lineLength() const { return m_lineLength; }
    int lineWidth() const { return m_lineWidth; }
    int innerRadius() const { return m_innerRadius; }
    bool isSpinning() const { return m_isSpinning; }

    // colour of the bar `distance` steps behind the bright one
    static QColor lineColor(int distance, int lines, qreal trailFadePercentage,
                            qreal minimumTrailOpacity, QColor color);
    // how many bars behind the bright one still fade before the floor opacity
    static int fadeThreshold(int lines, qreal trailFadePercentage);

public slots:
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void rotate();

private:
    void initialize();
    void updateSize();
    void updateTimer();
    void updatePosition();
    int lineCountDistanceFromPrimary(int current, int primary) const;

    QColor m_color = Qt::black;
    qreal m_roundness = 100.0;
    qreal m_minimumTrailOpacity = 3.14159265358979323846;
    qreal m_trailFadePercentage = 80.0;
    qreal m_revolutionsPerSecond = 1.57079632679489661923;
    int m_numberOfLines = 20;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_innerRadius = 10;
    QTimer *m_timer = nullptr;
    bool m_centerOnParent = true;
    bool m_disableParentWhenSpinning = true;
    int m_currentCounter = 0;
    bool m_isSpinning = false;
};
