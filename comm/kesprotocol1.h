#pragma once

#include "comm/kesprotocol.h"

// Packet protocol 1.0: FF FF, ID, LEN, instruction or error byte, parameters, and an inverted
// 8-bit sum. Addresses and lengths go out as their low bytes. Instructions that only protocol
// 2.0 devices understand return kes::ResultNotSupported without touching the device.
class KesProtocol1 : public KesProtocol
{
    Q_OBJECT
public:
    explicit KesProtocol1(QObject *parent = nullptr);

    kes::Protocol protocolVersion() const override;
    int ping(uchar id, ushort *model_number, uchar *firmware_version, uchar *error) override;
    int read(uchar id, ushort address, ushort length, uchar *data, uchar *error) override;
    int write(uchar id, ushort address, ushort length, const uchar *data, uchar *error) override;
    int regWrite(uchar id, ushort address, ushort length, const uchar *data) override;
    int action(uchar id) override;
    int reset(uchar id) override;
    int reboot(uchar id) override;
    int restart(uchar id) override;
    int clear(uchar id, uchar param) override;
    int sysWrite(uchar id, ushort address, ushort length, const uchar *data, uchar *error) override;
    void parseIncoming() override;
    int broadcastPing(int timeout_ms) override;
    int bulkRead(const QVector<BulkReadEntry> &entries, QVector<BulkReadResult> *results) override;
    int bulkWrite(const QByteArray &param) override;
    int reservedWrite(const QByteArray &param) override;
    int syncWrite(ushort address, ushort data_length, const QByteArray &param) override;
    int shufflePing(int timeout_ms) override;
    int shuffleId(uchar id, const QByteArray &param, int timeout_ms, int count) override;
    int reservedShuffle(uchar id, const QByteArray &param, int timeout_ms, int count) override;
    int fastBulkRead(const QVector<BulkReadEntry> &entries,
                     QVector<BulkReadResult> *results) override;
    int auxBackup(uchar id) override;
    int auxRestore(uchar id) override;
    int readDump(uchar id, ushort index, ushort size, uchar type, QByteArray *data) override;

    // framing
    // Appends the checksum to a packet built without it and transmits it.
    int txPacket(QByteArray &packet);
    // Receives one packet (any instruction or status) into packet.
    int rxPacket(QByteArray &packet);
    // Transmits, then receives the status packet from the request's ID.
    int txRxPacket(QByteArray &request, QByteArray &reply, uchar *error);

    // The inverted 8-bit sum of bytes [from, to) of packet.
    static uchar checksum(const QByteArray &packet, int from, int to);

private:
    static QByteArray request(uchar id, uchar instruction, const QByteArray &params = {});
    int writeInstruction(uchar instruction, uchar id, ushort address, ushort length,
                         const uchar *data, uchar *error);
    int simpleRequest(uchar instruction, uchar id, uchar *error);
};
