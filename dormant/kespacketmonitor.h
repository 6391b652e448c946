#pragma once

#include "comm/kesprotocol.h"
#include "devmodel/deviceinfo.h"
#include "dormant/monitordata.h"

#include <QObject>

// Follows the protocol 1.0 and 2.0 packets a transport reports, without sending anything, and
// picks the values of the watched items out of reads, writes, sync and bulk exchanges. A packet
// whose checksum or CRC is wrong is ignored, so a corrupt reply never reaches the items' shared
// current values. Runs in the thread it lives in; the watched items belong to the model
// registry, whose readers share that thread.
class KesPacketMonitor : public QObject
{
    Q_OBJECT
public:
    explicit KesPacketMonitor(QObject *parent = nullptr);

    const kes::MonitorData &monitorData() const { return m_data; }

signals:
    // time: the tick of the packet after which the exchange was complete
    void outputMonitorData(qint64 time, kes::MonitorData monitor_data);

public slots:
    // Watches a copy of datas (its first eleven entries) and sets every value slot to 0.
    void setGraphReadDatas(kes::GraphReadDatas datas);
    void outputPacket(KesProtocol::PacketItem packet_item);

private:
    static bool framingIsSound(const KesProtocol::PacketItem &packet_item);
    void takeProtocol1(const QByteArray &packet);
    void takeProtocol2(QByteArray &packet);
    void takeStatus(const QByteArray &packet, int statusId, int valueBase);
    void takeFastStatus(const QByteArray &packet);
    void decodeWrites();
    void startExchange(int instruction, int count, int remaining);
    void removeStuffing(QByteArray &packet);
    void readItemValue(int slot, const QByteArray &source, int offset);
    int watchedCount() const;
    bool lies(int slot, const kes::MonitorRequest &entry) const;

    kes::GraphReadDatas m_graphReadDatas;
    kes::MonitorData m_data;
};
