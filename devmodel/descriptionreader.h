#pragma once

#include "devmodel/modelinfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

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

// The texts that descriptions have in common: item names, limits, labels, units and scales
// repeat from item to item and from model to model. Descriptions read with the same pool keep
// each distinct text, and each distinct record of an item's rarely set fields, once; the
// models keep them after the pool is gone.
class DescriptionTexts
{
public:
    DescriptionTexts();
    ~DescriptionTexts();
    DescriptionTexts(const DescriptionTexts &) = delete;
    DescriptionTexts &operator=(const DescriptionTexts &) = delete;

    // The kept copy of a text; an absent attribute (a null text) stays null.
    QString text(const QStringRef &ref);
    QString text(QStringView view);
    // Points the item's rarely set fields at the kept record with the same values, so items
    // alike in them (within a model and from model to model) keep one record. A record is
    // copied when one of its items is changed later.
    void shareExtra(Item &item);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// Reads a description from the whole text of a file; external is stored in the model. Nothing
// of a description that is not Loaded may be used.
DescriptionRead readDescription(const QByteArray &text, bool external);
// The same, sharing texts with the other descriptions read with texts.
DescriptionRead readDescription(const QByteArray &text, bool external, DescriptionTexts &texts);

} // namespace kes
