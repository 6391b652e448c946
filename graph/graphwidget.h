#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QByteArray>
#include <QRect>
#include <QWidget>

class DeviceConnection;
class QSettings;
namespace kes {
struct DeviceInfo;
}

// The real-time graph window, a top-level window of its own. Closing it only hides it.
class GraphWidget : public QWidget
{
    Q_OBJECT

public:
    GraphWidget(const kes::ModelRegistry *registry, kes::Options *options,
                QWidget *parent = nullptr);

    void setDevice(kes::ModelInfo *model, kes::DeviceInfo *device);
    void clearDevice();
    bool isRunning() const { return m_running; }
    // The connection whose state, refresh and graph reads the graph follows.
    void setConnection(DeviceConnection *connection);

    // window state, group "graph" of the settings store
    void readSettings(QSettings &settings, const QRect &available);
    void writeSettings(QSettings &settings) const;
    QString lastDir() const { return m_lastDir; }

public slots:
    void on_startButton_clicked();
    void resetZoom();
    void capture();
    void saveData();
    void loadData();
    void onKesStateChanged(int state);
    void onKesConnectionFailed();
    void onUpdateCompleted(int result, uchar id, ushort length, QByteArray data, uchar error,
                           qlonglong tick);
    void onGraphReadCompleted(int result, uchar id, ushort address, ushort length, QByteArray data,
                              uchar error, qlonglong tick);
    // The shown device's items hold a new refresh; the time axis is `elapsedMs`.
    void onRefreshed(kes::DeviceInfo *device, uchar error, qint64 elapsedMs);

signals:
    void startGraph();
    void stopGraph();
    void readHwErrorStatus();
    void showMessage(QString message);
    void updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                           int id);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    const kes::ModelRegistry *m_registry;
    kes::Options *m_options;
    kes::ModelInfo *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    bool m_running = false;
    int m_state = 0;
    DeviceConnection *m_connection = nullptr;
    QString m_lastDir;
};
