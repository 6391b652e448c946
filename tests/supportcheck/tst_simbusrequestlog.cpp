#include "support/simbus.h"
#include "support/simwire.h"

#include <QSignalSpy>
#include <QTest>

using kestest::SimBus;

namespace {
// A protocol 2.0 read of four bytes at `address` for an ID nobody on the bus answers to.
QByteArray readAt(int address)
{
    QByteArray params;
    params.append(char(address & 0xFF)).append(char((address >> 8) & 0xFF));
    params.append(char(4)).append(char(0));
    return kestest::simwire::packet2(kestest::simwire::header2(), 9, 0x02, params);
}
} // namespace

// The request log of the simulated bus: tests read it, and a long run must not grow it
// without end (a leak check or a memory bench would otherwise see growth that is not the
// program's).
class tst_SimBusRequestLog : public QObject
{
    Q_OBJECT
private slots:
    void logKeepsTheLatestRequestsOnly();
};

void tst_SimBusRequestLog::logKeepsTheLatestRequestsOnly()
{
    SimBus bus;
    const int limit = SimBus::requestLogLimit;
    QVERIFY(limit >= 1000); // enough for what a test reads back
    const int total = limit + 3;
    for (int i = 0; i < total; ++i)
        bus.feed(readAt(i));
    QCOMPARE(bus.requests().size(), limit);
    QCOMPARE(bus.requests().first(), readAt(3));
    QCOMPARE(bus.requests().last(), readAt(total - 1));

    bus.clearRequests();
    bus.feed(readAt(7));
    QCOMPARE(bus.requests(), QVector<QByteArray>({readAt(7)}));
}

QTEST_GUILESS_MAIN(tst_SimBusRequestLog)
#include "tst_simbusrequestlog.moc"
