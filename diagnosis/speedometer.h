#pragma once

#include <qwt_dial.h>

// The read-only velocity gauge of the self-diagnosis: a needle over a 270-degree scale from
// the lower left clockwise to the lower right, the unit text at the bottom and the accepted
// band as an arc (its scale draw is a KesScaleDraw).
class SpeedoMeter : public QwtDial
{
    Q_OBJECT
public:
    explicit SpeedoMeter(QWidget *parent = nullptr);
    ~SpeedoMeter() override;

    void setLabel(const QString &text);
    QString label() const { return m_label; }

protected:
    void drawScaleContents(QPainter *painter, const QPointF &center, double radius) const override;

private:
    QString m_label;
};
