#pragma once

#include "app/platformsettings.h"
#include "app/programlanguage.h"
#include "app/scanflow.h"
#include "app/serverlists.h"
#include "app/toollauncher.h"
#include "app/updatefeed.h"
#include "comm/kescomm.h"
#include "connection/deviceconnection.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "graph/graphwidget.h"
#include "packet/packetwidget.h"
#include "widgets/newsitem.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class ConnectionActions;
class DeviceListWidget;
class DeviceStore;
class MaintenanceTool;
class NewsPresenter;
class QAction;
class QLabel;
class QPushButton;
class QShortcut;
class QSplitter;
class QTimer;
class ShortcutBinder;
class StatusIndicators;
class WaitingSpinnerWidget;

namespace Ui {
class MainWindow;
}

// The program's main window: menus, tool bar and status bar, the device tree beside the
// control panel, the graph and packet windows, the options with config.xml and the window
// state, and the language of the whole program. The slots named on the window that only hand
// over to the connection, the device operations, the tool launcher or a tool window are
// defined here in one line each.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // the program's version text and build stamp
    static QString version();
    static QString buildStamp();

    // options and model registry as the window holds them
    const kes::Options &options() const { return m_options; }
    const kes::ModelRegistry &registry() const { return m_registry; }

    // the window's own parts, for the tools that use them
    DeviceListWidget *deviceList() const { return m_deviceList; }
    DeviceStore *deviceStore() const { return m_store; }
    ControlWidget *controlWidget() const { return m_control; }
    // The graph and packet windows are built when first asked for: the start shows neither.
    GraphWidget *graphWidget();
    PacketWidget *packetWidget();
    QSplitter *splitter() const { return m_splitter; }
    WaitingSpinnerWidget *spinner() const { return m_spinner; }
    QList<QAction *> toolBarActions() const { return m_toolBarActions; }

    // options, settings and language
    void setLanguage(const QString &language, bool application);
    bool checkScanOptions(QString &message) const
    {
        return ScanFlow::checkScanOptions(m_options.scan, message);
    }
    void startUpdate(int interval) { m_connection->startRefresh(m_currentDevice, interval); }

public slots:
    void showMessage(QString message);
    void startSpinner();
    void stopSpinner();
    void updateRxStatus(bool status);
    void updateTxStatus(bool status);
    bool option();
    void stopUpdate() { emit kes_stopUpdate(); }

    // Writes to the current device, always as ordinary writes (the system flag is dropped);
    // the control panel sends its own writes to the connection.
    void write1Byte(uchar id, ushort address, uchar value, QString version, bool);
    void write2Byte(uchar id, ushort address, ushort value, QString version, bool);
    void write4Byte(uchar id, ushort address, uint value, QString version, bool);

    // device operations, connection and tools
    void scan() { m_scans->scan(); }
    void scanAll() { m_scans->run(true); }
    void connectKes();
    void firmwareRecovery() { m_tools->firmwareRecovery(); }
    void firmwareUpdate() { m_tools->firmwareUpdate(); }
    void showNews();
    void reset() { m_ops->reset(); }
    void reboot() { m_ops->reboot(); }
    void changeId(int new_id) { m_ops->changeId(new_id); }
    void changeBaudrate(int new_baudrate) { m_ops->changeBaudrate(new_baudrate); }
    void changeProtocolVersion(int value) { m_ops->changeProtocolVersion(value); }
    void changeProtocolType(int value) { m_ops->changeProtocolType(value); }
    void vantrel_changeBaudrate(int new_baudrate) { m_ops->changeBridgeBaudrate(new_baudrate); }
    void vantrel_changePort(int new_port) { m_ops->changeBridgePort(new_port); }
    void write(QString name, int value) { m_ops->writeByName(name, value); }
    void updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                           int id);
    void readHwErrorStatus() { m_ops->readHardwareStatus(); }
    void startGraph();
    void stopGraph();
    void onDeviceSelectionChanged(ushort model_number, kes::DeviceInfo *device_info);
    void onModeChanged(QString mode_name);
    void onUpdateTimer();
    void clearErrorCount();

signals:
    void closed();

    // requests to the transport that the window itself makes
    void kes_stopUpdate();
    void kes_disconnectFromKes();

    // to the device tree and the control panel
    void deviceFound(kes::DeviceInfo device_info);
    void vantrelFound(kes::DeviceInfo device_info);
    void updateDevice(kes::DeviceInfo *device_info_);
    void idChanged(int new_id);
    void baudrateChanged(int new_baudrate);
    void protocolChanged(int new_protocol);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void showEventHelper();

    // form actions, connected by name
    void on_actionExit_triggered();
    void on_actionGraph_triggered();
    void on_actionPacket_triggered();
    void on_actionGroup_triggered() { m_control->groupItems(); }
    void on_actionUngroup_triggered() { m_control->ungroupItems(); }
    void on_actionStart_triggered();
    void on_actionReset_triggered();
    void on_actionCapture_triggered();
    void on_actionSave_triggered();
    void on_actionLoad_triggered();
    void on_actionSavePacket_triggered() { packetWidget()->saveLog(); }
    void on_actionLoadPacket_triggered() { packetWidget()->loadLog(); }
    void on_actionPreset_triggered() { packetWidget()->showPresetDialog(); }
    void on_actionClear_triggered() { packetWidget()->clearLog(); }
    void on_actionFilter_triggered() { packetWidget()->showFilterDialog(); }
    void on_actionDecimal_triggered(bool c) { setViewFlag(&kes::ControlOption::dec, c); }
    void on_actionHexadecimal_triggered(bool c) { setViewFlag(&kes::ControlOption::hex, c); }
    void on_actionActual_triggered(bool c) { setViewFlag(&kes::ControlOption::real, c); }
    void on_actionTorque_triggered(bool c) { setViewFlag(&kes::ControlOption::torque, c); }
    void on_actionLED_triggered(bool c) { setViewFlag(&kes::ControlOption::led, c); }
    void on_actionPosition_triggered(bool c) { setViewFlag(&kes::ControlOption::position, c); }
    void on_actionVelocitySpeed_triggered(bool c) { setViewFlag(&kes::ControlOption::velocity, c); }
    void on_actionCurrent_triggered(bool c) { setViewFlag(&kes::ControlOption::current, c); }
    void on_actionLoad2_triggered(bool c) { setViewFlag(&kes::ControlOption::load, c); }
    void on_actionTemperature_triggered(bool c)
    {
        setViewFlag(&kes::ControlOption::temperature, c);
    }
    void on_actionVoltage_triggered(bool c) { setViewFlag(&kes::ControlOption::voltage, c); }
    void on_actionEnglish_triggered() { setLanguage(kes::languageEnglish, false); }
    void on_actionKorean_triggered() { setLanguage(kes::languageKorean, false); }
    void on_actionOptions_triggered() { option(); }
    void on_actionScan_triggered() { scan(); }
    void on_actionScanAll_triggered() { scanAll(); }
    void on_actionConnect_triggered() { connectKes(); }
    void on_actionFirmwareUpdate_triggered() { firmwareUpdate(); }

    // assistants and tools
    void on_actionAbout_triggered();
    void on_actionAboutFirmware_triggered();
    void on_actionFirmwareRecovery_triggered() { firmwareRecovery(); }
    void on_actionFirmwareUpdateAll_triggered() { m_tools->firmwareUpdateAll(); }
    void on_actionSelfDiagnosis_triggered() { m_tools->selfDiagnosis(); }
    void on_actionCalibration_triggered() { m_tools->calibration(); }
    void on_actionIdRecovery_triggered() { m_tools->idRecovery(); }
    void on_actionEncoderBatteryChange_triggered() { m_tools->encoderBatteryChange(); }
    void on_actionSaveControlTable_triggered() { m_tools->saveControlTable(); }
    void on_actionLoadControlTable_triggered() { m_tools->loadControlTable(); }
    void on_actionAuxBackup_triggered() { m_ops->backup(); }
    void on_actionAuxRestore_triggered() { m_ops->restore(); }
    void on_actionResultViewer_triggered() { m_tools->resultViewer(); }
    void on_actionTableViewer_triggered() { m_tools->tableViewer(); }
    void on_actionMultiturnClear_triggered() { m_ops->clearMultiturn(); }
    void on_actionFactoryReset_triggered() { reset(); }
    void on_actionReboot_triggered() { reboot(); }
    void on_actionCheckForUpdates_triggered() { m_feed->checkForUpdates(true); }
    void on_actionKnowbase_triggered();

private:
    // construction steps
    void initUpdateTimer();
    void initConnection();
    void initCentralArea();
    void initToolBar();
    void initStatusBar();
    void initSpinner();
    void buildGraphWindow();
    void buildPacketWindow();
    void retranslateToolBar();
    // texts that the form's retranslation resets to their idle state
    void retranslateStateTexts();

    // options, descriptions and window state
    void readConfig();
    void writeConfig();
    void loadModelDescriptions();
    void applyOptions();
    void readSettings();
    void writeSettings();
    void clearDevices();
    void setViewFlag(bool kes::ControlOption::*flag, bool checked);
    // setLanguage without saving the options: the start applies the stored language and
    // writes nothing.
    void applyLanguage(const QString &language, bool application);
    // the window's style sheet for the language of the options, and the program's with
    // `application`
    void applyProgramStyle(bool application);

    std::unique_ptr<Ui::MainWindow> ui;
    kes::Options m_options;
    kes::ModelRegistry m_registry;
    DeviceStore *m_store = nullptr;
    kes::DeviceInfo *m_currentDevice = nullptr;

    DeviceListWidget *m_deviceList = nullptr;
    ControlWidget *m_control = nullptr;
    // Parentless windows, built on first use, that closing the main window deletes later,
    // before the destructor runs: every use after a close has to find them gone.
    QPointer<GraphWidget> m_graph;
    QPointer<PacketWidget> m_packet;
    // The stored window state was restored at the start, so the tool windows restore theirs
    // when they are built (a first start has none).
    bool m_restoreToolWindows = false;
    QList<QAction *> m_toolBarActions;
    QAction *m_scanAction = nullptr;
    QAction *m_connectAction = nullptr;
    QAction *m_optionsAction = nullptr;
    QAction *m_graphAction = nullptr;
    QAction *m_packetAction = nullptr;
    QAction *m_recoveryAction = nullptr;
    QAction *m_updateAction = nullptr;
    QAction *m_updateAllAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_newsAction = nullptr;

    DeviceConnection *m_connection = nullptr;
    QTimer *m_updateTimer = nullptr;

    StatusIndicators *m_status = nullptr;

    QSplitter *m_splitter = nullptr;
    ProgramLanguage m_language;
    std::unique_ptr<ShortcutBinder> m_shortcuts;
    WaitingSpinnerWidget *m_spinner = nullptr;
    ToolLauncher *m_tools = nullptr;

    // --- connection, polling, device operations and completions ----------------------------
    // Everything of the connection to the selected device lives in this block:
    // mainwindowconnection.cpp and mainwindowoperations.cpp.
public:
    // the connection as it stands
    DeviceConnection *connection() const { return m_connection; }
    DeviceOperations *operations() const { return m_ops; }
    KesComm *transport() const { return m_connection->transport(); }
    kes::DeviceInfo *currentDevice() const { return m_currentDevice; }
    bool isConnected() const { return m_connection->isConnected(); }

    // connection steps, also used by the tool launchers
    void openConnection(kes::DeviceInfo *device);
    void releasePort();
    void showDeviceMessage(const QString &message);

public slots:
    // connection state reported by the transport
    void onStateChanged(int state);
    void onKesConnectionSucceed();
    void onKesConnectionFailed();
    void onKesDisconnected();
    void onDisconnected(QString message);

    // completions of the transport
    void onWrite1ByteCompleted(int result, uchar id, ushort address, uchar value, uchar error)
    {
        m_ops->onWriteCompleted(result, id, address, 1, value, error);
    }
    void onWrite2ByteCompleted(int result, uchar id, ushort address, ushort value, uchar error)
    {
        m_ops->onWriteCompleted(result, id, address, 2, value, error);
    }
    void onWrite4ByteCompleted(int result, uchar id, ushort address, uint value, uchar error)
    {
        m_ops->onWriteCompleted(result, id, address, 4, value, error);
    }
    void onRead1ByteCompleted(int result, uchar id, ushort address, uchar value, uchar error)
    {
        m_ops->onReadCompleted(result, id, address, 1, value, error);
    }
    void onSysWrite1ByteCompleted(int result, uchar id, ushort, uchar, uchar error)
    {
        m_ops->completionFailed(result, id, error);
    }
    void onSysWrite2ByteCompleted(int result, uchar id, ushort, ushort, uchar error)
    {
        m_ops->completionFailed(result, id, error);
    }
    void onSysWrite4ByteCompleted(int result, uchar id, ushort, uint, uchar error)
    {
        m_ops->completionFailed(result, id, error);
    }
    void onResetCompleted(int result, uchar id, uchar error)
    {
        m_ops->onResetCompleted(result, id, error);
    }
    void onRebootCompleted(int result, uchar id, uchar error)
    {
        m_ops->onRebootCompleted(result, id, error);
    }
    void onClearCompleted(int result, uchar id, uchar error)
    {
        m_ops->onClearCompleted(result, id, error);
    }
    void onAuxBackupCompleted(int result, uchar id, uchar error)
    {
        m_ops->onBackupCompleted(result, id, error);
    }
    void onAuxRestoreCompleted(int result, uchar id, uchar error)
    {
        m_ops->onRestoreCompleted(result, id, error);
    }

private:
    void wireConnection();
    void initOperations();
    void initScans();
    void showProtocol(kes::Protocol version, bool switched);

    DeviceOperations *m_ops = nullptr;
    ScanFlow *m_scans = nullptr;
    std::unique_ptr<ConnectionActions> m_actions;
    // --- end of the connection block -------------------------------------------------------

    // ---- tools, downloads and shortcuts: shortcut binding, tool launchers, control-table
    // save, news, tutorial and update lists, maintenance tool, About dialogs ----
public:
    // the offered version is newer than the program's own
    static bool isNewerVersion(const QString &version)
    {
        return kes::isNewerVersion(version, MainWindow::version());
    }
    const kes::TutorialList &tutorials() const { return m_feed->tutorials(); }
    const kes::NewsItem &currentNews() const { return m_feed->news(); }
    const kes::PlatformSettings &platform() const { return m_platform; }
    MaintenanceTool *maintenanceTool() const { return m_maintenanceTool.get(); }
    QList<QShortcut *> writeShortcuts() const;

private:
    void readPlatformSettings();
    void applyShortcuts();
    void initFeed();
    void initTools();

    kes::PlatformSettings m_platform;
    UpdateFeed *m_feed = nullptr;
    NewsPresenter *m_news = nullptr;
    std::unique_ptr<MaintenanceTool> m_maintenanceTool;
    // ---- end of tools, downloads and shortcuts ----
};
