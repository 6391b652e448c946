/*
 * Tests Logging, which writes each logged string to the file named by start as one line and
 * flushes it, so the file can be read while it is still open. Each case runs in a fresh temporary
 * home made by init and removed by cleanup, and path() builds file names inside it. The cases
 * cover logging before start and after stop, a second start onto a new file, replacing an old
 * file, an unopenable path reported through openFailed, and calls queued from another thread.
 */
#include "support/temphome.h"
#include "widgets/logging.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

class tst_Logging : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void logBeforeStartWritesNothing();
    void linesAreOnDiskAsSoonAsLogged();
    void secondStartClosesFirstFileAndBeginsEmptyOne();
    void startReplacesAnExistingFile();
    void logAfterStopAddsNothing();
    void unopenableFileIsReportedAndLinesAreDropped();
    void queuedLinesFromAnotherThreadArriveInOrder();

private:
    QString path(const QString &name) const { return QDir(m_home->path()).filePath(name); }
    static QByteArray contents(const QString &file);
    std::unique_ptr<kestest::TempHome> m_home;
};

QByteArray tst_Logging::contents(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened gives the marker "<missing>" rather than an empty array, so a
    // missing file never compares equal to an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void tst_Logging::init()
{
    // A new home for each case keeps files left by one case out of the next, and isValid stops the
    // case early if the home could not be made.
    m_home = std::make_unique<kestest::TempHome>();
    QVERIFY(m_home->isValid());
}

void tst_Logging::cleanup()
{
    m_home.reset();
}

void tst_Logging::logBeforeStartWritesNothing()
{
    Logging logger;
    logger.log("lost");
    logger.stop();
    // Nothing logged before start creates a file, so the home lists no files even after stop.
    QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList());
}

// Each line is flushed, so a reader sees it while the logger still holds the file; an empty
// text still gives its own line.
void tst_Logging::linesAreOnDiskAsSoonAsLogged()
{
    Logging logger;
    logger.start(path("graph.csv"));
    logger.log("1,2,3");
    QCOMPARE(contents(path("graph.csv")), QByteArray("1,2,3\n"));
    logger.log(QString());
    logger.log("4,5,6");
    QCOMPARE(contents(path("graph.csv")), QByteArray("1,2,3\n\n4,5,6\n"));
}

void tst_Logging::secondStartClosesFirstFileAndBeginsEmptyOne()
{
    Logging logger;
    logger.start(path("first.csv"));
    logger.log("a");
    logger.start(path("second.csv"));
    // start creates second.csv empty before any line arrives, and first.csv already holds its one
    // line.
    QCOMPARE(contents(path("second.csv")), QByteArray());
    logger.log("b");
    logger.stop();
    QCOMPARE(contents(path("first.csv")), QByteArray("a\n"));
    QCOMPARE(contents(path("second.csv")), QByteArray("b\n"));
}

void tst_Logging::startReplacesAnExistingFile()
{
    QFile old(path("packets.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older and longer log\n");
    old.close();

    Logging logger;
    logger.start(path("packets.csv"));
    logger.log("new");
    // Only the new line remains, so start truncates the longer old content instead of appending to
    // it.
    QCOMPARE(contents(path("packets.csv")), QByteArray("new\n"));
}

void tst_Logging::logAfterStopAddsNothing()
{
    Logging logger;
    logger.start(path("graph.csv"));
    logger.log("kept");
    logger.stop();
    logger.log("dropped");
    // A second stop leaves the file as the first stop left it.
    logger.stop();
    QCOMPARE(contents(path("graph.csv")), QByteArray("kept\n"));
}

void tst_Logging::unopenableFileIsReportedAndLinesAreDropped()
{
    Logging logger;
    QSignalSpy failed(&logger, &Logging::openFailed);
    const QString bad = path("no-such-folder/graph.csv");
    logger.start(bad);
    QCOMPARE(failed.count(), 1);
    // openFailed carries the path first and a non-empty reason second, and no file is created at
    // that path.
    QCOMPARE(failed.at(0).at(0).toString(), bad);
    QVERIFY(!failed.at(0).at(1).toString().isEmpty());
    logger.log("dropped");
    QVERIFY(!QFile::exists(bad));

    // A later good start works as usual and is not reported.
    logger.start(path("graph.csv"));
    logger.log("kept");
    QCOMPARE(failed.count(), 1);
    QCOMPARE(contents(path("graph.csv")), QByteArray("kept\n"));
}

void tst_Logging::queuedLinesFromAnotherThreadArriveInOrder()
{
    // The thread and the logger live on the heap and are freed through deleteLater once the thread
    // finishes; the QPointer check at the end waits for that.
    auto *thread = new QThread;
    auto *logger = new Logging;
    logger->moveToThread(thread);
    connect(thread, &QThread::finished, logger, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();

    QByteArray expected;
    // Queued calls run on the logger's thread in the order they were posted, so start comes before
    // all 500 lines and stop comes after them; expected holds "0\n" through "499\n".
    QMetaObject::invokeMethod(logger, "start", Qt::QueuedConnection,
                              Q_ARG(QString, path("burst.csv")));
    for (int i = 0; i < 500; ++i) {
        QMetaObject::invokeMethod(logger, "log", Qt::QueuedConnection,
                                  Q_ARG(QString, QString::number(i)));
        expected += QByteArray::number(i) + '\n';
    }
    QMetaObject::invokeMethod(logger, "stop", Qt::QueuedConnection);
    // Everything queued before this point has run once the barrier returns.
    QMetaObject::invokeMethod(
        logger, [] {}, Qt::BlockingQueuedConnection);
    QCOMPARE(contents(path("burst.csv")), expected);

    QPointer<Logging> watch(logger);
    thread->quit();
    // Waits at most 5000 ms for the thread to end before checking that the logger is gone.
    QVERIFY(thread->wait(5000));
    QTRY_VERIFY(watch.isNull());
}

QTEST_GUILESS_MAIN(tst_Logging)
#include "tst_logging.moc"
