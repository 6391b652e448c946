#pragma once

#include <qwt_interval.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_text.h>

#include <QList>
#include <QPointer>

#include <memory>

class QwtPlotMarker;
class QwtScaleEngine;
class QwtScaleWidget;

// A Y axis of the plot: the left axis 0, or one of the ten right-side axes.
struct KesAxisId
{
    enum Side { Left, Right };
    Side side = Left;
    int index = 0;

    static KesAxisId left() { return {Left, 0}; }
    static KesAxisId right(int index) { return {Right, index}; }
    bool operator==(const KesAxisId &o) const { return side == o.side && index == o.index; }
    bool operator!=(const KesAxisId &o) const { return !(*this == o); }
};

// The graph's plot: a black canvas that reports the pointer entering and leaving it, an
// optional grid with a zero line, and eleven Y axes. The plotting library has one axis per
// side, so the left axis 0 is its own left axis and the ten right-side axes are scale widgets
// this class lays out beside the canvas, each with its own interval, autoscaling, scale engine
// and map. Curves on a right-side axis (KesCurve) are drawn through that axis's map.
class KesPlot : public QwtPlot
{
    Q_OBJECT

public:
    static constexpr int rightAxisCount = 10;

    // With openGL the plot starts on a raster canvas and takes a GL canvas, where one can be
    // had, right after that canvas was first drawn on screen; the pickers, zoomers and panners
    // on the canvas and the filters installed through installCanvasEventFilter() move over
    // with it.
    KesPlot(bool openGL, bool grid, QWidget *parent = nullptr);
    ~KesPlot() override;

    // Whether a GL canvas may be made here: a display with OpenGL, and the switch
    // KES_GRAPH_RASTER not set.
    static bool openGLAvailable();
    bool isOpenGL() const { return m_openGL; }
    // An event filter on the canvas that stays on the canvas when it is replaced.
    void installCanvasEventFilter(QObject *filter);
    // Puts the plot on another canvas (a widget made for this plot), moving the canvas's
    // pickers, zoomers, panners and filters to it in their order; the old canvas is deleted.
    void replaceCanvas(QWidget *canvas);
    bool isInside() const { return m_inside; }

    // the Y axes
    static bool isValid(KesAxisId axis);
    void setYAxisVisible(KesAxisId axis, bool visible);
    bool isYAxisVisible(KesAxisId axis) const;
    QwtScaleWidget *yAxisWidget(KesAxisId axis) const;
    QwtScaleEngine *yAxisScaleEngine(KesAxisId axis) const;
    void setYAxisScale(KesAxisId axis, double min, double max);
    void setYAxisAutoScale(KesAxisId axis, bool on);
    bool yAxisAutoScale(KesAxisId axis) const;
    QwtInterval yAxisInterval(KesAxisId axis) const;
    // Canvas coordinates of the axis's values, as the curves on it are drawn.
    QwtScaleMap yAxisMap(KesAxisId axis) const;
    void setYAxisTitle(KesAxisId axis, const QwtText &title);
    QwtText yAxisTitle(KesAxisId axis) const;
    // The axis a scale widget shows: (right, j) for the j-th right-side widget, else (left, 0).
    KesAxisId axisOf(const QwtScaleWidget *widget) const;
    // The map of right axis j with the paint interval of a map the library made for the
    // canvas (on screen or in a rendering).
    QwtScaleMap rightAxisMap(int index, const QwtScaleMap &canvasYMap) const;

    // pictures
    void renderTo(QPainter *painter, const QRectF &rect);
    // Writes a picture of the plot; false when the file could not be written.
    bool saveImage(const QString &path, bool canvasBlack);

    void replot() override;

signals:
    void canvasEntered();
    void canvasLeaved();

protected:
    void updateLayout() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RightAxis
    {
        QwtScaleWidget *widget = nullptr;
        std::unique_ptr<QwtScaleEngine> engine;
        QwtInterval interval{-10.0, 10.0};
        bool autoScale = true;
        bool visible = false;
    };

    QWidget *makeRasterCanvas();
    QWidget *makeGLCanvas();
    void takeGLCanvas();
    void onCanvasEntered();
    void onCanvasLeaved();
    void styleCanvas();
    void useCanvas(QWidget *canvas);
    void noteCanvasAttachments();
    void updateRightScales();
    int rightAxesWidth() const;
    void placeRightAxes();

    bool m_inside = false;
    bool m_openGL = false;
    bool m_wantsOpenGL = false;
    bool m_canvasChosen = false;
    // shown, and waiting for the raster canvas's first paint before the GL canvas is made
    bool m_glAfterPaint = false;
    QList<QPointer<QObject>> m_canvasFilters;
    QwtPlotMarker *m_zeroLine = nullptr;
    RightAxis m_right[rightAxisCount];
};
