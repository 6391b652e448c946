#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

// Runs the installer's maintenance tool that lies next to the executable: detached as the
// updater that replaces the installed program, or as an update checker whose standard output
// names the available update. The main window uses only the updater.
class MaintenanceTool : public QObject
{
    Q_OBJECT

public:
    enum ProcessState { NotRunning = 0, Running = 1 };
    Q_ENUM(ProcessState)
    enum StartMode { CheckUpdates = 0, Updater = 1 };
    Q_ENUM(StartMode)

    explicit MaintenanceTool(QObject *parent = nullptr);

    // checker state and result
    ProcessState state() const { return m_state; }
    bool hasUpdate() const { return m_hasUpdate; }
    QString updateDetails() const { return m_updateDetails; }

    // the tool's file name, relative to the executable's folder or absolute
    void setProgramName(const QString &name) { m_programName = name; }
    QString program() const;

signals:
    void stateChanged(MaintenanceTool::ProcessState state);
    void hasUpdateChanged(bool hasUpdate);
    void updateDetailsChanged(QString updateDetails);

public slots:
    void checkUpdate();
    // True when the tool was started (the updater) or the check was requested.
    bool startMaintenanceTool(MaintenanceTool::StartMode mode);
    bool startMaintenanceTool();

private slots:
    void setHasUpdate(bool hasUpdate);
    void setUpdateDetails(QString updateDetails);
    void processStarted();
    void processFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void processError(QProcess::ProcessError error);

private:
    void setState(ProcessState state);
    void readCheckerOutput();

    ProcessState m_state = NotRunning;
    bool m_hasUpdate = false;
    QString m_updateDetails;
    QProcess m_process;
    QString m_programName;
};
