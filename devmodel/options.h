#pragma once

// The application options: one plain value record, kes::Options, made of one record per
// topic. Default construction gives every member its initial value; copies are deep (all
// members are values, except the dump items, see DumpOption), so a dialog can edit a copy
// and hand it back whole.

#include "devmodel/constants.h"

#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kes {

// --- scan ---------------------------------------------------------------------------------

// One Ethernet bridge to scan over TCP.
struct BridgeEndpoint
{
    QString address; // IPv4 address in dotted form
    quint16 port = 0;
};

// Serial line settings, in the serial port's usual enumerations: data bits 5..8; parity
// none 0, even 2, odd 3, space 4, mark 5; stop bits one 1, two 2, one and a half 3; flow
// control none 0, hardware 1, software 2.
struct PortOption
{
    qint32 dataBits = 8;
    qint32 parity = 0;
    qint32 stopBits = 1;
    qint32 flowControl = 0;
};

// What a scan sweeps; the scan worker receives it by value.
struct ScanOption
{
    QVector<Protocol> protocols; // the protocols to try
    QStringList ports;
    QVector<qint32> baudrates;
    quint8 idStart = 0;
    quint8 idEnd = 252;
    QVector<BridgeEndpoint> bridges;
    PortOption port;
};

// --- control-table panel ------------------------------------------------------------------

struct ControlOption
{
    // Columns of the table.
    bool dec = true;
    bool hex = true;
    bool real = true;
    // Torque and LED controls.
    bool torque = true;
    bool led = true;
    // Status rows.
    bool position = true;
    bool velocity = true;
    bool current = true;
    bool load = true;
    bool temperature = true;
    bool voltage = true;
    bool pwm = true; // not stored in config.xml

    QStringList hiddenItems;
    QStringList tableItems;
    qint32 ccw = 90; // dial limits in degrees
    qint32 cw = -90;
};

// --- graphs -------------------------------------------------------------------------------

struct GraphItem
{
    QColor color;
    QString name; // control-table item name
    qint32 yAxis = 0;
    double scale = 1.0;
    qint32 offset = 0;
};

struct GraphOption
{
    QVector<GraphItem> items;
    qint32 interval = 10; // ms
    bool withAging = false;
    bool speedMode = false;
    bool printMode = false;
    // The block a graph in speed mode reads: its items' lowest address and the span to the
    // end of the furthest item. The graph window writes it before it asks to start.
    qint32 readAddress = 0;
    qint32 readLength = 0;
    // The model has a "Realtime Tick" item and the graph reads it as its first entry.
    bool hasRealtimeTick = false;
    // Y-axis marker.
    double markerWidth = 0.0;
    QColor markerColor;
    double markerValue = 0.0;
    QStringList itemNames; // offered when choosing a graph item
};

struct MultiGraphItem
{
    QColor color;
    qint32 id = 0;
    QString name;
    qint32 yAxis = 0;
};

struct MultiGraphOption
{
    QVector<MultiGraphItem> items;
    qint32 interval = 10; // ms
    bool withMultiAging = false;
    bool fast = false;
};

// --- aging test roads ---------------------------------------------------------------------

struct AgingItem
{
    qint32 value = 0;
    qint32 playTime = 0;
    qint32 delayTime = 0;
};

// The sequence editors keep their records consistent with their tables (idCount and
// degreesOfFreedom equal the number of IDs, one value or device per ID in every row); the
// records themselves enforce nothing, and the defaults count devices they have no IDs for.

struct AgingOption
{
    qint32 mode = 0;      // 0 position, 1 PWM, 2 velocity, 3 current
    qint32 interval = 20; // ms
    qint32 repeat = 0;
    QVector<AgingItem> items;
};

struct MultiAgingItem
{
    qint32 playTime = 0;
    qint32 delayTime = 0;
    QVector<qint32> values; // one per ID
};

struct MultiAgingOption
{
    qint32 mode = 0; // as AgingOption::mode
    qint32 interval = 20;
    qint32 repeat = 0;
    qint32 idCount = 1;
    QVector<qint32> ids;
    QVector<MultiAgingItem> items;
    bool busWatchdog = false;
    qint32 busWatchdogValue = 0;
};

// One step of a motion: per ID (in the order of MotionAgingOption::ids) the goal position,
// profile velocity and profile acceleration, then a delay before the next step.
struct MotionStep
{
    QVector<qint32> goalPositions;
    QVector<qint32> profileVelocities;
    QVector<qint32> profileAccelerations;
    qint32 delay = 0; // ms
    // Each device entry's own ID as its sequence file names it (the editor takes the ID list's),
    // so a file read and written again keeps what it said.
    QVector<qint32> itemIds = {};
};

struct MotionAgingOption
{
    QVector<MotionStep> motions;
    qint32 inPositionInterval = 10;
    qint32 repeat = 0;
    qint32 degreesOfFreedom = 6;
    QVector<qint32> ids;
    qint32 goalPositionAddress = 116;
    qint32 profileVelocityAddress = 112;
    qint32 profileAccelerationAddress = 108;
    qint32 movingAddress = 123;
};

// --- packet tool --------------------------------------------------------------------------

struct PacketPreset
{
    QString title;
    QString value; // the packet as hexadecimal text
};

struct PacketOption
{
    QVector<PacketPreset> presets;
    bool autoHeader = false;
    bool autoCrc = false;
};

struct PacketMonitorItem
{
    QColor color;
    qint32 id = 0;
    QString name;
    qint32 yAxis = 0;
    QString modelName;
    qint32 modelNumber = 0;
};

struct PacketMonitorOption
{
    QVector<PacketMonitorItem> items;
};

// --- news, shortcuts, triggers, logging ---------------------------------------------------

// The last news entry shown to the user.
struct NewsOption
{
    QString date;
    QString num;
};

struct ShortcutItem
{
    QString command; // tool name the key runs
    QString item;    // control-table item of a write-value shortcut
    qint32 value = 0;
    QString key; // key sequence in native text form, e.g. "F1"
};

struct ShortcutOption
{
    QVector<ShortcutItem> shortcuts;
    QStringList itemNames; // items a write-value shortcut may name
};

// Graph start and stop triggers; conditions 0 "Equal to", 1 "Greater than", 2 "Less than".
struct TriggerOption
{
    bool useStart = false;
    bool useStop = false;
    QString startItem;
    qint32 startValue = 0;
    qint32 startCondition = 0;
    QString stopItem;
    qint32 stopValue = 0;
    qint32 stopCondition = 0;
    QStringList itemNames;
};

struct LoggingOption
{
    bool graphUse = false;
    qint32 graphInterval = 1000; // ms
    bool packetUse = false;
};

// --- groups, restore, dump, gamepad, develop ----------------------------------------------

struct IdRange
{
    qint32 first = 0;
    qint32 last = 0;
};

struct GroupOption
{
    QMap<qint32, QVector<IdRange>> groups; // model number -> ID ranges
};

struct BackupOption
{
    bool includeId = false;
    bool includeBaudrate = false;
    bool includeProtocolType = false;
    QString filePath; // the backup file last shown in the restore assistant
    bool restoreAfterUpdate = false;
};

// One kind of dump data as the dump page shows it: a row of its table.
struct DumpItem
{
    QColor color;
    QString name; // one of dumpItemNames
    qint32 yAxis = 0;
    qint32 order = 0; // row in the dump page's table, 0..4
    bool checked = false;
};

// The kinds of dump data, in the order of DumpOption's five references.
inline const QStringList dumpItemNames = {QStringLiteral("PWM"), QStringLiteral("Current"),
                                          QStringLiteral("Velocity"), QStringLiteral("Position"),
                                          QStringLiteral("Goal")};

struct DumpOption
{
    // Creates the five items: named by their kinds, in that order, coloured from the first
    // five curve colours, on Y axis 0 and switched off.
    DumpOption();

    qint32 dumpTime = 1000;   // ms
    qint32 stepTime = 10;     // ms
    qint32 intervalTime = 40; // us
    // The five items are shared, not copied: every copy of the record refers to the same
    // five, and they live as long as one copy does. items holds the same five in any order.
    QSharedPointer<DumpItem> pwm;
    QSharedPointer<DumpItem> current;
    QSharedPointer<DumpItem> velocity;
    QSharedPointer<DumpItem> position;
    QSharedPointer<DumpItem> goal;
    QVector<QSharedPointer<DumpItem>> items;
};

struct GamepadOption
{
    qint32 pollingRate = 50;
};

struct DevelopOption
{
    qint32 readInterval = 100;  // refresh interval of the connected device, ms
    qint32 writeInterval = 100; // handed to the control panel, ms
    qint32 networkDelay = 0;    // extra packet latency of the scan and the packet tool, ms
};

// --- the whole record ---------------------------------------------------------------------

struct Options
{
    ScanOption scan;
    ControlOption control;
    GraphOption graph;
    MultiGraphOption multiGraph;
    AgingOption aging;
    MultiAgingOption multiAging;
    MotionAgingOption motionAging;
    PacketOption packet;
    PacketMonitorOption packetMonitor;
    NewsOption news;
    ShortcutOption shortcut;
    TriggerOption trigger;
    LoggingOption logging;
    GroupOption group;
    BackupOption backup;
    DumpOption dump;
    GamepadOption gamepad;
    QString language;
    DevelopOption develop;
    QString appVersion;
    QString appBuildDate;
    QString recoveryPort;
    bool graphSummary = false;
};

// Member-wise comparison, so a caller can tell whether an edited copy changed anything.
bool operator==(const BridgeEndpoint &a, const BridgeEndpoint &b);
bool operator==(const PortOption &a, const PortOption &b);
bool operator==(const ScanOption &a, const ScanOption &b);
bool operator==(const ControlOption &a, const ControlOption &b);
bool operator==(const GraphItem &a, const GraphItem &b);
bool operator==(const GraphOption &a, const GraphOption &b);
bool operator==(const MultiGraphItem &a, const MultiGraphItem &b);
bool operator==(const MultiGraphOption &a, const MultiGraphOption &b);
bool operator==(const AgingItem &a, const AgingItem &b);
bool operator==(const AgingOption &a, const AgingOption &b);
bool operator==(const MultiAgingItem &a, const MultiAgingItem &b);
bool operator==(const MultiAgingOption &a, const MultiAgingOption &b);
bool operator==(const MotionStep &a, const MotionStep &b);
bool operator==(const MotionAgingOption &a, const MotionAgingOption &b);
bool operator==(const PacketPreset &a, const PacketPreset &b);
bool operator==(const PacketOption &a, const PacketOption &b);
bool operator==(const PacketMonitorItem &a, const PacketMonitorItem &b);
bool operator==(const PacketMonitorOption &a, const PacketMonitorOption &b);
bool operator==(const NewsOption &a, const NewsOption &b);
bool operator==(const ShortcutItem &a, const ShortcutItem &b);
bool operator==(const ShortcutOption &a, const ShortcutOption &b);
bool operator==(const TriggerOption &a, const TriggerOption &b);
bool operator==(const LoggingOption &a, const LoggingOption &b);
bool operator==(const IdRange &a, const IdRange &b);
bool operator==(const GroupOption &a, const GroupOption &b);
bool operator==(const BackupOption &a, const BackupOption &b);
bool operator==(const DumpItem &a, const DumpItem &b);
bool operator==(const DumpOption &a, const DumpOption &b);
bool operator==(const GamepadOption &a, const GamepadOption &b);
bool operator==(const DevelopOption &a, const DevelopOption &b);
bool operator==(const Options &a, const Options &b);

} // namespace kes

Q_DECLARE_METATYPE(kes::ScanOption)
Q_DECLARE_METATYPE(kes::MultiAgingOption)
Q_DECLARE_METATYPE(kes::MotionAgingOption)
Q_DECLARE_METATYPE(kes::Options)
