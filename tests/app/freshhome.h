#pragma once

// The program computes its data folder from HOME before main runs, so a test of the whole
// main window gets its private home by running itself again in a child process whose HOME
// (and XDG folders) point at a fresh temporary folder; the parent removes it afterwards.

#include "support/temphome.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace kestest {

// In the parent: runs the child and returns true with its exit code in rc. In the child:
// returns false, and the test goes on.
inline bool runInFreshHome(char *argv[], int &rc)
{
    if (qEnvironmentVariableIsSet("KES_FRESH_HOME_CHILD"))
        return false;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        rc = 1;
        return true;
    }
    QDir home(dir.path());
    home.mkpath(QStringLiteral(".config"));
    home.mkpath(QStringLiteral(".local/share"));
    home.mkpath(QStringLiteral("Documents"));
    qputenv("HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toLocal8Bit());
    kestest::pointServersAtLoopback(home.filePath(QStringLiteral(".config")));
    qputenv("KES_FRESH_HOME_CHILD", "1");
    const pid_t pid = fork();
    if (pid == 0) {
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0)
        rc = 1;
    else
        rc = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return true;
}

} // namespace kestest

// QTEST_MAIN with the fresh home.
#define KES_QTEST_MAIN_IN_FRESH_HOME(TestObject)                                                   \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        int rc = 0;                                                                                \
        if (kestest::runInFreshHome(argv, rc))                                                     \
            return rc;                                                                             \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
