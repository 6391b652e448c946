#include "comm/instructions.h"

#include <QSignalSpy>
#include <QTest>

// The one table of instruction names: the packet log names what it shows by it and the
// composer turns a chosen name back into the byte it sends, so a name that read back as
// another code would send a different instruction than the one the user picked.
class tst_Instructions : public QObject
{
    Q_OBJECT
private slots:
    void codeIsNamedPerProtocol_data();
    void codeIsNamedPerProtocol();
    void everyNameGivesBackItsCode();
};

void tst_Instructions::codeIsNamedPerProtocol_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("protocol2");
    QTest::addColumn<QString>("name");
    QTest::newRow("ping") << 0x01 << false << "Ping";
    QTest::newRow("reg write") << 0x04 << true << "Reg Write";
    QTest::newRow("factory reset") << 0x06 << false << "Factory Reset";
    QTest::newRow("status") << 0x55 << true << "Status";
    QTest::newRow("sync write") << 0x83 << false << "Sync Write";
    QTest::newRow("bulk read") << 0x92 << false << "Bulk Read";
    QTest::newRow("fast sync read on 2.0") << 0x8A << true << "Fast Sync Read";
    QTest::newRow("fast bulk read on 2.0") << 0x9A << true << "Fast Bulk Read";
    QTest::newRow("fast sync read on 1.0 is unnamed") << 0x8A << false << "";
    QTest::newRow("fast bulk read on 1.0 is unnamed") << 0x9A << false << "";
    QTest::newRow("restart is unnamed") << 0x07 << false << "";
    QTest::newRow("shuffle is unnamed") << 0xC4 << true << "";
    QTest::newRow("code beyond a byte") << 0x101 << true << "";
}

void tst_Instructions::codeIsNamedPerProtocol()
{
    QFETCH(int, code);
    QFETCH(bool, protocol2);
    QFETCH(QString, name);
    QCOMPARE(kes::instructionName(code, protocol2), name);
}

void tst_Instructions::everyNameGivesBackItsCode()
{
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const QString name = kes::instructionName(code, true);
        if (name.isEmpty())
            continue;
        ++named;
        QCOMPARE(kes::instructionCode(name), code);
    }
    QCOMPARE(named, 15);
    QCOMPARE(kes::instructionCode(QStringLiteral("ping")), -1);
    QCOMPARE(kes::instructionCode(QStringLiteral("03")), -1);
}

QTEST_GUILESS_MAIN(tst_Instructions)
#include "tst_instructions.moc"
