/*
 * Wraps a spectrogram item over a nearest-neighbour matrix, with a colour bar on the right axis.
 * setMatrix replaces the matrix and its intervals, fits the colour scale and the bar to the
 * values' range and replots. The item's paint cache is invalidated on every change so an old image
 * is not reused.
 */
#include "dormant/kesmatrixplot.h"

#include "dormant/keslinearcolormap.h"

#include <qwt_matrix_raster_data.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_spectrogram.h>
#include <qwt_scale_widget.h>

#include <algorithm>

KesMatrixPlot::KesMatrixPlot(bool openGL, bool grid, QWidget *parent)
    : KesPlot(openGL, grid, parent)
{
    m_spectrogram = new QwtPlotSpectrogram(QString());
    m_spectrogram->setRenderThreadCount(0);
    m_spectrogram->setCachePolicy(QwtPlotRasterItem::PaintCache);

    m_data = new QwtMatrixRasterData;
    m_data->setResampleMode(QwtMatrixRasterData::NearestNeighbour);
    // Initial intervals; the Z one gives the colour bar its 0..100 scale until the first
    // setMatrix.
    m_data->setInterval(Qt::XAxis, QwtInterval(0.0, 1000.0));
    m_data->setInterval(Qt::YAxis, QwtInterval(0.0, 100.0));
    m_data->setInterval(Qt::ZAxis, QwtInterval(0.0, 100.0));
    m_spectrogram->setData(m_data);
    // The library's matrix reads outside its values while it holds none, so the item stays
    // hidden until the first matrix arrives.
    m_spectrogram->setVisible(false);
    m_spectrogram->attach(this);

    const QwtInterval z = m_data->interval(Qt::ZAxis);
    setAxisAutoScale(yRight, false);
    QwtScaleWidget *bar = axisWidget(yRight);
    bar->setColorBarEnabled(true);
    setAxisScale(yRight, z.minValue(), z.maxValue());
    enableAxis(yRight, true);
    plotLayout()->setAlignCanvasToScales(true);

    m_spectrogram->setColorMap(new KesLinearColorMap);
    bar->setColorMap(z, new KesLinearColorMap);
}

KesMatrixPlot::~KesMatrixPlot() = default;

void KesMatrixPlot::setMatrix(const QVector<double> &values, int columns, const QwtInterval &x,
                              const QwtInterval &y)
{
    // Without one whole row the library's matrix would read before its values.
    if (columns <= 0 || values.size() < columns) {
        m_spectrogram->setVisible(false);
        // Invalidated so a cached image of the former matrix is not painted again.
        m_spectrogram->invalidateCache();
        replot();
        return;
    }
    m_data->setInterval(Qt::XAxis, x);
    m_data->setInterval(Qt::YAxis, y);
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    // The top is kept at 0.001 or more, so an all-zero matrix still gets the range 0..0.001.
    const QwtInterval z(*low, std::max(*high, 0.001));
    m_data->setInterval(Qt::ZAxis, z);
    m_data->setValueMatrix(values, columns); // a remainder short of a whole row is never read
    m_spectrogram->invalidateCache();
    m_spectrogram->setVisible(true);

    setAxisScale(yRight, z.minValue(), z.maxValue());
    // The scale widget owns the map it is given and replaces the previous one, so each call
    // creates a fresh map.
    axisWidget(yRight)->setColorMap(z, new KesLinearColorMap);
    replot();
}
