/*
 * Defines equality for the option records so a caller can compare an edited Options copy with the
 * original, and builds the default dump items. Most comparisons tie the members they list into
 * tuples and compare those element by element, stopping at the first difference. DumpOption
 * instead compares its shared items by content, treats two null references as equal, and checks
 * its item list position by position.
 */
#include "devmodel/options.h"

#include "devmodel/constants.h"

#include <tuple>

namespace kes {

// Each comparison lists the members in declaration order through std::tie, so a member
// added to a record and forgotten here stands out next to its neighbours.

bool operator==(const BridgeEndpoint &a, const BridgeEndpoint &b)
{
    return std::tie(a.address, a.port) == std::tie(b.address, b.port);
}

bool operator==(const PortOption &a, const PortOption &b)
{
    return std::tie(a.dataBits, a.parity, a.stopBits, a.flowControl) ==
           std::tie(b.dataBits, b.parity, b.stopBits, b.flowControl);
}

bool operator==(const ScanOption &a, const ScanOption &b)
{
    // The nested PortOption and the BridgeEndpoint vector compare through their own operators
    // above; vectors compare by size first, then element by element in order.
    return std::tie(a.protocols, a.ports, a.baudrates, a.idStart, a.idEnd, a.bridges, a.port) ==
           std::tie(b.protocols, b.ports, b.baudrates, b.idStart, b.idEnd, b.bridges, b.port);
}

bool operator==(const ControlOption &a, const ControlOption &b)
{
    // The lambda builds the tuple of sixteen fields once for each side instead of writing the list
    // twice.
    const auto fields = [](const ControlOption &o) {
        return std::tie(o.dec, o.hex, o.real, o.torque, o.led, o.position, o.velocity, o.current,
                        o.load, o.temperature, o.voltage, o.pwm, o.hiddenItems, o.tableItems, o.ccw,
                        o.cw);
    };
    return fields(a) == fields(b);
}

bool operator==(const GraphItem &a, const GraphItem &b)
{
    // scale is a double compared exactly, so values that differ only by rounding count as a
    // change.
    return std::tie(a.color, a.name, a.yAxis, a.scale, a.offset) ==
           std::tie(b.color, b.name, b.yAxis, b.scale, b.offset);
}

bool operator==(const GraphOption &a, const GraphOption &b)
{
    // items compares element by element through GraphItem's operator, so a reordered graph list
    // counts as changed.
    return std::tie(a.items, a.interval, a.withAging, a.speedMode, a.printMode, a.readAddress,
                    a.readLength, a.markerWidth, a.markerColor, a.markerValue, a.itemNames) ==
           std::tie(b.items, b.interval, b.withAging, b.speedMode, b.printMode, b.readAddress,
                    b.readLength, b.markerWidth, b.markerColor, b.markerValue, b.itemNames);
}

bool operator==(const MultiGraphItem &a, const MultiGraphItem &b)
{
    return std::tie(a.color, a.id, a.name, a.yAxis) == std::tie(b.color, b.id, b.name, b.yAxis);
}

bool operator==(const MultiGraphOption &a, const MultiGraphOption &b)
{
    return std::tie(a.items, a.interval, a.withMultiAging, a.fast) ==
           std::tie(b.items, b.interval, b.withMultiAging, b.fast);
}

bool operator==(const AgingItem &a, const AgingItem &b)
{
    return std::tie(a.value, a.playTime, a.delayTime) == std::tie(b.value, b.playTime, b.delayTime);
}

bool operator==(const AgingOption &a, const AgingOption &b)
{
    return std::tie(a.mode, a.interval, a.repeat, a.items) ==
           std::tie(b.mode, b.interval, b.repeat, b.items);
}

bool operator==(const MultiAgingItem &a, const MultiAgingItem &b)
{
    return std::tie(a.playTime, a.delayTime, a.values) ==
           std::tie(b.playTime, b.delayTime, b.values);
}

bool operator==(const MultiAgingOption &a, const MultiAgingOption &b)
{
    // ids and items compare in order, so the same IDs in another order count as a change.
    return std::tie(a.mode, a.interval, a.repeat, a.idCount, a.ids, a.items, a.busWatchdog,
                    a.busWatchdogValue) == std::tie(b.mode, b.interval, b.repeat, b.idCount, b.ids,
                                                    b.items, b.busWatchdog, b.busWatchdogValue);
}

bool operator==(const MotionStep &a, const MotionStep &b)
{
    // itemIds takes part, so two steps with equal positions but different IDs from their files
    // compare unequal.
    return std::tie(a.goalPositions, a.profileVelocities, a.profileAccelerations, a.delay,
                    a.itemIds) == std::tie(b.goalPositions, b.profileVelocities,
                                           b.profileAccelerations, b.delay, b.itemIds);
}

bool operator==(const MotionAgingOption &a, const MotionAgingOption &b)
{
    return std::tie(a.motions, a.inPositionInterval, a.repeat, a.degreesOfFreedom, a.ids,
                    a.goalPositionAddress, a.profileVelocityAddress, a.profileAccelerationAddress,
                    a.movingAddress) == std::tie(b.motions, b.inPositionInterval, b.repeat,
                                                 b.degreesOfFreedom, b.ids, b.goalPositionAddress,
                                                 b.profileVelocityAddress,
                                                 b.profileAccelerationAddress, b.movingAddress);
}

bool operator==(const PacketPreset &a, const PacketPreset &b)
{
    return std::tie(a.title, a.value) == std::tie(b.title, b.value);
}

bool operator==(const PacketOption &a, const PacketOption &b)
{
    return std::tie(a.presets, a.autoHeader, a.autoCrc) ==
           std::tie(b.presets, b.autoHeader, b.autoCrc);
}

bool operator==(const PacketMonitorItem &a, const PacketMonitorItem &b)
{
    // modelName and modelNumber are both compared, so a monitor item that differs in either counts
    // as different.
    return std::tie(a.color, a.id, a.name, a.yAxis, a.modelName, a.modelNumber) ==
           std::tie(b.color, b.id, b.name, b.yAxis, b.modelName, b.modelNumber);
}

bool operator==(const PacketMonitorOption &a, const PacketMonitorOption &b)
{
    // The item list is the record's only member.
    return a.items == b.items;
}

bool operator==(const NewsOption &a, const NewsOption &b)
{
    return std::tie(a.date, a.num) == std::tie(b.date, b.num);
}

bool operator==(const ShortcutItem &a, const ShortcutItem &b)
{
    return std::tie(a.command, a.item, a.value, a.key) ==
           std::tie(b.command, b.item, b.value, b.key);
}

bool operator==(const ShortcutOption &a, const ShortcutOption &b)
{
    // itemNames is compared as well, in order, like the shortcut list.
    return std::tie(a.shortcuts, a.itemNames) == std::tie(b.shortcuts, b.itemNames);
}

bool operator==(const TriggerOption &a, const TriggerOption &b)
{
    return std::tie(a.useStart, a.useStop, a.startItem, a.startValue, a.startCondition, a.stopItem,
                    a.stopValue, a.stopCondition, a.itemNames) ==
           std::tie(b.useStart, b.useStop, b.startItem, b.startValue, b.startCondition, b.stopItem,
                    b.stopValue, b.stopCondition, b.itemNames);
}

bool operator==(const LoggingOption &a, const LoggingOption &b)
{
    return std::tie(a.graphUse, a.graphInterval, a.packetUse) ==
           std::tie(b.graphUse, b.graphInterval, b.packetUse);
}

bool operator==(const IdRange &a, const IdRange &b)
{
    return std::tie(a.first, a.last) == std::tie(b.first, b.last);
}

bool operator==(const GroupOption &a, const GroupOption &b)
{
    // QMap equality needs the same model-number keys, each with an equal range vector, every range
    // compared by first and last.
    return a.groups == b.groups;
}

bool operator==(const BackupOption &a, const BackupOption &b)
{
    return std::tie(a.includeId, a.includeBaudrate, a.includeProtocolType, a.filePath,
                    a.restoreAfterUpdate) == std::tie(b.includeId, b.includeBaudrate,
                                                      b.includeProtocolType, b.filePath,
                                                      b.restoreAfterUpdate);
}

DumpOption::DumpOption()
{
    // Pointers to the five named references in the order of dumpItemNames, so slot i receives the
    // item named dumpItemNames[i].
    QSharedPointer<DumpItem> *kinds[] = {&pwm, &current, &velocity, &position, &goal};
    // kinds has five slots, matching the five names the loop runs over.
    for (int i = 0; i < dumpItemNames.size(); ++i) {
        // Copies of the record later share these same objects instead of making their own.
        auto item = QSharedPointer<DumpItem>::create();
        item->color = QColor(curveColors.at(i));
        item->name = dumpItemNames.at(i);
        // order starts as the table row: 0 for PWM up to 4 for Goal.
        item->order = i;
        *kinds[i] = item;
        items.append(item);
    }
}

bool operator==(const DumpItem &a, const DumpItem &b)
{
    return std::tie(a.color, a.name, a.yAxis, a.order, a.checked) ==
           std::tie(b.color, b.name, b.yAxis, b.order, b.checked);
}

namespace {

// Shared items compare by what they hold; two empty references are equal.
bool sameItem(const QSharedPointer<DumpItem> &a, const QSharedPointer<DumpItem> &b)
{
    // When either reference is null they are equal only if both are: null against null is true,
    // null against an item is false.
    if (!a || !b)
        return !a && !b;
    // The same object settles it at once; otherwise color, name, yAxis, order and checked are
    // compared.
    return a == b || *a == *b;
}

} // namespace

bool operator==(const DumpOption &a, const DumpOption &b)
{
    // Comparing the times and the list length first lets the loop below index both lists with one
    // bound.
    if (std::tie(a.dumpTime, a.stepTime, a.intervalTime) !=
            std::tie(b.dumpTime, b.stepTime, b.intervalTime) ||
        a.items.size() != b.items.size())
        return false;
    // Position by position: two lists holding equal items in different orders compare unequal.
    for (int i = 0; i < a.items.size(); ++i) {
        if (!sameItem(a.items.at(i), b.items.at(i)))
            return false;
    }
    // The named references are compared too; when one record is a copy of the other they share the
    // items, and sameItem's identity check settles each one at once.
    return sameItem(a.pwm, b.pwm) && sameItem(a.current, b.current) &&
           sameItem(a.velocity, b.velocity) && sameItem(a.position, b.position) &&
           sameItem(a.goal, b.goal);
}

bool operator==(const GamepadOption &a, const GamepadOption &b)
{
    // The polling rate is the record's only member.
    return a.pollingRate == b.pollingRate;
}

bool operator==(const DevelopOption &a, const DevelopOption &b)
{
    return std::tie(a.readInterval, a.writeInterval, a.networkDelay) ==
           std::tie(b.readInterval, b.writeInterval, b.networkDelay);
}

bool operator==(const Options &a, const Options &b)
{
    // Each topic record goes through its own operator, then the loose texts and the flag; language
    // and the version texts compare as case-sensitive strings.
    return std::tie(a.scan, a.control, a.graph, a.multiGraph, a.aging, a.multiAging, a.motionAging,
                    a.packet, a.packetMonitor, a.news, a.shortcut, a.trigger, a.logging, a.group,
                    a.backup, a.dump, a.gamepad, a.language, a.develop, a.appVersion,
                    a.appBuildDate, a.recoveryPort, a.graphSummary) ==
           std::tie(b.scan, b.control, b.graph, b.multiGraph, b.aging, b.multiAging, b.motionAging,
                    b.packet, b.packetMonitor, b.news, b.shortcut, b.trigger, b.logging, b.group,
                    b.backup, b.dump, b.gamepad, b.language, b.develop, b.appVersion,
                    b.appBuildDate, b.recoveryPort, b.graphSummary);
}

} // namespace kes
