#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "graph/graphdata.h"

#include <QObject>
#include <QPolygonF>
#include <QStringList>
#include <QTimer>
#include <QVector>

class Logging;
class QThread;

// What the graph window records, without any widget: the read entries of a run or a loaded
// file, the retained samples with each curve's live and history points, the per-entry
// statistics of the log rows, the graph CSV files and the file logger in its own thread.
class GraphRecorder : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxCurves = 10;
    static constexpr qint64 liveWindow = 10000; // time units the running curves show

    explicit GraphRecorder(kes::Options *options, QObject *parent = nullptr);
    ~GraphRecorder() override;

    // runs
    // Empties what is recorded and makes the entries of a run of model: its realtime tick
    // first (no curve), then each configured item the model has, at most ten, keeping the
    // visibility an earlier entry of that item had. Writes the read block covering them and
    // whether there is a realtime tick into the options.
    void beginRun(const kes::ModelInfo &model);
    // Forgets entries, samples and points; no curve is in use.
    void clear();

    // sampling
    // Reads the entries' items from a block that starts at address start, then samples them.
    void addBlock(const QByteArray &block, int start, const kes::ModelInfo *model, qint64 tick);
    // Samples the entries' items as they are (the connection decoded them already).
    void addCurrentValues(qint64 tick);
    // Drops samples and history points older than the retention (at most 60000 nominal
    // intervals) before the last sample.
    void trim();

    // what is recorded
    const kes::GraphDatas &samples() const { return m_samples; }
    const kes::GraphReadDatas &entries() const { return m_entries; }
    kes::GraphReadData &entry(int i) { return m_entries[i]; }
    int curveCount() const { return m_curveCount; }
    const QPolygonF &livePoints(int slot) const { return m_live[slot]; }
    const QPolygonF &historyPoints(int slot) const { return m_history[slot]; }
    bool hasRealtimeTick() const { return m_options->graph.hasRealtimeTick; }
    bool microseconds() const { return m_microseconds; }
    // The value of curve k in a sample (the realtime tick, when there is one, is value 0).
    int curveValue(const kes::GraphData &sample, int k) const;

    // files
    // Writes the version-3 table of what is recorded, whole or not at all.
    bool saveFile(const QString &path, QString *error);
    // The curves a file read back asks for: which entry each plots and its title.
    struct FileCurves
    {
        int version = 0;
        bool complete = false;
        QVector<int> entries;
        QStringList titles;
    };
    // Replaces what is recorded with a graph file. False with the reason when the file cannot
    // be opened, and then nothing is recorded. A file that ends early or does not fit keeps
    // the entries understood so far and no samples.
    bool loadFile(const QString &path, const kes::ModelRegistry &registry, FileCurves *curves,
                  QString *error);

    // the log file of a run
    // Opens a log file in the graph folder for the device and writes its heading; a row
    // follows every logging interval of the options.
    void startLogging(int deviceId, const QString &modelName);
    void stopLogging();
    // One row: the last sample and each entry's minimum, maximum and mean since the last row.
    void writeLogRow();
    // The log file while logging, else empty.
    QString logPath() const { return m_logPath; }

signals:
    // logging began or ended
    void loggingChanged();
    // the log file could not be opened; logging has stopped
    void logOpenFailed(const QString &path, const QString &reason);
    // to the file logger in its thread
    void log_start(QString path);
    void log_stop();
    void log_log(QString text);

private:
    void decodeInto(const QByteArray &block, int start, const kes::ModelInfo *model);
    void addSample(kes::GraphData sample, qint64 tick);
    void clearPoints();
    void resetStatistics();
    void onLoggerOpenFailed(const QString &path, const QString &reason);

    kes::Options *m_options;

    kes::GraphReadDatas m_entries;
    kes::GraphDatas m_samples;
    QPolygonF m_live[maxCurves];
    QPolygonF m_history[maxCurves];
    int m_curveCount = -1;
    qint64 m_lastTick = 0;
    qint64 m_tickWrap = 0;
    qint64 m_tickTotal = 0;
    bool m_microseconds = false;
    QString m_modelName;
    quint16 m_modelNumber = 0;

    // per-entry statistics since start or the last log row
    int m_min[11];
    int m_max[11];
    double m_sum[11];
    int m_count = 0;

    QTimer m_loggingTimer;
    QString m_logPath;
    Logging *m_logger = nullptr;
    QThread *m_loggerThread = nullptr;
};
