// The simplified panel's Save sequence on its own, without the panel: a step goes on only
// from its own confirmation, and a step the device never confirms ends the sequence with the
// step's name.
#include "dormant/easysavesequence.h"
#include "servofixture.h"

#include <QSignalSpy>
#include <QtTest>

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

void tst_EasySaveSequence::unconfirmedStepEndsWithItsName()
{
    Rig rig;
    QSignalSpy finished(&rig.sequence, &EasySaveSequence::finished);
    QVERIFY(rig.sequence.start(rig.model, &rig.device));
    QVERIFY(!rig.sequence.start(rig.model, &rig.device)); // one at a time
    QVERIFY(finished.wait(10000));
    const QString message = finished.at(0).at(0).toString();
    QVERIFY2(message.contains(QStringLiteral("new ID in time")), qPrintable(message));
    // a late confirmation finds nothing running
    rig.sequence.confirm(Step::Id);
    QVERIFY(rig.writes.isEmpty());
}

QTEST_GUILESS_MAIN(tst_EasySaveSequence)
#include "tst_easysavesequence.moc"
