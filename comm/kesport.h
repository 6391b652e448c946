#pragma once

#include "comm/kesprotocolcomm.h"

#include <QMutex>
#include <QSerialPort>
#include <QVector>

#include <atomic>

class QTimer;

// The transport over a serial port: a USB adapter on the bus, or a controller board at ID 200
// that relays between the host (always at 57600 bps) and the bus at a rate of its own
// (controllerBridge non-zero). Besides the protocol operations it gives the packet tool a raw
// write, the replay of a recorded packet list and a frame monitor for Modbus traffic.
class KesPort : public KesProtocolComm
{
    Q_OBJECT
public:
    explicit KesPort(QObject *parent = nullptr);
    ~KesPort() override;

    // medium
    bool isOpen() override;
    bool setBaudrate(int baud) override;
    kes::Protocol protocolVersion() override;
    void setProtocolVersion(kes::Protocol version) override;
    bool connectDevice(uchar id) override;
    void disconnectDevice() override;

    // periodic reads
    int updateRead(uchar id, ushort length) override;
    int graphRead(uchar id, ushort address, ushort length) override;
    int multiGraphRead(kes::MultiGraphReadParams params) override;
    // A block read answered by readCompleted (self-diagnosis).
    int readTxRx(uchar id, ushort address, ushort length, uchar *buffer, uchar &error);

    // Packet replay. The list and the playing flag may be touched from the user-interface
    // thread, so they are guarded.
    void setPlayList(const QVector<KesProtocol::PacketItem> &list);
    QVector<KesProtocol::PacketItem> playList() const;
    bool isPlaying() const { return m_playing.load(); }

    // The port itself, for workers in the same thread that talk to it directly (firmware
    // engine, self-diagnosis, ID recovery, packet tool).
    QSerialPort *serialPort() const { return m_serialPort; }

public slots:
    bool open(QString port_name, int baudrate) override;
    void close() override;
    int writeRaw(QByteArray write_data);
    void startPlay();
    void stopPlay();

signals:
    void readCompleted(int result, uchar id, ushort address, ushort length, QByteArray data,
                       uchar error);
    void playStopped();
    void playIndexChanged(int index);

private slots:
    void handleReadyRead();
    void handleError(QSerialPort::SerialPortError error);
    void onPlayTimer();
    void onModbusTimeoutTimer();

private:
    QSerialPort *const m_serialPort;
    // Opens the port for a bus rate, directly or through the controller board.
    bool openPort(int baud, bool settle);
    // Tells the controller board the bus rate it relays at.
    bool writeBoardBaudCode(int baud);
    // Reopens the port when it is closed, renamed or (direct) at another rate.
    bool ensurePortReady();
    void stopTimersAndReplay();
    void closeLostPort();
    void scanModbusFrames();

    QTimer *m_playTimer = nullptr;
    QTimer *m_modbusTimer = nullptr;
    mutable QMutex m_lock; // guards the play list
    // Read from the user-interface thread as well; Modbus is the packet tool's Modbus mode.
    std::atomic<kes::Protocol> m_version{kes::Protocol::Version2};
    QString m_openedPortName;
    QVector<KesProtocol::PacketItem> m_playList;
    std::atomic<bool> m_playing{false};
    qint64 m_replayClock = 0;
    int m_playIndex = 0;
    QByteArray m_modbusBuffer;
    bool m_lostPortClosing = false;
};
