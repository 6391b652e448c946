#pragma once

// The body of the aging file fuzz target, shared with the regression test that replays kept
// inputs: the same bytes go through the reader of each sequence kind.
#include "dormant/agingfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace agingfuzz {

// the longest list of the record
inline int longestListOf(const kes::AgingOption &record)
{
    return record.items.size();
}

inline int longestListOf(const kes::MultiAgingOption &record)
{
    int longest = std::max(record.ids.size(), record.items.size());
    for (const kes::MultiAgingItem &item : record.items)
        longest = std::max(longest, int(item.values.size()));
    return longest;
}

inline int longestListOf(const kes::MotionAgingOption &record)
{
    int longest = std::max(record.ids.size(), record.motions.size());
    for (const kes::MotionStep &step : record.motions)
        longest = std::max(longest, int(step.goalPositions.size()));
    return longest;
}

template <typename Record> void readKind(const QByteArray &bytes)
{
    Record record;
    if (!kes::readAgingDocument(bytes, &record))
        return;
    // a file may not make the program hold more than the limit in any list
    if (longestListOf(record) > kes::maxAgingCount)
        abort();
    // whatever was read can be written and read again
    Record again;
    if (!kes::readAgingDocument(kes::agingDocument(record), &again))
        abort();
}

} // namespace agingfuzz

inline int fuzzAgingImports(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    agingfuzz::readKind<kes::AgingOption>(bytes);
    agingfuzz::readKind<kes::MultiAgingOption>(bytes);
    agingfuzz::readKind<kes::MotionAgingOption>(bytes);
    return 0;
}
