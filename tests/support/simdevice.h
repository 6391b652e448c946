#pragma once

#include "support/simclearanswer.h"
#include "support/simdescription.h"
#include "support/simmodbusframe.h"

#include <QByteArray>
#include <QVector>

#include <functional>

namespace kestest {

// Faults a simulated device applies to its replies. Counters count replies down; the other
// fields hold until changed.
struct SimFaults
{
    int dropReplies = 0;           // the next N replies are not sent
    int corruptReplies = 0;        // the next N replies carry a wrong checksum or CRC
    int extraDelayUs = 0;          // added to the return delay of every reply
    QByteArray noiseBefore;        // bytes sent in front of every reply
    int replyAsId = -1;            // >= 0: replies carry this ID instead of the device's
    int forcedError = -1;          // >= 0: the error byte of every status packet
    bool errorWithoutData = false; // status packets carry the error byte only (short replies)
    bool noErrorByte = false;      // status packets end before their error byte (LEN 1 or 3)
    SimClearAnswer clear;          // the answer to the Clear instruction
    int lateReplyUs = 0;           // > 0: the next reply only, this much after it is due
    int shortReplyData = -1;       // >= 0: replies carry at most this many data bytes
    int refusedReadAddress = -1;   // >= 0: reads covering it are refused (error byte, no data)
    int refusedReadCount = -1;     // with it: only the next N such reads (-1: every one)
    // Modbus RTU misbehaviours, played in the order added on the requests they wait for.
    QVector<SimModbusFault> modbus;

    // Takes the first Modbus fault that waits for this function code, counting it down.
    bool takeModbusFault(quint8 function, SimModbusFault &fault);
};

// One device on the simulated bus, played from a description: a control table filled with the
// items' initial values, a backup area, its ID, bus rate and protocol taken from the table. An
// ID, baud-rate or protocol write is acknowledged under the old settings and takes effect after.
// All live values (present position and the like) are the device's own table: two devices of
// one model move apart.
class SimDevice
{
public:
    // The values of the protocol-type item: packet protocol 1.0 or 2.0, or Modbus RTU (whose
    // holding register r carries table bytes 2r, low-order, and 2r+1).
    enum Protocol { Protocol1 = 1, Protocol2 = 2, ProtocolModbus = 10 };

    SimDevice(const SimDescription &description, int id);

    const SimDescription &description() const { return m_description; }
    int id() const { return m_id; }
    void setId(int id); // also writes the ID item
    // What the device speaks: its "Protocol Type" item when it has one with a known value,
    // otherwise the protocol of its description (or the last one set).
    Protocol protocol() const;
    void setProtocol(Protocol protocol); // also writes the protocol-type item
    // The device's bus rate from its baud-rate item; 0 when the code is unknown.
    int baudrate() const;
    // Whether the device hears a line at this rate (0: any rate). A bare register table, with
    // no description items, hears every rate.
    bool hearsRate(int lineBaudrate) const;
    int modelNumber() const { return int(value(0, 2)); }

    // control table (little-endian values; addresses beyond the table read 0)
    QByteArray &table() { return m_table; }
    const QByteArray &table() const { return m_table; }
    quint32 value(int address, int length) const;
    void setValue(int address, int length, quint32 value);
    quint32 itemValue(const QString &name) const;
    void setItemValue(const QString &name, quint32 value);
    // Back to the initial values except ID and baud rate (what a factory reset does).
    void factoryReset();
    // A protocol 1.0 factory reset also brings back the description's ID and bus rate, after
    // its reply. Off by default, so the roads written before it keep their device in place.
    bool protocol1ResetClearsLine = false;
    void factoryResetLine();
    const QByteArray &backupArea() const { return m_backup; }

    // behaviour
    SimFaults &faults() { return m_faults; }
    const SimFaults &faults() const { return m_faults; }
    int returnDelayUs() const { return m_returnDelayUs; }
    void setReturnDelayUs(int us) { m_returnDelayUs = us; }
    // Temporary ID and seed this device reports in shuffle replies.
    int shuffleId() const { return m_shuffleId; }
    void setShuffleId(int id) { m_shuffleId = id; }
    uchar nextSeed() { return m_seed++; }
    void setSeed(uchar seed) { m_seed = seed; }
    // ID recovery. A device that picked a temporary ID in a shuffle-ID exchange also answers to
    // it until the next reboot, and an ID written meanwhile takes effect at that reboot.
    bool onTemporaryId() const { return m_onTemporaryId; }
    bool answersTo(int id) const { return id == m_id || (m_onTemporaryId && id == m_shuffleId); }
    // The temporary IDs the next exchanges pick, before the seeded choice takes over (a test
    // makes two devices pick the same one).
    void queueShufflePicks(const QVector<int> &ids) { m_shufflePicks += ids; }
    void setPickSeed(quint32 seed) { m_pickState = seed; }
    // A new temporary ID, not among the listed ones unless a queued pick says so.
    int pickShuffleId(const QByteArray &listed);
    void takeTemporaryId(int id);
    // Back from a temporary ID to the stored one.
    void reboot();
    // The controller board's dump blocks (types 0 to 4), read with address index | 0x8000.
    void setDumpBlock(int type, const QByteArray &bytes);
    QByteArray dumpBlock(int type) const;

    // bootloader
    bool inBootloader() const { return m_bootloader; }
    void setInBootloader(bool on) { m_bootloader = on; }
    // The image received by the last transfer (start size, blocks placed by index).
    const QByteArray &image() const { return m_image; }
    bool imageComplete() const { return m_imageComplete; }

    // Runs in the bus's thread before the device answers a read, so its values can move
    // (see simmotion.h).
    std::function<void(SimDevice &)> beforeRead;
    // Runs before the device handles each request addressed to the bus (a motion model
    // brings the present values up to date, see simmotionmodel.h); empty for none.
    std::function<void(SimDevice &)> beforeRequest;
    // Runs before the device takes a write instruction's data (protocol 1.0 and 2.0 writes):
    // it may change the data (a clamped value), and a non-zero result refuses the write with
    // that error byte (see simwriteguard.h); empty for none.
    std::function<quint8(SimDevice &, int address, QByteArray &data)> beforeWrite;

    // Runs at the end of reboot() (see simreboot.h); empty for none.
    std::function<void(SimDevice &)> afterReboot;

    // Everything this device accepted, unstuffed, in order.
    const QVector<QByteArray> &received() const { return m_received; }

    // Used by the bus's request handlers, not by tests.
    void applyWrite(int address, const QByteArray &data);
    void applyPending();          // deferred ID / baud / protocol changes after the reply
    QByteArray m_pendingRegWrite; // address (2) + data, applied by action
    QByteArray m_backup;
    QByteArray m_image;
    bool m_imageComplete = false;
    // Parameters after the error byte of the reply to a packet transfer start; all zero
    // accepts the transfer.
    QByteArray m_bootStartReply = QByteArray(6, '\0');
    QVector<QByteArray> m_received;

private:
    SimDescription m_description;
    QByteArray m_table;
    int m_id = 1;
    int m_pendingId = -1;
    int m_pendingBaudItem = -1;
    int m_pendingProtocol = -1;
    Protocol m_protocol = Protocol2;
    SimFaults m_faults;
    int m_returnDelayUs = 0;
    int m_shuffleId = -1;
    bool m_onTemporaryId = false;
    QVector<int> m_shufflePicks;
    quint32 m_pickState = 1;
    uchar m_seed = 0x37;
    QByteArray m_dump[5];
    bool m_bootloader = false;
};

} // namespace kestest
