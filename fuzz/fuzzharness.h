#pragma once

// The bodies of the fuzz targets, shared with the regression test that replays kept inputs.
#include "comm/kesprotocol1.h"
#include "comm/kesprotocol2.h"
#include "fuzz/fuzzdevice.h"

#include <vector>

// Protocol 1.0: the status receive of a read, then the asynchronous parser on what is left.
inline int fuzzStatus1(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzDevice device(data + 1, size - 1);
    FuzzProtocol<KesProtocol1> protocol(&device);
    const ushort length = data[0];
    std::vector<uchar> buffer(length + 1u);
    uchar error = 0;
    protocol.read(1, 0, length, buffer.data(), &error);
    ushort model = 0;
    uchar version = 0;
    protocol.ping(1, &model, &version, &error);
    protocol.parseIncoming();
    return 0;
}

// Protocol 2.0: status receive with stuffing (read, bulk read, fast bulk read) and the parser.
inline int fuzzStatus2(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    FuzzDevice device(data + 2, size - 2);
    FuzzProtocol<KesProtocol2> protocol(&device);
    const ushort length = ushort(data[0] | (data[1] & 0x03) << 8);
    std::vector<uchar> buffer(length + 1u);
    uchar error = 0;
    protocol.read(1, 0, length, buffer.data(), &error);
    QVector<KesProtocol::BulkReadResult> results;
    protocol.bulkRead({{1, 0, length}, {2, 4, 3}}, &results);
    protocol.fastBulkRead({{1, 0, length}, {2, 4, 3}}, &results);
    ushort model = 0;
    uchar version = 0;
    protocol.ping(1, &model, &version, &error);
    QByteArray dump;
    protocol.readDump(200, 1, length, 0, &dump);
    protocol.parseIncoming();
    return 0;
}

// The bootloader dialect's reply receive.
inline int fuzzBoot(const uint8_t *data, size_t size)
{
    FuzzDevice device(data, size);
    FuzzProtocol<KesProtocol2> protocol(&device);
    uchar error = 0, value = 0;
    ushort word16 = 0, word = 0;
    quint32 word32 = 0;
    protocol.bootTransferStart(254, 1, 1000, &word16, &word32, &error);
    protocol.bootQuery(254, &value, &error);
    protocol.bootQueryWord(254, 1, 2, &word, &error);
    protocol.bootRestart(254, &error);
    return 0;
}

// Broadcast ping and shuffle collection over arbitrary replies.
inline int fuzzCollect(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzDevice device(data + 1, size - 1);
    FuzzProtocol<KesProtocol2> protocol(&device);
    switch (data[0] % 3) {
    case 0:
        protocol.broadcastPing(3);
        break;
    case 1:
        protocol.shufflePing(3);
        break;
    default:
        protocol.shuffleId(1, QByteArray("\x01\x02", 2), 3, data[0] / 3 % 4);
        break;
    }
    return 0;
}
