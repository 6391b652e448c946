#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QFile;
class QTextStream;

// Appends lines of text to one file. Lives in a worker thread of its owner and is driven only
// through queued signals, so the graph and packet windows can log a line per sample or packet
// without waiting for the disk.
class Logging : public QObject
{
    Q_OBJECT
public:
    explicit Logging(QObject *parent = nullptr);
    ~Logging() override;

public slots:
    // Closes any file from an earlier start and begins a new, empty file at path.
    void start(QString path);
    // Closes the current file; later log calls write nothing until the next start.
    void stop();
    // Writes text and a line ending, flushed at once so a crash loses at most this line.
    void log(QString text);

signals:
    // The file of a start is open and takes lines.
    void opened(const QString &path);
    // The file of a start could not be opened; every line up to the next start is dropped.
    // The owner decides how to tell the user.
    void openFailed(const QString &path, const QString &reason);

private:
    // The stream is declared after the file so that it is destroyed (and flushed) first.
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QTextStream> m_stream;
};
