/*
 * Plays one device over a byte control table read and written little-endian, deriving ID, protocol
 * and bus rate from named description items when present and from stored fields otherwise. Writes
 * to the ID, baud-rate or protocol item are held as pending values by applyWrite until
 * applyPending runs after the reply. It also draws temporary shuffle IDs, resets to initial
 * values, stores dump blocks and counts down queued Modbus faults.
 */
#include "support/simdevice.h"

namespace kestest {

namespace {

// The devices' own register codes for their bus rate.
int rateOfCode(SimDevice::Protocol protocol, quint32 code)
{
    // Protocol 1.0 uses sparse codes; every other protocol, Modbus included, indexes the table, so
    // code 3 gives 1,000,000. Unknown codes give 0, which hearsRate matches only on a line rate of
    // 0.
    if (protocol == SimDevice::Protocol1) {
        switch (code) {
        case 0:
            return 2000000;
        case 1:
            return 1000000;
        case 16:
            return 115200;
        case 34:
            return 57600;
        case 207:
            return 9600;
        case 252:
            return 3000000;
        default:
            return 0;
        }
    }
    static const int rates[] = {9600,    57600,   115200,  1000000, 2000000,
                                3000000, 4000000, 4500000, 6000000, 10500000};
    return code < 10 ? rates[code] : 0;
}

} // namespace

// Inits are written in item order, so a later overlapping item wins. The model number goes to
// bytes 0–1 only without a "Model Number" item. setId comes last so the given ID overrides the
// item's init.
SimDevice::SimDevice(const SimDescription &description, int id)
    : m_description(description)
    , m_protocol(description.type == QLatin1String("Kestrix1") ? Protocol1 : Protocol2)
{
    m_table = QByteArray(description.tableSize(), '\0');
    for (const SimItem &item : description.items)
        setValue(item.address, item.length, quint32(item.init));
    if (description.modelNumber != 0 && !description.item(QStringLiteral("Model Number")))
        setValue(0, 2, quint32(description.modelNumber));
    setId(id);
}

void SimDevice::setId(int id)
{
    m_id = id;
    if (m_description.item(QStringLiteral("ID")))
        setItemValue(QStringLiteral("ID"), quint32(id));
}

SimDevice::Protocol SimDevice::protocol() const
{
    if (!m_description.item(QStringLiteral("Protocol Type")))
        return m_protocol;
    // Only the item values 1, 2 and 10 are recognised; any other value falls back to m_protocol.
    switch (itemValue(QStringLiteral("Protocol Type"))) {
    case Protocol1:
        return Protocol1;
    case Protocol2:
        return Protocol2;
    case ProtocolModbus:
        return ProtocolModbus;
    default:
        return m_protocol;
    }
}

void SimDevice::setProtocol(Protocol protocol)
{
    // Without the item, setItemValue writes nothing and m_protocol is the only record.
    m_protocol = protocol;
    setItemValue(QStringLiteral("Protocol Type"), quint32(protocol));
}

bool SimDevice::hearsRate(int lineBaudrate) const
{
    return lineBaudrate == 0 || m_description.items.isEmpty() || baudrate() == lineBaudrate;
}

int SimDevice::baudrate() const
{
    if (!m_description.item(QStringLiteral("Baud Rate (Bus)")))
        return 0;
    return rateOfCode(protocol(), itemValue(QStringLiteral("Baud Rate (Bus)")));
}

// At most 4 bytes; bytes outside the table read 0, so value(size-1, 2) gives just the last byte in
// the low position.
quint32 SimDevice::value(int address, int length) const
{
    quint32 v = 0;
    for (int i = 0; i < length && i < 4; ++i)
        if (address + i >= 0 && address + i < m_table.size())
            v |= quint32(quint8(m_table[address + i])) << (8 * i);
    return v;
}

void SimDevice::setValue(int address, int length, quint32 value)
{
    for (int i = 0; i < length && i < 4; ++i)
        if (address + i >= 0 && address + i < m_table.size())
            m_table[address + i] = char((value >> (8 * i)) & 0xFF);
}

quint32 SimDevice::itemValue(const QString &name) const
{
    const SimItem *item = m_description.item(name);
    return item ? value(item->address, item->length) : 0;
}

void SimDevice::setItemValue(const QString &name, quint32 v)
{
    if (const SimItem *item = m_description.item(name))
        setValue(item->address, item->length, v);
}

// Baud and protocol are read before the inits overwrite them and restored after; setId rewrites
// the ID item with the current ID.
void SimDevice::factoryReset()
{
    // The device goes on speaking what it spoke: the reset reaches it in that protocol.
    const Protocol spoken = protocol();
    const quint32 baud = itemValue(QStringLiteral("Baud Rate (Bus)"));
    for (const SimItem &item : m_description.items)
        setValue(item.address, item.length, quint32(item.init));
    setItemValue(QStringLiteral("Baud Rate (Bus)"), baud);
    setProtocol(spoken);
    setId(m_id);
}

void SimDevice::factoryResetLine()
{
    factoryReset();
    // These pending values take effect at the next applyPending, after the reset's reply.
    if (const SimItem *id = m_description.item(QStringLiteral("ID")))
        m_pendingId = int(id->init);
    if (const SimItem *baud = m_description.item(QStringLiteral("Baud Rate (Bus)")))
        m_pendingBaudItem = int(baud->init);
}

void SimDevice::setDumpBlock(int type, const QByteArray &bytes)
{
    if (type >= 0 && type < 5)
        m_dump[type] = bytes;
}

QByteArray SimDevice::dumpBlock(int type) const
{
    return type >= 0 && type < 5 ? m_dump[type] : QByteArray();
}

// Each byte is compared with an item's first address only, so just that byte is deferred; the rest
// of a multi-byte ID or baud item lands in the table directly. Bytes past the table are dropped.
void SimDevice::applyWrite(int address, const QByteArray &data)
{
    // Identity and line settings change only after the acknowledgement has gone out.
    const SimItem *idItem = m_description.item(QStringLiteral("ID"));
    const SimItem *baudItem = m_description.item(QStringLiteral("Baud Rate (Bus)"));
    const SimItem *protocolItem = m_description.item(QStringLiteral("Protocol Type"));
    for (int i = 0; i < data.size(); ++i) {
        const int a = address + i;
        const quint8 b = quint8(data[i]);
        if (idItem && a == idItem->address)
            m_pendingId = b;
        else if (baudItem && a == baudItem->address)
            m_pendingBaudItem = b;
        else if (protocolItem && a == protocolItem->address)
            m_pendingProtocol = b;
        else if (a < m_table.size())
            m_table[a] = char(b);
    }
}

void SimDevice::applyPending()
{
    // On a temporary ID only the item changes; m_id follows at reboot(), which reads the item
    // back.
    if (m_pendingId >= 0 && m_onTemporaryId && m_description.item(QStringLiteral("ID")))
        setItemValue(QStringLiteral("ID"), quint32(m_pendingId));
    else if (m_pendingId >= 0)
        setId(m_pendingId);
    if (m_pendingBaudItem >= 0)
        setItemValue(QStringLiteral("Baud Rate (Bus)"), quint32(m_pendingBaudItem));
    if (m_pendingProtocol >= 0) {
        setItemValue(QStringLiteral("Protocol Type"), quint32(m_pendingProtocol));
        // A protocol value other than 1, 2 or 10 is still written to the item, but m_protocol
        // keeps its old value.
        if (m_pendingProtocol == 1)
            m_protocol = Protocol1;
        else if (m_pendingProtocol == 2)
            m_protocol = Protocol2;
        else if (m_pendingProtocol == ProtocolModbus)
            m_protocol = ProtocolModbus;
    }
    m_pendingId = m_pendingBaudItem = m_pendingProtocol = -1;
}

// Function 0 matches any request. A fault with count 2 fires twice and is then removed; a count of
// 0 or less never runs out.
bool SimFaults::takeModbusFault(quint8 function, SimModbusFault &fault)
{
    for (int i = 0; i < modbus.size(); ++i) {
        if (modbus[i].function != 0 && modbus[i].function != function)
            continue;
        fault = modbus[i];
        if (modbus[i].count > 0 && --modbus[i].count == 0)
            modbus.remove(i);
        return true;
    }
    return false;
}

// Queued picks come first and are not checked against the listed IDs. Otherwise a linear
// congruential step is taken, bits 16 and up are reduced mod 253 (0–252), and it retries while the
// ID is listed.
int SimDevice::pickShuffleId(const QByteArray &listed)
{
    if (!m_shufflePicks.isEmpty())
        return m_shufflePicks.takeFirst();
    for (;;) {
        m_pickState = m_pickState * 1103515245u + 12345u;
        const int id = int((m_pickState >> 16) % 253);
        if (!listed.contains(char(id)))
            return id;
    }
}

void SimDevice::takeTemporaryId(int id)
{
    m_shuffleId = id;
    m_onTemporaryId = true;
}

// Re-reading the ID item lets an ID written while on a temporary ID take effect now; the hook runs
// last, after the state is restored.
void SimDevice::reboot()
{
    m_shuffleId = -1;
    m_onTemporaryId = false;
    if (m_description.item(QStringLiteral("ID")))
        m_id = int(itemValue(QStringLiteral("ID")));
    if (afterReboot)
        afterReboot(*this);
}

} // namespace kestest
