#pragma once

#include "comm/deviceconstants.h"
#include "support/simdevice.h"
#include "support/simlinelistener.h"
#include "support/simmodbusframe.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVector>

#include <memory>
#include <vector>

namespace kestest {

// Bytes that the bus sends back to the host, due delayUs after the end of the request that
// caused them (return delay, replies of several devices in turn, injected delay). Line pacing
// of the bytes themselves is the endpoint's business.
struct SimChunk
{
    QByteArray bytes;
    qint64 delayUs = 0;
};

// A simulated multi-drop bus of Kestrix devices, at byte level. Endpoints (the in-process
// SimPipe, a pseudo-terminal, a TCP bridge) pass the host's bytes to feed() and deliver the
// returned chunks at their due time. Requests may arrive split over several feeds. Each device
// answers in the protocol its control table says (1.0, 2.0 or Modbus RTU), so one device can
// switch between them. It frames and checks packets with its own code, independent of the
// program's protocol classes.
// Not thread-safe: an endpoint calls it from one thread.
class SimBus : public QObject
{
    Q_OBJECT
public:
    explicit SimBus(QObject *parent = nullptr);
    ~SimBus() override;

    // devices
    // Plays the description at path (a file or a ":/" resource); nullptr when unreadable.
    SimDevice *addDevice(const QString &descriptionPath, int id);
    SimDevice *addDevice(const SimDescription &description, int id);
    // A Modbus RTU device that is no more than a table of holding registers (register r holds
    // table bytes 2r, low-order, and 2r+1): no description, any line rate.
    SimDevice *addRegisterDevice(const QByteArray &table, int id);
    void removeDevice(SimDevice *device);
    QList<SimDevice *> devices() const;
    SimDevice *device(int id) const; // the first device with this ID
    // A description in tests/support/data.
    static QString fixture(const QString &fileName);

    // line
    // The host's line rate: devices whose bus rate differs hear nothing. 0 (default): all hear.
    void setLineBaudrate(int bps) { m_lineBaudrate = bps; }
    int lineBaudrate() const { return m_lineBaudrate; }
    // A half-duplex adapter sends every request back to the host before the replies.
    void setEchoRequests(bool on) { m_echo = on; }
    // Gap between the replies of several devices to one request.
    void setTurnGapUs(int us) { m_turnGapUs = us; }
    void setDeviceConstants(const kes::DeviceConstants &c) { m_constants = c; }
    const kes::DeviceConstants &deviceConstants() const { return m_constants; }

    // A listener that hears the raw line first (a text bootloader); nullptr for none. It is
    // used from the endpoint's thread like the bus.
    void setLineListener(SimLineListener *listener) { m_lineListener = listener; }

    // traffic
    // Takes host bytes, returns what the bus answers (also emitted as replyReady).
    QVector<SimChunk> feed(const QByteArray &bytes);
    // Forgets a partly received request.
    void clearInput() { m_input.clear(); }
    // The latest whole requests seen on the bus, as sent (with stuffing and check bytes): at
    // most requestLogLimit, so that a long run does not grow the log without end.
    static constexpr int requestLogLimit = 10000;
    const QVector<QByteArray> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // The Modbus RTU requests among them, decoded, whatever server they address.
    QVector<SimModbusRequest> modbusRequests() const;

    // The shuffle scrambler of the device firmware (the inverse of the host's unscrambler).
    static QByteArray scramble(const kes::DeviceConstants &c, uchar seed, const QByteArray &plain);

signals:
    void replyReady(const QByteArray &bytes, qint64 delayUs);

private:
    friend class SimBusPrivate;
    std::vector<std::unique_ptr<SimDevice>> m_devices;
    QByteArray m_input;
    QVector<QByteArray> m_requests;
    kes::DeviceConstants m_constants;
    SimLineListener *m_lineListener = nullptr;
    int m_lineBaudrate = 0;
    int m_turnGapUs = 50;
    bool m_echo = false;
};

} // namespace kestest
