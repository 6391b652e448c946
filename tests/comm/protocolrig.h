#pragma once

#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "support/simbus.h"
#include "support/simpipe.h"
#include "support/simwire.h"

#include <QSignalSpy>

// A protocol object talking through an in-process pipe to a simulated bus, with access to its
// time-out window and receive buffer.
template <class P> class ProtocolProbe : public P
{
public:
    using P::P;
    double window() const { return this->m_timeoutLength; }
    void setBuffer(const QByteArray &bytes) { this->m_rxBuffer = bytes; }
    void flushCorrupt() { this->onTimeout(); }
    using P::awaitsLateReply;
    // A replaced clock, in ms or (fakeNs) in ns; -1 leaves the real one.
    qint64 fakeNow = -1;
    qint64 fakeNs = -1;

protected:
    qint64 monotonicNSecs() const override
    {
        if (fakeNs >= 0)
            return fakeNs;
        return fakeNow >= 0 ? fakeNow * 1000000 : P::monotonicNSecs();
    }
};

template <class P> struct ProtocolRig
{
    kestest::SimBus bus;
    kestest::SimPipe pipe{&bus};
    ProtocolProbe<P> protocol;
    QSignalSpy packets{&protocol, &KesProtocol::outputPacket};

    ProtocolRig() { protocol.setDevice(&pipe); }

    kestest::SimDevice *add(const QString &fixture, int id)
    {
        return bus.addDevice(kestest::SimBus::fixture(fixture), id);
    }
    KesProtocol::PacketItem packet(int i) const
    {
        return packets.at(i).at(0).template value<KesProtocol::PacketItem>();
    }
    QList<QByteArray> logged(int direction) const
    {
        QList<QByteArray> list;
        for (int i = 0; i < packets.size(); ++i)
            if (packet(i).direction == direction)
                list.append(packet(i).packet);
        return list;
    }
};

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
