#pragma once

#include "devmodel/constants.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>

class ErrorButton;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

// What the main window's status bar shows of the connection: the transmit and receive lights,
// one error button per entry of the protocol's error list with its count, the button that
// clears the counts, and the read and write cycle times. GUI thread only.
class StatusIndicators : public QObject
{
    Q_OBJECT

public:
    // Fills the status bar; the widgets belong to it.
    explicit StatusIndicators(QStatusBar *bar, QObject *parent = nullptr);

    // lights: on for a moment after each report
    void flashReceive();
    void flashTransmit();

    // error buttons
    QList<ErrorButton *> errorButtons() const { return m_errorButtons; }
    // Labels the buttons by the protocol's error names; a button without a name is hidden.
    void showProtocol(kes::Protocol version);
    // The texts in the language now installed.
    void retranslate();
    void showCounts(const std::array<qint32, 8> &counts);
    void countError(int index);
    void clearCounts();

    // The mean read cycle, and the write cycle while a timed test runs, in ms.
    void showCycleTimes(double read, bool testRunning, double write);

signals:
    void clearRequested();

private:
    QPushButton *m_txButton = nullptr;
    QPushButton *m_rxButton = nullptr;
    QTimer *m_txTimer = nullptr;
    QTimer *m_rxTimer = nullptr;
    QList<ErrorButton *> m_errorButtons;
    QPushButton *m_clearErrorButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_readCycleLabel = nullptr;
    QLabel *m_writeCycleLabel = nullptr;
    kes::Protocol m_version = kes::Protocol::Unknown; // whose error names the buttons show
};
