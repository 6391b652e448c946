#include "firmware/kesfirmware.h"

#include "comm/kesprotocol2.h"
#include "comm/workerthread.h"
#include "devmodel/boundedinput.h"
#include "devmodel/constants.h"
#include "firmware/calibrationsequence.h"
#include "firmware/packetbootloader.h"
#include "firmware/textbootloader.h"
#include "firmware/updatesequence.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <algorithm>
#include <limits>

// The images are compiled into this static library; registering them must happen outside any
// namespace, before the first image is opened.
static void initFirmwareImages()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(kes_firmware);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {

// Model-name prefixes and the bootloader kind they select, tested in this order. The
// protocol-1.0 series take the single-letter dialect, one 2.0 servo acknowledges every block
// (kind 4), and the controller boards have a menu of their own (kind 5).
struct KindRow
{
    const char *prefix;
    int kind;
};
constexpr KindRow kKindTable[] = {
    {"Arvo", 0},      //
    {"Corvan", 1},    //
    {"Brisk B20", 4}, //
    {"Lumo", 3},      //
    {"Kestrix", 3},   //
    {"Doran", 3},     //
    {"Nivero", 5},
};
constexpr int kDefaultKind = 2;

// The self-calibration images, one per sensor family.
struct CalibrationRow
{
    const char *model;
    const char *file;
};
constexpr CalibrationRow kCalibrationTable[] = {
    {"Brisk B20", "calibration_servo"},
    {"Corvan D30", "calibration_drive"},
};

} // namespace

KesFirmware::KesFirmware(QObject *parent)
    : KesPort(parent)
    , m_text(std::make_unique<TextBootloader>(*this))
    , m_packet(std::make_unique<PacketBootloader>(*this))
    , m_calibration(std::make_unique<CalibrationSequence>(*this))
    , m_update(std::make_unique<UpdateSequence>(*this))
{
    initFirmwareImages();
    m_externalFirmware = scanExternalFirmware(kes::appDataPath + QStringLiteral("/externalBIN"));
}

KesFirmware::~KesFirmware() = default;

// --- models and images ------------------------------------------------------------------------

int KesFirmware::bootloaderKind(const QString &modelName)
{
    for (const KindRow &row : kKindTable) {
        if (modelName.startsWith(QLatin1String(row.prefix), Qt::CaseSensitive))
            return row.kind;
    }
    return kDefaultKind;
}

QString KesFirmware::calibrationFirmware(const QString &modelName)
{
    for (const CalibrationRow &row : kCalibrationTable) {
        if (modelName == QLatin1String(row.model))
            return QStringLiteral(":fw/fw/calibration/") + QLatin1String(row.file) +
                   QStringLiteral(".bin");
    }
    return {};
}

QMap<QString, QString> KesFirmware::scanExternalFirmware(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    // Sorted, so that the same file wins on every start.
    std::sort(paths.begin(), paths.end());
    QMap<QString, QString> images;
    for (const QString &path : qAsConst(paths)) {
        const QFileInfo info(path);
        if (info.suffix().toUpper() != QLatin1String("ECP"))
            continue;
        images.insert(info.baseName().section(QLatin1Char('_'), 0, 0), path);
    }
    return images;
}

QString KesFirmware::failureText(Failure failure)
{
    switch (failure) {
    case Failure::PortOpen:
        return tr("Port Open Failed");
    case Failure::FirmwareNotFound:
        return tr("Firmware Not Found");
    case Failure::DeviceTypeUnknown:
        return tr("Device Type is Unknown");
    case Failure::KestrixInit:
        return tr("Kestrix Init Failed");
    case Failure::KestrixReboot:
        return tr("Kestrix Reboot Failed");
    case Failure::BootloaderEntry:
        return tr("Bootloader Entry Failed");
    case Failure::BootloaderError:
        return tr("Bootloader Error");
    case Failure::FirmwareTransfer:
        return tr("Firmware Transfer Failed");
    case Failure::BootloaderRestart:
        return tr("Bootloader Restart Failed");
    case Failure::KestrixRestart:
        return tr("Kestrix Restart Failed");
    case Failure::KestrixTorqueOff:
        return tr("Kestrix Torque Off Failed");
    case Failure::ImageTooLarge:
        return tr("Firmware Image Too Large");
    case Failure::Cancelled:
        return tr("Cancelled before it started");
    }
    return tr("Failed");
}

void KesFirmware::emitFailed()
{
    emit firmware_failed(tr("Failed"));
}

// --- update and recovery ----------------------------------------------------------------------

int KesFirmware::baudCode1(int baudRate)
{
    // Protocol 1.0 devices have no code for the rates above 3 Mbps.
    return kes::baudRegister1.key(baudRate, 0);
}

int KesFirmware::baudCode2(int baudRate)
{
    return kes::baudCode2.value(baudRate, 0);
}

bool KesFirmware::firmware_recovery(QString port_name, QString device_name, QString file_path)
{
    return m_update->recovery(port_name, device_name, file_path);
}

bool KesFirmware::firmware_update(KesFirmware::UpdateParam param)
{
    return m_update->update(param);
}

int KesFirmware::longestRunAfterCancelMs() const
{
    const Timing &t = m_timing;
    const SequenceTiming &s = m_sequenceTiming;
    // One exchange: a packet of the sequences (at most 64 bytes) written and answered at the
    // slowest bus rate, the fixed allowance, the latency of the sequences or of a board, and
    // the grace for a late answer before the next one.
    constexpr int slowestRate = 9600;
    constexpr int longestPacket = 64;
    const int latency = std::max(s.networkDelayMs, t.probeLatencyMs);
    const int exchangeMs = t.chunkWriteMs + longestPacket * 10 * 1000 / slowestRate + 34 + latency +
                           KesProtocol::defaultLateReplyGraceMs;
    // Counted over every sequence, before the catch and after the image together: the board
    // probe's two pings; torque, protocol switch, saved type, its write, the rate with its retry,
    // the board's rate and the reboot; after the image torque, the rate with its retry, the
    // board's rate, ping, factory reset, torque and the protocol type with its retry; leaving
    // the packet bootloader.
    constexpr int exchanges = 2 + 8 + 9 + 2;
    constexpr int modbusExchanges = 2;
    constexpr int writeRetries = 3;
    constexpr int restarts = 3;
    // The wait for the bootloader's success word and the start command's waits.
    constexpr int textWaits = 1 + 6;
    constexpr int commandCharacters = 32;
    const int textWaitMs = 10 * (t.textPauseMs + t.textReadMs);
    const qint64 total =
        qint64(exchanges) * exchangeMs +
        qint64(modbusExchanges) * (s.modbusReplyMs + KesModbus::defaultLateReplyGraceMs) +
        qint64(writeRetries) * s.writeRetryPauseMs + qint64(restarts) * s.restartPauseMs +
        t.probeRetryMs + qint64(textWaits) * textWaitMs +
        qint64(commandCharacters) * (t.commandPauseMs + t.commandWriteMs);
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

// --- text bootloader exchange -----------------------------------------------------------------

bool KesFirmware::sendText(const QByteArray &text)
{
    return m_text->sendText(text);
}

bool KesFirmware::catchBootloader(bool &packetBootloader)
{
    return m_text->catchBootloader(packetBootloader);
}

bool KesFirmware::sendLoadCommand()
{
    return m_text->sendLoadCommand();
}

bool KesFirmware::transferImage(const QString &path)
{
    return m_text->transferImage(path);
}

bool KesFirmware::startApplication(bool factoryReset)
{
    return m_text->startApplication(factoryReset);
}

void KesFirmware::abortRecovery(const QString &message)
{
    m_text->abortRecovery(message);
}

void KesFirmware::abortCalibration(const QString &message)
{
    m_text->abortCalibration(message);
}

// --- packet bootloader exchange ---------------------------------------------------------------

bool KesFirmware::transferImageByPacket(const QString &path)
{
    return m_packet->transferImage(path);
}

bool KesFirmware::leavePacketBootloader(bool factoryReset)
{
    return m_packet->leave(factoryReset);
}

// --- calibration ------------------------------------------------------------------------------

int KesFirmware::calibrationKind(const QString &modelName)
{
    return CalibrationSequence::kind(modelName);
}

bool KesFirmware::calibrationLoad()
{
    return m_calibration->load();
}

bool KesFirmware::calibrationGo()
{
    return m_calibration->go();
}

bool KesFirmware::calibration(QString port_name, QString device_name)
{
    return m_calibration->start(port_name, device_name);
}

bool KesFirmware::calibration_next()
{
    return m_calibration->next();
}

void KesFirmware::calibration_cancel()
{
    m_calibration->cancel();
}

// --- controller-board probe -------------------------------------------------------------------

int KesFirmware::probeBridge(const QString &portName)
{
    QSerialPort *port = serialPort();
    port->setPortName(portName);
    port->setBaudRate(kes::hostBaudRate, QSerialPort::AllDirections);
    KesProtocol2 *protocol = protocol2();
    protocol->setBaudrate(kes::hostBaudRate);
    protocol->setLatency(std::max(networkDelay(), m_timing.probeLatencyMs));
    // The pause before the second ping is also the time a late answer to the first is waited
    // for; the protocol's own grace for late answers would otherwise follow it.
    const int lateReplyGraceMs = protocol->lateReplyGraceMs();
    protocol->setLateReplyGraceMs(m_timing.probeRetryMs);

    int answer = 0;
    if (port->open(QIODevice::ReadWrite)) {
        setOpenFlag(true);
        setProtocolVersion(kes::Protocol::Version2);
        ushort model = 0;
        uchar firmware = 0;
        uchar error = 0;
        int result = ping(uchar(kes::boardId), model, firmware, error);
        if (result != kes::ResultSuccess || error != 0) {
            pause(m_timing.probeRetryMs);
            model = 0;
            error = 0;
            result = ping(uchar(kes::boardId), model, firmware, error);
        }
        // Only the two board models relay the bus; anything else at ID 200 is a device.
        if (result == kes::ResultSuccess && error == 0 &&
            (model == kes::boardModelNumber || model == kes::miniBoardModelNumber))
            answer = model;
    }
    protocol->setLatency(networkDelay());
    protocol->setLateReplyGraceMs(lateReplyGraceMs);
    closePortQuietly();
    return answer;
}

// --- port helpers -----------------------------------------------------------------------------

bool KesFirmware::cancelled() const
{
    // An owner that stops the thread ends a catch that would otherwise wait for a prompt
    // for ever. Retiring sets the cancel flag too, and nothing clears it once retired (a
    // retired engine starts no operation).
    return m_cancelRequested.load() || kes::workerStopRequested();
}

bool KesFirmware::portOpen() const
{
    return serialPort()->isOpen();
}

bool KesFirmware::portLost() const
{
    const QSerialPort *port = serialPort();
    if (!port->isOpen())
        return true;
    return port->error() != QSerialPort::NoError && port->error() != QSerialPort::TimeoutError;
}

bool KesFirmware::writeWithin(const QByteArray &bytes, int ms)
{
    QSerialPort *port = serialPort();
    if (!port->isOpen() || port->write(bytes) != bytes.size())
        return false;
    return port->waitForBytesWritten(ms);
}

QByteArray KesFirmware::readWithin(int ms)
{
    QSerialPort *port = serialPort();
    if (!port->isOpen())
        return {};
    if (port->bytesAvailable() == 0 && !port->waitForReadyRead(ms))
        return {};
    return port->readAll();
}

bool KesFirmware::waitFor(const QByteArray &word, bool exact, int tries, int pauseMs, int readMs)
{
    m_rxText.clear();
    bool found = false;
    for (int i = 0; i < tries && !found; ++i) {
        pause(pauseMs);
        m_rxText.append(readWithin(readMs));
        found = exact ? m_rxText.contains(word) : m_rxText.toUpper().contains(word);
    }
    m_rxText = m_rxText.simplified();
    return found;
}

bool KesFirmware::waitForText(const QByteArray &word)
{
    return waitFor(word, false, 10, m_timing.textPauseMs, m_timing.textReadMs);
}

bool KesFirmware::waitForExactText(const QByteArray &word)
{
    return waitFor(word, true, 10, m_timing.textPauseMs, m_timing.textReadMs);
}

bool KesFirmware::readImage(const QString &path, QByteArray &image)
{
    // A device file or a huge file would block the engine or exhaust the memory.
    return kes::readBoundedFile(path, maxImageSize, &image);
}

void KesFirmware::clearPort()
{
    if (serialPort()->isOpen())
        serialPort()->clear();
}

void KesFirmware::closePortQuietly()
{
    if (serialPort()->isOpen())
        serialPort()->close();
    setOpenFlag(false);
}
