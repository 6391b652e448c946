#pragma once

#include "app/widgets/newsitem.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QByteArray>
#include <QWidget>

class DeviceConnection;
class TableWidget;
class GraphWidget;
namespace kes {
struct DeviceInfo;
}

// The panel of the selected device: a start page and the control-table page. It reads the
// view flags, dial limits and device groups of the options through the pointers it is given.
class ControlWidget : public QWidget
{
    Q_OBJECT

public:
    ControlWidget(const kes::ModelRegistry *registry, kes::ControlOption *control,
                  kes::GroupOption *group, int writeInterval, QWidget *parent = nullptr);

    // shown device
    void setDevice(kes::ModelInfo *model, kes::DeviceInfo *device);
    void clearDevice();
    kes::ModelInfo *currentModel() const { return m_model; }
    kes::DeviceInfo *currentDevice() const { return m_device; }
    TableWidget *tableWidget() const { return m_table; }

    // view and table page
    void updateView();
    void updateEnabled();
    void updateRowColors();
    void groupItems();
    void ungroupItems();
    void setErrorCodeItem(const kes::Item *item);
    void showErrorCode(const kes::Item *item);
    void setErrorStatusItem(const kes::Item *item);
    void showErrorStatus(const kes::Item *item);
    void setGraphWidget(GraphWidget *graph) { m_graph = graph; }
    // The connection whose state, refresh, graph reads and write completions the panel follows.
    void setConnection(DeviceConnection *connection);

    // start page
    void setLanguage(const QString &language);
    void setNews(const kes::NewsItem &news);
    void setTutorials(const kes::TutorialList &tutorials);
    QString language() const { return m_language; }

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
    // The shown device's items and cells hold a new refresh.
    void onRefreshed(kes::DeviceInfo *device, uchar error, qint64 elapsedMs);

signals:
    void updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                           int id);
    void showMessage(QString message);
    void kes_clear(uchar id, uchar param);
    void reset();
    void reboot();
    void changeId(int new_id);
    void changeBaudrate(int new_baudrate);
    void changeProtocolVersion(int data);
    void changeProtocolType(int data);
    void vantrel_changeBaudrate(int new_baudrate);
    void vantrel_changePort(int new_port);
    void write1Byte(uchar id, ushort address, uchar data, QString protocol_version, bool system);
    void write2Byte(uchar id, ushort address, ushort data, QString protocol_version, bool system);
    void write4Byte(uchar id, ushort address, uint data, QString protocol_version, bool system);
    void modeChanged(QString mode_name);
    void startSpinner();
    void stopSpinner();
    // driven by the main window's signals of the same names
    void idChanged(int new_id);
    void baudrateChanged(int new_baudrate);
    void protocolChanged(int new_protocol);

private:
    // An editor page's value as a write of the item's width to the shown device.
    void onWriteData(const kes::Item *item, int data);
    // The torque, mate torque and lock flags as the refreshed items give them.
    void followLockItems();
    // A completed write of the shown device: the item takes the value and the page shows it.
    kes::Item *takeWrite(int result, uchar id, ushort address, qint32 value);

    const kes::ModelRegistry *m_registry;
    kes::ControlOption *m_control;
    kes::GroupOption *m_group;
    int m_writeInterval;
    kes::ModelInfo *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    GraphWidget *m_graph = nullptr;
    TableWidget *m_table = nullptr;
    DeviceConnection *m_connection = nullptr;
    QString m_language;
    kes::NewsItem m_news;
    kes::TutorialList m_tutorials;
};
