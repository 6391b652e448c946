/*
 * Installs a write hook on a simulated device that sees each write before it is stored. The hook
 * copies the guard and walks every item of the device description that overlaps the written bytes.
 * For each such item it may refuse the whole write with the protocol's access error, or edit
 * `data` in place: put back an ignored item, clamp a value, recode the rate when the protocol
 * changes, or mark the reply as lost. It returns 0 when nothing refuses the write.
 */
#include "support/simwriteguard.h"

#include "support/simdevice.h"

#include <QMap>
#include <QVector>

namespace kestest {

namespace {

// The access error of each protocol's status packet.
constexpr quint8 error1Range = 0x08;
constexpr quint8 error2Access = 7;

// The rate codes of the two protocols for the rates both know.
const QMap<int, int> protocol1Codes = {{2000000, 0}, {1000000, 1}, {115200, 16},
                                       {57600, 34},  {9600, 207},  {3000000, 252}};
// A rate's index here is its protocol 2.0 code: 9600 is 0 and 3000000 is 5.
const QVector<int> protocol2Rates = {9600, 57600, 115200, 1000000, 2000000, 3000000};

// The rate code that keeps the device's rate once it speaks `protocol`; -1 when none does.
int recodedRate(const SimDevice &d, int protocol)
{
    const int rate = d.baudrate();
    // `protocol` is the raw byte being written, so any value other than 1 or 2 (Modbus, for one)
    // gives -1, and the rate item is left alone. For example, 57600 gives 34 for protocol 1 and 1
    // for protocol 2.
    if (protocol == 1)
        return protocol1Codes.value(rate, -1);
    if (protocol == 2)
        return protocol2Rates.indexOf(rate);
    return -1;
}

bool overlaps(const SimItem &item, int address, int length)
{
    // Both ranges are half-open. An item at 10 of length 4 overlaps a write at 13 of 2 (10 < 15
    // and 13 < 14), but not a write at 14.
    return item.address < address + length && address < item.address + item.length;
}

} // namespace

void installWriteGuard(SimDevice &device, const SimWriteGuard &guard)
{
    device.beforeWrite = [guard](SimDevice &d, int address, QByteArray &data) -> quint8 {
        // Read once from the table as it is before this write, so a packet that also sets torque
        // is judged by the old state.
        const bool torqueOn = d.itemValue(QStringLiteral("Torque Enable")) == 1;
        for (const SimItem &item : d.description().items) {
            if (!overlaps(item, address, data.size()))
                continue;
            if (guard.eepromLockedUnderTorque && torqueOn && item.memory == 1)
                return d.protocol() == SimDevice::Protocol1 ? error1Range : error2Access;
            const int offset = item.address - address;
            // An item only partly inside the written bytes is not restored, recoded or clamped. A
            // write at 10 of 4 bytes holds an item at 12 of 2 whole (offset 2, 2 + 2 <= 4), but
            // not one at 8 (offset -2).
            const bool whole = offset >= 0 && offset + item.length <= data.size();
            if (item.name == guard.ignored && whole)
                data.replace(offset, item.length, d.table().mid(item.address, item.length));
            if (guard.protocolKeepsRate && item.name == QLatin1String("Protocol Type") && whole) {
                const int code = recodedRate(d, quint8(data[offset]));
                if (code >= 0)
                    d.setItemValue(QStringLiteral("Baud Rate (Bus)"), quint32(code));
            }
            if (item.name == guard.unanswered)
                d.faults().dropReplies = 1;
            if (guard.clampAbove.contains(item.name) && whole) {
                quint32 value = 0;
                // The item's bytes are read low byte first, up to four of them. A two-byte E8 03
                // reads as 1000; with a limit of 500 it is written back as F4 01.
                for (int i = 0; i < item.length && i < 4; ++i)
                    value |= quint32(quint8(data[offset + i])) << (8 * i);
                value = qMin(value, guard.clampAbove.value(item.name));
                for (int i = 0; i < item.length && i < 4; ++i)
                    data[offset + i] = char((value >> (8 * i)) & 0xFF);
            }
        }
        return 0;
    };
}

} // namespace kestest
