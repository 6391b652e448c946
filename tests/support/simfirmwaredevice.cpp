/*
 * Simulates a device whose firmware can be replaced, standing between the host line and the bus.
 * take() runs a state machine over the application, the boot window, the text bootloader, the
 * packet prompt and the packet bootloader, and either answers a chunk itself or returns false to
 * leave it to the bus. flush() must run before each decision: it logs every frame the bus devices
 * took since the last call and reacts to the wrapped device's own frames, which open the boot
 * window or start the application. passToBus frames the same bytes again in a shadow buffer, so
 * the answer-loss rules can match requests in the log's wording. After the fact, flush() and
 * applicationStarts() correct the rate, version and protocol items on the wrapped SimDevice.
 */
#include "support/simfirmwaredevice.h"

#include "support/simbus.h"
#include "support/simdevice.h"
#include "support/simmodbusframe.h"
#include "support/simwire.h"

namespace kestest {

namespace {

// The rate at which the bootloader hears the wake-up character; take() also treats a line rate of
// 0 as this rate.
constexpr int kBootRate = 57600;
// The controller board's kind: it wakes on CR instead of '#' and can also be sent to its loader by
// a write.
constexpr int kBoardKind = 5;
// With kBoardRebootToLoader: a protocol 2.0 write of this value at this address sends the board to
// its boot window (checked in flush()).
constexpr int kBoardRebootAddress = 21;
constexpr int kBoardRebootToLoader = 4;
const QString kBaudItem = QStringLiteral("Baud Rate (Bus)");
const QString kVersionItem = QStringLiteral("Firmware Version");

// Little-endian 16-bit value at at, or 0 when fewer than two bytes remain; for example, bytes 0x34
// 0x12 give 0x1234.
int word(const QByteArray &p, int at)
{
    return at + 1 < p.size() ? quint8(p[at]) | (quint8(p[at + 1]) << 8) : 0;
}

// The code of a rate in the baud item, per protocol; -1 when the protocol has none.
int codeOfRate(SimDevice::Protocol protocol, int rate)
{
    // A linear scan of the protocol's table. Every protocol other than Protocol1, Modbus included,
    // uses the second table, so 57600 gives 34 under protocol 1.0 and 1 under any other.
    static const QVector<QPair<int, int>> codes1 = {{2000000, 0}, {1000000, 1}, {115200, 16},
                                                    {57600, 34},  {9600, 207},  {3000000, 252}};
    static const QVector<QPair<int, int>> codes2 = {
        {9600, 0},    {57600, 1},   {115200, 2},  {1000000, 3}, {2000000, 4},
        {3000000, 5}, {4000000, 6}, {4500000, 7}, {6000000, 8}, {10500000, 9}};
    for (const auto &c : protocol == SimDevice::Protocol1 ? codes1 : codes2)
        if (c.first == rate)
            return c.second;
    return -1;
}

// A write shows only its first register value, and values.value(0) yields 0 when the request
// carried none.
QString describeModbus(const simwire::Frame &f)
{
    const SimModbusRequest request = simModbusDecodeRequest(f.raw);
    switch (request.function) {
    case 0x03:
        return QStringLiteral("modbus read %1").arg(request.start);
    case 0x06:
    case 0x10:
        return QStringLiteral("modbus write %1=%2").arg(request.start).arg(request.values.value(0));
    default:
        return QStringLiteral("modbus function %1").arg(request.function);
    }
}

// Builds the text used both in the log and for matching loseAnswers rules, so tests must pass
// strings in exactly this wording.
QString describe(const simwire::Frame &f)
{
    if (f.kind == simwire::Frame::Modbus)
        return describeModbus(f);
    const QByteArray &p = f.params;
    const bool v1 = f.kind == simwire::Frame::Protocol1;
    if (f.kind == simwire::Frame::Boot) {
        switch (f.instruction) {
        // Subs 1 and 17 start a transfer and carry a 32-bit size made of two little-endian words.
        // Any other sub is a block, shown with its 16-bit block number and the length left after
        // the three leading bytes.
        case 0xF7: {
            const int sub = p.isEmpty() ? 0 : quint8(p[0]);
            if (sub == 1 || sub == 17)
                return QStringLiteral("boot start %1 %2")
                    .arg(sub)
                    .arg(quint32(word(p, 1)) | quint32(word(p, 3)) << 16);
            return QStringLiteral("boot block %1 %2 %3").arg(sub).arg(word(p, 1)).arg(p.size() - 3);
        }
        case 0x06:
            return QStringLiteral("boot reset");
        case 0xF8:
            return QStringLiteral("boot restart");
        default:
            return QStringLiteral("boot %1").arg(f.instruction, 2, 16, QLatin1Char('0'));
        }
    }
    const QString version = v1 ? QStringLiteral("1.0 ") : QStringLiteral("2.0 ");
    // A protocol 1.0 address is one byte at params[0], while protocol 2.0 uses a 16-bit word, so
    // its data starts one byte later.
    const int address = v1 ? (p.isEmpty() ? 0 : quint8(p[0])) : word(p, 0);
    const int dataAt = v1 ? 1 : 2;
    switch (f.instruction) {
    case 0x01:
        return version + QStringLiteral("ping");
    case 0x02:
        return version + QStringLiteral("read %1").arg(address);
    case 0x03:
        return version + QStringLiteral("write %1=%2")
                             .arg(address)
                             .arg(p.size() > dataAt ? quint8(p[dataAt]) : -1);
    case 0x06:
        return version + (p.isEmpty() ? QStringLiteral("reset")
                                      : QStringLiteral("reset %1").arg(quint8(p[0])));
    case 0x07:
        return version + QStringLiteral("restart");
    case 0x08:
        return version + QStringLiteral("reboot");
    default:
        return version + QStringLiteral("instruction %1").arg(f.instruction);
    }
}

} // namespace

// Registers itself as the bus's line listener so that each host chunk reaches take() first; the
// destructor removes the registration.
SimFirmwareDevice::SimFirmwareDevice(SimBus *bus, SimDevice *device, int kind)
    : m_bus(bus)
    , m_device(device)
    , m_kind(kind)
    , m_text(std::make_unique<SimTextBootloader>(kind))
{
    // Seeds the protocol that flush() compares against, so a later switch is noticed once.
    m_lastProtocol = m_device->protocol();
    m_bus->setLineListener(this);
}

SimFirmwareDevice::~SimFirmwareDevice()
{
    m_bus->setLineListener(nullptr);
}

void SimFirmwareDevice::setStartReply(const QByteArray &bytes)
{
    // Stored on the wrapped device; the boot handler sends these bytes as the data of its reply to
    // a transfer start.
    m_device->m_bootStartReply = bytes;
}

void SimFirmwareDevice::powerCycle()
{
    // Frames taken before the power cycle are logged and acted on first, while the device is still
    // in its old state.
    flush();
    m_device->setInBootloader(false);
    enterWindow();
}

void SimFirmwareDevice::loseAnswers(const QString &request, int count, int skip)
{
    m_lost.append({request, count, skip});
}

// Only the first rule that matches the text and still has count left is used. It lets skip answers
// through first, then loses count answers: with count 2 and skip 1, the first matching request is
// answered and the next two are lost.
bool SimFirmwareDevice::answerLost(const QString &request)
{
    for (LostAnswers &rule : m_lost) {
        if (rule.request != request || rule.count == 0)
            continue;
        if (rule.skip > 0) {
            --rule.skip;
            return false;
        }
        --rule.count;
        return true;
    }
    return false;
}

// Always returns false, so the bus still receives and answers the bytes; this method only counts
// which replies the bus should drop. Bytes accumulate in m_shadow, and whatever takeFrame leaves
// there is combined with the next chunk.
bool SimFirmwareDevice::passToBus(const QByteArray &bytes)
{
    m_shadow.append(bytes);
    const bool modbus = m_device->protocol() == SimDevice::ProtocolModbus;
    for (;;) {
        const simwire::Frame f = simwire::takeFrame(m_shadow, modbus);
        if (f.kind == simwire::Frame::None)
            break;
        // A boot frame belongs to the device only while it is in its bootloader; any other frame
        // goes by the IDs the device answers to. An invalid frame never loses an answer.
        const bool mine =
            f.kind == simwire::Frame::Boot ? m_device->inBootloader() : m_device->answersTo(f.id);
        if (mine && f.valid && answerLost(describe(f)))
            ++m_device->faults().dropReplies;
    }
    return false;
}

QStringList SimFirmwareDevice::log()
{
    // Flushing first makes frames the bus took since the last call appear.
    flush();
    return m_log;
}

void SimFirmwareDevice::clearLog()
{
    flush();
    m_log.clear();
}

void SimFirmwareDevice::enterWindow()
{
    m_state = State::Window;
    m_text->enter();
}

// The new version is installed only when the image was accepted and a new version was set. The
// steps run in order: the protocol 1.0 factory rate is restored, then a rate saved by the packet
// bootloader overrides it, and the version item is written last, after reboot().
void SimFirmwareDevice::applicationStarts(bool imageOk)
{
    if (imageOk && m_newVersion >= 0)
        m_installed = m_newVersion;
    // A protocol 1.0 application always starts at its factory rate.
    if (m_device->protocol() == SimDevice::Protocol1) {
        for (const SimItem &item : m_device->description().items)
            if (item.name == kBaudItem)
                m_device->setItemValue(kBaudItem, quint32(item.init));
    }
    if (m_savedBaudCode >= 0)
        m_device->setItemValue(kBaudItem, quint32(m_savedBaudCode));
    // -1 means no rate is saved, so a later start keeps the current rate.
    m_savedBaudCode = -1;
    m_device->reboot();
    m_device->setInBootloader(false);
    m_state = State::Application;
    if (m_installed >= 0)
        m_device->setItemValue(kVersionItem, quint32(m_installed));
}

void SimFirmwareDevice::logPacket(int id, const QByteArray &raw, int rate)
{
    // what a device took is one whole frame, a packet or a Modbus request
    QByteArray copy = raw;
    // Each received entry is one whole frame of any kind, so it is framed with the Modbus flag on;
    // entries from other devices get "@id" appended.
    const simwire::Frame f = simwire::takeFrame(copy, true);
    m_log << QStringLiteral("%1 %2").arg(rate).arg(describe(f)) +
                 (id == m_device->id() ? QString() : QStringLiteral(" @%1").arg(id));
}

// m_seen counts, for each device, the received entries already handled, so each entry is logged
// and acted on once. Only the wrapped device's frames change state: a protocol 2.0 reboot, a
// protocol 1.0 restart or the board's reboot-to-loader write opens the window, and a boot restart
// starts the application, passing whether the image was complete.
void SimFirmwareDevice::flush()
{
    // What the devices took since the last look was fed at the rate of the last take.
    for (SimDevice *d : m_bus->devices()) {
        const QVector<QByteArray> &received = d->received();
        for (int i = m_seen.value(d, 0); i < received.size(); ++i) {
            logPacket(d->id(), received.at(i), m_lastRate);
            if (d != m_device)
                continue;
            QByteArray copy = received.at(i);
            const simwire::Frame f = simwire::takeFrame(copy, true);
            const bool toDevice = f.kind != simwire::Frame::Boot;
            if (toDevice && f.kind == simwire::Frame::Protocol2 && f.instruction == 0x08)
                enterWindow();
            else if (toDevice && f.kind == simwire::Frame::Protocol1 && f.instruction == 0x07)
                enterWindow();
            else if (m_kind == kBoardKind && f.kind == simwire::Frame::Protocol2 &&
                     f.instruction == 0x03 && word(f.params, 0) == kBoardRebootAddress &&
                     f.params.size() > 2 && quint8(f.params[2]) == kBoardRebootToLoader)
                enterWindow();
            else if (f.kind == simwire::Frame::Boot && f.instruction == 0xF8)
                applicationStarts(m_device->imageComplete());
        }
        m_seen.insert(d, received.size());
    }
    // A factory reset does not change the firmware the device runs.
    if (m_installed >= 0)
        m_device->setItemValue(kVersionItem, quint32(m_installed));
    // The bus rate stays what it was when the device changes protocol.
    const SimDevice::Protocol now = m_device->protocol();
    // To keep the bus rate, the device is switched back to the old protocol to read the rate its
    // baud item meant there, and that rate is encoded for the new protocol. A rate the new
    // protocol lacks leaves the item as it is. For example, protocol 1.0 code 34 means 57600,
    // which becomes code 1 for protocol 2.0.
    if (now != m_lastProtocol) {
        m_device->setProtocol(SimDevice::Protocol(m_lastProtocol));
        const int rate = m_device->baudrate();
        m_device->setProtocol(now);
        const int code = codeOfRate(now, rate);
        if (code >= 0)
            m_device->setItemValue(kBaudItem, quint32(code));
        m_lastProtocol = now;
    }
}

// Returns true when this listener consumed the chunk, with its answers in out, and false when the
// bus should hear it. m_unheard is cleared on each call, so unheard() reports only what followed a
// start command in this chunk.
bool SimFirmwareDevice::take(const QByteArray &bytes, int lineBaudrate, QVector<SimChunk> &out)
{
    flush();
    m_unheard.clear();
    m_lastRate = lineBaudrate;
    const bool bootRate = lineBaudrate == 0 || lineBaudrate == kBootRate;
    switch (m_state) {
    case State::Application:
        // With power-cycle-at-wake on, the first wake-up character at the boot rate opens the
        // window, and the same chunk is then taken again in Window state. The flag clears, so this
        // happens only once.
        if (m_cycleAtWake && bootRate && !bytes.isEmpty() &&
            bytes.at(0) == (m_kind == kBoardKind ? '\r' : '#')) {
            m_cycleAtWake = false;
            m_device->setInBootloader(false);
            enterWindow();
            return take(bytes, lineBaudrate, out);
        }
        return passToBus(bytes);
    case State::Window: {
        const char wake = m_kind == kBoardKind ? '\r' : '#';
        if (!bootRate || bytes.isEmpty() || bytes.at(0) != wake) {
            // Too late for the bootloader: the application runs and hears this.
            applicationStarts(false);
            return passToBus(bytes);
        }
        m_log << QStringLiteral("%1 catch").arg(lineBaudrate);
        // The packet bootloader answers with its banner and prompt, and the chunk goes no further.
        if (m_packet) {
            m_state = State::PacketPrompt;
            out.append({QByteArray("\r\nKESTRIX BOOT P\r\n$"), 300});
            return true;
        }
        m_state = State::Text;
        break;
    }
    case State::PacketPrompt:
        // The prompt comes again for every CR until the first packet arrives.
        if (bootRate && bytes.startsWith(char(0xFF))) {
            // The bootloader talks at 57600 whatever rate the application uses.
            m_savedBaudCode = int(m_device->itemValue(kBaudItem));
            const int code = codeOfRate(m_device->protocol(), kBootRate);
            if (code >= 0)
                m_device->setItemValue(kBaudItem, quint32(code));
            m_device->setInBootloader(true);
            m_state = State::Packet;
            return passToBus(bytes);
        }
        if (bootRate && bytes.contains('\r'))
            out.append({QByteArray("\r\n$"), 300});
        // Any other chunk during the prompt is swallowed.
        return true;
    case State::Packet:
        return passToBus(bytes);
    case State::Text:
        break;
    }
    // Reached in Text state or just after catching the window in text mode; the text bootloader
    // writes its replies to out.
    m_text->take(bytes, lineBaudrate, out);
    if (m_text->applicationStarted()) {
        const QByteArray image = m_text->image();
        m_log << QStringLiteral("%1 text image %2 %3")
                     .arg(lineBaudrate)
                     .arg(image.size())
                     .arg(m_text->imageAccepted() ? QStringLiteral("ok") : QStringLiteral("bad"));
        for (int i = 0; i < m_text->resets(); ++i)
            m_log << QStringLiteral("%1 text reset").arg(lineBaudrate);
        m_log << QStringLiteral("%1 text start").arg(lineBaudrate);
        applicationStarts(m_text->imageAccepted());
        // A host that goes on at once (the tests leave out the pause the product makes) may
        // reach the device with its next packet in the same read as the start command: the
        // application that now runs hears it.
        m_unheard = m_text->afterStart();
        // passToBus only applies the loss rules here; the bytes themselves are kept for unheard().
        passToBus(m_unheard);
    }
    return true;
}

QByteArray SimFirmwareDevice::unheard()
{
    return m_unheard;
}

} // namespace kestest
