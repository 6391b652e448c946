#pragma once

#include "comm/kesprotocol.h"
#include "devmodel/options.h"

#include <QList>
#include <QModelIndex>
#include <QObject>

class Logging;
class MySortFilterProxyModel;
class QStandardItemModel;
class QThread;

// The packet tool's log without its view: the rows of the packets the tool's port sent or
// received (at most the last rowLimit of the window's version), what the filter shows of them,
// the packets waiting for the next drain, the packet files, and the log file written by a
// Logging worker in a thread of its own while the port is open.
class PacketLog : public QObject
{
    Q_OBJECT
public:
    static constexpr int rowLimit = 200;

    explicit PacketLog(kes::Options *options, QObject *parent = nullptr);
    ~PacketLog() override;

    // the rows and the filter over them, which the view shows
    QStandardItemModel *rows() const { return m_rows; }
    MySortFilterProxyModel *shown() const { return m_shown; }

    // The packet version whose entries the log takes.
    void setVersion(kes::Protocol version) { m_version = version; }
    kes::Protocol version() const { return m_version; }
    // Sets the column titles of the version.
    void setHeaders();

    // entries
    // Queues a packet of the window's version (or of none) for the next drain.
    void take(const KesProtocol::PacketItem &item);
    // Writes the queued packets to the log file when packet logging is on and, when showing,
    // appends them as rows, dropping the oldest past rowLimit. True when rows were added.
    bool drain(bool showing);
    // Appends the row of a packet of the window's version (or of none).
    void addRow(const KesProtocol::PacketItem &item);
    // Drops the rows and the queue; the column titles are those of the version.
    void clear();

    // files
    // Writes every row, also those the filter hides, in version 4, whole or not at all.
    bool saveFile(const QString &path, QString *error) const;
    // Replaces the rows with the last rowLimit entries of the window's version in a file.
    bool loadFile(const QString &path, QString *error);
    // The packet folder in the application data folder, made when missing.
    static QString folder();

    // the log file of every packet while the port is open
    void startLogging();
    void stopLogging();
    // The log file once it is open, else empty.
    QString logPath() const { return m_logPath; }

signals:
    // a row was appended (index in rows())
    void rowAdded(const QModelIndex &index);
    // the log file opened or logging ended
    void logPathChanged();
    void logOpenFailed(const QString &path, const QString &reason);
    // to the logging worker (queued)
    void log_start(QString path);
    void log_stop();
    void log_log(QString text);

private:
    void onLoggerOpened(const QString &path);
    void onLoggerOpenFailed(const QString &path, const QString &reason);

    kes::Options *m_options;
    kes::Protocol m_version = kes::Protocol::Unknown;
    QStandardItemModel *m_rows = nullptr;
    MySortFilterProxyModel *m_shown = nullptr;
    QList<KesProtocol::PacketItem> m_pending;

    Logging *m_logger = nullptr;
    QThread *m_loggerThread = nullptr;
    // set while logging runs; m_logPath once its file is open
    bool m_logging = false;
    QString m_logPath;
};
