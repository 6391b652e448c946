// Which serial ports a port list offers, and in which order.
#include "options/portorder.h"

#include <QSignalSpy>
#include <QTest>

class tst_PortOrder : public QObject
{
    Q_OBJECT

private slots:
    void portsWithoutADigitAreLeftOutAndTheRestSortByTheirNumber_data();
    void portsWithoutADigitAreLeftOutAndTheRestSortByTheirNumber();
};

void tst_PortOrder::portsWithoutADigitAreLeftOutAndTheRestSortByTheirNumber_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("listed");
    // COM10 sorts after COM3 because the tails are compared as numbers (10 > 3), not as text.
    QTest::newRow("numbers, not text")
        << QStringList{"COM10", "COM2", "COM3"} << QStringList{"COM2", "COM3", "COM10"};
    QTest::newRow("no digit, empty name: left out")
        << QStringList{"ttyACM", "", "COM1", "usbserial"} << QStringList{"COM1"};
    // The tail of tty1a, from its first digit, is "1a". That is no plain number, so it counts as 0
    // and sorts ahead of COM1's 1.
    QTest::newRow("tail that is no plain number counts as 0, ahead of 1")
        << QStringList{"COM1", "tty1a"} << QStringList{"tty1a", "COM1"};
    // All three tails are 0. The sort keeps the input order for equal keys, so the list comes back
    // exactly as given.
    QTest::newRow("equal numbers keep the system's order")
        << QStringList{"ttyUSB0", "ttyS0", "ttyACM0"} << QStringList{"ttyUSB0", "ttyS0", "ttyACM0"};
    QTest::newRow("the number runs from the first digit to the end")
        << QStringList{"/dev/pts/12", "/dev/pts/3"} << QStringList{"/dev/pts/3", "/dev/pts/12"};
    // 99999999999 does not fit an int, so it counts as 0 and sorts before COM5's 5.
    QTest::newRow("a number too long for an int counts as 0")
        << QStringList{"COM5", "COM99999999999"} << QStringList{"COM99999999999", "COM5"};
    QTest::newRow("nothing") << QStringList() << QStringList();
}

void tst_PortOrder::portsWithoutADigitAreLeftOutAndTheRestSortByTheirNumber()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, listed);
    QCOMPARE(kes::digitSortedPorts(names), listed);
}

QTEST_GUILESS_MAIN(tst_PortOrder)
#include "tst_portorder.moc"
