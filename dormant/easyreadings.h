#pragma once

#include <QString>
#include <QVector>
#include <Qt>

#include <optional>

namespace kes {
struct Item;
struct ModelInfo;
} // namespace kes

// The status display of the simplified device panel without its widgets: which rows a model
// has, the texts of the live values with the switchable fourth column (limits, decimal or
// hexadecimal raw value), the dial's live values and the error-code text. It reads the values
// the owner stored in the model's items. The model must outlive its use.
class EasyReadings
{
public:
    // the status rows, top to bottom
    enum Row { Position, Velocity, Current, Pwm, Load, Temperature, Voltage, RowCount };
    // what the fourth column shows
    enum class Column { Limits, Decimal, Hex };

    void setModel(const kes::ModelInfo *model) { m_model = model; }
    Column column() const { return m_column; }
    // Limits, Decimal, Hex, Limits, ...
    void nextColumn();

    // Whether the model has an item for the row.
    bool hasRow(int row) const;

    // one row's texts
    struct RowText
    {
        int row = 0;
        bool speed = false; // the velocity row shows "Present Speed"
        QString value;
        QString unit; // empty: the unit label keeps its text
        QString fourth;
        Qt::Alignment fourthAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    // The rows to write, in the order they are written (a model with both velocity items
    // writes that row twice and shows the speed).
    QVector<RowText> rows() const;

    // the dial's live values; an empty field leaves the dial as it is
    struct DialValues
    {
        std::optional<int> minLimit;
        std::optional<int> maxLimit;
        std::optional<int> present;
        std::optional<bool> unlimited;
        std::optional<int> goal;
    };
    DialValues dial() const;

    // the error-code button
    struct ErrorCode
    {
        bool set = false;
        QString text;
        QString toolTip;
    };
    ErrorCode errorCode(const kes::Item *item) const;

private:
    const kes::Item *modelItem(const QString &name) const;
    RowText rowText(int row, const kes::Item *item) const;
    QString voltageRange(const kes::Item *item) const;

    const kes::ModelInfo *m_model = nullptr;
    Column m_column = Column::Limits;
};
