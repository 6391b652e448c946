#pragma once

#include "comm/kesprotocolcomm.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

namespace kestest {

// A transport without a medium that tells whether its port is open and records the asking.
class FakeComm : public KesProtocolComm
{
public:
    explicit FakeComm(QStringList *log)
        : m_log(log)
    {
    }
    bool portOpen = false;
    // Asked before the port is released; the worker's own calls are not logged.
    bool isOpen() override
    {
        if (QThread::currentThread() == qApp->thread())
            m_log->append(QStringLiteral("isOpen"));
        return portOpen;
    }
    bool setBaudrate(int) override { return true; }
    bool open(QString, int) override { return true; }
    void close() override {}
    bool answers = false; // the device answers the connect
    bool connectDevice(uchar) override
    {
        if (answers)
            emitStateChanged(Connected);
        return answers;
    }
    void disconnectDevice() override {}
    int updateRead(uchar, ushort) override { return 0; }
    int graphRead(uchar, ushort, ushort) override { return 0; }
    int multiGraphRead(kes::MultiGraphReadParams) override { return 0; }

private:
    QStringList *m_log;
};

} // namespace kestest
