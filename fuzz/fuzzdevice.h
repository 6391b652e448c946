#pragma once

#include <QIODevice>

#include <cstddef>
#include <cstdint>

// Hands the fuzzer's bytes to a protocol as the line's answer, in pieces whose sizes the input
// also decides, and swallows everything written.
class FuzzDevice : public QIODevice
{
public:
    FuzzDevice(const uint8_t *data, size_t size)
        : m_data(reinterpret_cast<const char *>(data))
        , m_size(qint64(size))
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_ready + QIODevice::bytesAvailable(); }
    bool waitForReadyRead(int) override
    {
        ++m_clock; // time passes only while the protocol waits
        if (m_pos + m_ready >= m_size)
            return false;
        // The first byte of each piece tells its length.
        const qint64 piece = 1 + quint8(m_data[m_pos + m_ready]) % 32;
        m_ready = qMin(m_size - m_pos, m_ready + piece);
        return true;
    }
    bool waitForBytesWritten(int) override { return true; }
    qint64 clock() const { return m_clock; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin(max, m_ready);
        memcpy(data, m_data + m_pos, size_t(n));
        m_pos += n;
        m_ready -= n;
        return n;
    }
    qint64 writeData(const char *, qint64 size) override { return size; }

private:
    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    qint64 m_ready = 0;
    qint64 m_clock = 1000000;
};

// A protocol whose clock is the device's wait counter (one millisecond per wait), so a time-out
// costs no real time. The wait for a late reply before the next request runs on a real-time
// deadline that this clock does not drive: it is set to none, or each input would spin through
// the whole grace on a device that has nothing more to say.
template <class P> class FuzzProtocol : public P
{
public:
    explicit FuzzProtocol(FuzzDevice *device)
        : m_fuzzDevice(device)
    {
        P::setDevice(device);
        P::setLateReplyGraceMs(0);
    }

protected:
    qint64 monotonicNSecs() const override { return m_fuzzDevice->clock() * 1000000; }

private:
    FuzzDevice *m_fuzzDevice;
};
