/*
 * Turns a device-model item into the texts of the Decimal, Hex, Actual and Unit Scale read-outs,
 * and shows them in a frame of labels. detailTexts does all the reading. It follows an Indirect
 * Data item to its target, widens an unsigned four-byte value, picks the unit and scale
 * alternative from the unit condition, and builds each text. ItemDetail::showItem only puts those
 * texts on its labels, following realElided and realKept and hiding the Unit Scale row when there
 * is no scale.
 */
#include "control/itemdetail.h"

#include "devmodel/itemvalue.h"
#include "devmodel/modelregistry.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

namespace kes {

namespace {

const QLatin1String addrText("addr");

// The alternative of the unit and scale lists that the item's unit condition picks: the first
// whose "addrN&M" test holds, else the last.
int unitIndex(const Item *item, const ModelInfo *model)
{
    // Example: "addr24&4" splits into "addr24" and "4"; if the item at address 24 holds 6, then 6
    // & 4 is nonzero and this alternative is picked. A term without exactly one '&', without the
    // "addr" prefix, or with a part that does not parse is skipped.
    const QStringList conditions = item->unitConditions();
    for (int i = 0; i < conditions.size(); ++i) {
        const QStringList parts = conditions.at(i).split(QLatin1Char('&'));
        if (parts.size() != 2 || !parts[0].startsWith(addrText))
            continue;
        bool okAddress = false;
        bool okMask = false;
        const int address = parts[0].mid(addrText.size()).toInt(&okAddress);
        const quint32 mask = parts[1].toUInt(&okMask);
        // An address with no item makes the term fail, so the search moves on.
        const Item *other = okAddress ? model->itemsByAddress.value(address) : nullptr;
        if (okMask && other && (quint32(other->value) & mask) != 0)
            return i;
    }
    // With no conditions at all this is -1, which the value() lookups in chooseUnit turn into
    // empty strings.
    return conditions.size() - 1;
}

void chooseUnit(const Item *item, const ModelInfo *model, QString *scale, QString *unit)
{
    // Without a unit condition the item's single scale and unit apply.
    if (item->unitCondition().isEmpty()) {
        *scale = item->scale();
        *unit = item->unit();
        return;
    }
    const int j = unitIndex(item, model);
    *scale = item->scales().value(j);
    *unit = item->units().value(j);
}

QString actualText(const Item *item, qint64 v, const QString &scaleText, const QString &unit)
{
    const double scale = scaleText.toDouble();
    double x = double(v) * scale;
    // With a nonzero direction, values at or above it count downward from it and show as negative.
    // Example: direction 1024, v 1030 and scale "0.1" give -(6 x 0.1), printed "-0.60 [unit]".
    if (item->direction() != 0 && v >= qint64(item->direction()))
        x = -(double(v - qint64(item->direction())) * scale);
    // A scale written without '.' prints a whole number, truncated toward zero.
    const QString number = scaleText.contains(QLatin1Char('.'))
                               ? QString::asprintf("%.02f", x)
                               : QString::asprintf("%lld", qint64(x));
    return QStringLiteral("%1 [%2]").arg(number, unit);
}

} // namespace

QString hexText(qint64 value, int length)
{
    const int digits = 2 * length;
    // Masking to the item's width makes the text independent of how a negative 64-bit number
    // would be printed.
    const quint64 mask = digits >= 16 ? ~quint64(0) : ((quint64(1) << (4 * digits)) - 1);
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(quint64(value) & mask, digits, 16, QLatin1Char('0')).toUpper();
}

DetailTexts detailTexts(Item *item, const ModelInfo *model)
{
    DetailTexts t;
    // The returned default has a null shown, which showItem takes as "leave the labels alone".
    if (!item || !model)
        return t;
    qint64 v = item->value;
    const Item *shown = item;
    if (item->name.startsWith(QLatin1String("Indirect Data"))) {
        Item *target = indirectTarget(item, model);
        // Without a target, the indirect item's own value is shown.
        if (target) {
            v = indirectValue(item, target, model);
            shown = target;
        }
    }
    if (shown->length == 4 && !isSigned(shown, model))
        v = qint64(quint32(v));
    t.shown = shown;
    t.value = QString::number(v);
    t.hex = hexText(v, shown->length);

    QString scale;
    QString unit;
    chooseUnit(shown, model, &scale, &unit);
    if (shown->name == QLatin1String("Model Number")) {
        t.real = model->name;
        t.realElided = true;
    } else if (shown->ui == 2 || shown->ui == 3) {
        const QStringList &labels = itemLabels(*shown);
        if (shown->label().isEmpty() || labels.isEmpty()) {
            t.real = QStringLiteral("-----");
        } else {
            const qint64 index = v - qint64(shown->min.toInt());
            if (index < 0) {
                t.real = QCoreApplication::translate("TableWidget", "Error");
            } else if (index < labels.size()) {
                t.real = labels.at(int(index)).trimmed();
                t.realElided = true;
            } else {
                t.realKept = true;
            }
        }
    } else if (!shown->unit().isEmpty() && !shown->scale().isEmpty()) {
        t.real = actualText(shown, v, scale, unit);
    } else {
        t.real = QStringLiteral("-----");
    }

    if (!shown->scale().isEmpty()) {
        // Example: a chosen scale "0.229" prints through %.5g as "0.229 [unit]"; a scale without
        // '.' goes through toInt.
        const QString number = scale.contains(QLatin1Char('.'))
                                   ? QString::asprintf("%.5g", scale.toDouble())
                                   : QString::asprintf("%d", scale.toInt());
        t.scale = QStringLiteral("%1 [%2]").arg(number, unit);
    }
    return t;
}

} // namespace kes

namespace {

QLabel *readOut(QWidget *parent, const char *name)
{
    // Starts at "-----" until an item is shown.
    auto *label = new QLabel(QStringLiteral("-----"), parent);
    label->setObjectName(QLatin1String(name));
    label->setMaximumWidth(160);
    label->setIndent(6);
    label->setStyleSheet(QStringLiteral(
        "QLabel {\n    font:  bold 14px;\n    font-family: Roboto;\n    color: #424242;\n}"));
    return label;
}

QLabel *caption(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

void setElided(QLabel *label, const QString &text)
{
    // The width is the label's width at this call, less its indent.
    const int width = label->width() - label->indent();
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width));
}

} // namespace

ItemDetail::ItemDetail(QWidget *parent)
    : QFrame(parent)
    , m_valueLabel(caption(this, "label_2"))
    , m_hexLabel(caption(this, "label_4"))
    , m_realLabel(caption(this, "label_5"))
    , m_scaleLabel(caption(this, "scaleLabel"))
    , m_value(readOut(this, "value"))
    , m_hex(readOut(this, "hex"))
    , m_real(readOut(this, "real"))
    , m_scale(readOut(this, "scale"))
{
    setObjectName(QStringLiteral("frame"));
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QLabel {\n    font:  bold 14px;\n\tcolor: #424242;\n}"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setSpacing(3);
    const QMargins m = grid->contentsMargins();
    // Keeps the layout's side margins and sets 6 above and below.
    grid->setContentsMargins(m.left(), 6, m.right(), 6);
    const QList<QPair<QLabel *, QLabel *>> rows{{m_valueLabel, m_value},
                                                {m_hexLabel, m_hex},
                                                {m_realLabel, m_real},
                                                {m_scaleLabel, m_scale}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    // Captions use the "TableWidget" translation context, so their translations sit with that
    // context's entries.
    retranslate();
}

void ItemDetail::retranslate()
{
    m_valueLabel->setText(QCoreApplication::translate("TableWidget", "Decimal"));
    m_hexLabel->setText(QCoreApplication::translate("TableWidget", "Hex"));
    m_realLabel->setText(QCoreApplication::translate("TableWidget", "Actual"));
    m_scaleLabel->setText(QCoreApplication::translate("TableWidget", "Unit Scale"));
}

kes::DetailTexts ItemDetail::showItem(kes::Item *item, const kes::ModelInfo *model)
{
    const kes::DetailTexts t = kes::detailTexts(item, model);
    if (!t.shown)
        return t;
    m_value->setText(t.value);
    m_hex->setText(t.hex);
    // With realKept, m_real keeps whatever it showed before.
    if (!t.realKept) {
        if (t.realElided)
            setElided(m_real, t.real);
        else
            m_real->setText(t.real);
    }
    const bool scaled = !t.scale.isEmpty();
    if (scaled)
        m_scale->setText(t.scale);
    // The caption and the value hide together, so the grid never shows a caption without its
    // value.
    m_scaleLabel->setVisible(scaled);
    m_scale->setVisible(scaled);
    return t;
}

void ItemDetail::clear()
{
    for (QLabel *label : {m_value, m_hex, m_real, m_scale})
        label->setText(QStringLiteral("-"));
}

QString ItemDetail::valueText() const
{
    return m_value->text();
}
QString ItemDetail::hexText() const
{
    return m_hex->text();
}
QString ItemDetail::realText() const
{
    return m_real->text();
}
QString ItemDetail::scaleText() const
{
    return m_scale->text();
}
bool ItemDetail::isScaleShown() const
{
    // isHidden reflects the label's own flag, so this stays true while the whole frame is not on
    // screen.
    return !m_scale->isHidden();
}
