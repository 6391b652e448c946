#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kestest {

// Points HOME (and the XDG folders Qt derives from it) at a fresh temporary folder for the
// lifetime of the object, so a test never reads or writes a real user's files. Create it
// before anything asks Qt for a standard location.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // The Documents folder under the temporary home (created).
    QString documents() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
    QByteArray m_oldData;
    QByteArray m_oldDocuments;
};

// Writes the platform settings of a fresh home so the program's servers are a closed port on
// 127.0.0.1; tests that talk to a server set their own address afterwards.
void pointServersAtLoopback(const QString &configDir);

} // namespace kestest
