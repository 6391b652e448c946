#pragma once

#include "dormant/plotaxisgestures.h"

#include <QDialog>
#include <QPointF>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <memory>

class KesPlot;
class KesZoomer;
class QwtPlotCurve;
class QwtPlotMarker;
class QwtPlotPicker;
class QwtPlotPanner;

namespace Ui {
class FftDialog;
}

// "FFT": the magnitude spectrum of one graphed item against frequency. The user picks the item;
// the dialog asks its owner for a spectrum through update and shows what arrives at display (the
// FFT worker's resultPoint). A line and a label follow the pointer to the nearest plotted point;
// a rubber band zooms, the right button pans, the wheel and a drag over the magnitude axis zoom
// and shift it; Reset fits the spectrum again and Capture saves a PNG picture. Closing only
// hides the dialog.
class FftDialog : public QDialog
{
    Q_OBJECT

public:
    // logFrequency: a base-10 logarithmic frequency axis.
    explicit FftDialog(bool logFrequency = false, QWidget *parent = nullptr);
    ~FftDialog() override;

    // the graphed items offered; asks for a spectrum when the chosen one is no longer among them
    void setItems(const QStringList &items);
    // which graphed item the owner should analyse (-1 while none is offered)
    int currentIndex() const;
    void showMarkersIfInside();
    void refreshMarkers();

    // Index of the point nearest frequency (the later one of two equally near), or -1 when the
    // frequency lies outside the points' range. points rise in frequency.
    static int nearestPoint(const QVector<QPointF> &points, double frequency);

    // parts of the view, for whoever inspects or renders it
    KesPlot *plot() const { return m_plot; }
    const QwtPlotCurve *curve() const { return m_curve; }
    const QwtPlotMarker *lineMarker() const { return m_lineMarker; }
    const QwtPlotMarker *labelMarker() const { return m_labelMarker; }
    QString captureFolder() const { return m_captureFolder; }

signals:
    // asks the owner for a new spectrum of the current item (save: also as a thinned spectrum)
    void update(bool save = false);

public slots:
    void display(const QVector<QPointF> &points);
    void onPickerMoved(const QPoint &pos);
    void onDelayTimer();
    void onCanvasLeaved();

private slots:
    void on_resetButton_clicked();
    void on_captureButton_clicked();
    void on_itemCombo_currentIndexChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpPlot(bool logFrequency);
    void setDefaultScales();
    void fitToData();
    void trackPointer();
    void placeMarkers(const QPointF &point, const QPoint &pointer);
    void showMarkers();
    void hideMarkers();

    std::unique_ptr<Ui::FftDialog> m_ui;
    QString m_captureFolder;
    KesPlot *m_plot = nullptr;
    QwtPlotCurve *m_curve = nullptr; // owned by the plot
    QVector<QPointF> m_points;
    KesZoomer *m_zoomer = nullptr;
    QwtPlotPicker *m_picker = nullptr;
    QwtPlotPanner *m_panner = nullptr;
    QwtPlotMarker *m_lineMarker = nullptr;  // owned by the plot
    QwtPlotMarker *m_labelMarker = nullptr; // owned by the plot
    QTimer m_delayTimer;
    QPoint m_pointer;
    PlotAxisGestures m_axisGestures;
};
