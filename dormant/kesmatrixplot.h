#pragma once

#include "graph/kesplot.h"

#include <QVector>

class QwtMatrixRasterData;
class QwtPlotSpectrogram;

// The graph plot with a spectrogram: a matrix of values painted as colours over an x and a y
// interval, and a colour bar on the right axis that shows the value scale.
class KesMatrixPlot : public KesPlot
{
    Q_OBJECT

public:
    KesMatrixPlot(bool openGL, bool grid, QWidget *parent = nullptr);
    ~KesMatrixPlot() override;

    // Shows a new matrix: values row after row (row 0 at the low end of y, column 0 at the low
    // end of x), columns per row, and the intervals they cover. The colour scale runs from the
    // smallest value to the largest (at least 0.001). A call without values hides the matrix.
    void setMatrix(const QVector<double> &values, int columns, const QwtInterval &x,
                   const QwtInterval &y);

    const QwtPlotSpectrogram *spectrogram() const { return m_spectrogram; }
    const QwtMatrixRasterData *rasterData() const { return m_data; }

private:
    QwtPlotSpectrogram *m_spectrogram = nullptr; // owned by the plot
    QwtMatrixRasterData *m_data = nullptr;       // owned by the spectrogram
};
