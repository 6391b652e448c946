#pragma once

#include <memory>

// Fixed-length real forward FFT (unnormalised) over an even length, planned and given its
// buffers once. The result follows the half-complex layout the FFT worker reads: out[k] is the
// real part of bin k for k = 0..n/2, out[n/2 + k] the imaginary part of bin k for k = 1..n/2-1
// (bins 0 and n/2 of a real signal have no imaginary part).
class KesRealFft
{
public:
    explicit KesRealFft(int length = 65536);
    ~KesRealFft();
    KesRealFft(const KesRealFft &) = delete;
    KesRealFft &operator=(const KesRealFft &) = delete;

    int length() const { return m_length; }
    // in and out hold length() floats each; they may not overlap.
    void forward(const float *in, float *out);

private:
    struct Plan;
    int m_length;
    std::unique_ptr<Plan> m_plan;
};
