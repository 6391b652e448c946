#pragma once

#include "firmware/kesfirmware.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QElapsedTimer;

// The text bootloader exchange of the firmware engine: commands character by character,
// catching the bootloader as the device starts, the load command, the image transfer and the
// start command, in the dialect of the engine's bootloader kind. It blocks the engine's worker
// thread, talks through the engine's port and reports through the engine's signals; none of
// its steps emits a failure but the aborts.
class TextBootloader
{
public:
    explicit TextBootloader(KesFirmware &engine);

    // the exchange; each but sendText and the aborts returns false at once when the port is
    // closed
    bool sendText(const QByteArray &text);
    bool catchBootloader(bool &packetBootloader);
    bool sendLoadCommand();
    bool transferImage(const QString &path);
    bool startApplication(bool factoryReset);

    // Start whatever application the device holds, close the port and report the failure.
    void abortRecovery(const QString &message);
    void abortCalibration(const QString &message);

private:
    bool catchTextBootloader(bool &packetBootloader);
    bool catchBoardBootloader();
    // After a "#" that did not go out: whether to go on catching. failing runs from the first
    // of an unbroken series of failed writes.
    bool keepCatching(QElapsedTimer &failing);
    // Reads what follows a CR answer until a chunk holds one of marks; false when a read
    // gets nothing.
    bool readUntilMark(const char *marks);
    bool transferStream(const QByteArray &image);
    bool transferBlocks(const QByteArray &image);
    // Waits until what was written since sending started can have left the port: the port's
    // own buffer written out, and the line time of bytes at the port's rate passed.
    bool waitUntilSent(qint64 bytes, const QElapsedTimer &sending);
    bool startKind0(bool factoryReset);
    bool startKind2(bool factoryReset, bool waitAfterGo);
    bool startBoard();
    void abortWith(const QList<QByteArray> &commands, const QString &message);

    KesFirmware &m_engine;
    // the engine's, shared with its other steps
    const KesFirmware::Timing &m_timing;
    QByteArray &m_rxText;
};
