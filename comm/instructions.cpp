/*
 * Maps instruction codes to the names the packet window shows and back, through one fixed table.
 * instructionName() returns the first row whose code matches, skipping rows marked
 * protocol-2.0-only when protocol2 is false. instructionCode() matches the exact, case-sensitive
 * name and ignores the protocol. Codes that have no table row (restart, sysWrite, backup, shuffle)
 * get an empty name.
 */
#include "comm/instructions.h"

namespace kes {

namespace {

struct NamedInstruction
{
    uchar code;
    const char *name;
    bool protocol2Only;
};

constexpr NamedInstruction namedInstructions[] = {
    {instruction::ping, "Ping", false},
    {instruction::read, "Read", false},
    {instruction::write, "Write", false},
    {instruction::regWrite, "Reg Write", false},
    {instruction::action, "Action", false},
    {instruction::factoryReset, "Factory Reset", false},
    {instruction::reboot, "Reboot", false},
    {instruction::clear, "Clear", false},
    {instruction::status, "Status", false},
    {instruction::syncRead, "Sync Read", false},
    {instruction::syncWrite, "Sync Write", false},
    {instruction::bulkRead, "Bulk Read", false},
    {instruction::bulkWrite, "Bulk Write", false},
    {instruction::fastSyncRead, "Fast Sync Read", true},
    {instruction::fastBulkRead, "Fast Bulk Read", true},
};

} // namespace

QString instructionName(int code, bool protocol2)
{
    for (const NamedInstruction &row : namedInstructions)
        if (row.code == code && (protocol2 || !row.protocol2Only))
            return QString::fromLatin1(row.name);
    return QString();
}

int instructionCode(const QString &name)
{
    for (const NamedInstruction &row : namedInstructions)
        if (name == QLatin1String(row.name))
            return row.code;
    // A name that matches no row, including an empty one, falls through to -1.
    return -1;
}

} // namespace kes
