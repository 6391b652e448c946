#pragma once

#include <qwt_plot_curve.h>

// A graph curve: knows its slot in the graph window and its Y axis, draws itself through the
// map of its right-side axis, and publishes both with its colour, visibility and emphasis in
// its legend data for KesLegendItem.
class KesCurve : public QwtPlotCurve
{
public:
    // legend data roles, counted from QwtLegendData::UserRole
    enum Role {
        ColorRole = QwtLegendData::UserRole + 1,
        IndexRole,
        AxisNumberRole,
        VisibleRole,
        EmphasisedRole,
    };

    explicit KesCurve(const QString &title = QString());

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // 0: the left axis 0; 1 to 9: the right-side axis with that index.
    int axisNumber() const { return m_axisNumber; }
    void setAxisNumber(int number);
    bool isEmphasised() const { return m_emphasised; }
    void setEmphasised(bool on) { m_emphasised = on; }

    QList<QwtLegendData> legendData() const override;

protected:
    void drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                    const QRectF &canvasRect, int from, int to) const override;
    // A line with more samples than a few per pixel column is drawn through each column's
    // first, last, lowest and highest sample only; the samples themselves stay whole.
    void drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                   const QRectF &canvasRect, int from, int to) const override;

private:
    int m_index = -1;
    int m_axisNumber = 0;
    bool m_emphasised = false;
};
