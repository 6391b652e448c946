/*
 * Tests the maintenance tool runner against a stub program that records the arguments it was
 * started with and answers with set output and an exit code. checkUpdate runs the stub with
 * --checkupdates, reports Running and then NotRunning through stateChanged, and turns the output
 * into hasUpdate and updateDetails. The updater, started by default, gets --updater and reports no
 * state change at all. A program that cannot start leaves the state, the signals and the details
 * untouched.
 */
#include "app/maintenancetool.h"
#include "stubtool.h"

#include <QSignalSpy>
#include <QTest>

// The maintenance tool runner: the updater started detached, and the checker's output read
// for an update description.
class tst_MaintenanceTool : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can only store ProcessState arguments once the type is registered with the
    // meta-type system.
    void initTestCase() { qRegisterMetaType<MaintenanceTool::ProcessState>(); }
    void checkerOutputIsRead_data();
    void checkerOutputIsRead();
    void checkerThatCannotStartLeavesNothing();
    void secondCheckWhileRunningStartsNothing();
    void updaterStartsDetachedWithItsArgument();
    void updaterThatCannotStartReportsIt();
};

// Each row gives stub output, exit code and the expected result. Lines from a begin line to an end
// line are joined without their newlines, and lines outside the block, such as x and y, are
// dropped.
void tst_MaintenanceTool::checkerOutputIsRead_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("hasUpdate");
    QTest::addColumn<QString>("details");
    QTest::newRow("an update block") << QByteArray("x\n<updates>\n<update v=\"2\"/>\n</updates>\ny")
                                     << 0 << true << "<updates><update v=\"2\"/></updates>";
    QTest::newRow("no updates wins over a block")
        << QByteArray("no updates\n<updates>\n</updates>") << 0 << false << "no updates";
    QTest::newRow("one-line block keeps collecting")
        << QByteArray("<updates>a</updates>\nb\nc</updates>\nd") << 0 << true
        << "<updates>a</updates>bc</updates>";
    // The end line is collected on its own, and the later begin line without an end adds nothing.
    QTest::newRow("an end line before any begin line stands alone")
        << QByteArray("a\nb</updates>\n<updates>c") << 0 << true << "b</updates>";
    QTest::newRow("nothing collected") << QByteArray("hello\n") << 0 << false << "";
    // Exit code 1 yields "no updates" whatever the output; any other non-zero code yields empty
    // details.
    QTest::newRow("exit code 1") << QByteArray("<updates></updates>") << 1 << false << "no updates";
    QTest::newRow("other exit code") << QByteArray("<updates></updates>") << 3 << false << "";
}

void tst_MaintenanceTool::checkerOutputIsRead()
{
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(bool, hasUpdate);
    QFETCH(QString, details);
    kestest::StubTool stub;
    stub.setAnswer(output, exitCode);
    MaintenanceTool tool;
    tool.setProgramName(stub.path());
    QSignalSpy states(&tool, &MaintenanceTool::stateChanged);
    tool.checkUpdate();
    // Two state changes, Running and then NotRunning, mean the checker has finished and its output
    // has been read.
    QTRY_COMPARE(states.count(), 2);
    QCOMPARE(states.at(0).at(0).value<MaintenanceTool::ProcessState>(), MaintenanceTool::Running);
    QCOMPARE(tool.state(), MaintenanceTool::NotRunning);
    QCOMPARE(tool.hasUpdate(), hasUpdate);
    QCOMPARE(tool.updateDetails(), details);
    QCOMPARE(stub.arguments(), QStringList("--checkupdates"));
}

void tst_MaintenanceTool::checkerThatCannotStartLeavesNothing()
{
    MaintenanceTool tool;
    tool.setProgramName(QStringLiteral("/nonexistent/maintenancetool"));
    QSignalSpy states(&tool, &MaintenanceTool::stateChanged);
    QSignalSpy updates(&tool, &MaintenanceTool::hasUpdateChanged);
    tool.checkUpdate();
    // The wait lets any queued signal from the failed start arrive before the checks that none
    // came.
    QTest::qWait(200);
    QCOMPARE(tool.state(), MaintenanceTool::NotRunning);
    QCOMPARE(states.count(), 0);
    QCOMPARE(updates.count(), 0);
    QVERIFY(tool.updateDetails().isEmpty());
}

void tst_MaintenanceTool::secondCheckWhileRunningStartsNothing()
{
    kestest::StubTool stub;
    stub.setAnswer("no updates", 0, 1);
    MaintenanceTool tool;
    tool.setProgramName(stub.path());
    QVERIFY(tool.startMaintenanceTool(MaintenanceTool::CheckUpdates));
    // A second check while the first still runs must be refused.
    QVERIFY(!tool.startMaintenanceTool(MaintenanceTool::CheckUpdates));
    QTRY_COMPARE_WITH_TIMEOUT(tool.updateDetails(), QStringLiteral("no updates"), 10000);
    QTRY_COMPARE(tool.state(), MaintenanceTool::NotRunning);
    // The stub recorded only one argument list, so the refused start launched nothing.
    QCOMPARE(stub.arguments().size(), 1);
}

void tst_MaintenanceTool::updaterStartsDetachedWithItsArgument()
{
    kestest::StubTool stub;
    MaintenanceTool tool;
    tool.setProgramName(stub.path());
    QSignalSpy states(&tool, &MaintenanceTool::stateChanged);
    QVERIFY(tool.startMaintenanceTool());
    QTRY_COMPARE(stub.arguments(), QStringList("--updater"));
    // A detached updater is never tracked, so stateChanged must stay silent.
    QCOMPARE(states.count(), 0);
}

void tst_MaintenanceTool::updaterThatCannotStartReportsIt()
{
    MaintenanceTool tool;
    tool.setProgramName(QStringLiteral("no-such-maintenancetool"));
    // program() makes a bare name absolute while keeping the name as its last part; starting it
    // still fails because no such file exists.
    QVERIFY(tool.program().endsWith(QLatin1String("/no-such-maintenancetool")));
    QVERIFY(QDir::isAbsolutePath(tool.program()));
    QVERIFY(!tool.startMaintenanceTool(MaintenanceTool::Updater));
}

QTEST_GUILESS_MAIN(tst_MaintenanceTool)
#include "tst_maintenancetool.moc"
