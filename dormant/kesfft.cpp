/*
 * Computes magnitude spectra of one value of a sample series. calculate and calculateSpectrogram
 * both go through computeSpectrum, which samples the value with valueAt at unit steps from min,
 * removes the mean, applies a Hann window and runs the real transform, leaving the kept bins in
 * m_points. thinnedSpectrum keeps every second one for resultData. The spectrogram slides a window
 * by the hop until it passes max, checking the stop request between windows.
 */
#include "dormant/kesfft.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int valueCount = 12; // values per sample
// Instants this far out cannot be held by a 64-bit time stamp: they lie outside every sample.
constexpr double timeLimit = 9.2e18;

bool validIndex(int index)
{
    return index >= 0 && index < valueCount;
}

} // namespace

KesFft::KesFft(QObject *parent)
    : QObject(parent)
    , m_output(transformLength, 0.0f)
    , m_input(transformLength, 0.0f)
{
    qRegisterMetaType<kes::FftData>("KesFftData");
    qRegisterMetaType<QVector<QPointF>>("VectorPoint");
    qRegisterMetaType<kes::GraphDatas>("KesGraphDatas");
}

KesFft::~KesFft() = default;

void KesFft::calculate(int index, double min, double max, kes::GraphDatas datas, bool save)
{
    // An index from an empty chooser (-1) would read outside the sample's values.
    if (datas.isEmpty() || !validIndex(index))
        return;
    computeSpectrum(index, min, max, datas);
    emit resultPoint(m_points);
    if (save)
        emit resultData(thinnedSpectrum());
}

void KesFft::calculateSpectrogram(int index, double min, double max, kes::GraphDatas datas)
{
    if (datas.isEmpty() || !validIndex(index)) {
        emit resultSpectrogram();
        return;
    }
    m_running.store(true);
    double start = min;
    double end = min + double(spectrogramWindow);
    // An endless span would never reach its last window.
    if (!std::isfinite(min) || !std::isfinite(max) || max < end) {
        m_running.store(false);
        emit resultSpectrogram();
        return;
    }
    // A stop asked for before any window ends the run silently; exchange also clears it so it
    // cannot cancel the next run.
    if (m_stopRequest.exchange(false)) {
        m_running.store(false);
        return;
    }
    for (;;) {
        computeSpectrum(index, start, end, datas);
        emit resultData(thinnedSpectrum());
        start += double(spectrogramHop);
        end += double(spectrogramHop);
        // Example: min 0 and max 10599 give windows at 0 and 300; the next would end at 10600,
        // past max, so the run ends.
        if (max < end) {
            m_running.store(false);
            emit resultSpectrogram();
            return;
        }
        if (m_stopRequest.exchange(false)) {
            m_running.store(false);
            return;
        }
    }
}

void KesFft::computeSpectrum(int index, double min, double max, const kes::GraphDatas &datas)
{
    // Cleared on each call so bins past the last instant are zero padding, not the previous
    // window's values.
    std::fill(m_input.begin(), m_input.end(), 0.0f);
    m_instants = 0;
    m_sum = 0.0;
    for (int i = 0; i < transformLength; ++i) {
        const double t = min + i;
        // The negated test also stops on a NaN max. A 10000-unit window takes 10001 instants; the
        // rest of the 65536 inputs stay zero.
        if (!(t <= max))
            break;
        ++m_instants;
        double value = 0.0;
        // An instant with no sample around it stays 0 yet still counts in m_instants, the divisor
        // of both the mean and the magnitudes.
        if (valueAt(datas, index, t, &value)) {
            m_sum += value;
            m_input[i] = float(value);
        }
    }

    // No instant leaves an all-zero input; one instant has no window shape (0 / 0) and is
    // taken whole, which the mean removal turns into zero as well.
    const double mean = m_instants > 0 ? m_sum / m_instants : 0.0;
    const double span = double(m_instants - 1);
    for (int i = 0; i < m_instants; ++i) {
        // Hann shape over the instants, 0 at both ends: five instants get 0, 0.5, 1, 0.5, 0.
        const double window = m_instants > 1 ? 0.5 * (1.0 - std::cos(2.0 * M_PI * i / span)) : 1.0;
        m_input[i] = float((double(m_input[i]) - mean) * window);
    }

    // Each bin is then read as its real part at k and its imaginary part at half + k.
    m_transform.forward(m_input.constData(), m_output.data());

    // Only the kept bins 2..8001 are ever sent, so only they are measured.
    const int half = transformLength / 2;
    const double divisor = m_instants > 0 ? double(m_instants) : 1.0;
    m_points.resize(keptPoints);
    for (int j = 0; j < keptPoints; ++j) {
        const int k = j + 2;
        const double re = m_output[k];
        const double im = m_output[half + k];
        // Frequency is k x 1000 / 65536, so bin 2 lies near 0.031 and bin 8001 near 122.1.
        m_points[j] =
            QPointF(k * m_samplingRate / transformLength, std::sqrt(re * re + im * im) / divisor);
    }
}

bool KesFft::valueAt(const kes::GraphDatas &datas, int index, double t, double *value)
{
    const double truncated = std::trunc(t);
    if (truncated >= timeLimit || truncated <= -timeLimit)
        return false;
    const qint64 instant = qint64(truncated);
    const auto after = std::upper_bound(
        datas.cbegin(), datas.cend(), instant,
        [](qint64 time, const kes::GraphData &sample) { return time < sample.time; });
    // No sample after the instant, or none at or before it, means t lies outside; a time equal to
    // the last sample falls here too.
    if (after == datas.cbegin() || after == datas.cend())
        return false;
    const kes::GraphData &before = *(after - 1);
    const double tA = double(before.time);
    const double vA = before.values[index];
    const double vB = after->values[index];
    // Samples at 10 (value 2) and 20 (value 6) give at t 15: 2 + 5 x 4 / 10 = 4.
    const double span = double(after->time) - tA;
    *value = span > 0.0 ? vA + (t - tA) * (vB - vA) / span : vA;
    return true;
}

kes::FftData KesFft::thinnedSpectrum() const
{
    kes::FftData data;
    // Even j only: 8000 points become 4000, at bins 2, 4, ..., 8000.
    data.points.reserve(m_points.size() / 2);
    for (int j = 0; j < m_points.size(); j += 2)
        data.points.append(m_points[j]);
    return data;
}
