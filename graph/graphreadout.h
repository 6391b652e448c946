#pragma once

#include "graph/graphdata.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QVector>

class GraphRecorder;
class KesCurve;
class KesLegendItem;
class KesPlot;
class QwtPlotMarker;
class QwtPlotPicker;

// The graph window's read-outs while stopped: the table of every curve at the sample nearest
// the pointer, a pinned reference with differences to it, and the legend's reaction to the
// pointer (emphasis on hover, show or hide on click). It owns the picker and the four markers
// on the window's plot; the window forwards its pointer events.
class GraphReadout : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxCurves = 10;

    // curves: the window's ten curve slots, in slot order
    GraphReadout(KesPlot *plot, KesLegendItem *legend, const GraphRecorder *recorder,
                 KesCurve *const *curves, QObject *parent = nullptr);

    // Running disables the picker and hides every marker; stopping (also after a file was
    // read) enables the picker when there are samples.
    void setRunning(bool running);
    // Hides the read-out and the reference.
    void clear();

    // pointer
    void onPickerMoved(const QPoint &pos);
    void onDelayTimer();
    void onCanvasLeaved();
    void onLegendEntered(int line_index, int y_axis_index);
    void onLegendLeaved();
    // a press or release on the window (presses on the canvas are passed up)
    void windowPressed();
    void windowReleased();
    // canvas events, in canvas coordinates
    bool insideLegend(const QPoint &pos) const;
    void pinReference(const QPoint &pos);
    // Hides a shown reference; false when none was shown.
    bool unpinReference();
    // Emphasises the legend entry under the pointer (only while stopped).
    void hoverAt(const QPoint &pos);
    void toggleLegendEntriesAt(const QPoint &pos);

    QwtPlotMarker *pickerLabel() const { return m_pickerLabel; }
    QwtPlotMarker *referenceLabel() const { return m_referenceLabel; }
    bool isPickerEnabled() const;

signals:
    // a legend click showed or hid the curve of a slot
    void curveVisibilityToggled(int slot, bool visible);

private:
    int nearestSample(double x) const;
    void updateReadout();
    void showReadout(const kes::GraphData &sample, const QPoint &pos);
    void showPickerMarkers();
    void hidePickerMarkers();
    QString timeUnit() const;
    int curveCount() const;
    void placeLabel(QwtPlotMarker *label, double time, const QPoint &pos, const QString &html);
    QRect legendRect(const KesCurve *curve) const;

    KesPlot *m_plot;
    KesLegendItem *m_legend;
    const GraphRecorder *m_recorder;
    KesCurve *m_curves[maxCurves];

    QwtPlotPicker *m_picker = nullptr;
    QwtPlotMarker *m_pickerLine = nullptr;
    QwtPlotMarker *m_pickerLabel = nullptr;
    QwtPlotMarker *m_referenceLine = nullptr;
    QwtPlotMarker *m_referenceLabel = nullptr;
    QVector<int> m_referenceValues;
    QPoint m_lastPointer;
    bool m_hovering = false;
    bool m_running = false;
    QTimer m_delayTimer;
    QTimer m_legendReplotTimer;
};
