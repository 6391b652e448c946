#include "widgets/logging.h"

#include <QFile>
#include <QTextStream>

Logging::Logging(QObject *parent)
    : QObject(parent)
{
}

Logging::~Logging()
{
    m_stream.reset();
    if (m_file)
        m_file->close();
}

void Logging::start(QString path)
{
    m_stream.reset();
    if (m_file)
        m_file->close();
    m_file = std::make_unique<QFile>(path);
    // No explicit codec: lines are written in the system locale's encoding, and text mode
    // gives the platform's line ending.
    m_stream = std::make_unique<QTextStream>(m_file.get());
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        emit openFailed(path, m_file->errorString());
    else
        emit opened(path);
}

void Logging::stop()
{
    if (m_file)
        m_file->close();
}

void Logging::log(QString text)
{
    // A closed or never opened file takes nothing; checking here keeps a stopped logger quiet
    // instead of warning about a closed device on every line.
    if (!m_stream || !m_file->isOpen())
        return;
    *m_stream << text << '\n';
    m_stream->flush();
}
