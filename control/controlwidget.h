#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "widgets/newsitem.h"

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DeviceConnection;
class DeviceOperations;
class StartWidget;
class TableWidget;
class QVBoxLayout;
namespace kes {
struct DeviceInfo;
}
namespace Ui {
class ControlWidget;
}

// The panel of the selected device: the start page until a device is selected, then the
// control-table page. Results of the connection arrive here, at most one per 100 ms; the panel
// reports failures, derives the device state (torque, LED and colour, mode, limits) from the
// decoded items and announces it to the page. Values the page's editors and quick controls
// emit leave as 1-, 2- or 4-byte writes for the device, or for every member of a group. It
// reads the view flags and device groups of the options through the pointers it is given.
class ControlWidget : public QWidget
{
    Q_OBJECT

public:
    // Milliseconds on a monotonic clock; replaceable so that tests step the result throttle.
    using Clock = std::function<qint64()>;
    static constexpr int resultIntervalMs = 100;

    ControlWidget(const kes::ModelRegistry *registry, kes::ControlOption *control,
                  kes::GroupOption *group, int writeInterval, QWidget *parent = nullptr);
    ~ControlWidget() override;

    // shown device
    void setDevice(kes::ModelInfo *model, kes::DeviceInfo *device);
    void clearDevice();
    kes::ModelInfo *currentModel() const { return m_model; }
    kes::DeviceInfo *currentDevice() const { return m_device; }
    // The control-table page, built here when it is first needed: a start without a device
    // shows only the start page.
    TableWidget *tableWidget();
    StartWidget *startWidget() const { return m_start; }

    // view and table page
    void updateView();
    void updateEnabled();
    void updateRowColors();
    void groupItems();
    void ungroupItems();
    // The header's error code and hardware error status, as the shown model has them; a new
    // device brings its own.
    void updateErrorItems();
    void setErrorCodeItem(const kes::Item *item);
    void showErrorCode(const kes::Item *item);
    void setErrorStatusItem(const kes::Item *item);
    void showErrorStatus(const kes::Item *item);
    // Whether the graph window runs; factory reset and reboot wait for it to stop.
    void setGraphRunning(std::function<bool()> running);
    // The connection whose state, refresh, graph reads and write completions the panel follows,
    // and to which its writes and clears go.
    void setConnection(DeviceConnection *connection);
    // The operations that the table page's header and pages start (ID, rates, protocol, reset,
    // reboot, the bridge's address).
    void setOperations(DeviceOperations *operations);
    void setClock(Clock clock);

    // start page
    void setLanguage(const QString &language);
    void setNews(const kes::NewsItem &news);
    void setTutorials(const kes::TutorialList &tutorials);
    QString language() const;

    // The status error byte reports a request the shown device refused.
    bool isRequestError(int error) const;

public slots:
    void onStateChanged(int state);
    void onKesConnectionFailed();
    void onUpdateCompleted(int result, uchar id, ushort length, QByteArray data, uchar error,
                           qlonglong tick);
    void onGraphReadCompleted(int result, uchar id, ushort address, ushort length, QByteArray data,
                              uchar error, qlonglong tick);
    void onWrite1ByteCompleted(int result, uchar id, ushort address, uchar data, uchar error);
    void onWrite2ByteCompleted(int result, uchar id, ushort address, ushort data, uchar error);
    void onWrite4ByteCompleted(int result, uchar id, ushort address, uint data, uchar error);
    // An item value as a write of the item's width to the shown device or group.
    void writeData(const kes::Item *item, int data);

signals:
    void updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                           int id);
    void showMessage(QString message);
    // requests the panel sends to its connection
    void kes_clear(uchar id, uchar param);
    void write1Byte(uchar id, ushort address, uchar data, QString protocol_version, bool system);
    void write2Byte(uchar id, ushort address, ushort data, QString protocol_version, bool system);
    void write4Byte(uchar id, ushort address, uint data, QString protocol_version, bool system);
    void startSpinner();
    void stopSpinner();
    void baudrateChanged(int new_baudrate);
    void protocolChanged(int new_protocol);
    // the device state, derived from refreshes and writes
    void torqueChanged(bool torque);
    void mateTorqueChanged(bool mate_torque);
    void lockChanged(bool lock);
    void gearRatioChanged(int numerator, int denominator);
    void ledChanged(bool led);
    void ledColorChanged(QColor color);
    void modeChanged(QString mode_name);
    void shutdownChanged(int shutdown);
    void type3Changed(int type3);
    void driveModeChanged(int drive);
    void startupChanged(int startup);
    void returnDelayChanged(int return_delay);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void changeMode(QString mode_name);
    void changeColor(QColor color);
    void onDialPosChanged(int value);
    void onJoypadPosChanged(QString mode_name, float value);
    void clearErrorCode();
    void on_tabWidget_currentChanged(int index);
    void onStartSpinner() {}
    void onStopSpinner() {}

private:
    // Which rows of the state the derivation covers and when it announces them.
    enum class Derivation { Initial, AfterWriteError, Change };

    // The table and easy pages, added behind the start page with the table page's widget.
    void addDevicePages();
    void retranslatePages();
    // the table page if it was built, for what only matters once it exists
    TableWidget *builtTable() const { return m_table; }
    void connectTablePage();
    void connectRequests();
    void sendWrite(uchar id, ushort address, int width, quint32 value, const QString &version);
    void writeNamed(const QString &name, int value);
    // True when the result is the first in its 100 ms slot; it is then taken.
    bool takeResult();
    // The result is for the shown device (any ID for an Ethernet bridge).
    bool isForShownDevice(uchar id) const;
    QString failureText(int result, uchar id) const;
    void derive(Derivation variant);
    void deriveFlag(const QString &name, bool &field, Derivation variant,
                    void (ControlWidget::*signal)(bool));
    void deriveNumber(const QString &name, qint32 &field, Derivation variant, bool initial,
                      bool afterWriteError, void (ControlWidget::*signal)(int));
    void deriveGearRatio(Derivation variant);
    void deriveColor(Derivation variant);
    void deriveMode(Derivation variant);
    void takeWrite(int result, uchar id, ushort address, qint32 value, uchar error, int width);

    std::unique_ptr<Ui::ControlWidget> ui;
    const kes::ModelRegistry *m_registry;
    kes::ControlOption *m_control;
    kes::GroupOption *m_group;
    int m_writeInterval;
    kes::ModelInfo *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    StartWidget *m_start = nullptr;
    TableWidget *m_table = nullptr;
    QWidget *m_tableTab = nullptr;
    QVBoxLayout *m_tableLayout = nullptr;
    // what the table page is given when it is built
    DeviceOperations *m_operations = nullptr;
    std::function<bool()> m_graphRunning;
    bool m_viewRequested = false;
    bool m_enabledRequested = false;
    DeviceConnection *m_connection = nullptr;
    // the page in front while a device is shown: the first device brings the table forward,
    // later ones keep what the user chose
    int m_pageIndex = 0;
    QElapsedTimer m_monotonic;
    Clock m_clock;
    // when the last result was taken; none until the connection first comes up
    std::optional<qint64> m_lastResult;
    // where the next result slot starts; none until a result has set the slots' phase
    std::optional<qint64> m_nextSlot;
};
