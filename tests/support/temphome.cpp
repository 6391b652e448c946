#include "temphome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kestest {

static void setEnv(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

TempHome::TempHome()
    : m_oldHome(qgetenv("HOME")),
      m_oldConfig(qgetenv("XDG_CONFIG_HOME")),
      m_oldData(qgetenv("XDG_DATA_HOME")),
      m_oldDocuments(qgetenv("XDG_DOCUMENTS_DIR"))
{
    if (!m_dir.isValid())
        return;
    QDir home(m_dir.path());
    home.mkpath(".config");
    home.mkpath(".local/share");
    home.mkpath("Documents");
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(".local/share").toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", home.filePath("Documents").toLocal8Bit());
    pointServersAtLoopback(home.filePath(".config"));
}

void pointServersAtLoopback(const QString &configDir)
{
    // The built-in server names would be looked up at every window's start; a test never
    // leaves this machine, so the servers point at a closed loopback port unless a test
    // sets its own.
    QDir(configDir).mkpath(QStringLiteral("Velmora"));
    QFile file(QDir(configDir).filePath(QStringLiteral("Velmora/KestrixQuillon2Platform.conf")));
    if (file.open(QIODevice::WriteOnly))
        file.write("[Platform]\nApplicationServer=http://127.0.0.1:1\n"
                   "ManualServer=http://127.0.0.1:1\n");
}

TempHome::~TempHome()
{
    setEnv("HOME", m_oldHome);
    setEnv("XDG_CONFIG_HOME", m_oldConfig);
    setEnv("XDG_DATA_HOME", m_oldData);
    setEnv("XDG_DOCUMENTS_DIR", m_oldDocuments);
}

QString TempHome::documents() const
{
    return QDir(m_dir.path()).filePath("Documents");
}

} // namespace kestest
