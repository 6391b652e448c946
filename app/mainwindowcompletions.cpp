// The error status as the window shows it (error buttons, the panel's error displays) and the
// completion slots named on the window, which the device operations handle.
#include "app/mainwindow.h"

#include "app/statusindicators.h"
#include "connection/deviceoperations.h"
#include "control/controlwidget.h"

// --- error status -----------------------------------------------------------------------------

bool MainWindow::isDeviceError(uchar error) const
{
    // Whether an error byte marks a device error is decided by the operations; the window only
    // asks.
    return m_ops->isDeviceError(error);
}

void MainWindow::countDeviceError(int error, int id)
{
    // Counting is left to the operations, which receive the error together with the id of the
    // device that reported it.
    m_ops->countError(error, id);
}

void MainWindow::incrementErrorCounter(int index, int id)
{
    m_ops->incrementErrorCounter(index, id);
}

void MainWindow::updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                                   int id)
{
    // The error is counted before the panel shows it; the error-code item and the error-status
    // item reach the panel as the caller passed them.
    countDeviceError(error, id);
    m_control->showErrorCode(ec_item);
    m_control->showErrorStatus(error_item);
}

void MainWindow::clearErrorCount()
{
    // Both the counts the status bar shows and the counts the operations keep are cleared, so the
    // display and the stored counts start again together.
    m_status->clearCounts();
    m_ops->clearErrorCounts();
}

void MainWindow::readHwErrorStatus()
{
    m_ops->readHardwareStatus();
}

// --- completions --------------------------------------------------------------------------------

void MainWindow::onWrite1ByteCompleted(int result, uchar id, ushort address, uchar value,
                                       uchar error)
{
    // The three write completions share one handler in the operations and differ only in the width
    // argument: 1 here, 2 and 4 in the next two slots.
    m_ops->onWriteCompleted(result, id, address, 1, value, error);
}

void MainWindow::onWrite2ByteCompleted(int result, uchar id, ushort address, ushort value,
                                       uchar error)
{
    m_ops->onWriteCompleted(result, id, address, 2, value, error);
}

void MainWindow::onWrite4ByteCompleted(int result, uchar id, ushort address, uint value,
                                       uchar error)
{
    m_ops->onWriteCompleted(result, id, address, 4, value, error);
}

void MainWindow::onRead1ByteCompleted(int result, uchar id, ushort address, uchar value,
                                      uchar error)
{
    // Reads complete here only for one byte, passed on with width 1.
    m_ops->onReadCompleted(result, id, address, 1, value, error);
}

void MainWindow::onSysWrite1ByteCompleted(int result, uchar id, ushort, uchar, uchar error)
{
    // For system writes only the result, id and error reach the operations; the address and value
    // are dropped, the same way in the 2- and 4-byte forms below.
    m_ops->completionFailed(result, id, error);
}

void MainWindow::onSysWrite2ByteCompleted(int result, uchar id, ushort, ushort, uchar error)
{
    m_ops->completionFailed(result, id, error);
}

void MainWindow::onSysWrite4ByteCompleted(int result, uchar id, ushort, uint, uchar error)
{
    m_ops->completionFailed(result, id, error);
}

void MainWindow::onResetCompleted(int result, uchar id, uchar error)
{
    // Each command completion goes to the operations' handler of its kind; aux backup and restore
    // map to onBackupCompleted and onRestoreCompleted.
    m_ops->onResetCompleted(result, id, error);
}

void MainWindow::onRebootCompleted(int result, uchar id, uchar error)
{
    m_ops->onRebootCompleted(result, id, error);
}

void MainWindow::onClearCompleted(int result, uchar id, uchar error)
{
    m_ops->onClearCompleted(result, id, error);
}

void MainWindow::onAuxBackupCompleted(int result, uchar id, uchar error)
{
    m_ops->onBackupCompleted(result, id, error);
}

void MainWindow::onAuxRestoreCompleted(int result, uchar id, uchar error)
{
    m_ops->onRestoreCompleted(result, id, error);
}

// --- waits ------------------------------------------------------------------------------------

void MainWindow::waitWithSpinner(int ms)
{
    // The spinner stays up for the whole wait and comes down only after waitInLoop returns.
    startSpinner();
    waitInLoop(ms);
    stopSpinner();
}

bool MainWindow::isRefreshHeld() const
{
    return m_ops->isRefreshHeld();
}
