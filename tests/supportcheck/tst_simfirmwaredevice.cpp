#include "support/ptybus.h"
#include "support/simbus.h"
#include "support/simfirmwaredevice.h"
#include "support/simwire.h"

#include <QTest>

using kestest::SimBus;
using kestest::SimChunk;

// The simulated device that takes new firmware, as the firmware tests drive it.
class tst_SimFirmwareDevice : public QObject
{
    Q_OBJECT
private slots:
    void packetRightBehindTheStartCommandReachesTheApplication_data();
    void packetRightBehindTheStartCommandReachesTheApplication();
};

void tst_SimFirmwareDevice::packetRightBehindTheStartCommandReachesTheApplication_data()
{
    QTest::addColumn<bool>("oneRead");
    QTest::newRow("start and ping in one read") << true;
    QTest::newRow("start, then ping") << false;
}

// The tests leave out the pause the product makes after starting the new image, so the host's
// next packet can reach the device in the same read as the start command (on a busy machine
// the bus's thread reads late): the application that the command started hears it.
void tst_SimFirmwareDevice::packetRightBehindTheStartCommandReachesTheApplication()
{
    QFETCH(bool, oneRead);
    constexpr int boardId = 200;
    SimBus bus;
    bus.setLineBaudrate(57600);
    kestest::SimDevice *board = bus.addDevice(kestest::deviceDescription("nivero.xml"), boardId);
    QVERIFY(board);
    board->setItemValue(QStringLiteral("Baud Rate (Bus)"), 1); // its application at 57600 too
    QCOMPARE(board->baudrate(), 57600);
    kestest::SimFirmwareDevice firmware(&bus, board, 5);
    firmware.powerCycle();
    QVERIFY(!bus.feed("\r").isEmpty()); // caught: the menu
    QVERIFY(firmware.inBootloader());

    const QByteArray ping =
        kestest::simwire::packet2(kestest::simwire::header2(), boardId, 0x01, QByteArray());
    QVector<SimChunk> replies;
    if (oneRead) {
        replies = bus.feed(QByteArray("G") + ping);
    } else {
        bus.feed("G");
        replies = bus.feed(ping);
    }
    QVERIFY(!firmware.inBootloader());
    QCOMPARE(firmware.log().last(), QStringLiteral("57600 2.0 ping"));
    QCOMPARE(replies.size(), 1);
    QVERIFY(replies.first().bytes.startsWith(kestest::simwire::header2()));
}

QTEST_GUILESS_MAIN(tst_SimFirmwareDevice)
#include "tst_simfirmwaredevice.moc"
