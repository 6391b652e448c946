#pragma once

// The main window's fixed waits for a device, cut short: the simulated devices settle at once,
// so a test passing through a reset, a reboot, a bridge change, a scan or ID recovery waits
// only for the states it checks. The waits that end early on an answer keep their ceilings.

#include "app/mainwindow.h"
#include "app/scanflow.h"
#include "app/toollauncher.h"
#include "connection/deviceoperations.h"

namespace kestest {

constexpr int shortWaitMs = 20;

inline DeviceOperations::Timing shortOperationTiming()
{
    DeviceOperations::Timing timing;
    timing.settleMs = timing.bridgeSettleMs = timing.bridgeReconnectMs = shortWaitMs;
    return timing;
}

inline void shortenWaits(MainWindow &w)
{
    w.operations()->setTiming(shortOperationTiming());
    for (ScanFlow *scans : w.findChildren<ScanFlow *>())
        scans->setSettleMs(shortWaitMs);
    for (ToolLauncher *tools : w.findChildren<ToolLauncher *>())
        tools->setRescanDelayMs(shortWaitMs);
}

} // namespace kestest
