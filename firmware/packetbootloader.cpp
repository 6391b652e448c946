#include "firmware/packetbootloader.h"

#include "comm/kesprotocol2.h"
#include "devmodel/constants.h"
#include "firmware/kesfirmware.h"

#include <QFileInfo>

namespace {

constexpr int kBlock = 128;

// Sub-commands of the transfer packet: start, full block, last block. An enciphered image
// (.ecp) has its own set, so that the bootloader deciphers what it receives.
struct SubCommands
{
    uchar start;
    uchar block;
    uchar last;
};
constexpr SubCommands kPlainImage{17, 18, 19};
constexpr SubCommands kEncipheredImage{1, 2, 3};

} // namespace

PacketBootloader::PacketBootloader(KesFirmware &engine)
    : m_engine(engine)
{
}

bool PacketBootloader::transferImage(const QString &path)
{
    // The size bound keeps the block index within its 16 bits.
    QByteArray image;
    if (!m_engine.readImage(path, image))
        return false;
    m_engine.setProtocolVersion(kes::Protocol::Version2);
    KesProtocol2 *protocol = m_engine.protocol2();

    // The engine never looks into an enciphered image; it is sent as stored.
    const bool enciphered = QFileInfo(path).suffix().toUpper() == QLatin1String("ECP");
    const SubCommands sub = enciphered ? kEncipheredImage : kPlainImage;
    const qint64 size = image.size();

    // The bootloader accepts the transfer only with both reply values 0; anything else says
    // it cannot take an image of this kind or size.
    ushort word16 = 0xFFFF;
    quint32 word32 = 0xFFFFFFFF;
    uchar error = 0xFF;
    if (protocol->bootTransferStart(uchar(kes::broadcastId), sub.start, quint32(size), &word16,
                                    &word32, &error) != kes::ResultSuccess ||
        error != 0 || word16 != 0 || word32 != 0)
        return false;

    qint64 offset = 0;
    ushort index = 0;
    for (;;) {
        if (m_engine.cancelled())
            return false;
        const auto *data = reinterpret_cast<const uchar *>(image.constData() + offset);
        error = 0xFF;
        if (size - offset > kBlock - 1) {
            if (protocol->bootTransferBlock(uchar(kes::broadcastId), sub.block, index, kBlock, data,
                                            nullptr, nullptr, &error) != kes::ResultSuccess ||
                error != 0)
                return false;
            offset += kBlock;
            ++index;
            emit m_engine.firmware_progress(int(offset * 100 / size));
            continue;
        }
        // The last block carries the rest, which is nothing for a whole number of blocks.
        const auto rest = ushort(size - offset);
        if (protocol->bootTransferBlock(uchar(kes::broadcastId), sub.last, index, rest,
                                        rest > 0 ? data : nullptr, nullptr, nullptr,
                                        &error) != kes::ResultSuccess ||
            error != 0)
            return false;
        emit m_engine.firmware_progress(100);
        return true;
    }
}

bool PacketBootloader::leave(bool factoryReset)
{
    m_engine.setProtocolVersion(kes::Protocol::Version2);
    KesProtocol2 *protocol = m_engine.protocol2();
    uchar error = 0xFF;
    if (factoryReset &&
        (protocol->bootFactoryReset(uchar(kes::broadcastId), &error) != kes::ResultSuccess ||
         error != 0))
        return false;
    error = 0xFF;
    return protocol->bootRestart(uchar(kes::broadcastId), &error) == kes::ResultSuccess &&
           error == 0;
}
