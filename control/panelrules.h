#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/requesterror.h"

#include <QPair>
#include <QString>
#include <QVector>

// The device panel's rules that need no widget: which status bytes report a refused request,
// which operating mode the control table is in, what a joypad position writes and what a mode
// switch writes.
namespace kes {

// The name of the last mode of the model whose Condition holds for the items' current values;
// empty when none does.
QString matchingMode(const ModelInfo &model);

// The item a joypad drives in an operating mode, by name; empty for modes it does not drive.
QString joypadItemName(const QString &modeName);
// The value a joypad position x in [-1, 1] writes to that item: pushing right turns clockwise
// (the direction bit set in wheel mode, a negative goal otherwise).
qint32 joypadValue(const Item &item, const ModelInfo &model, double x);

// The (address, value) writes of a mode's Set text, in order, for the addresses the model has
// an item at.
QVector<QPair<int, int>> modeWrites(const ModelInfo &model, const QString &setText);

} // namespace kes
