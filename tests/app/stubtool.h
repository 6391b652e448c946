#pragma once

// The stub maintenance tool of the tests, copied into a temporary folder so that each test
// has its own record of the arguments it was started with.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace kestest {

class StubTool
{
public:
    StubTool()
    {
        const QString source = QStringLiteral(KES_TEST_SOURCE_DIR) +
                               QStringLiteral("/tests/app/data/maintenancetool-stub.sh");
        m_path = m_dir.filePath(QStringLiteral("maintenancetool"));
        QFile::copy(source, m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_path; }
    void setAnswer(const QByteArray &output, int exitCode, int delaySeconds = 0)
    {
        write(QStringLiteral("output.txt"), output);
        write(QStringLiteral("exitcode.txt"), QByteArray::number(exitCode));
        if (delaySeconds > 0)
            write(QStringLiteral("delay.txt"), QByteArray::number(delaySeconds));
    }
    // one line per start
    QStringList arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("arguments.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace kestest
