#pragma once

#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Values shared by every module. They are inline variables so that every translation unit
// that includes this header sees them initialised before its own globals, and they never
// change after start-up; any thread may read them.
namespace kes {

// The user's Documents folder as the platform reports it when the program starts.
QString documentsLocation();
// Column titles of the control-table item model, translated in context "QObject" (at start-up
// no translator is installed yet, so they keep their English texts).
QStringList makeTableColumnTitles();

// application-wide values
inline const QString appDataPath = documentsLocation() + QStringLiteral("/Kestrix Quillon2");
inline const QString boardName = QStringLiteral("Nivero");
inline const QString bridgeType = QStringLiteral("Vantrel");
inline const QString languageKorean = QStringLiteral("ko");
inline const QString languageEnglish = QStringLiteral("en");
inline const QVector<int> baudRates = {9600,    57600,   115200,  1000000,
                                       2000000, 3000000, 4000000, 4500000};

// packet protocols: the texts are what config.xml, packet logs and the screen show
inline const QString protocolVersion1 = QStringLiteral("1.0");
inline const QString protocolVersion2 = QStringLiteral("2.0");
inline const QString protocolModbus = QStringLiteral("MODBUS");

// The protocol records and interfaces carry; the texts above only where a file or the user
// sees it. Unknown is also "the transport's current protocol" in a request.
enum class Protocol { Unknown, Version1, Version2, Modbus };
Protocol protocolOf(const QString &text);
QString protocolText(Protocol protocol);

// How a found device is reached; the numbers are those of the record and the scan.
enum ConnectionType : qint32 {
    SerialConnection = 0,
    TcpBridgeConnection = 1,
    ModbusRtuConnection = 2,
    ModbusTcpConnection = 3,
};

// fixed bus IDs, model numbers and rates
constexpr int boardId = 200;                  // the controller board's own ID on the bus
constexpr int bridgeId = 252;                 // the Ethernet bridge's own ID
constexpr int broadcastId = 254;              // every device on the bus; the bootloaders' ID too
constexpr int highestDeviceId = 252;          // no device answers from an ID above this
constexpr quint16 boardModelNumber = 400;     // the controller board when it is listed as a device
constexpr quint16 miniBoardModelNumber = 450; // the small controller board, listed the same way
constexpr int hostBaudRate = 57600;           // host to controller board, and every bootloader
constexpr int modbusProtocolType = 10;        // the "Protocol Type" value that selects Modbus RTU
// The board that the scan's board probe hears but does not report; the scan behind it runs as
// behind the controller board.
constexpr quint16 silentBoardModel = miniBoardModelNumber;

// A protocol 1.0 device answers only the first this many bytes of its control table.
constexpr int protocol1TableLimit = 200;

// the controller board's own registers and timing
constexpr int boardBaudAddress = 12;   // the bus rate (protocol 2.0 code) the board relays at
constexpr int boardRebootAddress = 21; // a reboot request for the board
constexpr int boardRebootToLoader = 4; // the request there that starts the board's bootloader
// Packets that pass through the board wait at least this long (ms) for their reply.
constexpr int boardMinLatencyMs = 200;

// the Ethernet bridge's own register
constexpr int kBridgeBaudAddress = 8; // the bus rate (protocol 2.0 code) the bridge relays at

// baud-rate register codes; a code or rate missing from a map reads as 0 through value()
inline const QMap<int, int> baudRegister1 = {{0, 2000000}, {1, 1000000}, {16, 115200},
                                             {34, 57600},  {207, 9600},  {252, 3000000}};
inline const QMap<int, int> baudRegister2 = {{0, 9600},    {1, 57600},   {2, 115200},  {3, 1000000},
                                             {4, 2000000}, {5, 3000000}, {6, 4000000}, {7, 4500000},
                                             {8, 6000000}, {9, 10500000}};
inline const QMap<int, int> baudCode2 = {{9600, 0},    {57600, 1},   {115200, 2},  {1000000, 3},
                                         {2000000, 4}, {3000000, 5}, {4000000, 6}, {4500000, 7},
                                         {6000000, 8}, {10500000, 9}};

// device status errors: Modbus exception code - 1, protocol 1.0 status bit, protocol 2.0
// error number - 1; the status-bar buttons show them translated in the context "ErrorButton"
inline const QStringList modbusErrorNames = {
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Function")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Address")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Value")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Device Failure")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "ACK")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Device Busy")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Negative ACK")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Parity"))};
inline const QStringList protocol1ErrorNames = {
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Input Voltage")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Angle Limit")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Overheating")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Range")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Checksum")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Overload")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Instruction")),
    QString()};
inline const QStringList protocol2ErrorNames = {
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Result Fail")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Instruction")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "CRC")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Data Range")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Data Length")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Data Limit")),
    QStringLiteral(QT_TRANSLATE_NOOP("ErrorButton", "Access")),
    QString()};

// hardware-error names as the item labels write them, with their short forms
inline const QMap<QString, QString> hardwareErrorShortNames = {
    {QStringLiteral("Input voltage error"), QStringLiteral("VOLT")},
    {QStringLiteral("Motor hall sensor error"), QStringLiteral("HALL")},
    {QStringLiteral("Overheating error"), QStringLiteral("OT")},
    {QStringLiteral("Motor encoder error"), QStringLiteral("ENC")},
    {QStringLiteral("Electronical shock error"), QStringLiteral("ES")},
    {QStringLiteral("Overload error"), QStringLiteral("OL")},
    {QStringLiteral("Bus Watchdog error"), QStringLiteral("WDOG")}};

// tool names, also the shortcut commands
inline const QString toolKnowbase = QStringLiteral("Knowbase");
inline const QString toolScan = QStringLiteral("Scan");
inline const QString toolConnect = QStringLiteral("Connect");
inline const QString toolOptions = QStringLiteral("Options");
inline const QString toolGraph = QStringLiteral("Graph");
inline const QString toolPacket = QStringLiteral("Packet");
inline const QString toolRecovery = QStringLiteral("Recovery");
inline const QString toolUpdate = QStringLiteral("Update");
inline const QString toolAbout = QStringLiteral("About");
inline const QString toolLoadControlTable = QStringLiteral("Load Control Table");
inline const QStringList toolNames = {
    toolKnowbase, toolScan,     toolConnect, toolOptions, toolGraph,
    toolPacket,   toolRecovery, toolUpdate,  toolAbout,   toolLoadControlTable};
// the write-value shortcut command
inline const QString commandWrite = QStringLiteral("Write");

// checkable push buttons of the control panel and the self-diagnosis dialog
inline const QString buttonStyleDark = QStringLiteral(
    "QPushButton { color: black; background-color: #9EA7AA; } QPushButton:checked { color: "
    "white; background-color: #FF4081; }");
inline const QString buttonStyleLight = QStringLiteral(
    "QPushButton { color: #656D78; background-color: #B9C0C2; } QPushButton:checked { color: "
    "white; background-color: #FF91B7; }");

// device types of the descriptions that code tests (the bridge is bridgeType above)
inline const QString deviceTypeProtocol1 = QStringLiteral("Kestrix1");
inline const QString deviceTypeProtocol2 = QStringLiteral("Kestrix2");
inline const QString deviceTypeController = QStringLiteral("Controller2");

} // namespace kes

#include "devmodel/itemnames.h"

namespace kes {

// item-name lists and colours
inline const QStringList graphItemNames = {
    itemGoalPosition,       itemGoalCurrent,         itemGoalPwm,           itemGoalVelocity,
    itemGoalTorque,         itemPresentPosition,     itemPresentCurrent,    itemPresentPwm,
    itemPresentVelocity,    itemPresentSpeed,        itemPresentLoad,       itemVelocityTrajectory,
    itemPositionTrajectory, itemPresentInputVoltage, itemPresentTemperature};
inline const QStringList shortcutItemNames = {itemGoalPosition, itemGoalCurrent, itemGoalPwm,
                                              itemGoalVelocity, itemTorqueEnable};
inline const QStringList curveColors = {
    QStringLiteral("#FF0000"), QStringLiteral("#00FF00"), QStringLiteral("#0000FF"),
    QStringLiteral("#FFFF00"), QStringLiteral("#FF00FF"), QStringLiteral("#00FFFF"),
    QStringLiteral("#FF8000"), QStringLiteral("#8000FF"), QStringLiteral("#FF8080"),
    QStringLiteral("#0080FF"), QStringLiteral("#ED5466"), QStringLiteral("#54ED7F"),
    QStringLiteral("#5D9CEC"), QStringLiteral("#F8FFAF"), QStringLiteral("#EC87BF"),
    QStringLiteral("#54EDDB"), QStringLiteral("#FFCE55"), QStringLiteral("#AC92ED"),
    QStringLiteral("#FFAB00"), QStringLiteral("#AFC0E8")};

// "Address", "Item", "Decimal", "Hex", "Actual"
inline const QStringList tableColumnTitles = makeTableColumnTitles();

// Model tables: the models that support calibration (their description names) and the
// catalogue of the firmware list, (series label, model name) with the pairs of one series
// next to each other and the controller board last.
inline const QStringList calibrationModels = {QStringLiteral("Brisk B20"),
                                              QStringLiteral("Corvan D30")};
inline const QVector<QPair<QString, QString>> modelCatalogue = {
    {QStringLiteral("Arvo"), QStringLiteral("Arvo A10")},
    {QStringLiteral("Brisk"), QStringLiteral("Brisk B20")},
    {QStringLiteral("Corvan"), QStringLiteral("Corvan D30")},
    {QStringLiteral("Lumo"), QStringLiteral("Lumo L5")},
    {QStringLiteral("Vantrel"), QStringLiteral("Vantrel E1")},
    {QStringLiteral("Nivero"), QStringLiteral("Nivero Mini")},
    {QStringLiteral("Nivero"), QStringLiteral("Nivero")}};

} // namespace kes

Q_DECLARE_METATYPE(kes::Protocol)
