#pragma once

#include "comm/kesmodbus.h"
#include "comm/kesport.h"
#include "devmodel/constants.h"

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class CalibrationSequence;
class PacketBootloader;
class TextBootloader;
class UpdateSequence;

// The firmware engine: a serial transport that talks to a device's bootloader. It lives in a
// worker thread of its owner (the firmware assistant's progress page, the update-all dialog,
// the calibration assistant), blocks that thread for the whole of an operation, reports the
// transfer's progress and one result per operation through queued signals, and reads the port
// itself while it runs (the port's own receive handler is switched off meanwhile).
//
// Every bootloader talks at 57600 bps. The text bootloader comes in six kinds, chosen by the
// model name (bootloaderKind()); one of its prompts says that the device carries the packet
// bootloader instead.
//
// This class is the interface and the shared line to the device. The work is done by the plain
// objects it owns, one job each, all in its thread: TextBootloader and PacketBootloader speak
// the two bootloader dialects, UpdateSequence runs update and recovery, CalibrationSequence the
// self-calibration firmware.
class KesFirmware : public KesPort
{
    Q_OBJECT

public:
    // One update request, filled by the main window (or the update-all dialog) from a device.
    struct UpdateParam
    {
        QString portName;
        int baudRate = 0;
        quint8 id = 0;
        kes::Protocol protocolVersion = kes::Protocol::Unknown;
        quint16 protocolTypeAddress = 0;       // "Protocol Type" whose range excludes 10
        quint16 modbusProtocolTypeAddress = 0; // "Protocol Type" whose range includes 10
        QString modelName;                     // picks the bootloader kind and external image
        QString deviceType;                    // "Kestrix1", "Kestrix2" or "Controller2"
        quint8 baudRateInit = 0;               // factory code of "Baud Rate (Bus)"
        quint16 baudRateAddress = 0;           // address of "Baud Rate (Bus)"
        quint8 latestFirmware = 0;             // the callers' check; the engine ignores it
        QString firmwarePath;                  // resource path of the newest image
        bool restore = true;                   // the caller's choice; no update restores
        QVector<quint32> spareList;            // nobody fills or reads it
        int torqueEnableAddress = -1;          // -1: the model has no "Torque Enable"
    };

    // The fixed waits of the bootloader dialogue, in ms. The defaults are what devices need;
    // tests shorten the pauses so that they run fast.
    struct Timing
    {
        int commandPauseMs = 10;     // before each character of a command
        int commandWriteMs = 10;     // a command character must be written within this
        int catchWriteMs = 5;        // a "#" must be written within this
        int catchPauseMs = 5;        // after a "#" or CR while catching
        int catchReadMs = 5;         // one read while catching
        int catchWriteFailMs = 1000; // "#" writes that keep failing this long end the catch
        int textPauseMs = 250;       // before each of the ten reads of a text wait
        int textReadMs = 50;         // one read of a text wait
        int chunkWriteMs = 100;      // a chunk or block of the image must be written within this
        int chunkPauseMs = 1;        // after each chunk in stream mode
        int blockAckPauseMs = 10;    // before each of the twenty reads for "O:"/"X:"
        int blockAckReadMs = 10;     // one read for "O:"/"X:"
        int blockNextPauseMs = 50;   // before each of the ten reads for the "X:" of "X"
        int blockNextReadMs = 50;    // one read for that "X:"
        int blockGapMs = 100;        // before the next block
        int resetWriteMs = 50;       // the controller board's reset command must be written within
        int probeRetryMs = 50;       // between the two pings of the board probe; a late answer
                                     // to the first is waited for this long only
        int probeLatencyMs = kes::boardMinLatencyMs; // packet latency of the probe's pings, least
    };

    // The fixed waits and the packet latency of the update and recovery sequences, in ms. The
    // defaults are what devices need; tests shorten them.
    struct SequenceTiming
    {
        int restartPauseMs = 2000;    // after a device restarts, before it is spoken to
        int writeRetryPauseMs = 2000; // before the one retry of a baud or protocol write
        int networkDelayMs = 5000;    // extra packet latency while the sequences run
        // a reply to a write through the temporary Modbus transport
        int modbusReplyMs = KesModbus::defaultReplyTimeoutMs;
    };

    // The fixed failure texts of firmware_failed.
    enum class Failure {
        PortOpen,
        FirmwareNotFound,
        DeviceTypeUnknown,
        KestrixInit,
        KestrixReboot,
        BootloaderEntry,
        BootloaderError,
        FirmwareTransfer,
        BootloaderRestart,
        KestrixRestart,
        KestrixTorqueOff,
        ImageTooLarge,
        Cancelled, // an update or recovery refused because its owner had given up before it began
    };
    Q_ENUM(Failure)

    // The largest image a bootloader can take: the packet transfer numbers its blocks of 128
    // bytes in 16 bits, so the last block's index must stay below 65536.
    static constexpr qint64 maxImageSize = 65536 * 128 - 1;

    explicit KesFirmware(QObject *parent = nullptr);
    ~KesFirmware() override;

    // models and images
    // The bootloader kind (0 to 5) of a model, by the first prefix of the kind table that the
    // name starts with (case-sensitive); 2 when none does.
    static int bootloaderKind(const QString &modelName);
    // The self-calibration image of a calibratable model; empty for any other model.
    static QString calibrationFirmware(const QString &modelName);
    // The dialect of the self-calibration load and go commands: 1 (short words) for the
    // series whose bootloader knows only those, else 2.
    static int calibrationKind(const QString &modelName);
    // The .ecp images of a folder and its sub-folders, keyed by the part of the file name before
    // the first "_"; of two files with one key, the one whose path sorts last wins.
    static QMap<QString, QString> scanExternalFirmware(const QString &folder);
    // The images the constructor found in "externalBIN" of the application data folder.
    const QMap<QString, QString> &externalFirmware() const { return m_externalFirmware; }
    // The baud code of a rate as the update writes it: protocol 1.0 or 2.0 register code, 0 for
    // a rate without one.
    static int baudCode1(int baudRate);
    static int baudCode2(int baudRate);
    // The translated text of a failure.
    static QString failureText(Failure failure);

    // settings, made in the worker thread or before the engine moves there
    void setTiming(const Timing &timing) { m_timing = timing; }
    const Timing &timing() const { return m_timing; }
    void setSequenceTiming(const SequenceTiming &timing) { m_sequenceTiming = timing; }
    const SequenceTiming &sequenceTiming() const { return m_sequenceTiming; }
    int bootKind() const { return m_bootKind; }
    void setBootKind(int kind) { m_bootKind = kind; }

    // cancel: any thread may ask at any time; the catch and the transfer stop at their next
    // poll point. Each update or recovery starts with the flag cleared, so a cancel that comes
    // before the engine takes the request does not reach it; retire() does.
    void requestCancel() { m_cancelRequested.store(true); }
    bool isCancelRequested() const { return m_cancelRequested.load(); }
    // The owner gives up for good (the user confirmed a Cancel, or the owner is going): the
    // operation in hand stops at its next poll point, and an update or recovery still on its
    // way to the engine fails with Cancelled before it touches the port.
    void retire()
    {
        m_retired.store(true);
        m_cancelRequested.store(true);
    }
    bool isRetired() const { return m_retired.load(); }
    // The longest an update or recovery can still run once it was cancelled, by the engine's
    // timings: the steps before the catch and those after the image run to their end whatever
    // the flag says, each exchange, text wait and pause at its full length.
    int longestRunAfterCancelMs() const;

    // controller-board probe: the model number (400 or 450) of a board answering at ID 200 on
    // the port at 57600 bps, or 0; the port is closed afterwards
    int probeBridge(const QString &portName);

    // text bootloader exchange (blocking, in the worker thread); each returns false at once
    // when the port is closed, except sendText and the aborts
    bool sendText(const QByteArray &text);
    bool catchBootloader(bool &packetBootloader);
    bool sendLoadCommand();
    bool transferImage(const QString &path);
    bool startApplication(bool factoryReset);
    void abortRecovery(const QString &message);
    void abortCalibration(const QString &message);
    // What the bootloader said during the last wait, simplified.
    QByteArray rxText() const { return m_rxText; }

    // packet bootloader exchange (blocking, in the worker thread; ID 254, protocol 2.0)
    bool transferImageByPacket(const QString &path);
    bool leavePacketBootloader(bool factoryReset);

    // self-calibration firmware: load and go at its address (blocking, in the worker thread)
    bool calibrationLoad();
    bool calibrationGo();

    // firmware_failed with the translated text "Failed"
    void emitFailed();

public slots:
    // The operations: each blocks the worker thread and ends with exactly one of
    // firmware_succeed and firmware_failed; the port is closed afterwards.
    bool firmware_recovery(QString port_name, QString device_name, QString file_path = QString());
    bool firmware_update(KesFirmware::UpdateParam param);
    // Installs and starts the self-calibration firmware of the model; the port stays open.
    bool calibration(QString port_name, QString device_name);
    // Records one calibration step; the port closes after the last one.
    bool calibration_next();
    // Tells the self-calibration firmware to give up, and closes the port.
    void calibration_cancel();

signals:
    void firmware_failed(QString error);
    void firmware_succeed();
    void firmware_progress(int progress);
    void firmware_bootloaderEntry();
    void calibration_nextFailed();
    void calibration_nextSucceed();
    void outputDebug(QString msg);
    // An update is about to fail with the device perhaps no longer at the rate or protocol it
    // was found at: where it may now listen.
    void firmware_deviceLeft(int baudRate, kes::Protocol protocol);
    // The update in hand is about to move the device, or has brought it back: where it listens
    // from now on, as far as the update knows. For an owner that may have to stop the engine
    // before it reports.
    void firmware_devicePlace(int baudRate, kes::Protocol protocol);

private:
    friend class CalibrationSequence;
    friend class PacketBootloader;
    friend class TextBootloader;
    friend class UpdateSequence;

    // the line to the bootloader, shared by the exchanges and sequences
    bool cancelled() const;
    bool portOpen() const;
    // The port reports an error other than a time-out: its device has gone (an unplugged
    // adapter) or no longer takes bytes.
    bool portLost() const;
    // Reads an image: a regular file of at most maxImageSize bytes.
    static bool readImage(const QString &path, QByteArray &image);
    // Writes bytes and waits up to ms for them to go out.
    bool writeWithin(const QByteArray &bytes, int ms);
    // Waits up to ms for bytes and returns all that are there (nothing after the time).
    QByteArray readWithin(int ms);
    // The text wait: up to ten pauses and reads until the upper-cased text holds word.
    bool waitForText(const QByteArray &word);
    // The same, for the exact bytes of word (kind 0's start answers).
    bool waitForExactText(const QByteArray &word);
    bool waitFor(const QByteArray &word, bool exact, int tries, int pauseMs, int readMs);
    void closePortQuietly();
    void clearPort();

    Timing m_timing;
    SequenceTiming m_sequenceTiming;
    int m_bootKind = 2;
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_retired{false};
    QMap<QString, QString> m_externalFirmware;
    QByteArray m_rxText;

    std::unique_ptr<TextBootloader> m_text;
    std::unique_ptr<PacketBootloader> m_packet;
    std::unique_ptr<CalibrationSequence> m_calibration;
    std::unique_ptr<UpdateSequence> m_update;
};

Q_DECLARE_METATYPE(KesFirmware::UpdateParam)
