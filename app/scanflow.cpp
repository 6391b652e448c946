/*
 * Runs a device scan as the user asks for it. First it checks the scan options, then the
 * connection releases its port, then a modal scan dialog passes each found device on as
 * deviceFound, and finally the first device in the list is selected after a settling pause. The
 * dialog's exec() and the waitInLoop call both run nested event loops, so m_running keeps a second
 * scan from starting inside the first.
 */
#include "app/scanflow.h"

#include "app/messageboxes.h"
#include "connection/deviceconnection.h"
#include "connection/localwait.h"
#include "discovery/devicelistwidget.h"
#include "discovery/scandialog.h"

#include <QCoreApplication>

namespace {

// How long run() waits for the connection to drop its port before the dialog opens the ports.
constexpr int scanDisconnectWaitMs = 500;

// The texts keep the main window's translation context, where they have always been.
QString windowText(const char *text)
{
    // The context passed here must be the same one named in every QT_TRANSLATE_NOOP below, so that
    // the texts marked for translation are the texts looked up.
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

ScanFlow::ScanFlow(const kes::Options *options, DeviceConnection *connection,
                   DeviceListWidget *list, QWidget *window)
    : QObject(window)
    , m_options(options)
    , m_connection(connection)
    , m_list(list)
    , m_window(window)
{
}

bool ScanFlow::checkScanOptions(const kes::ScanOption &scan, QString &message)
{
    auto append = [&message](const QString &line) {
        if (!message.isEmpty())
            message += QLatin1Char('\n');
        message += line;
    };
    if (scan.protocols.isEmpty())
        append(windowText(QT_TRANSLATE_NOOP("MainWindow", "Protocol version is not set.")));
    if (scan.ports.isEmpty())
        append(windowText(QT_TRANSLATE_NOOP("MainWindow", "Port is not set.")));
    if (scan.baudrates.isEmpty())
        append(windowText(QT_TRANSLATE_NOOP("MainWindow", "Baudrate is not set.")));
    // The result comes from the three lists, not from whether `message` grew, because the caller
    // may pass a message that already holds text.
    return !scan.protocols.isEmpty() && !scan.ports.isEmpty() && !scan.baudrates.isEmpty();
}

void ScanFlow::scan()
{
    if (m_running)
        return;
    m_running = true;
    QString message;
    if (!checkScanOptions(m_options->scan, message)) {
        kes::mainWindowNotice(
            m_window, QMessageBox::Warning,
            windowText(QT_TRANSLATE_NOOP("MainWindow", "Some of scan settings are missing. "
                                                       "Please check scan options.")) +
                QLatin1Char('\n') + message);
        // When settings are missing, the scan goes on only if an editor is set and the user
        // accepts it; the options are not checked again after the edit.
        if (!m_editOptions || !m_editOptions()) {
            m_running = false;
            return;
        }
    }
    run(false);
    m_running = false;
}

void ScanFlow::run(bool broadcast)
{
    m_connection->stopUpdate();
    // The scan opens the ports itself: the connection lets go of its port first.
    m_connection->disconnectAndWait(scanDisconnectWaitMs);
    emit devicesCleared();
    {
        // The dialog is scoped so that it, and its connection to deviceFound, are gone before the
        // list is touched.
        ScanDialog dialog(m_options->scan, m_options->develop.networkDelay, broadcast, m_window,
                          m_replyWindowMs);
        connect(&dialog, &ScanDialog::deviceFound, this, &ScanFlow::deviceFound);
        dialog.setCountdownTickMs(m_countdownTickMs);
        dialog.setBroadcastCollectMs(m_broadcastCollectMs);
        // Blocks in a nested loop until the dialog closes; found devices arrive through
        // deviceFound during this time.
        dialog.exec();
    }
    // The list stays disabled while it settles, so no device can be picked by hand before the
    // first one is selected.
    m_list->setEnabled(false);
    // The tree settles before its first device is selected.
    kes::waitInLoop(m_settleMs);
    m_list->selectFirstDevice();
    m_list->setEnabled(true);
}
