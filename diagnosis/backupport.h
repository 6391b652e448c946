#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QList>
#include <QObject>
#include <QString>

class KesComm;

// The worker of the control-table restore: one run reads a .ctd file, opens its own serial
// transport, finds the device and writes the file's values into it, telling every step as a
// text line. It lives in a thread of its own; a run is one call of restore() and ends with
// exactly one of finish() or stop(). A run gives up between steps once its thread is asked to
// stop (the transport's waits end early then too). See docs/threading.md.
class BackupPort : public QObject
{
    Q_OBJECT

public:
    explicit BackupPort(const kes::ModelRegistry *registry, QObject *parent = nullptr);

    // The IDs of devices of the file's model that answered the last broadcast ping. Filled
    // only inside a run, before stop(1) is emitted; read it after that signal has arrived.
    QList<int> foundIds() const { return m_foundIds; }
    quint16 fileModelNumber() const { return m_fileModelNumber; }

    // How long the broadcast ping listens at a bus rate: slow lines get longer.
    static int broadcastTimeoutMs(int baudrate);
    // The time a reply may take beyond its line time, for the runs of every restore worker:
    // none by default, as for the main transport. Tests whose simulated device shares a busy
    // machine give it more, since a reply missed mid-table ends the run.
    static void setReplyLatencyMs(int ms);

    // One item of a run: read, compare within the item's width, write, read back; a line for
    // every item written or failed. True when the device holds value afterwards.
    bool restoreItem(KesComm *kes, uchar id, const kes::ModelInfo *model, const QString &name,
                     int value);
    // A plain write of an item, no read-back and no line: the transport's result, -1 when the
    // transport, the model or the item is missing.
    int writeItem(KesComm *kes, uchar id, const kes::ModelInfo *model, const QString &name,
                  int value);

public slots:
    void restore(kes::Options options, QString port_name, int baudrate, QString version, uchar id);
    void onKesFound(uchar id, ushort model_number, uchar firmware_version);

signals:
    void msg(QString text);
    void start();
    // error 1: no device answered at the ID (the found IDs may offer others); 0 otherwise
    void stop(int error = 0);
    void finish();

private:
    // The steps after the port is open; false when the run ended with stop.
    bool restoreOnDevice(KesComm *kes, const kes::Options &options, const QJsonObject &object,
                         int baudrate, kes::Protocol version, uchar id);
    bool restoreItems(KesComm *kes, const QJsonObject &object, const kes::ModelInfo *model,
                      kes::Protocol version, uchar id);
    bool restoreSettings(KesComm *kes, const kes::Options &options, const QJsonObject &object,
                         const kes::ModelInfo *model, uchar id);
    void fail(const QString &line, int error = 0);

    const kes::ModelRegistry *m_registry;
    QList<int> m_foundIds;
    quint16 m_fileModelNumber = 0;
};
