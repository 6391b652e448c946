#pragma once

#include "comm/kesprotocol.h"

// Packet protocol 2.0: header FF FF FD 00, ID, 16-bit LEN, instruction, parameters and a CRC-16,
// with byte stuffing that keeps the header pattern out of the body. Also carries the collecting
// operations (broadcast ping, shuffle) and the packets of the bootloader dialect (header
// FF FF FD 0A).
class KesProtocol2 : public KesProtocol
{
    Q_OBJECT
public:
    explicit KesProtocol2(QObject *parent = nullptr);

    static const QByteArray &packetHeader();
    static const QByteArray &bootHeader();
    // The smallest status packet that holds an error byte: header, ID, LEN, instruction, error
    // and CRC.
    static constexpr int minStatusSize = 11;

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

    // Turns n scrambled bytes of a shuffle reply into plain bytes.
    static void unscrambleShuffleReply(uchar seed, const uchar *in, uchar *out, int n);

    // bootloader dialect; every operation writes the reply's error byte on success only, and
    // the other out-parameters keep the caller's values on failure
    int enterBootloader(uchar id, uchar *error);
    int bootQuery(uchar id, uchar *value, uchar *error);
    int bootTransferStart(uchar id, uchar sub, quint32 size, ushort *word16, quint32 *word32,
                          uchar *error);
    int bootTransferStartEx(uchar id, uchar sub, quint32 value1, quint32 value2, ushort *word16,
                            quint32 *word32, uchar *error);
    int bootTransferBlock(uchar id, uchar sub, ushort index, ushort length, const uchar *data,
                          ushort *word16, quint32 *word32, uchar *error);
    int bootFactoryReset(uchar id, uchar *error);
    int bootRestart(uchar id, uchar *error);
    int bootRestartWithValue(uchar id, quint32 value, uchar *error);
    int bootQueryWord(uchar id, quint32 value32, ushort value16, ushort *word, uchar *error);
    int bootQueryWordEx(uchar id, quint32 value1, quint32 value2, ushort value16, ushort *word,
                        uchar *error);

    // framing
    // An instruction packet before stuffing and CRC: header, ID, LEN, instruction, parameters.
    static QByteArray instructionPacket(uchar id, uchar instruction, const QByteArray &params,
                                        const QByteArray &header = packetHeader());
    static void addStuffing(QByteArray &packet);
    static void removeStuffing(QByteArray &packet);
    static ushort crc16(ushort crc, const QByteArray &bytes, ushort length);
    static ushort crc16(ushort crc, const uchar *bytes, int length);
    // Stuffs, checks the length, appends the CRC and transmits.
    int txPacket(QByteArray &packet);
    // Receives one status packet; raw keeps its stuffing.
    int rxPacket(QByteArray &packet, bool raw);
    // Transmits, then receives the status packet from the request's ID.
    int txRxPacket(QByteArray &request, QByteArray &reply, uchar *error, bool raw);
    int bootTxRx(QByteArray &request, QByteArray &reply, uchar *error);
    int bootRx(QByteArray &reply);

private:
    enum class Collect { BroadcastPing, ShufflePing, ShuffleId };
    // Which IDs a status packet may come from: any, or only the devices' own (0 to 252).
    enum class StatusFrom { Any, Devices };
    // The one receive loop of both dialects: takes the next status packet that starts with
    // `header` off the receive buffer within the reply window, as it came over the line
    // (stuffed, CRC included). Bytes in front of it and packets that cannot be a status are
    // dropped. ResultTimeout when the window passes without one; ResultCorrupt, with the
    // buffer cleared, when its CRC fails.
    int takeStatusPacket(const QByteArray &header, StatusFrom from, QByteArray &packet);
    int receiveEntry(uchar id, int length, QByteArray &reply);
    int receiveFitting(const QByteArray &request, QByteArray &reply, uchar *error, bool raw);
    static int expectedReplyLength(const QByteArray &request);
    static int replyFits(const QByteArray &request, const QByteArray &reply, bool raw,
                         int expected);
    int collect(QByteArray &request, Collect kind, int timeout_ms, int count);
    bool takeShuffleReply(const QByteArray &packet, Collect kind);
    int simpleRequest(uchar id, uchar instruction, const QByteArray &params, uchar *error);
    int writeInstruction(uchar instruction, uchar id, ushort address, ushort length,
                         const uchar *data, uchar *error);
    int bootExchange(uchar id, uchar instruction, const QByteArray &params, QByteArray *reply,
                     uchar *error);
    int bootTransfer(uchar id, const QByteArray &params, ushort *word16, quint32 *word32,
                     uchar *error);
};
