/*
 * Builds the scan page: a protocol list, port and baud-rate lists each headed by a Select All row,
 * two ID spin boxes and a range slider. Each list is kept equal to the record's matching list by
 * rebuilding that record list from the checked rows after every toggle. The spin boxes and slider
 * mirror each other, and both write the ID bounds. The constructor fills every control from the
 * record, then runs the three update methods once to write the lists back.
 */
#include "options/scanoptionwidget.h"

#include "comm/serialports.h"
#include "devmodel/constants.h"
#include "devmodel/options.h"
#include "options/portorder.h"
#include "ui_scanoptionwidget.h"
#include "widgets/rangeslider.h"

#include <QHash>
#include <QSerialPortInfo>
#include <QSignalBlocker>

#include <iterator>

namespace {

constexpr int selectAllData = -1;
constexpr int highestId = 252;
// the protocol of each row of the protocol list, top to bottom
constexpr kes::Protocol listedProtocols[] = {kes::Protocol::Version1, kes::Protocol::Version2,
                                             kes::Protocol::Modbus};

// Rows are created unchecked and user-checkable. Data goes into RowDataRole only when given, so
// protocol rows carry none and are identified by position instead.
QListWidgetItem *addCheckRow(QListWidget *list, const QString &text, const QVariant &data = {})
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    if (data.isValid())
        item->setData(ScanOptionWidget::RowDataRole, data);
    return item;
}

bool isSelectAll(const QListWidgetItem *item)
{
    const QVariant data = item->data(ScanOptionWidget::RowDataRole);
    // The type test keeps port rows, whose data is a name string, from ever counting as Select
    // All.
    return data.type() == QVariant::Int && data.toInt() == selectAllData;
}

} // namespace

ScanOptionWidget::ScanOptionWidget(kes::ScanOption *scan, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ScanOptionWidget>())
    , m_scan(scan)
{
    ui->setupUi(this);
    initProtocolList();
    initPortList();
    initBaudrateList();
    initIdRange();
    // Runs after every list is filled and rewrites the record's lists from what is checked, so a
    // stored port that is not listed now is dropped from the record.
    updateProtocols();
    updatePorts();
    updateBaudrates();
}

ScanOptionWidget::~ScanOptionWidget() = default;

// --- the three lists --------------------------------------------------------------------------

void ScanOptionWidget::initProtocolList()
{
    QListWidget *list = ui->protocolListWidget;
    const QStringList rows = {QStringLiteral("Protocol %1").arg(kes::protocolVersion1),
                              QStringLiteral("Protocol %1").arg(kes::protocolVersion2),
                              QStringLiteral("ModbusRTU")};
    // Row i stands for listedProtocols[i], and updateProtocols relies on the same order.
    for (int i = 0; i < rows.size(); ++i)
        addCheckRow(list, rows.at(i))
            ->setCheckState(m_scan->protocols.contains(listedProtocols[i]) ? Qt::Checked
                                                                           : Qt::Unchecked);
    connect(list, &QListWidget::itemClicked, this, &ScanOptionWidget::onProtocolItemClicked);
    connect(list, &QListWidget::itemChanged, this, &ScanOptionWidget::onProtocolItemChanged);
}

void ScanOptionWidget::initPortList()
{
    QHash<QString, QString> descriptions;
    // Descriptions come from Qt's port info and are looked up by name; a port with no description
    // shows its bare name.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        descriptions.insert(info.portName(), info.description());

    QListWidget *list = ui->portListWidget;
    addCheckRow(list, tr("Select All"), selectAllData);
    for (const QString &name : kes::digitSortedPorts(kes::availableSerialPorts())) {
        const QString description = descriptions.value(name);
        const QString text =
            description.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, description);
        addCheckRow(list, text, name)
            ->setCheckState(m_scan->ports.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
    // Ticks Select All when every port row is checked, and also when there are no ports at all.
    updateSelectAll(list);
    // Connected after filling, so the setCheckState calls above run no handlers.
    connect(list, &QListWidget::itemClicked, this, &ScanOptionWidget::onPortItemClicked);
    connect(list, &QListWidget::itemChanged, this, &ScanOptionWidget::onPortItemChanged);
}

void ScanOptionWidget::initBaudrateList()
{
    QListWidget *list = ui->baudrateListWidget;
    addCheckRow(list, tr("Select All"), selectAllData);
    for (const int rate : kes::baudRates)
        addCheckRow(list, QStringLiteral("%1 bps").arg(rate), rate)
            ->setCheckState(m_scan->baudrates.contains(rate) ? Qt::Checked : Qt::Unchecked);
    updateSelectAll(list);
    connect(list, &QListWidget::itemClicked, this, &ScanOptionWidget::onBaudrateItemClicked);
    connect(list, &QListWidget::itemChanged, this, &ScanOptionWidget::onBaudrateItemChanged);
}

void ScanOptionWidget::updateProtocols()
{
    m_scan->protocols.clear();
    // The record's protocols come out in list order, not in the order they were stored.
    for (int row = 0; row < int(std::size(listedProtocols)); ++row)
        if (ui->protocolListWidget->item(row)->checkState() == Qt::Checked)
            m_scan->protocols.append(listedProtocols[row]);
}

void ScanOptionWidget::updatePorts()
{
    m_scan->ports.clear();
    // Starts at row 1 to skip Select All, whose data is -1.
    for (int row = 1; row < ui->portListWidget->count(); ++row) {
        const QListWidgetItem *item = ui->portListWidget->item(row);
        if (item->checkState() == Qt::Checked)
            m_scan->ports.append(item->data(RowDataRole).toString());
    }
}

void ScanOptionWidget::updateBaudrates()
{
    m_scan->baudrates.clear();
    for (int row = 1; row < ui->baudrateListWidget->count(); ++row) {
        const QListWidgetItem *item = ui->baudrateListWidget->item(row);
        if (item->checkState() == Qt::Checked)
            m_scan->baudrates.append(item->data(RowDataRole).toInt());
    }
}

void ScanOptionWidget::updateSelectAll(QListWidget *list)
{
    // Signals are blocked so that setting row 0 does not send itemChanged back into the handlers.
    const QSignalBlocker blocker(list);
    bool all = true;
    // Stops at the first unchecked row. With only the Select All row present, all stays true and
    // the row is checked.
    for (int row = 1; row < list->count() && all; ++row)
        all = list->item(row)->checkState() == Qt::Checked;
    list->item(0)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
}

void ScanOptionWidget::applySelectAll(QListWidget *list, QListWidgetItem *item)
{
    if (!isSelectAll(item)) {
        updateSelectAll(list);
        return;
    }
    // Signals are blocked while every row, including the Select All row itself, takes its state,
    // so the handlers run once for the click and not once per row.
    const QSignalBlocker blocker(list);
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(item->checkState());
}

// --- clicks and check marks -------------------------------------------------------------------

void ScanOptionWidget::onProtocolItemClicked(QListWidgetItem *item)
{
    // Both a click and a check-state change lead to the same update, and m_toggling decides
    // whether this one runs it.
    if (m_toggling.clicked(item))
        updateProtocols();
}

void ScanOptionWidget::onProtocolItemChanged(QListWidgetItem *item)
{
    if (m_toggling.changed(item))
        updateProtocols();
}

void ScanOptionWidget::onPortItemClicked(QListWidgetItem *item)
{
    if (m_toggling.clicked(item))
        portsToggled(item);
}

void ScanOptionWidget::onPortItemChanged(QListWidgetItem *item)
{
    if (m_toggling.changed(item))
        portsToggled(item);
}

void ScanOptionWidget::onBaudrateItemClicked(QListWidgetItem *item)
{
    if (m_toggling.clicked(item))
        baudratesToggled(item);
}

void ScanOptionWidget::onBaudrateItemChanged(QListWidgetItem *item)
{
    if (m_toggling.changed(item))
        baudratesToggled(item);
}

void ScanOptionWidget::portsToggled(QListWidgetItem *item)
{
    applySelectAll(ui->portListWidget, item);
    // The rows are settled first and the record second, so the record sees the rows' final states.
    updatePorts();
}

void ScanOptionWidget::baudratesToggled(QListWidgetItem *item)
{
    applySelectAll(ui->baudrateListWidget, item);
    updateBaudrates();
}

// --- ID range ---------------------------------------------------------------------------------

void ScanOptionWidget::initIdRange()
{
    m_rangeSlider = new RangeSlider(this);
    m_rangeSlider->setObjectName(QStringLiteral("rangeSlider"));
    m_rangeSlider->setMinimumHeight(30);
    ui->idLayout->addWidget(m_rangeSlider);
    // The slider is created here, not in the form, and gets the 0 to 252 ID range before its
    // handles are set.
    m_rangeSlider->setRange(0, highestId);
    m_rangeSlider->show();
    ui->startIdSpinBox->setValue(m_scan->idStart);
    ui->endIdSpinBox->setValue(m_scan->idEnd);
    m_rangeSlider->setMinimumValue(m_scan->idStart);
    m_rangeSlider->setMaximumValue(m_scan->idEnd);
    // Connected only now, so filling the controls writes nothing back.
    connect(ui->startIdSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &ScanOptionWidget::onStartValueChanged);
    connect(ui->endIdSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &ScanOptionWidget::onEndValueChanged);
    connect(m_rangeSlider, &RangeSlider::minimumValueChanged, this,
            &ScanOptionWidget::onMinValueChanged);
    connect(m_rangeSlider, &RangeSlider::maximumValueChanged, this,
            &ScanOptionWidget::onMaxValueChanged);
}

void ScanOptionWidget::onStartValueChanged(int value)
{
    // If the slider reports this change, onMinValueChanged sets the spin box to the value it
    // already holds. A spin box emits nothing when its value is unchanged, so the exchange ends
    // there.
    m_rangeSlider->setMinimumValue(value);
    // Stored as quint8, which holds 0 to 255, so the slider's 0 to 252 range fits.
    m_scan->idStart = quint8(value);
}

void ScanOptionWidget::onEndValueChanged(int value)
{
    m_rangeSlider->setMaximumValue(value);
    m_scan->idEnd = quint8(value);
}

void ScanOptionWidget::onMinValueChanged(int value)
{
    // This is the same exchange from the slider side: the spin box's own change handler writes
    // idStart again with the same value.
    ui->startIdSpinBox->setValue(value);
    m_scan->idStart = quint8(value);
}

void ScanOptionWidget::onMaxValueChanged(int value)
{
    ui->endIdSpinBox->setValue(value);
    m_scan->idEnd = quint8(value);
}
