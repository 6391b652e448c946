#include "discovery/scandialog.h"

ScanDialog::ScanDialog(const kes::ScanOption &scan, int latency, bool broadcast, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , m_scan(scan)
    , m_latency(latency)
    , m_broadcast(broadcast)
{
}
