#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/options.h"
#include "discovery/scandialog.h"

#include <QObject>

#include <functional>

class DeviceConnection;
class DeviceListWidget;
class QWidget;

// A scan as the user starts it: the check of the scan options (the options are shown when some
// are missing), the connection letting go of its port for the scan dialog, and the first found
// device selected once the tree has settled. Whoever started a scan finds that device selected
// when the call returns.
class ScanFlow : public QObject
{
    Q_OBJECT

public:
    // `options` are the window's, read afresh by every scan.
    ScanFlow(const kes::Options *options, DeviceConnection *connection, DeviceListWidget *list,
             QWidget *window);

    // Shows the options when scan settings are missing; true when the user accepted them.
    void setOptionsEditor(std::function<bool()> edit) { m_editOptions = std::move(edit); }

    // How long the tree settles after the scan before its first device is selected; tests
    // shorten it.
    void setSettleMs(int ms) { m_settleMs = ms; }
    // The pace of the scan dialog's countdown before it closes; tests shorten it.
    void setCountdownTickMs(int ms) { m_countdownTickMs = ms; }
    // How long each broadcast ping of a scan collects replies (0: by the bus rate); tests
    // shorten it.
    void setBroadcastCollectMs(int ms) { m_broadcastCollectMs = ms; }
    // How long each ping of a scan waits at least for its reply (0: by the bus rate); tests
    // whose devices may answer late on a busy machine lengthen it.
    void setReplyWindowMs(int ms) { m_replyWindowMs = ms; }

    // The missing scan settings, one line each, appended to `message`; true when none is.
    static bool checkScanOptions(const kes::ScanOption &scan, QString &message);

    // Scan: checks the options first; a scan asked for inside a running one does nothing.
    void scan();
    // The scan itself, without the check; `broadcast` pings every rate (Scan All).
    void run(bool broadcast);

signals:
    // The connection has let go of its port: the found devices and their views go now.
    void devicesCleared();
    // every device the scan finds, for the tree
    void deviceFound(kes::DeviceInfo device_info);

private:
    const kes::Options *m_options;
    DeviceConnection *m_connection;
    DeviceListWidget *m_list;
    QWidget *m_window;
    std::function<bool()> m_editOptions;
    int m_settleMs = 500;
    int m_countdownTickMs = ScanDialog::defaultCountdownTickMs;
    int m_broadcastCollectMs = 0;
    int m_replyWindowMs = 0;
    bool m_running = false; // keeps a second scan from starting inside the first
};
