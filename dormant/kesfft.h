#pragma once

#include "dormant/fftdata.h"
#include "dormant/kesrealfft.h"
#include "graph/graphdata.h"

#include <QObject>
#include <QPointF>
#include <QVector>

#include <atomic>

// Magnitude spectra of one graphed value: the chosen value is resampled onto a grid of one
// time unit, its mean removed, a Hann window applied and a 65536-point real FFT taken. Built to
// live in a worker thread of its own and be reached only by queued connections; requestStop()
// and isRunning() are the only members meant for other threads.
class KesFft : public QObject
{
    Q_OBJECT
public:
    static constexpr int transformLength = 65536;
    static constexpr int keptPoints = 8000;            // bins 2..8001
    static constexpr qint64 spectrogramWindow = 10000; // time units
    static constexpr qint64 spectrogramHop = 300;

    explicit KesFft(QObject *parent = nullptr);
    ~KesFft() override;

    // cross-thread control: a running spectrogram ends after its current window, without
    // resultSpectrogram
    void requestStop() { m_stopRequest.store(true); }
    bool isRunning() const { return m_running.load(); }

public slots:
    // One spectrum of value index over the times min..max; resultData too when save is set.
    void calculate(int index, double min, double max, kes::GraphDatas datas, bool save = false);
    // Spectra of windows sliding over min..max, one resultData each, then resultSpectrogram.
    void calculateSpectrogram(int index, double min, double max, kes::GraphDatas datas);

signals:
    void resultPoint(QVector<QPointF> points);
    void resultData(kes::FftData data);
    void resultSpectrogram();

private:
    void computeSpectrum(int index, double min, double max, const kes::GraphDatas &datas);
    // Linear interpolation of value index at t; false outside the samples' time span.
    static bool valueAt(const kes::GraphDatas &datas, int index, double t, double *value);
    kes::FftData thinnedSpectrum() const;

    std::atomic<bool> m_stopRequest{false};
    std::atomic<bool> m_running{false};
    KesRealFft m_transform{transformLength};
    QVector<float> m_output;
    QVector<float> m_input;
    double m_sum = 0.0;
    int m_instants = 0;
    double m_samplingRate = 1000.0; // bin k lies at k x rate / 65536
    QVector<QPointF> m_points;
};
