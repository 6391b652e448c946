// Pictures of the FFT and spectrogram dialogs with real spectra: the FFT worker in its own
// thread analyses 21 s of a 50 Hz sine with noise (and a weaker 20 Hz tone in its second half),
// the FFT dialog shows the spectrum with the read-out on the peak, the spectrogram dialog the
// 34 windows of the first 20 s:
//     shot_fft <output folder> [--hold ms] [catalogue.qm ...]
// With --hold the windows stay up that long after the pictures, for a screen capture.

#include "dormant/fftdialog.h"
#include "dormant/kesfft.h"
#include "dormant/spectrogramdialog.h"
#include "graph/kesplot.h"
#include "shotkit.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {

kes::GraphDatas sineWithNoise()
{
    kes::GraphDatas datas;
    quint32 seed = 2024;
    for (qint64 t = 0; t <= 21000; t += 5) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (double(seed >> 8) / double(1u << 24) - 0.5) * 600.0;
        const double tone = t > 10000 ? 400.0 * std::sin(2.0 * M_PI * 20.0 * t / 1000.0) : 0.0;
        kes::GraphData d;
        d.time = t;
        d.values[0] =
            int(std::lround(1000.0 * std::sin(2.0 * M_PI * 50.0 * t / 1000.0) + tone + noise));
        datas.append(d);
    }
    return datas;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    kes::initResources();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));
    int hold = 0;
    for (int i = 2; i < argc; ++i) {
        if (qstrcmp(argv[i], "--hold") == 0 && i + 1 < argc)
            hold = QString::fromLocal8Bit(argv[++i]).toInt();
        else
            shot::installCatalogue(app, argv[i]);
    }

    QThread thread;
    auto *fft = new KesFft;
    fft->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, fft, &QObject::deleteLater);
    thread.start();
    const kes::GraphDatas samples = sineWithNoise();

    FftDialog fftDialog;
    SpectrogramDialog spectrogramDialog;
    QObject::connect(&fftDialog, &FftDialog::update, [&](bool keep) {
        const int index = fftDialog.currentIndex();
        QMetaObject::invokeMethod(fft, [=] { fft->calculate(index, 0.0, 2000.0, samples, keep); });
    });
    QObject::connect(fft, &KesFft::resultPoint, &fftDialog, &FftDialog::display);
    QObject::connect(&spectrogramDialog, &SpectrogramDialog::update, [&] {
        spectrogramDialog.clearSpectra();
        spectrogramDialog.startSpinner();
        const int index = spectrogramDialog.currentIndex();
        QMetaObject::invokeMethod(fft,
                                  [=] { fft->calculateSpectrogram(index, 0.0, 20000.0, samples); });
    });
    QObject::connect(fft, &KesFft::resultData, &spectrogramDialog, &SpectrogramDialog::onFftResult);

    fftDialog.move(20, 20);
    spectrogramDialog.move(640, 20);
    fftDialog.show();
    spectrogramDialog.show();
    const QStringList items{QStringLiteral("Present Position"), QStringLiteral("Present Current")};

    QObject::connect(fft, &KesFft::resultSpectrogram, &spectrogramDialog, [&] {
        spectrogramDialog.display();
        // the read-out on the 50 Hz peak, as if the pointer rested there
        KesPlot *plot = fftDialog.plot();
        plot->setAxisScale(QwtPlot::xBottom, 0.0, 100.0);
        plot->replot();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(plot->canvas(), &enter);
        const QwtScaleMap x = plot->canvasMap(QwtPlot::xBottom);
        const QwtScaleMap y = plot->canvasMap(QwtPlot::yLeft);
        fftDialog.onPickerMoved(QPoint(qRound(x.transform(50.0)), qRound(y.transform(0.3))));
        shot::save(fftDialog, out.filePath(QStringLiteral("fft-dialog.png")));
        shot::save(spectrogramDialog, out.filePath(QStringLiteral("spectrogram-dialog.png")));
        QTimer::singleShot(hold, &app, &QApplication::quit);
    });
    fftDialog.setItems(items);
    spectrogramDialog.setItems(items);

    const int rc = app.exec();
    thread.quit();
    thread.wait();
    return rc;
}
