/*
 * Checks that kes::availableSerialPorts gives the system's port names by default and a replacement
 * lister's list once one is set. setSerialPortLister returns the lister it displaces, which is
 * empty when none was set.
 */
#include "comm/serialports.h"

#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTest>

class tst_SerialPorts : public QObject
{
    Q_OBJECT

private slots:
    void systemListByDefault();
    void replacedListIsUsedUntilRestored();
};

void tst_SerialPorts::systemListByDefault()
{
    QStringList system;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        system.append(info.portName());
    QCOMPARE(kes::availableSerialPorts(), system);
}

void tst_SerialPorts::replacedListIsUsedUntilRestored()
{
    const QStringList fake{"/dev/pts/7", "/tmp/kes-sim0"};
    const kes::SerialPortLister before = kes::setSerialPortLister([fake] { return fake; });
    QVERIFY(!before);
    QCOMPARE(kes::availableSerialPorts(), fake);
    // Setting an empty lister returns the fake one and brings back the system list.
    const kes::SerialPortLister replaced = kes::setSerialPortLister({});
    QVERIFY(replaced);
    QCOMPARE(replaced(), fake);
    QVERIFY(kes::availableSerialPorts() != fake);
}

QTEST_GUILESS_MAIN(tst_SerialPorts)
#include "tst_serialports.moc"
