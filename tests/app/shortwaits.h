#pragma once

// The main window's fixed waits for a device, cut short: the simulated devices settle at once,
// so a test passing through a reset, a reboot, a bridge change, a scan (and its dialog's
// countdown), ID recovery or a calibration waits only for the states it checks. The waits that
// end early on an answer keep their ceilings. The one wait made longer is a scan's wait for
// each reply, which a simulated device on a busy machine can miss.

#include "app/mainwindow.h"
#include "app/scanflow.h"
#include "app/toollauncher.h"
#include "connection/deviceoperations.h"
#include "tests/discovery/scanoption.h"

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

// Every ping of the window's scans waits the tests' reply window, so that a device is found
// although the thread that answers for it was kept off the cores for a while.
inline void widenScanReplies(MainWindow &w)
{
    for (ScanFlow *scans : w.findChildren<ScanFlow *>())
        scans->setReplyWindowMs(scanReplyWindowMs);
}

inline void shortenWaits(MainWindow &w)
{
    w.operations()->setTiming(shortOperationTiming());
    for (ScanFlow *scans : w.findChildren<ScanFlow *>()) {
        scans->setSettleMs(shortWaitMs);
        scans->setCountdownTickMs(shortWaitMs);
        scans->setBroadcastCollectMs(broadcastCollectMs);
    }
    widenScanReplies(w);
    for (ToolLauncher *tools : w.findChildren<ToolLauncher *>()) {
        tools->setRescanDelayMs(shortWaitMs);
        tools->setReopenDelayMs(shortWaitMs);
        tools->setIdRecoveryTiming(idRecoveryPassMs, shortWaitMs);
    }
}

} // namespace kestest
