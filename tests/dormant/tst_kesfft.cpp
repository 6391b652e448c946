/*
 * Tests the FFT worker against plainly computed references. The real transform is compared with a
 * direct sum over the definition, and each spectrum with the direct transform of the resampled,
 * mean-removed, windowed signal that expectedInput builds. Sample series come from a function of
 * time written into one value slot. Further cases check which signals calculate and
 * calculateSpectrogram emit, in what order and how often, how a stop request ends a spectrogram
 * and is then used up, and that a worker moved to its own thread still answers through queued
 * calls.
 */
#include "dormant/kesfft.h"
#include "dormant/kesrealfft.h"
#include "support/testthread.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cmath>
#include <complex>
#include <functional>

// The FFT worker's spectra: the real transform it stands on, the resampling, mean removal and
// window it applies, and the signals a spectrum and a spectrogram produce.
namespace {

// Every bin index below is measured against this length; a real input of N points has its distinct
// bins at 0..N/2.
constexpr int N = KesFft::transformLength;

using Signal = std::function<int(qint64 time)>;

// Makes one sample per step from first to last inclusive, setting only values[index]; for example
// samples(0, 1000, 1, sine50) gives 1001 samples.
kes::GraphDatas samples(qint64 first, qint64 last, qint64 step, const Signal &value, int index = 0)
{
    kes::GraphDatas datas;
    for (qint64 t = first; t <= last; t += step) {
        kes::GraphData d;
        d.time = t;
        d.values[index] = value(t);
        datas.append(d);
    }
    return datas;
}

int sine50(qint64 t)
{
    // Times are in ms, so this is a 50 Hz sine with a 20 ms period and amplitude 1000, rounded to
    // an int.
    return int(std::lround(1000.0 * std::sin(2.0 * M_PI * 50.0 * double(t) / 1000.0)));
}

// Bin k of a real signal by the definition, in double precision.
std::complex<double> directBin(const QVector<double> &x, int k, int n)
{
    std::complex<double> sum = 0.0;
    for (int i = 0; i < x.size(); ++i) {
        // Taking k*i modulo n in 64-bit integers keeps the angle within one turn, so cos and sin
        // always get small arguments.
        const double phase = -2.0 * M_PI * double((qint64(k) * i) % n) / n;
        sum += x[i] * std::complex<double>(std::cos(phase), std::sin(phase));
    }
    return sum;
}

// What the worker should transform, worked out plainly: a linear scan for the neighbours of
// each instant, the mean over every instant (also those outside the samples), a Hann window.
QVector<double> expectedInput(const kes::GraphDatas &datas, double min, double max)
{
    QVector<double> x;
    double sum = 0.0;
    int s = 1; // the instants rise, so the scan goes on from the last pair
    // The instants are min, min+1, ... up to max, one per time unit and at most N of them.
    for (int i = 0; i < N && min + i <= max; ++i) {
        const double t = min + i;
        const qint64 key = qint64(std::trunc(t));
        double v = 0.0;
        for (; s < datas.size(); ++s) {
            // An instant before the current pair's first sample has no neighbours and stays 0.
            // Because s is not advanced, later instants can still find that pair; with samples
            // starting at 100, instants 0..99 stay 0.
            if (key < datas[s - 1].time)
                break;
            // The later sample's time must lie strictly above the key. An instant exactly at the
            // last sample's time therefore finds no pair and stays 0.
            if (key < datas[s].time) {
                const double tA = double(datas[s - 1].time);
                const double vA = datas[s - 1].values[0];
                v = vA + (t - tA) * (datas[s].values[0] - vA) / (double(datas[s].time) - tA);
                break;
            }
        }
        // Instants that found no pair add 0 to the sum, so the mean covers every instant, not only
        // the sampled ones.
        sum += v;
        x.append(v);
    }
    const double mean = sum / x.size();
    // Subtracts the mean, then applies a Hann window over x.size() points: the ends get weight 0
    // and the middle weight 1.
    for (int i = 0; i < x.size(); ++i)
        x[i] = (x[i] - mean) * 0.5 * (1.0 - std::cos(2.0 * M_PI * i / (x.size() - 1)));
    return x;
}

} // namespace

class tst_KesFft : public QObject
{
    Q_OBJECT
private slots:
    void transformAgreesWithTheDirectTransform();
    void transformLaysOutRealPartsThenImaginaryParts();

    void sinePeaksAtItsFrequency();
    void constantSignalHasNoSpectrum();
    void spectrumIsTheResampledWindowedSignal_data();
    void spectrumIsTheResampledWindowedSignal();
    void calculateSendsTheKeptSpectrumAndWhenSavingAThinnedOne_data();
    void calculateSendsTheKeptSpectrumAndWhenSavingAThinnedOne();
    void degenerateStretchesGiveFiniteSpectraOrNone_data();
    void degenerateStretchesGiveFiniteSpectraOrNone();

    void spectrogramSendsOneSpectrumPerWindowThenCompletes_data();
    void spectrogramSendsOneSpectrumPerWindowThenCompletes();
    void stopRequestEndsTheSpectrogramWithoutCompletionAndIsCleared();
    void workerAnswersFromItsOwnThread();
};

void tst_KesFft::transformAgreesWithTheDirectTransform()
{
    // A fixed seed makes the random input and the random bins the same on every run.
    QRandomGenerator random(20261213);
    QVector<float> in(N);
    QVector<double> x(N);
    for (int i = 0; i < N; ++i) {
        in[i] = float(random.generateDouble() * 2.0 - 1.0);
        x[i] = in[i];
    }
    KesRealFft fft(N);
    QVector<float> out(N);
    fft.forward(in.constData(), out.data());

    // The fixed bins cover both ends of the spectrum, including the highest bin N/2; the remaining
    // bins are drawn at random from 1..N/2-1.
    QVector<int> bins{0, 1, 2, 3, 3277, 8001, N / 2 - 1, N / 2};
    while (bins.size() < 64)
        bins.append(1 + int(random.bounded(N / 2 - 1)));
    // float arithmetic over 16 stages: well within 0.01 of bins whose size is about 150
    for (int k : bins) {
        const std::complex<double> expected = directBin(x, k, N);
        // The output holds real parts at 0..N/2 and the imaginary part of bin k at N/2+k. Bins 0
        // and N/2 have no imaginary slot, so their imaginary part is taken as 0.
        const double im = (k == 0 || k == N / 2) ? 0.0 : double(out[N / 2 + k]);
        QVERIFY2(std::abs(out[k] - expected.real()) < 1e-2, qPrintable(QString::number(k)));
        QVERIFY2(std::abs(im - expected.imag()) < 1e-2, qPrintable(QString::number(k)));
    }
}

void tst_KesFft::transformLaysOutRealPartsThenImaginaryParts()
{
    // 3 + cos(5 steps) + 2 sin(9 steps): bin 0 is 3N, bin 5 real N/2, bin 9 imaginary -N.
    QVector<float> in(N);
    for (int i = 0; i < N; ++i)
        in[i] =
            float(3.0 + std::cos(2.0 * M_PI * 5 * i / N) + 2.0 * std::sin(2.0 * M_PI * 9 * i / N));
    KesRealFft fft(N);
    QVector<float> out(N);
    fft.forward(in.constData(), out.data());
    const float tolerance = 0.5f;
    QVERIFY(std::abs(out[0] - 3.0f * N) < tolerance);
    QVERIFY(std::abs(out[5] - N / 2.0f) < tolerance);
    // The cosine gives bin 5 no imaginary part, and the sine gives bin 9 no real part.
    QVERIFY(std::abs(out[N / 2 + 5]) < tolerance);
    QVERIFY(std::abs(out[9]) < tolerance);
    QVERIFY(std::abs(out[N / 2 + 9] + float(N)) < tolerance);
    QVERIFY(std::abs(out[N / 2]) < tolerance); // the highest bin's real part
}

void tst_KesFft::sinePeaksAtItsFrequency()
{
    KesFft fft;
    QSignalSpy spy(&fft, &KesFft::resultPoint);
    fft.calculate(0, 0, 1000, samples(0, 1000, 1, sine50));
    QCOMPARE(spy.count(), 1);
    const auto points = spy.first().first().value<QVector<QPointF>>();
    const auto peak = std::max_element(points.cbegin(), points.cend(),
                                       [](QPointF a, QPointF b) { return a.y() < b.y(); });
    // Bins are 1000/N Hz apart, so 50 Hz falls at 50*N/1000 = 3276.8, which is nearest bin 3277,
    // at about 50.003 Hz. Point j holds bin j+2, hence the +2.
    QCOMPARE(int(peak - points.cbegin()) + 2, 3277); // the first kept point is bin 2
    QVERIFY(std::abs(peak->x() - 50.003) < 0.001);
}

void tst_KesFft::constantSignalHasNoSpectrum()
{
    KesFft fft;
    QSignalSpy spy(&fft, &KesFft::resultPoint);
    // the samples outlast the stretch: an instant at the last sample's time has no value
    fft.calculate(0, 0, 5000, samples(0, 5100, 10, [](qint64) { return 1234; }));
    QCOMPARE(spy.count(), 1);
    for (const QPointF &p : spy.first().first().value<QVector<QPointF>>())
        QVERIFY2(p.y() < 1e-3, qPrintable(QString::number(p.x())));
}

void tst_KesFft::spectrumIsTheResampledWindowedSignal_data()
{
    QTest::addColumn<kes::GraphDatas>("datas");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("instants");

    // Instants 0..99 come before the first sample and stay 0, yet the mean is still taken over all
    // 1001 instants.
    QTest::newRow("samples from 100: the empty instants count in the mean")
        << samples(100, 1000, 1, sine50) << 0.0 << 1000.0 << 1001;
    QTest::newRow("a long span uses its first 65536 instants")
        << samples(0, 100000, 7, sine50) << 0.0 << 100000.0 << N;
    // Samples 13 units apart carry a sawtooth. The instants 0.5, 1.5, ... 2499.5 make 2500 values,
    // each interpolated between its two neighbouring samples.
    QTest::newRow("fractional instants interpolate between sparse samples")
        << samples(0, 3000, 13, [](qint64 t) { return int(t % 97) * 5; }) << 0.5 << 2500.0 << 2500;
    // Time stamps near 2^33 need 64-bit keys; 2001 instants span the 2000 units.
    QTest::newRow("time stamps beyond 32 bits")
        << samples(qint64(1) << 33, (qint64(1) << 33) + 2000, 3, sine50) << double(qint64(1) << 33)
        << double((qint64(1) << 33) + 2000) << 2001;
    QTest::newRow("negative time stamps")
        << samples(-3000, 0, 4, sine50) << -2500.0 << -500.0 << 2001;
}

void tst_KesFft::spectrumIsTheResampledWindowedSignal()
{
    QFETCH(kes::GraphDatas, datas);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, instants);

    KesFft fft;
    QSignalSpy spy(&fft, &KesFft::resultPoint);
    fft.calculate(0, min, max, datas);
    QCOMPARE(spy.count(), 1);
    const auto points = spy.first().first().value<QVector<QPointF>>();

    const QVector<double> x = expectedInput(datas, min, max);
    QCOMPARE(x.size(), instants);
    double largest = 0.0;
    for (const QPointF &p : points)
        largest = std::max(largest, p.y());
    QVERIFY(largest > 0.0);
    // Point k-2 holds bin k. Each bin's magnitude is divided by the number of instants, which is
    // how the worker scales its spectrum.
    for (int k : {2, 17, 500, 3277, 8001}) {
        const double expected = std::abs(directBin(x, k, N)) / instants;
        const double got = points[k - 2].y();
        // The tolerance is relative to the largest point, so small bins are judged against the
        // spectrum's overall scale.
        QVERIFY2(
            std::abs(got - expected) < 1e-3 * largest,
            qPrintable(QStringLiteral("bin %1: %2, expected %3").arg(k).arg(got).arg(expected)));
    }
}

void tst_KesFft::calculateSendsTheKeptSpectrumAndWhenSavingAThinnedOne_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("without saving") << false;
    QTest::newRow("saving") << true;
}

void tst_KesFft::calculateSendsTheKeptSpectrumAndWhenSavingAThinnedOne()
{
    QFETCH(bool, save);
    KesFft fft;
    // Records the order of emission, so saving must send resultPoint before resultData.
    QVector<int> order; // 0 resultPoint, 1 resultData
    connect(&fft, &KesFft::resultPoint, this, [&order] { order.append(0); });
    connect(&fft, &KesFft::resultData, this, [&order] { order.append(1); });
    QSignalSpy points(&fft, &KesFft::resultPoint);
    QSignalSpy data(&fft, &KesFft::resultData);
    fft.calculate(0, 0, 1000, samples(0, 1000, 1, sine50), save);

    const QVector<int> expectedOrder = save ? QVector<int>{0, 1} : QVector<int>{0};
    QCOMPARE(order, expectedOrder);
    const auto kept = points.first().first().value<QVector<QPointF>>();
    QCOMPARE(kept.size(), KesFft::keptPoints);
    // The kept spectrum runs from bin 2 to bin 8001 in steps of one bin, 8000 points in all.
    QCOMPARE(kept.first().x(), 2 * 1000.0 / N);
    QCOMPARE(kept.last().x(), 8001 * 1000.0 / N);
    if (save) {
        const auto thinned = data.first().first().value<kes::FftData>();
        QCOMPARE(thinned.time, qint64(0));
        QCOMPARE(thinned.points.size(), 4000);
        // The thinned spectrum keeps every second kept point, 8000 to 4000, and carries time 0.
        for (int j = 0; j < thinned.points.size(); ++j)
            QCOMPARE(thinned.points[j], kept[2 * j]);
    }
}

void tst_KesFft::degenerateStretchesGiveFiniteSpectraOrNone_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("sent");

    // Here min > max leaves no instant at all, yet a spectrum is still sent; it must be finite and
    // zero.
    QTest::newRow("no instant") << 0 << 5.0 << 4.0 << true;
    QTest::newRow("one instant") << 0 << 5.0 << 5.0 << true;
    QTest::newRow("range before every sample") << 0 << -900.0 << -100.0 << true;
    // An index of -1 or one past the value slots makes calculate send neither signal.
    QTest::newRow("no value chosen (-1)") << -1 << 0.0 << 1000.0 << false;
    QTest::newRow("index past the twelve values") << 12 << 0.0 << 1000.0 << false;
}

void tst_KesFft::degenerateStretchesGiveFiniteSpectraOrNone()
{
    QFETCH(int, index);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, sent);

    KesFft fft;
    QSignalSpy points(&fft, &KesFft::resultPoint);
    QSignalSpy data(&fft, &KesFft::resultData);
    fft.calculate(index, min, max, samples(0, 1000, 1, sine50), true);
    QCOMPARE(points.count(), sent ? 1 : 0);
    QCOMPARE(data.count(), sent ? 1 : 0);
    if (sent) {
        for (const QPointF &p : points.first().first().value<QVector<QPointF>>())
            QVERIFY(std::isfinite(p.y()) && p.y() < 1e-6);
    }
}

void tst_KesFft::spectrogramSendsOneSpectrumPerWindowThenCompletes_data()
{
    QTest::addColumn<kes::GraphDatas>("datas");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("spectra");

    const kes::GraphDatas signal = samples(0, 21000, 5, sine50);
    // Windows span 10000 units and start every 300 while they still fit. In 0..20000 the starts
    // are 0, 300, ... 9900, which is 34 windows.
    QTest::newRow("20000 units: windows at 0, 300 .. 9900") << signal << 0 << 0.0 << 20000.0 << 34;
    QTest::newRow("exactly one window") << signal << 0 << 100.0 << 10100.0 << 1;
    // Likewise 100..10100 holds exactly one window, while a span of 9999 holds none.
    QTest::newRow("a span of 9999 is shorter than a window") << signal << 0 << 0.0 << 9999.0 << 0;
    QTest::newRow("no samples") << kes::GraphDatas{} << 0 << 0.0 << 20000.0 << 0;
    QTest::newRow("no value chosen (-1)") << signal << -1 << 0.0 << 20000.0 << 0;
    QTest::newRow("end not a number") << signal << 0 << 0.0 << qQNaN() << 0;
    QTest::newRow("endless end") << signal << 0 << 0.0 << qInf() << 0;
}

void tst_KesFft::spectrogramSendsOneSpectrumPerWindowThenCompletes()
{
    QFETCH(kes::GraphDatas, datas);
    QFETCH(int, index);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, spectra);

    KesFft fft;
    QSignalSpy data(&fft, &KesFft::resultData);
    QSignalSpy done(&fft, &KesFft::resultSpectrogram);
    // Starts true when no spectra are expected, since no resultData would then set it.
    bool runningMeanwhile = spectra == 0;
    // isRunning is read while a spectrum is being emitted, so it must be true then and false once
    // the call returns.
    connect(&fft, &KesFft::resultData, this, [&] { runningMeanwhile = fft.isRunning(); });
    fft.calculateSpectrogram(index, min, max, datas);
    QCOMPARE(data.count(), spectra);
    QCOMPARE(done.count(), 1);
    QVERIFY(runningMeanwhile);
    QVERIFY(!fft.isRunning());
    for (const QList<QVariant> &signal : qAsConst(data)) {
        const auto spectrum = signal.first().value<kes::FftData>();
        QCOMPARE(spectrum.points.size(), 4000);
        QCOMPARE(spectrum.time, qint64(0));
    }
}

void tst_KesFft::stopRequestEndsTheSpectrogramWithoutCompletionAndIsCleared()
{
    const kes::GraphDatas signal = samples(0, 21000, 5, sine50);
    KesFft fft;
    QSignalSpy data(&fft, &KesFft::resultData);
    QSignalSpy done(&fft, &KesFft::resultSpectrogram);

    // before the first window
    fft.requestStop();
    fft.calculateSpectrogram(0, 0, 20000, signal);
    QCOMPARE(data.count(), 0);
    QCOMPARE(done.count(), 0);

    // during the second window: it is still sent, then the run ends
    auto connection = connect(&fft, &KesFft::resultData, this, [&] {
        // The stop is requested from within the handler for the second spectrum, which runs while
        // the worker is still inside calculateSpectrogram.
        if (data.count() == 2)
            fft.requestStop();
    });
    fft.calculateSpectrogram(0, 0, 20000, signal);
    QCOMPARE(data.count(), 2);
    QCOMPARE(done.count(), 0);
    QVERIFY(!fft.isRunning());
    disconnect(connection);

    // the request was used up: the next run is whole
    data.clear();
    fft.calculateSpectrogram(0, 0, 20000, signal);
    QCOMPARE(data.count(), 34);
    QCOMPARE(done.count(), 1);
}

void tst_KesFft::workerAnswersFromItsOwnThread()
{
    kestest::TestThread thread;
    auto *fft = new KesFft;
    fft->moveToThread(&thread);
    connect(&thread, &QThread::finished, fft, &QObject::deleteLater);
    QSignalSpy points(fft, &KesFft::resultPoint);
    QSignalSpy data(fft, &KesFft::resultData);
    QSignalSpy done(fft, &KesFft::resultSpectrogram);
    thread.start();

    const kes::GraphDatas signal = samples(0, 21000, 5, sine50);
    // Invoking by name with Q_ARG queues both calls into the worker thread's event loop; the
    // argument types must be known to the meta-type system for that.
    QMetaObject::invokeMethod(fft, "calculate", Qt::QueuedConnection, Q_ARG(int, 0),
                              Q_ARG(double, 0.0), Q_ARG(double, 1000.0),
                              Q_ARG(kes::GraphDatas, signal), Q_ARG(bool, false));
    QMetaObject::invokeMethod(fft, "calculateSpectrogram", Qt::QueuedConnection, Q_ARG(int, 0),
                              Q_ARG(double, 0.0), Q_ARG(double, 20000.0),
                              Q_ARG(kes::GraphDatas, signal));
    // The two calls run in the order they were queued. When resultSpectrogram arrives, the earlier
    // spectrum has therefore already been sent.
    QVERIFY(done.wait(60000));
    QCOMPARE(points.count(), 1);
    QCOMPARE(points.first().first().value<QVector<QPointF>>().size(), KesFft::keptPoints);
    QCOMPARE(data.count(), 34);

    // Quitting ends the thread; its finished signal then deletes the worker through deleteLater.
    thread.quit();
    QVERIFY(thread.wait(10000));
}

QTEST_GUILESS_MAIN(tst_KesFft)
#include "tst_kesfft.moc"
