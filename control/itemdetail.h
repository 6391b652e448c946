#pragma once

#include "devmodel/modelinfo.h"

#include <QFrame>
#include <QString>

class QLabel;

namespace kes {

// The read-outs of one item: its value in decimal, in hexadecimal and as an actual quantity
// with its unit, and the unit scale.
struct DetailTexts
{
    QString value;
    QString hex;
    QString real;
    bool realElided = false;     // a name that is cut to the label's width
    bool realKept = false;       // a state past the end of its names: the label keeps its text
    QString scale;               // empty: the item has no scale and the row is hidden
    const Item *shown = nullptr; // the item read (the target of an indirect data item)
};

// The read-outs of the item for the model; the value of an "Indirect Data" item is the value
// of the item it mirrors.
DetailTexts detailTexts(Item *item, const ModelInfo *model);

// "0x00FF": the value in 2 x length upper-case hexadecimal digits, whatever its sign.
QString hexText(qint64 value, int length);

} // namespace kes

// The Decimal, Hex, Actual and Unit Scale read-outs of the selected item.
class ItemDetail : public QFrame
{
    Q_OBJECT

public:
    explicit ItemDetail(QWidget *parent = nullptr);

    // Fills the read-outs and returns what they show.
    kes::DetailTexts showItem(kes::Item *item, const kes::ModelInfo *model);
    // "-" everywhere; the Unit Scale row keeps its visibility.
    void clear();
    void retranslate();

    QString valueText() const;
    QString hexText() const;
    QString realText() const;
    QString scaleText() const;
    bool isScaleShown() const;

private:
    QLabel *m_valueLabel;
    QLabel *m_hexLabel;
    QLabel *m_realLabel;
    QLabel *m_scaleLabel;
    QLabel *m_value;
    QLabel *m_hex;
    QLabel *m_real;
    QLabel *m_scale;
};
