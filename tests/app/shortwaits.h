#pragma once

// The main window's fixed waits for a device, cut short: the simulated devices settle at once,
// so a test passing through a reset, a reboot, a bridge change, a scan (and its dialog's
// countdown), ID recovery or a calibration waits only for the states it checks. The waits that
// end early on an answer keep their ceilings.

#include "app/mainwindow.h"
#include "app/scanflow.h"
#include "app/toollauncher.h"
#include "connection/deviceoperations.h"

namespace kestest {

constexpr int shortWaitMs = 20;
// One pass of ID recovery, or a broadcast ping of a scan, collects the simulated devices'
// replies well within these.
constexpr int idRecoveryPassMs = 300;
constexpr int broadcastCollectMs = 500;

inline DeviceOperations::Timing shortOperationTiming()
{
    DeviceOperations::Timing timing;
    timing.settleMs = timing.bridgeSettleMs = timing.bridgeReconnectMs = shortWaitMs;
    return timing;
}

inline void shortenWaits(MainWindow &w)
{
    w.operations()->setTiming(shortOperationTiming());
    for (ScanFlow *scans : w.findChildren<ScanFlow *>()) {
        scans->setSettleMs(shortWaitMs);
        scans->setCountdownTickMs(shortWaitMs);
        scans->setBroadcastCollectMs(broadcastCollectMs);
    }
    for (ToolLauncher *tools : w.findChildren<ToolLauncher *>()) {
        tools->setRescanDelayMs(shortWaitMs);
        tools->setReopenDelayMs(shortWaitMs);
        tools->setIdRecoveryTiming(idRecoveryPassMs, shortWaitMs);
    }
}

} // namespace kestest
