/*
 * Wraps a kiss_fftr real-input plan and a scratch spectrum of n/2+1 complex bins, both made once
 * in the constructor. forward transforms into that scratch and then unpacks it into the
 * half-complex float layout.
 */
#include "dormant/kesrealfft.h"

#include <kiss_fftr.h>

#include <QtGlobal>

#include <vector>

struct KesRealFft::Plan
{
    kiss_fftr_cfg config = nullptr;
    std::vector<kiss_fft_cpx> spectrum; // bins 0..n/2

    ~Plan() { kiss_fftr_free(config); }
};

KesRealFft::KesRealFft(int length)
    : m_length(length)
    , m_plan(std::make_unique<Plan>())
{
    // The real transform packs n reals into an n/2-point complex transform: n must be even.
    Q_ASSERT(m_length >= 2 && m_length % 2 == 0);
    m_plan->config = kiss_fftr_alloc(m_length, 0, nullptr, nullptr);
    if (!m_plan->config)
        qFatal("KesRealFft: no memory for a %d-point transform", m_length);
    m_plan->spectrum.resize(size_t(m_length / 2 + 1));
}

KesRealFft::~KesRealFft() = default;

void KesRealFft::forward(const float *in, float *out)
{
    kiss_fftr(m_plan->config, in, m_plan->spectrum.data());
    const int half = m_length / 2;
    const kiss_fft_cpx *bins = m_plan->spectrum.data();
    for (int k = 0; k <= half; ++k)
        out[k] = bins[k].r;
    // The imaginary parts of bins 0 and n/2 are skipped. For n = 8, out[0..4] take the real parts
    // of bins 0..4 and out[5..7] the imaginary parts of bins 1..3.
    for (int k = 1; k < half; ++k)
        out[half + k] = bins[k].i;
}
