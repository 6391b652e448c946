#pragma once

#include "app/connectionpresenter.h"
#include "app/newspresenter.h"
#include "app/programconfig.h"
#include "app/programlanguage.h"
#include "app/scanflow.h"
#include "app/serverlists.h"
#include "app/shortcutbinder.h"
#include "app/toolbaractions.h"
#include "app/toollauncher.h"
#include "app/toolwindows.h"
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

#include <memory>

class ConnectionActions;
class DeviceListWidget;
class DeviceStore;
class MaintenanceTool;
class QAction;
class QShortcut;
class QSplitter;
class StatusIndicators;
class WaitingSpinnerWidget;

namespace Ui {
class MainWindow;
}

// The program's main window: menus, tool bar and status bar, the device tree beside the
// control panel, the window state and the language of the whole program. The slots named on
// the window that only hand over to the connection, the device operations, the tool launcher,
// its ConnectionPresenter or a tool window are defined here in one line each.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // the program's version text and build stamp
    static QString version();
    static QString buildStamp();
    // the offered version is newer than the program's own
    static bool isNewerVersion(const QString &version)
    {
        return kes::isNewerVersion(version, MainWindow::version());
    }

    // options, model registry and platform settings as the window holds them, the model
    // descriptions read
    const kes::Options &options() const { return m_config.withDescriptions(m_options); }
    const kes::ModelRegistry &registry() const { return m_config.withDescriptions(m_registry); }
    const kes::PlatformSettings &platform() const { return m_config.platform(); }

    // the window's own parts, for the tools that use them: whoever holds them may file or show
    // devices, so the descriptions are read first
    DeviceListWidget *deviceList() const { return m_config.withDescriptions(m_deviceList); }
    DeviceStore *deviceStore() const { return m_config.withDescriptions(m_store); }
    ControlWidget *controlWidget() const { return m_config.withDescriptions(m_control); }
    // The graph and packet windows are built when first asked for: the start shows neither.
    GraphWidget *graphWidget() { return m_config.withDescriptions(m_toolWindows)->graph(); }
    PacketWidget *packetWidget() { return m_config.withDescriptions(m_toolWindows)->packet(); }
    QSplitter *splitter() const { return m_splitter; }
    WaitingSpinnerWidget *spinner() const { return m_spinner; }
    QList<QAction *> toolBarActions() const { return m_toolBar->all(); }
    QList<QShortcut *> writeShortcuts() const { return m_shortcuts->writeShortcuts(); }
    MaintenanceTool *maintenanceTool() const { return m_maintenanceTool.get(); }
    const kes::TutorialList &tutorials() const { return m_feed->tutorials(); }
    const kes::NewsItem &currentNews() const { return m_feed->news(); }

    // the connection as it stands
    DeviceConnection *connection() const { return m_connection; }
    DeviceOperations *operations() const { return m_ops; }
    KesComm *transport() const { return m_connection->transport(); }
    // the device selected in the tree, on which the operations act
    kes::DeviceInfo *currentDevice() const { return m_ops->device(); }
    bool isConnected() const { return m_connection->isConnected(); }

    // connection steps, also used by the tool launchers
    void openConnection(kes::DeviceInfo *device)
    {
        m_config.withDescriptions(m_presenter)->open(device);
    }
    void releasePort();
    void showDeviceMessage(const QString &message) { m_presenter->showDeviceMessage(message); }

    // options, settings and language
    void setLanguage(const QString &language, bool application);
    bool checkScanOptions(QString &message) const
    {
        return ScanFlow::checkScanOptions(m_options.scan, message);
    }
    void startUpdate(int interval) { m_connection->startRefresh(currentDevice(), interval); }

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
    void scan() { m_config.withDescriptions(m_scans)->scan(); }
    void scanAll() { m_config.withDescriptions(m_scans)->run(true); }
    void connectKes() { isConnected() ? releasePort() : openConnection(currentDevice()); }
    void firmwareRecovery() { tools()->firmwareRecovery(); }
    void firmwareUpdate() { tools()->firmwareUpdate(); }
    void showNews() { m_news->showNews(); }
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
    void startGraph() { m_presenter->startGraph(); }
    void stopGraph() { m_presenter->stopGraph(); }
    void onDeviceSelectionChanged(ushort model_number, kes::DeviceInfo *device_info)
    {
        m_config.withDescriptions(m_presenter)->select(model_number, device_info);
    }
    void onModeChanged(QString) {}
    void onUpdateTimer() { m_presenter->showCycleTimes(); }
    void clearErrorCount();

    // connection state reported by the transport
    void onStateChanged(int state) { m_presenter->showState(state); }
    void onKesConnectionSucceed() { m_presenter->showConnected(); }
    void onKesConnectionFailed() { m_presenter->showConnectionFailed(); }
    void onKesDisconnected() { m_presenter->showDisconnected(); }
    void onDisconnected(QString message) { m_presenter->showDisconnected(message); }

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
    void on_actionGraph_triggered() { m_config.withDescriptions(m_toolWindows)->showGraph(); }
    void on_actionPacket_triggered() { m_config.withDescriptions(m_toolWindows)->showPacket(); }
    void on_actionGroup_triggered() { m_control->groupItems(); }
    void on_actionUngroup_triggered() { m_control->ungroupItems(); }
    void on_actionStart_triggered() { graphWidget()->on_startButton_clicked(); }
    void on_actionReset_triggered() { graphWidget()->resetZoom(); }
    void on_actionCapture_triggered() { graphWidget()->capture(); }
    void on_actionSave_triggered() { graphWidget()->saveData(); }
    void on_actionLoad_triggered() { graphWidget()->loadData(); }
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
    void on_actionFirmwareUpdateAll_triggered() { tools()->firmwareUpdateAll(); }
    void on_actionSelfDiagnosis_triggered() { tools()->selfDiagnosis(); }
    void on_actionCalibration_triggered() { tools()->calibration(); }
    void on_actionIdRecovery_triggered() { tools()->idRecovery(); }
    void on_actionEncoderBatteryChange_triggered() { tools()->encoderBatteryChange(); }
    void on_actionSaveControlTable_triggered() { tools()->saveControlTable(); }
    void on_actionLoadControlTable_triggered() { tools()->loadControlTable(); }
    void on_actionAuxBackup_triggered() { m_ops->backup(); }
    void on_actionAuxRestore_triggered() { m_ops->restore(); }
    void on_actionResultViewer_triggered() { tools()->resultViewer(); }
    void on_actionTableViewer_triggered() { tools()->tableViewer(); }
    void on_actionMultiturnClear_triggered() { m_ops->clearMultiturn(); }
    void on_actionFactoryReset_triggered() { reset(); }
    void on_actionReboot_triggered() { reboot(); }
    void on_actionCheckForUpdates_triggered() { m_feed->checkForUpdates(true); }
    void on_actionKnowbase_triggered();

private:
    // the assistants and viewers, which look models up
    ToolLauncher *tools() { return m_config.withDescriptions(m_tools); }

    // construction steps
    void initConnection();
    void initCentralArea();
    void initToolBar();
    void initStatusBar();
    void initSpinner();
    void wireConnection();
    void initOperations();
    void initTools();
    void initScans();
    void initFeed();
    // what the window gives a graph window that has just been built
    void wireGraphWindow(GraphWidget *graph);

    // options and window state
    void writeConfig() { m_config.write(); }
    void applyOptions();
    void readSettings();
    void writeSettings();
    void clearDevices();
    void setViewFlag(bool kes::ControlOption::*flag, bool checked);
    // setLanguage without saving the options: the start applies the stored language and
    // writes nothing.
    void applyLanguage(const QString &language, bool application);
    // what the window shows of the protocol the device speaks now
    void showProtocol(kes::Protocol version, bool switched);

    std::unique_ptr<Ui::MainWindow> ui;
    ProgramConfig m_config;
    // the configuration's, under the names the window's code uses
    kes::Options &m_options = m_config.options();
    kes::ModelRegistry &m_registry = m_config.registry();
    ProgramLanguage m_language;

    // layout, tool bar and status bar
    DeviceStore *m_store = nullptr;
    DeviceListWidget *m_deviceList = nullptr;
    ControlWidget *m_control = nullptr;
    QSplitter *m_splitter = nullptr;
    ToolWindows *m_toolWindows = nullptr;
    std::unique_ptr<ToolBarActions> m_toolBar;
    StatusIndicators *m_status = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    std::unique_ptr<ShortcutBinder> m_shortcuts;

    // the connection, the operations on the selected device, the scans and the tools
    DeviceConnection *m_connection = nullptr;
    DeviceOperations *m_ops = nullptr;
    std::unique_ptr<ConnectionActions> m_actions;
    ConnectionPresenter *m_presenter = nullptr;
    ScanFlow *m_scans = nullptr;
    ToolLauncher *m_tools = nullptr;

    // the downloaded lists and the installer's maintenance tool
    UpdateFeed *m_feed = nullptr;
    NewsPresenter *m_news = nullptr;
    std::unique_ptr<MaintenanceTool> m_maintenanceTool;
};
