#pragma once

#include "devmodel/modelinfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading one device description file into a model record. The file is read as a stream, so
// no nesting can exhaust the stack, and what it may expand into is bounded: the files come
// from the user's own folder too, and one hostile file must not stop the program from
// starting or take all memory. The limits lie far beyond any real model (the largest shipped
// one has under 200 items and 1,000 label entries, four levels deep).
namespace kes {

constexpr int maxDescriptionDepth = 32;                  // element levels, the root included
constexpr qint64 maxDescriptionBytes = 16 * 1024 * 1024; // file size
constexpr qint64 maxDescriptionItems = 10000;            // items, Continue ranges expanded
constexpr qint64 maxDescriptionLabelEntries = 262144;    // label entries of all items together

enum class DescriptionResult {
    Loaded,
    NotADescription, // not well-formed XML or another root element: skipped without a word
    Refused,         // a description beyond the limits or without a model number
};

struct DescriptionRead
{
    DescriptionResult result = DescriptionResult::NotADescription;
    ModelInfo model;
    QStringList visibleNames; // in order of first appearance, each once
    QString refusal;          // why a Refused description was not loaded
};

// Reads a description from the whole text of a file; external is stored in the model. Nothing
// of a description that is not Loaded may be used.
DescriptionRead readDescription(const QByteArray &text, bool external);

} // namespace kes
