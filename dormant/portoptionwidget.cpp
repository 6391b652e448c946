/*
 * Maps each combo box's index to a serial-line value through a fixed table. The constructor turns
 * stored values into indexes with indexOf, and each index change writes the table's value back
 * with valueOf. setupUi connects the slots by name, so a constructor call that changes a box's
 * index already stores that entry's value.
 */
#include "dormant/portoptionwidget.h"

#include "devmodel/options.h"
#include "ui_portoptionwidget.h"

namespace {

// Entry of each list to the serial port's value; a value that no entry shows selects the
// list's default entry.
constexpr int dataBitsValues[] = {5, 6, 7, 8};
constexpr int parityValues[] = {0, 2, 3, 4, 5};
constexpr int stopBitsValues[] = {1, 2};
constexpr int flowValues[] = {0, 1, 2};

// An out-of-range index, such as -1 from an emptied box, gives the fallback.
template <size_t N> int valueOf(const int (&values)[N], int index, int fallback)
{
    return index >= 0 && index < int(N) ? values[index] : fallback;
}

template <size_t N> int indexOf(const int (&values)[N], int value, int fallback)
{
    // A linear search over at most five entries; the first match wins.
    for (size_t i = 0; i < N; ++i) {
        if (values[i] == value)
            return int(i);
    }
    return fallback;
}

} // namespace

PortOptionWidget::PortOptionWidget(kes::PortOption *option, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PortOptionWidget>())
    , m_option(option)
{
    ui->setupUi(this);
    // Example: a stored dataBits of 9 matches no entry, so index 3 (8 bits) is shown, and the slot
    // stores 8 if that changes the box's index.
    ui->dataBitsCombo->setCurrentIndex(indexOf(dataBitsValues, m_option->dataBits, 3));
    ui->parityCombo->setCurrentIndex(indexOf(parityValues, m_option->parity, 0));
    ui->stopBitsCombo->setCurrentIndex(indexOf(stopBitsValues, m_option->stopBits, 0));
    ui->flowCombo->setCurrentIndex(indexOf(flowValues, m_option->flowControl, 0));
}

PortOptionWidget::~PortOptionWidget() = default;

void PortOptionWidget::on_dataBitsCombo_currentIndexChanged(int index)
{
    m_option->dataBits = valueOf(dataBitsValues, index, 8);
}

void PortOptionWidget::on_parityCombo_currentIndexChanged(int index)
{
    m_option->parity = valueOf(parityValues, index, 0);
}

void PortOptionWidget::on_stopBitsCombo_currentIndexChanged(int index)
{
    m_option->stopBits = valueOf(stopBitsValues, index, 1);
}

void PortOptionWidget::on_flowCombo_currentIndexChanged(int index)
{
    m_option->flowControl = valueOf(flowValues, index, 0);
}
