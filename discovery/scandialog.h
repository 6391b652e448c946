#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/options.h"

#include <QDialog>

// The frameless scan progress dialog: run modally, it scans with the given settings and
// returns when the scan has finished or the user skipped it.
class ScanDialog : public QDialog
{
    Q_OBJECT

public:
    ScanDialog(const kes::ScanOption &scan, int latency, bool broadcast, QWidget *parent = nullptr);

    const kes::ScanOption &scanOption() const { return m_scan; }
    int latency() const { return m_latency; }
    bool broadcast() const { return m_broadcast; }

signals:
    // once for every device the scan finds
    void deviceFound(kes::DeviceInfo device_info);

private:
    kes::ScanOption m_scan;
    int m_latency;
    bool m_broadcast;
};
