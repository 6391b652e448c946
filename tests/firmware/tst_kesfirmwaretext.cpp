/*
 * Tests the firmware engine's text-bootloader dialogue against a simulated bootloader behind a
 * pseudo-terminal: catching the bootloader, sending the load command, sending the image as a
 * stream or as acknowledged blocks, and starting the application. The helpers make a patterned
 * image and its one-byte sum, write the image into the rig's home folder, and read progress values
 * from a signal spy. Most tests first call caught(), which leaves the device at its menu with an
 * empty receive log. Each test then makes one engine call and compares the exact bytes the device
 * heard with what the engine returned, emitted or kept in rxText. Timing overrides, pause hooks
 * and requestCancel let tests provoke silence, cancellation and lost ports without product-length
 * waits.
 */
#include "bootrig.h"
#include "devmodel/boundedinput.h"
#include "support/hostilefiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

using kestest::SimTextBootloader;
using Answer = SimTextBootloader::Answer;

// Registers Answer with Qt's metatype system so that it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(SimTextBootloader::Answer)

namespace {

// Milliseconds that QTRY_* checks keep polling, because the last bytes may still be crossing the
// terminal after the engine call has returned.
constexpr int kTimeout = 5000;

// Byte i is (7*i + 3) & 0xFF, so bytes 0, 1 and 2 are 3, 10 and 17. Because 7 is odd, the pattern
// repeats only every 256 bytes, so a dropped or reordered chunk changes the comparison.
QByteArray imageOf(int size)
{
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 7 + 3) & 0xFF);
    return image;
}

// The sum is taken modulo 256, matching the single sum byte the device is sent. For example, bytes
// 200 and 100 give 44, and an empty array gives 0.
char sumOf(const QByteArray &bytes)
{
    quint8 sum = 0;
    for (const char c : bytes)
        sum = quint8(sum + quint8(c));
    return char(sum);
}

// Returns an empty path if the file cannot be opened or is written short. Each call overwrites the
// same image.bin in the rig's folder.
QString writeImage(const BootRig &rig, const QByteArray &image)
{
    const QString path = rig.home->path() + QStringLiteral("/image.bin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return {};
    return path;
}

// Takes the first argument of each recorded firmware_progress emission, in the order they were
// emitted.
QList<int> progressOf(const QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toInt();
    return list;
}

// Opens the rig and catches its bootloader, so that the device shows its menu; forgets what
// the device heard so far.
bool caught(BootRig &rig)
{
    // catchBootloader reports through this flag whether a packet prompt was seen. Callers of
    // caught() only need the text menu, so the flag is dropped.
    bool packet = false;
    if (!rig.open() || !rig.engine->catchBootloader(packet))
        return false;
    // After this, every received() comparison starts with the command under test and not with the
    // catch's "#" and CR traffic.
    rig.device([](SimTextBootloader &b) { b.clearReceived(); });
    return true;
}

} // namespace

// The text bootloader dialogue of the firmware engine, against a simulated device in its
// bootloader on the far end of a pseudo-terminal.
class tst_KesFirmwareText : public QObject
{
    Q_OBJECT
private slots:
    // Each *_data slot fills rows, and QTest runs the slot of the same name once per row.
    void catchAnswersTheMenuPromptAndReportsTheGreeting_data();
    void catchAnswersTheMenuPromptAndReportsTheGreeting();
    void dollarPromptMeansThePacketBootloader();
    void silentDeviceGetsACrAfterEvery81EmptyReadsUntilCancelled();
    void cancelledCatchSendsNothing();
    void lostPortEndsTheCatch_data();
    void lostPortEndsTheCatch();
    void closedPortFailsEveryOperationWithoutSending();
    void boardCatchEndsWithItsSelfTest_data();
    void boardCatchEndsWithItsSelfTest();
    void loadCommandFollowsTheKind_data();
    void loadCommandFollowsTheKind();
    void streamSendsImageAndSumInChunksWithProgress_data();
    void streamSendsImageAndSumInChunksWithProgress();
    void streamSucceedsOnlyOnSuccess_data();
    void streamSucceedsOnlyOnSuccess();
    void blockModeWaitsForEachBlocksAnswer_data();
    void blockModeWaitsForEachBlocksAnswer();
    void cancelStopsTheTransferBeforeTheNextChunk_data();
    void cancelStopsTheTransferBeforeTheNextChunk();
    void missingImageFailsWithoutSending();
    void imageBeyondWhatABootloaderCanTakeIsNotRead();
    void streamWaitsForTheLineBeforeItsAnswer();
    void imageThatIsNoRegularFileFailsWithoutSending_data();
    void imageThatIsNoRegularFileFailsWithoutSending();
    void startCommandFollowsTheKind_data();
    void startCommandFollowsTheKind();
    void abortsTryToStartTheApplicationThenReport_data();
    void abortsTryToStartTheApplicationThenReport();
};

// kind picks the simulated bootloader's dialect, and prompt is the last character of its menu.
// echo makes the device echo the "#", so the greeting starts with "# ". zeroBytes mixes NUL bytes
// into its output, which the reported greeting must not contain.
void tst_KesFirmwareText::catchAnswersTheMenuPromptAndReportsTheGreeting_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<char>("prompt");
    QTest::addColumn<bool>("echo");
    QTest::addColumn<bool>("zeroBytes");
    QTest::newRow("kind 0, star") << 0 << '*' << false << false;
    QTest::newRow("kind 1, caret, echo") << 1 << '^' << true << false;
    QTest::newRow("kind 2, dash, zero bytes") << 2 << '-' << false << true;
    QTest::newRow("kind 3, echo and zero bytes") << 3 << '*' << true << true;
    QTest::newRow("kind 4, caret") << 4 << '^' << false << false;
}

void tst_KesFirmwareText::catchAnswersTheMenuPromptAndReportsTheGreeting()
{
    QFETCH(int, kind);
    QFETCH(char, prompt);
    QFETCH(bool, echo);
    QFETCH(bool, zeroBytes);
    BootRig rig(kind);
    rig.boot->setPrompt(prompt);
    rig.boot->setEchoHash(echo);
    rig.boot->setZeroBytes(zeroBytes);
    QVERIFY(rig.open());
    QSignalSpy debug(rig.engine.get(), &KesFirmware::outputDebug);

    // The flag starts true so that the test sees catchBootloader clear it for a text prompt.
    bool packet = true;
    QVERIFY(rig.engine->catchBootloader(packet));
    QVERIFY(!packet);
    // Exactly one debug emission, and it carries the greeting. The catch must not also leave that
    // text in rxText.
    QCOMPARE(debug.count(), 1);
    const QString greeting = debug.at(0).at(0).toString();
    // The prefix is built from the row: for kind 1 with echo it begins with "# " and ends with
    // "K1"; without echo it begins with the greeting word itself.
    QVERIFY2(greeting.startsWith(QStringLiteral("%1KESTRIX BOOT K%2")
                                     .arg(echo ? QStringLiteral("# ") : QString())
                                     .arg(kind)),
             qPrintable(greeting));
    QVERIFY(!greeting.contains(QChar(0)));
    QVERIFY(greeting.endsWith(QLatin1Char(prompt)));
    QVERIFY(rig.engine->rxText().isEmpty());
    // "#" until the greeting, a CR for the echo, a CR for the prompt (another CR when the
    // prompt's answer came later than one read). The last CR may still be on its way through
    // the terminal when the catch returns.
    QByteArray heard;
    // The assignment inside the condition keeps the latest bytes, so a time-out after 10 s prints
    // what was actually heard, in hex. Echo rows need the extra CR, as "#\r\r".
    QTRY_VERIFY2_WITH_TIMEOUT((heard = rig.received()).contains(echo ? "#\r\r" : "#\r") &&
                                  heard.endsWith('\r'),
                              heard.toHex().constData(), 10000);
    // Nothing may reach the device before the first "#".
    QVERIFY2(heard.startsWith('#'), heard.constData());
}

// A "$" prompt marks the packet bootloader: the catch succeeds, sets the flag, and emits no
// greeting.
void tst_KesFirmwareText::dollarPromptMeansThePacketBootloader()
{
    BootRig rig(2);
    rig.boot->setPrompt('$');
    QVERIFY(rig.open());
    QSignalSpy debug(rig.engine.get(), &KesFirmware::outputDebug);
    bool packet = false;
    QVERIFY(rig.engine->catchBootloader(packet));
    QVERIFY(packet);
    QCOMPARE(debug.count(), 0);
}

// A silent device never shows a menu, so the engine keeps sending rounds: 81 '#' and then a CR, 82
// bytes per round.
void tst_KesFirmwareText::silentDeviceGetsACrAfterEvery81EmptyReadsUntilCancelled()
{
    BootRig rig(0);
    rig.boot->setSilent(true);
    QVERIFY(rig.open());
    const QByteArray round = QByteArray(81, '#') + '\r';
    // The pause after each "#" (told apart by its length) waits only until the device has heard
    // it: the clear before the CR drops what is still in the terminal, which a loaded machine
    // would show as a lost "#". A pause asks for the cancel once two rounds are heard.
    constexpr int afterHash = 7;
    // Timing is read, changed and written back whole. The distinct 7 ms value is how the pause
    // hook recognises the pause after a "#".
    KesFirmware::Timing timing = rig.engine->timing();
    timing.catchPauseMs = afterHash;
    rig.engine->setTiming(timing);
    int sent = 0;
    rig.engine->setPause([&](int ms) {
        if (ms == afterHash) {
            ++sent;
            // Each wait is capped at 10 s, so a stuck terminal fails the final comparison instead
            // of hanging the test.
            const QDeadlineTimer ceiling(10000);
            while (rig.received().count('#') < sent && !ceiling.hasExpired())
                QThread::msleep(1);
        }
        // 2 * 82 = 164 bytes. Cancelling only once more than that has been heard guarantees two
        // complete rounds to compare.
        if (rig.received().size() > 2 * round.size())
            rig.engine->requestCancel();
    });
    bool packet = true;
    QVERIFY(!rig.engine->catchBootloader(packet));
    QVERIFY(!packet);
    QVERIFY(rig.engine->isCancelRequested());
    // Only the first 164 bytes are compared; whatever the engine sent before it saw the cancel is
    // ignored.
    QCOMPARE(rig.received().left(2 * round.size()), round + round);
}

// Runs the same check for a text bootloader (kind 0) and for the controller board (kind 5), each
// cancelled before its catch starts.
void tst_KesFirmwareText::cancelledCatchSendsNothing()
{
    BootRig rig(0);
    QVERIFY(rig.open());
    rig.engine->requestCancel();
    bool packet = true;
    QVERIFY(!rig.engine->catchBootloader(packet));
    QVERIFY(!packet);
    // packet is reused from the first rig; only the board's return value is checked.
    BootRig board(5);
    QVERIFY(board.open());
    board.engine->requestCancel();
    QVERIFY(!board.engine->catchBootloader(packet));
    // A command sent afterwards is the first thing either device hears.
    QVERIFY(rig.engine->sendText("L"));
    QVERIFY(board.engine->sendText("L"));
    // QTRY because the bytes may still be in the terminal when sendText returns.
    QTRY_COMPARE_WITH_TIMEOUT(rig.received(), QByteArray("L"), kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(board.received(), QByteArray("L"), kTimeout);
}

// The row names say what each kind keeps sending while its device is silent: "#" for the text
// bootloader, CR for the board.
void tst_KesFirmwareText::lostPortEndsTheCatch_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text bootloader: #") << 2;
    QTest::newRow("controller board: CR") << 5;
}

void tst_KesFirmwareText::lostPortEndsTheCatch()
{
    QFETCH(int, kind);
    BootRig rig(kind);
    rig.boot->setSilent(true);
    QVERIFY(rig.open());
    rig.line->closeMaster(); // the cable is pulled; the port still says it is open
    QVERIFY(rig.engine->serialPort()->isOpen());
    // A catch that does not end by itself is cancelled after a generous while.
    KesFirmware *engine = rig.engine.get();
    std::atomic<bool> done{false};
    std::atomic<bool> cancelledByWatchdog{false};
    // Polls every 50 ms, up to 600 times, so it gives up after about 30 s. Only then does it
    // cancel.
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !done.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done.load()) {
            cancelledByWatchdog.store(true);
            engine->requestCancel();
        }
    });
    bool packet = true;
    const bool caught = engine->catchBootloader(packet);
    // done is set before join so that the watchdog leaves its loop within one 50 ms sleep.
    done.store(true);
    watchdog.join();
    QVERIFY(!caught);
    // The catch must end because the engine noticed the lost line, not because the watchdog
    // cancelled it.
    QVERIFY(!cancelledByWatchdog.load());
}

void tst_KesFirmwareText::closedPortFailsEveryOperationWithoutSending()
{
    BootRig rig(0);
    const QString image = writeImage(rig, imageOf(10));
    // rig.open() is never called, so every engine call below runs on a port that was never opened.
    rig.line = std::make_unique<kestest::SimPtyEndpoint>(rig.bus.get()); // never opened
    bool packet = true;
    QVERIFY(!rig.engine->catchBootloader(packet));
    QVERIFY(!packet);
    QVERIFY(!rig.engine->sendLoadCommand());
    QVERIFY(!rig.engine->transferImage(image));
    QVERIFY(!rig.engine->startApplication(false));
    QVERIFY(!rig.engine->sendText("L"));
    // None of the five calls may put a byte on the line.
    QCOMPARE(rig.received(), QByteArray());
}

void tst_KesFirmwareText::boardCatchEndsWithItsSelfTest_data()
{
    QTest::addColumn<bool>("systemOk");
    QTest::newRow("self-test passed") << true;
    QTest::newRow("no SYSTEM O.K.") << false;
}

// Kind 5 is the controller board, whose catch also waits for its self-test report.
void tst_KesFirmwareText::boardCatchEndsWithItsSelfTest()
{
    QFETCH(bool, systemOk);
    BootRig rig(5);
    rig.boot->setSystemOk(systemOk);
    QVERIFY(rig.open());
    QSignalSpy debug(rig.engine.get(), &KesFirmware::outputDebug);
    bool packet = true;
    // The catch succeeds exactly when the self-test line appears. The packet flag is cleared
    // either way.
    QCOMPARE(rig.engine->catchBootloader(packet), systemOk);
    QVERIFY(!packet);
    // CRs until the menu shows, one more for the prompt, then the version query.
    const QByteArray heard = rig.received();
    QVERIFY2(heard.startsWith('\r') && heard.endsWith("\r\rV"), heard.toHex().constData());
    // Without the self-test line nothing is emitted, and the check text stays in rxText.
    QCOMPARE(debug.count(), systemOk ? 1 : 0);
    if (systemOk)
        QVERIFY(debug.at(0).at(0).toString().endsWith(QStringLiteral("SYSTEM O.K.")));
    else
        QVERIFY(rig.engine->rxText().endsWith("KESTRIX NIVERO V2 SYSTEM CHECK"));
}

// answer is how the simulated device replies to the load command. sent is every byte it must hear,
// and ready is what sendLoadCommand must return. For kinds 2 and 3 with ShortFormOnly, the long
// "LOAD" is followed by a retry with "L", giving "\rLOAD\rL\r". An ERROR reply gets no retry,
// silence gets one for kind 2, and kind 1 never retries.
void tst_KesFirmwareText::loadCommandFollowsTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("ready");
    QTest::newRow("kind 0") << 0 << Answer::Accept << QByteArray("L") << true;
    QTest::newRow("kind 1") << 1 << Answer::Accept << QByteArray("\rL\r") << true;
    QTest::newRow("kind 2") << 2 << Answer::Accept << QByteArray("\rLOAD\r") << true;
    QTest::newRow("kind 3") << 3 << Answer::Accept << QByteArray("\rLOAD\r") << true;
    QTest::newRow("kind 4: its echo") << 4 << Answer::Accept << QByteArray("L") << true;
    QTest::newRow("kind 5") << 5 << Answer::Accept << QByteArray("L") << true;
    QTest::newRow("kind 2, short form only")
        << 2 << Answer::ShortFormOnly << QByteArray("\rLOAD\rL\r") << true;
    QTest::newRow("kind 3, short form only")
        << 3 << Answer::ShortFormOnly << QByteArray("\rLOAD\rL\r") << true;
    QTest::newRow("kind 2, ERROR: no second try")
        << 2 << Answer::Error << QByteArray("\rLOAD\r") << false;
    QTest::newRow("kind 2, silent: second try")
        << 2 << Answer::Silent << QByteArray("\rLOAD\rL\r") << false;
    QTest::newRow("kind 1, silent: no second try")
        << 1 << Answer::Silent << QByteArray("\rL\r") << false;
    QTest::newRow("kind 4, silent") << 4 << Answer::Silent << QByteArray("L") << false;
}

void tst_KesFirmwareText::loadCommandFollowsTheKind()
{
    QFETCH(int, kind);
    QFETCH(Answer, answer);
    QFETCH(QByteArray, sent);
    QFETCH(bool, ready);
    BootRig rig(kind);
    rig.boot->setLoadAnswer(answer);
    QVERIFY(caught(rig));
    QCOMPARE(rig.engine->sendLoadCommand(), ready);
    // Kinds 2 and 3 echo what is typed.
    const QByteArray heard = rig.received();
    // Exact comparison; caught() cleared the receive log, so nothing else may precede the command.
    QCOMPARE(heard, sent);
}

// Each value is the truncated share of bytes sent so far, counting the image plus its sum byte,
// emitted after each chunk of up to 128 bytes. For example, 256 bytes means 257 to send: 128/257
// gives 49, 256/257 gives 99, and 257/257 gives 100. For 127 bytes, the 128 bytes to send fit one
// chunk, and the row expects two reports of 100.
void tst_KesFirmwareText::streamSendsImageAndSumInChunksWithProgress_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("progress");
    QTest::newRow("empty: the sum byte alone") << 0 << QList<int>{100};
    QTest::newRow("1 byte") << 1 << QList<int>{100};
    QTest::newRow("127 bytes: the sum fills the chunk") << 127 << QList<int>{100, 100};
    QTest::newRow("128 bytes") << 128 << QList<int>{99, 100};
    QTest::newRow("129 bytes") << 129 << QList<int>{98, 100};
    QTest::newRow("256 bytes") << 256 << QList<int>{49, 99, 100};
    QTest::newRow("1000 bytes") << 1000 << QList<int>{12, 25, 38, 51, 63, 76, 89, 100};
}

void tst_KesFirmwareText::streamSendsImageAndSumInChunksWithProgress()
{
    QFETCH(int, size);
    QFETCH(QList<int>, progress);
    BootRig rig(0);
    const QByteArray image = imageOf(size);
    rig.boot->setImageSize(size);
    const QString path = writeImage(rig, image);
    QVERIFY(caught(rig));
    QVERIFY(rig.engine->sendLoadCommand());
    // The load command has been heard too; clearing again leaves only the image and its sum to
    // compare.
    rig.device([](SimTextBootloader &b) { b.clearReceived(); });
    QSignalSpy spy(rig.engine.get(), &KesFirmware::firmware_progress);

    QVERIFY(rig.engine->transferImage(path));
    QCOMPARE(progressOf(spy), progress);
    // The device must hear the image immediately followed by its sum byte, and nothing else.
    QCOMPARE(rig.received(), image + sumOf(image));
    QVERIFY(rig.device([](SimTextBootloader &b) { return b.imageAccepted(); }));
    QCOMPARE(rig.engine->rxText(), QByteArray("SUCCESS"));
}

// Pairs a kind with the device's reply to the transfer. Only a SUCCESS reply makes transferImage
// succeed, and rxText must hold exactly the reply, or nothing when the device stays silent.
void tst_KesFirmwareText::streamSucceedsOnlyOnSuccess_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("kind 5, SUCCESS") << 5 << Answer::Accept << true << QByteArray("SUCCESS");
    QTest::newRow("ERROR") << 1 << Answer::Error << false << QByteArray("ERROR");
    QTest::newRow("FAIL") << 2 << Answer::Fail << false << QByteArray("FAIL");
    QTest::newRow("nothing") << 3 << Answer::Silent << false << QByteArray();
}

void tst_KesFirmwareText::streamSucceedsOnlyOnSuccess()
{
    QFETCH(int, kind);
    QFETCH(Answer, answer);
    QFETCH(bool, success);
    QFETCH(QByteArray, text);
    BootRig rig(kind);
    const QByteArray image = imageOf(300);
    rig.boot->setImageSize(image.size());
    rig.boot->setTransferAnswer(answer);
    const QString path = writeImage(rig, image);
    QVERIFY(caught(rig));
    QVERIFY(rig.engine->sendLoadCommand());
    QCOMPARE(rig.engine->transferImage(path), success);
    QCOMPARE(rig.engine->rxText(), text);
}

// Kind 4 sends the image in blocks of up to 128 bytes, each followed by its sum and waiting for
// the device's answer. blocks counts data plus the sum byte: 300 bytes gives 128, 128 and 44 of
// data, heard as 129, 129 and 45. Progress counts image bytes only: 128/300 gives 42 and 256/300
// gives 85. A rejected block index 1 stops after the second block; silence stops after the first.
void tst_KesFirmwareText::blockModeWaitsForEachBlocksAnswer_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rejectedBlock");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QList<int>>("blocks"); // bytes per block as the device heard them
    QTest::addColumn<QList<int>>("progress");
    QTest::newRow("128 bytes: one block, no X")
        << 128 << -1 << Answer::Accept << true << QList<int>{129} << QList<int>{100};
    QTest::newRow("300 bytes: 128, 128, 44") << 300 << -1 << Answer::Accept << true
                                             << QList<int>{129, 129, 45} << QList<int>{42, 85, 100};
    QTest::newRow("X: refuses the second block")
        << 300 << 1 << Answer::Accept << false << QList<int>{129, 129} << QList<int>{42, 85};
    QTest::newRow("no answer") << 300 << -1 << Answer::Silent << false << QList<int>{129}
                               << QList<int>{42};
    QTest::newRow("empty image fails without a block")
        << 0 << -1 << Answer::Accept << false << QList<int>{} << QList<int>{};
}

void tst_KesFirmwareText::blockModeWaitsForEachBlocksAnswer()
{
    QFETCH(int, size);
    QFETCH(int, rejectedBlock);
    QFETCH(Answer, answer);
    QFETCH(bool, success);
    QFETCH(QList<int>, blocks);
    QFETCH(QList<int>, progress);
    BootRig rig(4);
    const QByteArray image = imageOf(size);
    rig.boot->setImageSize(size);
    rig.boot->setRejectedBlock(rejectedBlock);
    rig.boot->setTransferAnswer(answer);
    const QString path = writeImage(rig, image);
    QVERIFY(caught(rig));
    QVERIFY(rig.engine->sendLoadCommand());
    rig.device([](SimTextBootloader &b) { b.clearReceived(); });
    QSignalSpy spy(rig.engine.get(), &KesFirmware::firmware_progress);

    QCOMPARE(rig.engine->transferImage(path), success);
    QCOMPARE(progressOf(spy), progress);
    QCOMPARE(rig.device([](SimTextBootloader &b) { return b.blockSizes(); }), blocks);
    // Every block but the last accepted one is followed by the "X" that asks for the next.
    QByteArray expected;
    // Rebuilds what the device must have heard: each block is blocks[i] - 1 image bytes starting
    // at offset at, followed by its sum. For 300 bytes accepted, 'X' follows the blocks ending at
    // 128 and 256 but not the one ending at 300. For the rejected second block, 'X' follows the
    // first block only.
    for (int i = 0, at = 0; i < blocks.size(); ++i) {
        const QByteArray block = image.mid(at, blocks.at(i) - 1);
        at += block.size();
        expected += block + sumOf(block);
        if (success ? at < size : i + 1 < blocks.size())
            expected += 'X';
    }
    // The last block or 'X' may still be in the terminal when transferImage returns.
    QTRY_COMPARE_WITH_TIMEOUT(rig.received(), expected, kTimeout);
}

// sentBeforeCancel is what goes out after the first block or chunk before the cancel takes effect:
// nothing in stream mode, the 'X' in block mode.
void tst_KesFirmwareText::cancelStopsTheTransferBeforeTheNextChunk_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("sentBeforeCancel"); // beyond the first block or chunk
    QTest::newRow("stream") << 0 << QByteArray();
    QTest::newRow("blocks") << 4 << QByteArray("X");
}

void tst_KesFirmwareText::cancelStopsTheTransferBeforeTheNextChunk()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, sentBeforeCancel);
    BootRig rig(kind);
    const QByteArray image = imageOf(1000);
    rig.boot->setImageSize(image.size());
    const QString path = writeImage(rig, image);
    QVERIFY(caught(rig));
    QVERIFY(rig.engine->sendLoadCommand());
    rig.device([](SimTextBootloader &b) { b.clearReceived(); });
    // The user cancels as the first progress report arrives.
    KesFirmware *engine = rig.engine.get();
    // The cancel is set while the first progress report is being handled, so the first 128 image
    // bytes are the last image data allowed out.
    connect(engine, &KesFirmware::firmware_progress, engine, [engine] { engine->requestCancel(); });
    QVERIFY(!rig.engine->transferImage(path));
    const QByteArray first = image.left(128);
    // Stream mode expects only the first 128 image bytes, with no sum because the image is
    // unfinished. Block mode expects the first block, its sum, then the "X".
    const QByteArray expected = kind == 4 ? first + sumOf(first) + sentBeforeCancel : first;
    QTRY_COMPARE_WITH_TIMEOUT(rig.received(), expected, kTimeout);
}

// Only the catch has happened, and with no file, transferImage must fail before writing anything.
void tst_KesFirmwareText::missingImageFailsWithoutSending()
{
    BootRig rig(0);
    QVERIFY(caught(rig));
    QVERIFY(!rig.engine->transferImage(rig.home->path() + QStringLiteral("/no such image.bin")));
    QCOMPARE(rig.received(), QByteArray());
}

void tst_KesFirmwareText::imageBeyondWhatABootloaderCanTakeIsNotRead()
{
    BootRig rig(0);
    // Sparse: its size is all that counts.
    const QString path = rig.home->path() + QStringLiteral("/huge.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over maxImageSize.
    QVERIFY(file.resize(KesFirmware::maxImageSize + 1));
    file.close();
    QVERIFY(caught(rig));
    QVERIFY(rig.engine->sendLoadCommand());
    rig.device([](SimTextBootloader &b) { b.clearReceived(); });
    QSignalSpy progress(rig.engine.get(), &KesFirmware::firmware_progress);

    QVERIFY(!rig.engine->transferImage(path));
    // A directory path must fail too.
    QVERIFY(!rig.engine->transferImage(rig.home->path())); // a folder is no image either
    // Neither call may emit progress or send a byte, so both the size and the file type must be
    // checked before the transfer starts.
    QCOMPARE(progress.count(), 0);
    QCOMPARE(rig.received(), QByteArray());
}

void tst_KesFirmwareText::streamWaitsForTheLineBeforeItsAnswer()
{
    // More than the terminal holds (about 20 KiB), at the pace of a 57600 bps line: when the
    // engine has written the last chunk, seconds of it are still on their way.
    BootRig rig(2);
    const QByteArray image = imageOf(48 * 1024);
    rig.boot->setImageSize(image.size());
    const QString path = writeImage(rig, image);
    QVERIFY(caught(rig));
    QVERIFY(rig.engine->sendLoadCommand());
    // From here on the endpoint paces the host's writes. That holds back a 48 KiB image for
    // seconds after the engine has written it.
    rig.line->setHostPacing(true);
    rig.engine->setTiming(KesFirmware::Timing()); // the product's waits for the answer

    // Passes only if the engine's wait for the SUCCESS answer covers the bytes still travelling on
    // the line.
    QVERIFY(rig.engine->transferImage(path));
    QCOMPARE(rig.engine->rxText(), QByteArray("SUCCESS"));
    QVERIFY(rig.device([](SimTextBootloader &b) { return b.imageAccepted(); }));
}

void tst_KesFirmwareText::imageThatIsNoRegularFileFailsWithoutSending_data()
{
    // The rows come from the shared hostile-file helper, given the first size beyond the limit.
    kestest::addHostileRows(KesFirmware::maxImageSize + 1);
}

// A FIFO in the image folder would hold the engine, a device would be sent without end.
void tst_KesFirmwareText::imageThatIsNoRegularFileFailsWithoutSending()
{
    BootRig rig(0);
    const QString path = rig.home->path() + QStringLiteral("/image.bin");
    // Creates at the image path whatever non-regular file or oversized entry the current row
    // describes.
    QVERIFY(kestest::makeHostileFromRow(path));
    QVERIFY(caught(rig));
    QVERIFY(!rig.engine->transferImage(path));
    QCOMPARE(rig.received(), QByteArray());
}

// capitals makes the device answer its words in capitals. sent lists every byte the device must
// hear. For kind 2 with a reset, "RESET\r" is followed by the short "R\r" and then "GO\r". Kind 5
// hears the same "AT&CTRSTG" whether or not a reset is asked for. Only kind 0 with a reset in
// capitals returns false.
void tst_KesFirmwareText::startCommandFollowsTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("factoryReset");
    QTest::addColumn<bool>("capitals"); // kind 0 answers "APPLICATION" and "RESET"
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("started");
    QTest::newRow("kind 0") << 0 << false << false << QByteArray("AG") << true;
    QTest::newRow("kind 0, reset") << 0 << true << false << QByteArray("AR") << true;
    QTest::newRow("kind 0, reset in capitals does not count")
        << 0 << true << true << QByteArray("AR") << false;
    QTest::newRow("kind 1") << 1 << false << false << QByteArray("G\r") << true;
    QTest::newRow("kind 1, reset") << 1 << true << false << QByteArray("R\rG\r") << true;
    QTest::newRow("kind 2") << 2 << false << false << QByteArray("GO\r") << true;
    QTest::newRow("kind 2, reset") << 2 << true << false << QByteArray("RESET\rR\rGO\r") << true;
    QTest::newRow("kind 3") << 3 << false << false << QByteArray("GO\r") << true;
    QTest::newRow("kind 3, reset") << 3 << true << false << QByteArray("RESET\rR\rGO\r") << true;
    QTest::newRow("kind 4") << 4 << false << false << QByteArray("G") << true;
    QTest::newRow("kind 4, reset") << 4 << true << false << QByteArray("R") << true;
    QTest::newRow("kind 5") << 5 << false << false << QByteArray("AT&CTRSTG") << true;
    QTest::newRow("kind 5, reset") << 5 << true << false << QByteArray("AT&CTRSTG") << true;
}

void tst_KesFirmwareText::startCommandFollowsTheKind()
{
    QFETCH(int, kind);
    QFETCH(bool, factoryReset);
    QFETCH(bool, capitals);
    QFETCH(QByteArray, sent);
    QFETCH(bool, started);
    BootRig rig(kind);
    rig.boot->setUpperCaseWords(capitals);
    QVERIFY(caught(rig));
    QCOMPARE(rig.engine->startApplication(factoryReset), started);
    // The bytes may still be in transit when startApplication returns.
    QTRY_COMPARE_WITH_TIMEOUT(rig.received(), sent, kTimeout);
    // With or without the reset, the device leaves its bootloader for the application.
    QVERIFY(rig.device([](SimTextBootloader &b) { return b.applicationStarted(); }));
    // The board restarts at once: the engine lets go of the port.
    QCOMPARE(rig.engine->serialPort()->isOpen(), kind != 5);
}

// Recovery sends the long and then the short start command. Calibration sends both with the same
// numeric argument.
void tst_KesFirmwareText::abortsTryToStartTheApplicationThenReport_data()
{
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("recovery") << false << QByteArray("GO\rG\r");
    QTest::newRow("calibration") << true << QByteArray("GO 8009000\rG 8009000\r");
}

void tst_KesFirmwareText::abortsTryToStartTheApplicationThenReport()
{
    QFETCH(bool, calibration);
    QFETCH(QByteArray, sent);
    BootRig rig(1);
    QVERIFY(caught(rig));
    QSignalSpy failed(rig.engine.get(), &KesFirmware::firmware_failed);
    // The text is handed to the abort, and firmware_failed must carry it unchanged, exactly once.
    const QString message = KesFirmware::failureText(KesFirmware::Failure::BootloaderEntry);
    if (calibration)
        rig.engine->abortCalibration(message);
    else
        rig.engine->abortRecovery(message);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), message);
    // After either abort the port is closed, and the engine reports itself neither open nor in
    // bootloader mode.
    QVERIFY(!rig.engine->serialPort()->isOpen());
    QVERIFY(!rig.engine->isOpen());
    QVERIFY(!rig.engine->isBootloaderMode());
    QTRY_COMPARE_WITH_TIMEOUT(rig.received(), sent, kTimeout);
    QVERIFY(rig.device([](SimTextBootloader &b) { return b.applicationStarted(); }));
}

// QTEST_MAIN supplies main() for this test object. The .moc include is needed because a Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(tst_KesFirmwareText)
#include "tst_kesfirmwaretext.moc"
