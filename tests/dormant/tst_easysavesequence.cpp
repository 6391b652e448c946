// The simplified panel's Save sequence on its own, without the panel: a step goes on only
// from its own confirmation, and a step the device never confirms, the last one included,
// ends the sequence with the step's name.
#include "dormant/easysavesequence.h"
#include "servofixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Step = EasySaveSequence::Step;

// a servo at ID 1 whose page asks for ID 7 and Reverse Mode
struct Rig
{
    Rig()
    {
        model = fixture.model(ServoFixture::servo);
        device.id = 1;
        device.baudRate = 57600;
        device.deviceType = model->type;
        form.id = 7;
        form.reverse = true;
        sequence.setForm([this] { return form; });
        QObject::connect(&sequence, &EasySaveSequence::writeData,
                         [this](const kes::Item *item, int value) {
                             writes << QStringLiteral("%1 %2").arg(item->name).arg(value);
                         });
    }

    ServoFixture fixture;
    const kes::ModelInfo *model = nullptr;
    kes::DeviceInfo device;
    EasySaveSequence::Form form;
    EasySaveSequence sequence;
    QStringList writes;
};

} // namespace

class tst_EasySaveSequence : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheAwaitedConfirmationGoesOn();
    void unconfirmedStepEndsWithItsName_data();
    void unconfirmedStepEndsWithItsName();
};

void tst_EasySaveSequence::onlyTheAwaitedConfirmationGoesOn()
{
    Rig rig;
    QSignalSpy ids(&rig.sequence, &EasySaveSequence::changeId);
    QSignalSpy finished(&rig.sequence, &EasySaveSequence::finished);
    QVERIFY(rig.sequence.start(rig.model, &rig.device));
    QCOMPARE(ids.count(), 1);
    QCOMPARE(ids.at(0).at(0).toInt(), 7);

    // another step's confirmation, or the ID's before the sequence ran, count for nothing
    rig.sequence.confirm(Step::DriveMode);
    rig.sequence.confirm(Step::Baud);
    QVERIFY(rig.writes.isEmpty());
    QVERIFY(rig.sequence.isRunning());

    rig.sequence.confirm(Step::Id);
    QCOMPARE(rig.writes, QStringList{QStringLiteral("Drive Mode 1")}); // Reverse Mode's bit
    rig.sequence.confirm(Step::Id); // a second answer to a step already taken
    QCOMPARE(rig.writes.size(), 1);

    rig.sequence.confirm(Step::DriveMode);
    QVERIFY(finished.wait(10000)); // after the settling pause
    QCOMPARE(finished.at(0).at(0).toString(), QString());
    QVERIFY(!rig.sequence.isRunning());
}

void tst_EasySaveSequence::unconfirmedStepEndsWithItsName_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("returnDelay");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("name");
    QTest::newRow("first change") << 7 << 0 << int(Step::Id) << "ID";
    QTest::newRow("last change") << 1 << 5 << int(Step::ReturnDelay) << "Return Delay Time";
}

void tst_EasySaveSequence::unconfirmedStepEndsWithItsName()
{
    QFETCH(int, id);
    QFETCH(int, returnDelay);
    QFETCH(int, step);
    QFETCH(QString, name);
    Rig rig;
    rig.form.id = id;
    rig.form.reverse = false;
    rig.form.returnDelay = returnDelay;
    QSignalSpy finished(&rig.sequence, &EasySaveSequence::finished);
    QVERIFY(rig.sequence.start(rig.model, &rig.device));
    QVERIFY(!rig.sequence.start(rig.model, &rig.device)); // one at a time
    QVERIFY(finished.wait(10000));
    const QString message = finished.at(0).at(0).toString();
    QVERIFY2(message.contains(QStringLiteral("new %1 in time").arg(name)), qPrintable(message));
    // a late confirmation finds nothing running
    const int writes = rig.writes.size();
    rig.sequence.confirm(Step(step));
    QCOMPARE(rig.writes.size(), writes);
    QCOMPARE(finished.count(), 1);
}

QTEST_GUILESS_MAIN(tst_EasySaveSequence)
#include "tst_easysavesequence.moc"
