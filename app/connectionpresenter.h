#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QObject>
#include <QString>

class ConnectionActions;
class ControlWidget;
class DeviceConnection;
class DeviceOperations;
class QAction;
class QTimer;
class QWidget;
class StatusIndicators;
class ToolWindows;

// The window's side of the connection to the device selected in the tree. A selection hands
// the device to the panel, the graph and the status bar and connects to it; a connect starts
// the device's refresh, and a disconnect stops it. It shows the connection's state: a toast
// naming the device on every connect, disconnect and failed attempt, the connect and device
// actions, the transmit and receive lights, and the cycle times while connected. It follows
// the connection's reports itself. The selected device is the one the operations act on. Its
// texts are the window's (translation context "MainWindow"). GUI thread only.
class ConnectionPresenter : public QObject
{
    Q_OBJECT

public:
    // the parts of the window it works with
    struct Views
    {
        ControlWidget *control;
        ToolWindows *toolWindows;
        StatusIndicators *status;
        ConnectionActions *actions;
        // the tool bar's Connect: while it is disabled nothing was connected yet
        QAction *connectAction;
    };

    // `options` and `registry` are the window's; the toasts show over `window`.
    ConnectionPresenter(DeviceConnection *connection, DeviceOperations *operations,
                        kes::ModelRegistry *registry, const kes::Options *options,
                        const Views &views, QWidget *window);

    // selection and connection
    kes::DeviceInfo *device() const;
    void select(ushort modelNumber, kes::DeviceInfo *device);
    void open(kes::DeviceInfo *device);

    // the graph's own reads while it runs
    void startGraph();
    void stopGraph();

    // the states the connection reports
    void showState(int state);
    void showConnected();
    void showConnectionFailed();
    void showDisconnected();
    void showDisconnected(const QString &message);

    // the status timer's tick
    void showCycleTimes();
    // The cycle times stop with a release, before the connection reports the port closed.
    void stopCycleTimes();

    // A toast over the window, naming the selected device as its tree entry does.
    void showDeviceMessage(const QString &message);

signals:
    // The selected device has no description: the port is to be let go.
    void releaseRequested();

private:
    DeviceConnection *m_connection;
    DeviceOperations *m_ops;
    kes::ModelRegistry *m_registry;
    const kes::Options *m_options;
    Views m_views;
    QWidget *m_window;
    QTimer *m_statusTimer;
};
