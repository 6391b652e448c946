#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace kes {

// The decisions of the control-table page that need no widget: which editor page shows the
// selected item and with what, what the pages allow, where a read or written value goes, and
// the position ranges the dial and the angle presets are taken from.

// the pages of the editor stack
enum class EditorPage { None, Int, State, Gauge, Angle, Flag, Speed, Ip, Product };

struct EditorChoice
{
    EditorPage page = EditorPage::None;
    // the item the page edits: an "Indirect Data" item's target in its place
    const Item *item = nullptr;
    // the item panel's name label
    QString name;
    // The firmware was checked against the item's version: the label's tooltip follows tooNew.
    bool firmwareChecked = false;
    bool tooNew = false;
    int minimum = 0;
    int maximum = 0;
    bool readOnly = false;
    bool live = false;
    // 1 a limit item, 2 the goal, 3 the present position, 0 any other (the angle page's mode)
    int positionKind = 0;
    // the angle page takes its three preset positions after the setter
    bool anglePresets = false;
};

// The page for an item of the model shown for the device; `multiturn` tells whether the
// device works in a multi-turn mode, which hands position items to the gauge page.
EditorChoice chooseEditor(Item *item, const ModelInfo *model, const DeviceInfo *device,
                          bool multiturn);

// What the five editing pages allow for the selected item (at `address`); an empty field
// leaves the pages as they are.
struct EditorAccess
{
    std::optional<bool> enabled;
    std::optional<bool> writable;
};
EditorAccess editorAccess(const DeviceInfo *device, const ModelInfo *model, const Item *item,
                          int address);

// The page that follows a refreshed value: only pages of read-only kinds do, so a refresh
// never overwrites what the user is typing.
EditorPage refreshedPage(int ui);
// The writable page that a confirmed write of `length` bytes moves.
EditorPage writtenPage(int ui, int length);

// The items of a graph read block: every graphed item the block holds whole takes its bytes
// and its cells are updated.
void takeGraphBlock(ushort address, const QByteArray &block, const GraphReadDatas &graphed,
                    DeviceInfo *device, const ModelInfo *model);

// The dial's range for the model; `known` is false when the model gives none.
struct DialRange
{
    bool known = false;
    int angleRange = 0;
    int minLimit = 0;
    int maxLimit = 0;
    // the dial's own range follows only when it is not empty
    bool setRange = false;
};
DialRange dialRange(const ModelInfo *model);

// The counter-clockwise, centre and clockwise presets of the angle page for a position item:
// a quarter turn either side of the centre of the position range.
std::array<int, 3> anglePresets(const ModelInfo *model, const DeviceInfo *device, const Item *item);

} // namespace kes
