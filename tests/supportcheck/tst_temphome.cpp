#include "support/temphome.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// The private home is what keeps every other test away from a real user's files, so check
// that Qt's standard locations and settings really land inside it.
class tst_TempHome : public QObject
{
    Q_OBJECT
private slots:
    void standardLocationsFollowTheTemporaryHome();
    void environmentIsRestoredAfterwards();
};

void tst_TempHome::standardLocationsFollowTheTemporaryHome()
{
    kestest::TempHome home;
    QVERIFY(home.isValid());
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY2(docs.startsWith(home.path()), qPrintable(docs));
    QSettings settings("Velmora", "KestrixQuillon2");
    QVERIFY2(settings.fileName().startsWith(home.path()), qPrintable(settings.fileName()));
}

void tst_TempHome::environmentIsRestoredAfterwards()
{
    const QByteArray before = qgetenv("HOME");
    {
        kestest::TempHome home;
        QVERIFY(qgetenv("HOME") != before);
    }
    QCOMPARE(qgetenv("HOME"), before);
}

QTEST_GUILESS_MAIN(tst_TempHome)
#include "tst_temphome.moc"
