#include "dormant/fftdialog.h"
#include "dormant/kesfft.h"
#include "dormant/kesmatrixplot.h"
#include "dormant/spectrogramdialog.h"
#include "support/testthread.h"

#include <qwt_matrix_raster_data.h>
#include <qwt_plot_curve.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>

// The FFT worker in a thread of its own feeding both dialogs, wired as an owner would: the
// dialogs' requests start a spectrum or a spectrogram of the chosen item, the results come back
// by queued signals.
namespace {

// 21 s of a 50 Hz sine in value 1 (value 0 stays flat), sampled every 5 ms, with noise.
kes::GraphDatas sineWithNoise()
{
    kes::GraphDatas datas;
    quint32 seed = 12345;
    for (qint64 t = 0; t <= 21000; t += 5) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (double(seed >> 8) / double(1u << 24) - 0.5) * 200.0;
        kes::GraphData d;
        d.time = t;
        d.values[1] = int(std::lround(1000.0 * std::sin(2.0 * M_PI * 50.0 * t / 1000.0) + noise));
        datas.append(d);
    }
    return datas;
}

} // namespace

class tst_FftDialogsWithWorker : public QObject
{
    Q_OBJECT

private slots:
    void workerInItsThreadFeedsBothDialogs();
};

void tst_FftDialogsWithWorker::workerInItsThreadFeedsBothDialogs()
{
    kestest::TestThread thread;
    auto *fft = new KesFft;
    fft->moveToThread(&thread);
    connect(&thread, &QThread::finished, fft, &QObject::deleteLater);
    thread.start();

    const kes::GraphDatas samples = sineWithNoise();
    std::atomic<int> requests{0};
    FftDialog fftDialog;
    SpectrogramDialog spectrogramDialog;
    connect(&fftDialog, &FftDialog::update, this, [&](bool save) {
        ++requests;
        const int index = fftDialog.currentIndex();
        QMetaObject::invokeMethod(
            fft, [=] { fft->calculate(index, 0.0, 1000.0, samples, save); }, Qt::QueuedConnection);
    });
    connect(fft, &KesFft::resultPoint, &fftDialog, &FftDialog::display);
    // queued after display(), so a count means the dialog shows that result
    int spectraShown = 0;
    connect(fft, &KesFft::resultPoint, &fftDialog, [&spectraShown] { ++spectraShown; });
    connect(&spectrogramDialog, &SpectrogramDialog::update, this, [&] {
        ++requests;
        spectrogramDialog.clearSpectra();
        spectrogramDialog.startSpinner();
        const int index = spectrogramDialog.currentIndex();
        QMetaObject::invokeMethod(
            fft, [=] { fft->calculateSpectrogram(index, 0.0, 20000.0, samples); },
            Qt::QueuedConnection);
    });
    connect(fft, &KesFft::resultData, &spectrogramDialog, &SpectrogramDialog::onFftResult);
    connect(fft, &KesFft::resultSpectrogram, &spectrogramDialog, &SpectrogramDialog::display);

    // nothing graphed: nobody is asked for anything
    fftDialog.setItems({});
    spectrogramDialog.setItems({});
    QCOMPARE(requests.load(), 0);

    const QStringList items{"Present Position", "Present Current"};
    fftDialog.setItems(items);
    spectrogramDialog.setItems(items);
    QCOMPARE(requests.load(), 2);
    // the flat value 0 first, then the sine in value 1
    QTRY_COMPARE_WITH_TIMEOUT(spectraShown, 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!spectrogramDialog.isSpinning(), 60000);
    QCOMPARE(fftDialog.curve()->maxYValue() < 1e-6, true);
    fftDialog.findChild<QComboBox *>("itemCombo")->setCurrentIndex(1);
    spectrogramDialog.findChild<QComboBox *>("itemCombo")->setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(spectraShown, 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(
        spectrogramDialog.spectra().size() == 34 && !spectrogramDialog.isSpinning(), 60000);

    // the FFT dialog's largest point lies at 50 Hz, and the read-out finds it there
    QCOMPARE(int(fftDialog.curve()->dataSize()), KesFft::keptPoints);
    QVector<QPointF> shown;
    for (size_t i = 0; i < fftDialog.curve()->dataSize(); ++i)
        shown.append(fftDialog.curve()->sample(int(i)));
    const auto peak = std::max_element(shown.cbegin(), shown.cend(),
                                       [](QPointF a, QPointF b) { return a.y() < b.y(); });
    QVERIFY(std::abs(peak->x() - 50.0) < 0.05);
    QCOMPARE(shown[FftDialog::nearestPoint(shown, 50.0)], *peak);

    // the spectrogram: 4000 frequencies by 34 windows, every window's largest value at 50 Hz
    const QwtMatrixRasterData *data = spectrogramDialog.plot()->rasterData();
    QCOMPARE(data->numRows(), 4000);
    QCOMPARE(data->numColumns(), 34);
    QCOMPARE(data->interval(Qt::XAxis), QwtInterval(0.0, 10200.0));
    const QVector<double> &m = spectrogramDialog.matrixValues();
    for (int j = 0; j < 34; ++j) {
        int best = 0;
        for (int i = 1; i < 4000; ++i)
            if (m[i * 34 + j] > m[best * 34 + j])
                best = i;
        const double frequency = spectrogramDialog.spectra()[j].points[best].x();
        QVERIFY2(std::abs(frequency - 50.0) < 0.1, qPrintable(QString::number(frequency)));
    }
}

QTEST_MAIN(tst_FftDialogsWithWorker)
#include "tst_fftdialogswithworker.moc"
