/*
 * Starts the maintenance tool, resolved against the executable's folder. The updater runs detached
 * and unwatched. An update check runs in the owned QProcess, whose started, finished and error
 * signals drive the state. A finished check reads the tool's standard output for the update block
 * and publishes it through the details and has-update setters, each of which emits only on a real
 * change.
 */
#include "app/maintenancetool.h"

#include "app/platformsettings.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Searched for in the checker's output, and also stored as the details when nothing is to be
// updated.
const QString noUpdates = QStringLiteral("no updates");
} // namespace

MaintenanceTool::MaintenanceTool(QObject *parent)
    : QObject(parent)
    , m_programName(kes::defaultMaintenanceTool())
{
    connect(&m_process, &QProcess::started, this, &MaintenanceTool::processStarted);
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &MaintenanceTool::processFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &MaintenanceTool::processError);
}

QString MaintenanceTool::program() const
{
    // A relative name resolves against the executable's folder, and an absolute one stays as it
    // is.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(m_programName);
}

void MaintenanceTool::checkUpdate()
{
    startMaintenanceTool(CheckUpdates);
}

bool MaintenanceTool::startMaintenanceTool()
{
    return startMaintenanceTool(Updater);
}

bool MaintenanceTool::startMaintenanceTool(MaintenanceTool::StartMode mode)
{
    // The updater is detached: the result only says whether it started, and no state changes.
    if (mode != CheckUpdates)
        return QProcess::startDetached(program(), {QStringLiteral("--updater")});
    // Only one check runs at a time, so a request during a running check returns false.
    if (m_process.state() != QProcess::NotRunning)
        return false;
    // The results are cleared before the run, so a failed start leaves no stale update shown.
    setUpdateDetails(QString());
    setHasUpdate(false);
    m_process.start(program(), {QStringLiteral("--checkupdates")}, QIODevice::ReadWrite);
    return true;
}

void MaintenanceTool::setState(ProcessState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void MaintenanceTool::setHasUpdate(bool hasUpdate)
{
    if (m_hasUpdate == hasUpdate)
        return;
    m_hasUpdate = hasUpdate;
    emit hasUpdateChanged(hasUpdate);
}

void MaintenanceTool::setUpdateDetails(QString updateDetails)
{
    if (m_updateDetails == updateDetails)
        return;
    m_updateDetails = updateDetails;
    emit updateDetailsChanged(updateDetails);
}

void MaintenanceTool::processStarted()
{
    setState(Running);
}

void MaintenanceTool::processError(QProcess::ProcessError)
{
    setState(NotRunning);
}

void MaintenanceTool::processFinished(int exitCode, QProcess::ExitStatus)
{
    // Exit 0 has its output parsed, exit 1 is treated as no updates with standard error drained,
    // and any other code leaves the details and flag as cleared at start.
    if (exitCode == 0) {
        readCheckerOutput();
    } else if (exitCode == 1) {
        m_process.readAllStandardError();
        setUpdateDetails(noUpdates);
        setHasUpdate(false);
    }
    setState(NotRunning);
}

// The update block runs from a line that begins with "<updates>" to a later line that ends
// with "</updates>"; a line ending with "</updates>" before any begin line stands alone.
void MaintenanceTool::readCheckerOutput()
{
    // The output is split on '\n' and the block's lines are joined with no separator between them.
    const QString output = QString::fromLocal8Bit(m_process.readAllStandardOutput());
    if (output.contains(noUpdates)) {
        setUpdateDetails(noUpdates);
        setHasUpdate(false);
        return;
    }
    QString collected;
    bool collecting = false;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("<updates>"))) {
            collected += line;
            collecting = true;
        } else if (line.endsWith(QLatin1String("</updates>"))) {
            collected += line;
            break;
        } else if (collecting) {
            collected += line;
        }
    }
    // When no block is found, the details and flag stay as they were cleared at the start.
    if (collected.isEmpty())
        return;
    setUpdateDetails(collected);
    setHasUpdate(true);
}
