#pragma once

#include "comm/kesprotocolcomm.h"

#include <QAbstractSocket>

class QTcpSocket;

// The transport over TCP to the Ethernet bridge. Packets of protocol 1.0 or 2.0 go to the
// stream as they would go to a serial port; the bridge itself answers as a protocol-2.0 device
// at ID 252 and keeps the rate of the bus behind it at address 8.
class KesTcpClient : public KesProtocolComm
{
    Q_OBJECT
public:
    explicit KesTcpClient(QObject *parent = nullptr);
    ~KesTcpClient() override;

    // medium
    bool isOpen() override;
    void setProtocolVersion(kes::Protocol version) override;
    // Changes the bridge's bus rate; the link stays up either way.
    bool setBaudrate(int baud) override;
    bool connectDevice(uchar id) override;
    void disconnectDevice() override;
    // The bus rate last written to the bridge, -1 when unknown.
    int bridgeBaudrate() const { return m_bridgeBaudrate; }

    // periodic reads
    int updateRead(uchar id, ushort length) override;
    int graphRead(uchar id, ushort address, ushort length) override;
    int multiGraphRead(kes::MultiGraphReadParams params) override;

public slots:
    bool open(QString ip_address, int port) override;
    void close() override;

private slots:
    void onConnected();
    void onDisconnected();
    void onSocketStateChanged(QAbstractSocket::SocketState state);

private:
    // Reconnects when the link is down or points elsewhere; rewrites the bus rate if asked.
    bool ensureLink(uchar id, bool checkBaudrate);
    // Waits in a local event loop until the socket emits `signal` or the time runs out.
    template <typename Signal> bool waitFor(Signal signal, int ms);

    QTcpSocket *m_socket = nullptr;
    int m_bridgeBaudrate = -1;
};
