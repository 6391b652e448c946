// The FFT and spectrogram dialogs: the spectrogram's display of 400 spectra of 4000 points
// (building the matrix, handing it to the plot, the first paint of the raster and a repaint
// from its cache) and the FFT dialog's display of 8000 points and its read-out (the markers
// placed on the nearest point and the plot repainted), on a shown dialog of 800 x 600.
// Prints its figures and exits. Ratio lines: the spectrogram's first paint against a plain
// nearest-neighbour colouring of the same canvas; the read-out against a repaint of the plot
// without it, which any pointer move over the canvas costs anyway.
#include "bench/ratioline.h"
#include "dormant/fftdialog.h"
#include "dormant/keslinearcolormap.h"
#include "dormant/kesmatrixplot.h"
#include "dormant/spectrogramdialog.h"

#include <qwt_plot_canvas.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <time.h>

namespace {

constexpr int spectra = 400;
constexpr int spectrumPoints = 4000;
constexpr int fftPoints = 8000;

double ms(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double medianMs(int runs, const std::function<void()> &work)
{
    QVector<double> all;
    for (int r = 0; r < runs; ++r)
        all.append(ms(work));
    std::sort(all.begin(), all.end());
    return all[all.size() / 2];
}

// A drifting 50 Hz line over a noise floor, as the worker's spectra of a sine plus noise.
kes::FftData spectrum(int j)
{
    kes::FftData data;
    data.points.reserve(spectrumPoints);
    const int peak = 1638 + (j % 40) * 4;
    for (int i = 0; i < spectrumPoints; ++i) {
        const double f = (2 + 2 * i) * 1000.0 / 65536.0;
        const double floor = 0.5 + 0.25 * std::sin(i * 0.37 + j);
        data.points.append(QPointF(f, floor + (std::abs(i - peak) < 3 ? 300.0 : 0.0)));
    }
    return data;
}

void benchSpectrogram()
{
    SpectrogramDialog dialog;
    dialog.resize(800, 600);
    dialog.show();
    QApplication::processEvents();
    QWidget *canvas = dialog.plot()->canvas();

    QVector<kes::FftData> arriving;
    for (int j = 0; j < spectra; ++j)
        arriving.append(spectrum(j));
    const double collectMs = medianMs(5, [&] {
        dialog.clearSpectra();
        for (const kes::FftData &data : qAsConst(arriving))
            dialog.onFftResult(data);
    });
    const double matrixMs = medianMs(5, [&] { dialog.display(); });
    QVector<double> first;
    QVector<double> cached;
    for (int r = 0; r < 5; ++r) {
        dialog.display();
        first.append(ms([&] { canvas->repaint(); }));
        cached.append(ms([&] { canvas->repaint(); }));
    }
    std::sort(first.begin(), first.end());
    std::sort(cached.begin(), cached.end());
    std::printf("spectrogram, %d spectra of %d points, canvas %dx%d:\n", spectra, spectrumPoints,
                canvas->width(), canvas->height());
    std::printf("  collecting the 400 spectra: %.2f ms\n", collectMs);
    std::printf("  display (matrix, colour scale, replot request): %.2f ms\n", matrixMs);
    std::printf("  first paint of the raster: %.2f ms, repaint from the paint cache: %.2f ms\n",
                first[first.size() / 2], cached[cached.size() / 2]);

    // the floor: every canvas pixel looked up in the matrix once and coloured through the map
    const QVector<double> &values = dialog.matrixValues();
    const KesLinearColorMap map;
    const QwtInterval z(0.0, 300.75);
    QImage image(canvas->size(), QImage::Format_ARGB32);
    const double plain = medianMs(5, [&] {
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            const int row = std::min(spectrumPoints - 1, y * spectrumPoints / image.height());
            for (int x = 0; x < image.width(); ++x) {
                const int column = std::min(spectra - 1, x * spectra / image.width());
                line[x] = map.rgb(z, values[row * spectra + column]);
            }
        }
    });
    std::printf("  plain nearest-neighbour colouring of the canvas: %.2f ms\n", plain);
    kes::bench::ratio("ratio: spectrogram first paint / plain colouring = %.2f\n",
                      first[first.size() / 2] / plain);
}

void benchFft()
{
    FftDialog dialog;
    dialog.resize(800, 600);
    dialog.show();
    QApplication::processEvents();
    KesPlot *plot = dialog.plot();
    QWidget *canvas = plot->canvas();
    QVector<QPointF> points;
    for (int k = 2; k < 2 + fftPoints; ++k)
        points.append(QPointF(k * 1000.0 / 65536.0, 0.5 + 0.25 * std::sin(k * 0.37) +
                                                        (std::abs(k - 3277) < 3 ? 300.0 : 0.0)));
    const double displayMs = medianMs(20, [&] {
        dialog.display(points);
        canvas->repaint();
    });
    std::printf("FFT dialog, %d points, canvas %dx%d:\n", fftPoints, canvas->width(),
                canvas->height());
    std::printf("  display + paint: %.2f ms\n", displayMs);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(canvas, &enter);
    const QwtScaleMap x = plot->canvasMap(QwtPlot::xBottom);
    const int y = canvas->height() / 2;
    int step = 0;
    timespec cpuBefore{}, cpuAfter{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuBefore);
    // each move lands after the delay has run out, so every one places the markers
    const double readOut = medianMs(200, [&] {
        const double f = points[(step++ * 37) % fftPoints].x();
        dialog.onDelayTimer();
        dialog.onPickerMoved(QPoint(qRound(x.transform(f)), y));
        canvas->repaint();
    });
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuAfter);
    // the thread's processor time per move: on a busy machine the wall time holds others'
    // turns too
    const double readOutCpu = ((cpuAfter.tv_sec - cpuBefore.tv_sec) * 1e3 +
                               (cpuAfter.tv_nsec - cpuBefore.tv_nsec) / 1e6) /
                              200;
    const double bare = medianMs(200, [&] {
        plot->replot();
        canvas->repaint();
    });
    std::printf("  read-out (nearest point, markers, replot, paint): %.2f ms\n", readOut);
    std::printf("  replot + paint alone: %.2f ms\n", bare);
    kes::bench::ratio("ratio: read-out / replot alone = %.2f\n", readOut / bare);
    kes::bench::ratio("ratio: read-out / marker interval of 20 ms = %.2f\n", readOut / 20.0);
    std::printf("  read-out processor time: %.2f ms per move (mean)\n", readOutCpu);
    kes::bench::ratio("ratio: spectrum read-out / 16 ms = %.2f in wall time (median), %.2f in CPU "
                      "time (a frame at 60 Hz; goal: at most 1)",
                      readOut / 16.0, readOutCpu / 16.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchSpectrogram();
    benchFft();
    return 0;
}
