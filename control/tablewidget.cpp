/*
 * Builds and runs the control-table page: a tree view over an ItemProxyModel of the device's item
 * table on the left, and on the right a title, the DeviceHeader, the selected item's name, an
 * ItemDetail and a stack of editor pages. setDevice binds a model and device record, regroups the
 * rows from the stored groups and resets title, mode list, torque switch and dial. A table
 * selection records the item's address and asks kes::chooseEditor which page to show and fill.
 * Reads and write completions come back through refresh and onWriteCompleted, which refresh the
 * read-outs and hand values to a page through showValueOn. Every edit leaves through writeData,
 * and group changes are saved per model number.
 */
#include "control/tablewidget.h"

#include "control/angleeditor.h"
#include "control/defaultview.h"
#include "control/deviceheader.h"
#include "control/editorchoice.h"
#include "control/flageditor.h"
#include "control/gaugeeditor.h"
#include "control/intview.h"
#include "control/ipeditor.h"
#include "control/itemdetail.h"
#include "control/itemproxymodel.h"
#include "control/kesjoypad.h"
#include "control/productview.h"
#include "control/rowgroups.h"
#include "control/rowpresentation.h"
#include "control/speededitor.h"
#include "control/stateeditor.h"
#include "devmodel/constants.h"
#include "devmodel/itemnames.h"
#include "devmodel/tableitemmodel.h"
#include "widgets/kesdial.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Shown on the empty table: setDevice puts it back for a device without a model and clears it when
// the first model is shown.
const QString backgroundStyle =
    QStringLiteral("QTreeView {background-image: url(:image/image/img_main.png);background-repeat: "
                   "no-repeat;background-position: center;}");
// %1 is the font size in pixels; setDevice passes 18 or 14 depending on the model name's length.
const QString titleStyle = QStringLiteral(
    "QLabel { font-family: Roboto; font: bold %1px; background-color: #1565C0; color: white; "
    "border-radius: 5px; }");
// For example, a 30-character model name is longer than 25, so setDevice sets the title in 14 px
// instead of 18.
constexpr int longTitle = 25; // characters that still fit the title in 18 px

// Both blue labels are 258 px wide, the same as the fixed width of the editor stack under them, so
// the right column lines up.
QLabel *blueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(258, 30);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(titleStyle.arg(18));
    return label;
}

} // namespace

TableWidget::TableWidget(kes::ControlOption *control, kes::GroupOption *groups, int writeInterval,
                         QWidget *parent)
    : QWidget(parent)
    , m_control(control)
    , m_groups(groups)
    , m_writeInterval(writeInterval)
{
    // Children that set no locale of their own inherit this one, so the number formatting on the
    // page doesn't follow the system locale.
    setObjectName(QStringLiteral("TableWidget"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // buildLayout has to run first: buildPages adds its pages to m_stack, which buildLayout
    // creates.
    buildLayout();
    buildPages();
    connectHeader();
    // The view keeps this one proxy for its whole life; devices only swap the proxy's source
    // model, so the view's selection model is never replaced.
    m_proxy = new ItemProxyModel(this);
    m_view->setModel(m_proxy);
    retranslate();
}

TableWidget::~TableWidget() = default;

void TableWidget::buildLayout()
{
    auto *page = new QHBoxLayout(this);
    page->setObjectName(QStringLiteral("horizontalLayout_3"));
    page->setContentsMargins(0, 0, 0, 0);

    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("controlView"));
    m_view->setMinimumSize(0, 0);
    // A right click opens the Group/Ungroup menu in onCustomMenuRequested instead of a default
    // menu.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Values change only through the editor pages, never by editing cells in place.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    // groupItems depends on contiguous row selection: it folds one run of neighbouring rows.
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setIndentation(14);
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->header()->setDefaultSectionSize(100);
    m_view->setStyleSheet(backgroundStyle);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            &TableWidget::onCustomMenuRequested);
    // The table takes the room the window gives; the panels on the right keep their width.
    page->addWidget(m_view, 1);

    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("rightLayout"));
    right->setSpacing(6);
    page->addLayout(right);

    // the device header; its quick controls and status rows are the panel's
    m_kesFrame = new QFrame(this);
    m_kesFrame->setObjectName(QStringLiteral("kesFrame"));
    m_kesFrame->setMinimumSize(270, 0);
    m_kesFrame->setFrameShape(QFrame::StyledPanel);
    m_kesFrame->setFrameShadow(QFrame::Raised);
    auto *header = new QVBoxLayout(m_kesFrame);
    header->setSpacing(3);
    header->setContentsMargins(5, 5, 5, 5);
    m_title = blueLabel(m_kesFrame, "title");
    header->addWidget(m_title);
    m_header = new DeviceHeader(m_writeInterval, m_kesFrame);
    header->addWidget(m_header);
    right->addWidget(m_kesFrame);

    auto *controlFrame = new QFrame(this);
    controlFrame->setObjectName(QStringLiteral("controlFrame"));
    controlFrame->setMinimumSize(270, 280);
    controlFrame->setFrameShape(QFrame::StyledPanel);
    controlFrame->setFrameShadow(QFrame::Raised);
    auto *itemPanel = new QVBoxLayout(controlFrame);
    itemPanel->setObjectName(QStringLiteral("verticalLayout_3"));
    itemPanel->setSpacing(3);
    itemPanel->setContentsMargins(5, 5, 5, 5);
    m_name = blueLabel(controlFrame, "name");
    itemPanel->addWidget(m_name);
    m_detail = new ItemDetail(controlFrame);
    itemPanel->addWidget(m_detail);
    m_stack = new QStackedWidget(controlFrame);
    m_stack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_stack->setFixedWidth(258);
    m_stack->setMinimumHeight(100);
    itemPanel->addWidget(m_stack);
    right->addWidget(controlFrame);
}

void TableWidget::buildPages()
{
    // The pages are built once and reused; showEditor refills a page with setItem each time an
    // item is selected.
    m_defaultView = new DefaultView(this);
    m_intView = new IntView(this);
    m_stateEditor = new StateEditor(this);
    m_gaugeEditor = new GaugeEditor(this);
    m_angleEditor = new AngleEditor(this);
    m_flagEditor = new FlagEditor(this);
    m_speedEditor = new SpeedEditor(this);
    m_ipEditor = new IpEditor(this);
    m_productView = new ProductView(this);

    // The six editing pages forward their writes unchanged; the default, integer and product pages
    // only display and are not connected.
    connect(m_stateEditor, &StateEditor::writeData, this, &TableWidget::writeData);
    connect(m_gaugeEditor, &GaugeEditor::writeData, this, &TableWidget::writeData);
    connect(m_angleEditor, &AngleEditor::writeData, this, &TableWidget::writeData);
    connect(m_flagEditor, &FlagEditor::writeData, this, &TableWidget::writeData);
    connect(m_speedEditor, &SpeedEditor::writeData, this, &TableWidget::writeData);
    connect(m_ipEditor, &IpEditor::writeData, this, &TableWidget::writeData);

    for (QWidget *page : std::initializer_list<QWidget *>{
             m_defaultView, m_intView, m_stateEditor, m_gaugeEditor, m_angleEditor, m_flagEditor,
             m_speedEditor, m_ipEditor, m_productView})
        m_stack->addWidget(page);
    // The default page stands until an item is selected; clearDetail returns to it.
    m_stack->setCurrentWidget(m_defaultView);
}

// --- the shown device -------------------------------------------------------------------------

void TableWidget::setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device)
{
    // A null device is ignored completely; the header and the shown device stay as they were.
    if (!device)
        return;
    m_header->setDevice(model, device);
    // A device without a model shows an empty table with the background image, but the header
    // still takes the device.
    if (!model) {
        m_device = device;
        m_model = nullptr;
        m_proxy->setSourceModel(nullptr);
        m_view->setStyleSheet(backgroundStyle);
        m_title->clear();
        clearDetail();
        updateView();
        updateEnabled();
        return;
    }
    // True when no model was shown before: after construction, after clearDevice or after a
    // model-less device. Only then are the background removed and the columns sized.
    const bool sizeColumns = !m_model;
    if (sizeColumns)
        m_view->setStyleSheet(QString());
    m_device = device;
    m_model = model;
    m_proxy->setSourceModel(device->tableModel);
    // Connected once only: the selection model belongs to the view and survives source-model
    // changes, so a second connection would run the handler twice.
    if (!m_selectionConnected) {
        connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TableWidget::onTableSelectionChanged);
        m_selectionConnected = true;
    }
    if (sizeColumns) {
        m_view->setColumnWidth(0, 100);
        // Column 1 starts at 150 px and is then widened or narrowed to its contents.
        m_view->setColumnWidth(1, 150);
        m_view->resizeColumnToContents(1);
    }
    // Rows with address -1 are group rows; they span the first column. This runs again after
    // regrouping because ungroupAll and applyGroups rebuild the rows.
    if (QStandardItemModel *table = device->tableModel)
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0) && table->item(row, 0)->data(kes::addressRole).toInt() == -1)
                m_view->setFirstColumnSpanned(row, QModelIndex(), true);

    updateRowColors();
    // Clears the selected address before the rows are restructured, so no page keeps pointing at
    // an item of the previous device.
    clearDetail();
    m_title->setStyleSheet(titleStyle.arg(model->name.size() > longTitle ? 14 : 18));
    m_title->setText(model->name);
    {
        // The blocker keeps clearing and refilling the mode list from emitting index changes to
        // whatever listens on the header's combo box.
        QComboBox *modes = m_header->modeList();
        const QSignalBlocker block(modes);
        modes->clear();
        for (const kes::ModelMode &mode : model->modes)
            modes->addItem(mode.name);
    }
    // Each of the three holding items sets the switch in turn, a missing one as off, so "Lock"
    // decides what shows until the first refresh announces the device's state.
    for (const QString &name : {kes::itemTorqueEnable, kes::itemMateTorqueEnable, kes::itemLock}) {
        const kes::Item *holding = model->itemsByName.value(name);
        setTorqueSwitch(holding && holding->value != 0);
    }
    // Must follow the torque switch and precede updateEnabled so the header works with this
    // model's dial limits.
    setDialRange();
    updateEnabled();

    QStandardItemModel *table = device->tableModel;
    // Flattens any groups left in the table, then applies those stored for this model number, or
    // none without a GroupOption.
    kes::ungroupAll(table);
    {
        // Blocked so moving rows into groups doesn't run onTableSelectionChanged while the table
        // is half rebuilt.
        const QSignalBlocker block(m_view->selectionModel());
        kes::applyGroups(table, m_groups ? m_groups->groups.value(model->modelNumber)
                                         : kes::RowGroupList());
    }
    if (table)
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0) && table->item(row, 0)->data(kes::addressRole).toInt() == -1)
                m_view->setFirstColumnSpanned(row, QModelIndex(), true);
}

void TableWidget::clearDevice()
{
    // m_remembered is kept, so the device's row comes back through restoreSelection when it is
    // shown again.
    m_device = nullptr;
    m_model = nullptr;
    // The device store deletes the record's item model soon after. A proxy that only hears of
    // the deletion drops its row mapping without a reset, and the view would go on hit-testing
    // and painting indexes into it; letting go now resets the view while the model still lives.
    m_proxy->setSourceModel(nullptr);
    clearDetail();
    m_header->clearDevice();
}

void TableWidget::setDialRange()
{
    const kes::DialRange range = kes::dialRange(m_model);
    // With an unknown range the dial keeps its previous angle range and limits and is only
    // repainted.
    if (range.known) {
        dial()->setAngleRange(range.angleRange);
        dial()->setMinLimit(range.minLimit);
        dial()->setMaxLimit(range.maxLimit);
        // Only some models also move the dial's value range to the limits; otherwise the range
        // stays as it was.
        if (range.setRange)
            dial()->setRange(range.minLimit, range.maxLimit);
    }
    dial()->update();
}

// --- view state -------------------------------------------------------------------------------

void TableWidget::updateView()
{
    // The header is updated even without control options; the value columns are then left as they
    // are.
    m_header->updateView(m_control);
    if (!m_control)
        return;
    // Columns 2, 3 and 4 show the decimal, hexadecimal and real value; each follows its option.
    m_view->setColumnHidden(2, !m_control->dec);
    m_view->setColumnHidden(3, !m_control->hex);
    m_view->setColumnHidden(4, !m_control->real);
}

void TableWidget::updateEnabled()
{
    m_header->updateEnabled();
    updateEditorEnabled();
}

void TableWidget::updateRowColors()
{
    kes::updateRowColors(m_device, m_model);
}

void TableWidget::shadeLockedRows()
{
    kes::shadeLockedRows(m_device, m_model);
}

void TableWidget::onTorqueChanged(bool torque)
{
    // Ignored without a model, since the switch and shading need the model's items; the flag is
    // stored on the device before the switch follows it.
    if (!m_device || !m_model)
        return;
    m_device->torqueEnable = torque;
    setTorqueSwitch(torque);
}

void TableWidget::onMateTorqueChanged(bool mateTorque)
{
    if (!m_device || !m_model)
        return;
    m_device->mateTorqueEnable = mateTorque;
    setTorqueSwitch(mateTorque);
}

void TableWidget::onLockChanged(bool lock)
{
    if (!m_device || !m_model)
        return;
    m_device->lock = lock;
    setTorqueSwitch(lock);
}

void TableWidget::restoreSelection()
{
    // Runs even with no device, so the header and columns are current before any early return.
    updateEnabled();
    updateView();
    if (!m_model || !m_device)
        return;
    // -1 means nothing was remembered for this model: the first row is selected instead. Selecting
    // emits selectionChanged, which fills the editor.
    const int remembered = m_remembered.value(m_model->modelNumber, -1);
    if (remembered == -1) {
        if (m_proxy->rowCount() > 0) {
            m_view->selectionModel()->select(m_proxy->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
            m_view->scrollToTop();
        }
        return;
    }
    // The view is scrolled only when the remembered row still exists in the proxy.
    if (selectAddress(remembered)) {
        m_view->scrollTo(m_view->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
}

bool TableWidget::selectAddress(int address)
{
    if (!m_device)
        return false;
    // The lookup casts the address to 16 bits; a negative address is still refused by the check
    // under it.
    QStandardItem *cell = m_device->addressCells.value(quint16(address));
    if (address < 0 || !cell)
        return false;
    const QModelIndex index = m_proxy->mapFromSource(cell->index());
    // Invalid when the proxy hides the row, for example behind a filter.
    if (!index.isValid())
        return false;
    // Expands the row's group so the selected row is visible.
    m_view->expand(index.parent());
    // Behaves like a click: current index and whole-row selection change, and
    // onTableSelectionChanged fills the editor.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    return true;
}

kes::Item *TableWidget::selectedItem() const
{
    // -1 means no item: nothing selected or a group row.
    if (!m_model || m_selectedAddress < 0)
        return nullptr;
    return m_model->itemsByAddress.value(m_selectedAddress);
}

// --- selection and editor ---------------------------------------------------------------------

void TableWidget::onTableSelectionChanged(const QItemSelection &, const QItemSelection &)
{
    // With several rows selected, only the first one drives the editor.
    const QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    if (!m_model || rows.isEmpty()) {
        clearDetail();
        return;
    }
    m_selectedAddress = rows.first().data(kes::addressRole).toInt();
    // Stored even when it is -1. For example, clicking a group row stores -1, clearDetail follows,
    // and the next restoreSelection selects the first row.
    m_remembered[m_model->modelNumber] = m_selectedAddress;
    if (!selectedItem()) {
        clearDetail();
        return;
    }
    showEditor();
    updateDetail();
    updateEditorEnabled();
}

bool TableWidget::isMultiturn() const
{
    // Callers check m_model first. Operating Mode 4 or 5 counts as multiturn; otherwise the
    // visible mode list must show "Multiturn".
    const kes::Item *mode = m_model->itemsByName.value(QStringLiteral("Operating Mode"));
    if (mode && (mode->value == 4 || mode->value == 5))
        return true;
    const QComboBox *modes = m_header->modeList();
    return !modes->isHidden() && modes->currentText() == QLatin1String("Multiturn");
}

void TableWidget::showEditor()
{
    kes::Item *item = selectedItem();
    if (!m_device || !m_model || !item)
        return;
    const kes::EditorChoice c = kes::chooseEditor(item, m_model, m_device, isMultiturn());
    m_name->setText(c.name);
    // The tooltip changes only when the firmware was checked: it names the minimum version when
    // the item is too new and is emptied otherwise.
    if (c.firmwareChecked)
        m_name->setToolTip(
            c.tooNew
                ? tr("Supported by Firmware version %1 or higher.").arg(c.item->minimumVersion())
                : QString());
    switch (c.page) {
    case kes::EditorPage::Product:
        m_productView->setModelName(m_model->name);
        m_stack->setCurrentWidget(m_productView);
        break;
    case kes::EditorPage::Int:
        m_intView->setValue(c.item->value);
        m_stack->setCurrentWidget(m_intView);
        break;
    case kes::EditorPage::State:
        m_stateEditor->setItem(m_device, c.item, c.minimum, c.maximum, c.readOnly, c.live);
        m_stack->setCurrentWidget(m_stateEditor);
        break;
    case kes::EditorPage::Gauge:
        m_gaugeEditor->setItem(m_device, m_writeInterval, c.item, c.minimum, c.maximum, c.readOnly,
                               c.live);
        m_stack->setCurrentWidget(m_gaugeEditor);
        break;
    case kes::EditorPage::Angle:
        // The angle page takes its range and limits from the dial, not from the chosen minimum and
        // maximum.
        m_angleEditor->setItem(m_device, m_writeInterval, c.item, dial()->minimum(),
                               dial()->maximum(), dial()->minLimit(), dial()->maxLimit(),
                               dial()->angleRange(), c.positionKind, c.readOnly, c.live);
        // Only some items get the three preset positions worked out from the model and device.
        if (c.anglePresets) {
            const std::array<int, 3> presets = kes::anglePresets(m_model, m_device, c.item);
            m_angleEditor->setPresetPositions(presets[0], presets[1], presets[2]);
        }
        m_stack->setCurrentWidget(m_angleEditor);
        break;
    case kes::EditorPage::Flag:
        m_flagEditor->setItem(m_device, c.item, c.readOnly, c.live);
        m_stack->setCurrentWidget(m_flagEditor);
        break;
    case kes::EditorPage::Speed:
        m_speedEditor->setItem(m_device, m_writeInterval, c.item, c.minimum, c.maximum, c.readOnly,
                               c.live);
        m_stack->setCurrentWidget(m_speedEditor);
        break;
    case kes::EditorPage::Ip:
        m_ipEditor->setItem(c.item);
        m_stack->setCurrentWidget(m_ipEditor);
        break;
    // No page fits: the stack keeps showing its current page.
    case kes::EditorPage::None:
        break;
    }
}

void TableWidget::updateEditorEnabled()
{
    // Either part may be empty; an empty part leaves the pages' current state alone.
    const kes::EditorAccess access =
        kes::editorAccess(m_device, m_model, selectedItem(), m_selectedAddress);
    if (access.enabled) {
        // The IP editor and the display pages are not in this list and never follow the access
        // rules.
        for (QWidget *page : std::initializer_list<QWidget *>{
                 m_stateEditor, m_gaugeEditor, m_angleEditor, m_flagEditor, m_speedEditor})
            page->setEnabled(*access.enabled);
    }
    if (!access.writable)
        return;
    m_stateEditor->setWritable(*access.writable);
    m_gaugeEditor->setWritable(*access.writable);
    m_angleEditor->setWritable(*access.writable);
    m_flagEditor->setWritable(*access.writable);
    m_speedEditor->setWritable(*access.writable);
}

// --- read-outs --------------------------------------------------------------------------------

void TableWidget::updateDetail()
{
    kes::Item *item = selectedItem();
    if (!m_device || !m_model || !item)
        return;
    // The item whose value is shown may differ from the selected one; its own ui kind picks the
    // page that receives the value.
    const kes::DetailTexts t = m_detail->showItem(item, m_model);
    const kes::Item *shown = t.shown;
    if (!shown)
        return;
    // The shown value is turned into a 64-bit integer before the page narrows it.
    showValueOn(kes::refreshedPage(shown->ui), t.value.toLongLong());
}

// Hands a value read from or written to the device to a page of the editor stack.
void TableWidget::showValueOn(kes::EditorPage page, qint64 v)
{
    switch (page) {
    case kes::EditorPage::Int:
        // Values are cut to int here; only the flag page narrows further.
        m_intView->setValue(int(v));
        break;
    case kes::EditorPage::State:
        m_stateEditor->updateValue(int(v));
        break;
    case kes::EditorPage::Gauge:
        m_gaugeEditor->updateValue(int(v));
        break;
    case kes::EditorPage::Angle:
        m_angleEditor->updateValue(int(v));
        break;
    case kes::EditorPage::Flag:
        // The flag page gets the low byte only: for example, 0x1234 reaches it as 0x34.
        m_flagEditor->updateValue(int(v & 0xFF));
        break;
    case kes::EditorPage::Speed:
        m_speedEditor->updateValue(int(v));
        break;
    // Product, IP and None pages take no refreshed value.
    default:
        break;
    }
}

void TableWidget::clearDetail()
{
    // Resets the selection to none, so selectedItem returns null until a row is selected again.
    m_selectedAddress = -1;
    m_name->clear();
    m_name->setToolTip(QString());
    m_detail->clear();
    m_intView->setValue(0);
    m_stack->setCurrentWidget(m_defaultView);
}

// The detail goes first, so the page shows the new value before the header's live state is
// updated.
void TableWidget::refresh()
{
    updateDetail();
    updateStatus();
}

// The three entry points differ only in the written length in bytes, which writtenPage uses to
// pick the page.
void TableWidget::onWriteCompleted1(ushort address, const kes::Item *item)
{
    onWriteCompleted(address, item, 1);
}

void TableWidget::onWriteCompleted2(ushort address, const kes::Item *item)
{
    onWriteCompleted(address, item, 2);
}

void TableWidget::onWriteCompleted4(ushort address, const kes::Item *item)
{
    onWriteCompleted(address, item, 4);
}

void TableWidget::onWriteCompleted(ushort address, const kes::Item *item, int length)
{
    // The dial's hold-off ends before anything else, so updateStatus lets it follow the device
    // again.
    m_header->endHoldOff();
    updateStatus();
    updateDetail();
    // For example, a write to address 30 while 24 is selected refreshes status and detail but
    // leaves the page untouched.
    if (!item || int(address) != m_selectedAddress)
        return;
    showValueOn(kes::writtenPage(item->ui, length), item->value);
}

void TableWidget::onGraphReadCompleted(ushort address, const QByteArray &block,
                                       const kes::GraphReadDatas &graphed)
{
    if (!m_device || !m_model)
        return;
    // The graphed items take their bytes from the block before the read-outs are refreshed with
    // them.
    kes::takeGraphBlock(address, block, graphed, m_device, m_model);
    updateDetail();
    updateStatus();
}

// --- row groups -------------------------------------------------------------------------------

void TableWidget::onCustomMenuRequested(const QPoint &pos)
{
    if (!m_device || !m_model)
        return;
    // The menu lives on the stack; exec blocks until it closes. groupItems and ungroupItems run
    // their own checks.
    QMenu menu(this);
    menu.addAction(QIcon(QStringLiteral(":image/image/ic_tab_24px.png")), tr("Group"), this,
                   &TableWidget::groupItems);
    menu.addAction(QIcon(QStringLiteral(":image/image/ic_tab_unselected_24px.png")), tr("Ungroup"),
                   this, &TableWidget::ungroupItems);
    menu.exec(m_view->viewport()->mapToGlobal(pos));
}

void TableWidget::groupItems()
{
    if (!m_device || !m_model || !m_device->tableModel)
        return;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    // A single row or an empty selection makes no group.
    if (rows.size() < 2)
        return;
    // The view selects contiguously; fold exactly the top-level run the selection starts, after
    // checking that every row of it is a top-level item row.
    int first = rows.first().row();
    int last = first;
    for (const QModelIndex &row : rows) {
        if (row.parent().isValid())
            return;
        first = std::min(first, row.row());
        last = std::max(last, row.row());
    }
    // For example, rows 3, 4 and 5 give first 3 and last 5, so 3 rows span 3 places and rows 3 to
    // 5 are folded; a gap makes the counts differ and nothing is done.
    if (last - first + 1 != rows.size())
        return;
    QStandardItem *group = kes::groupRows(m_device->tableModel, first, rows.size());
    if (!group)
        return;
    const QModelIndex index = m_proxy->mapFromSource(group->index());
    // The new group row spans the first column like every group row, becomes current and is saved
    // for the model.
    m_view->setFirstColumnSpanned(index.row(), QModelIndex(), true);
    m_view->setCurrentIndex(index);
    saveGroups();
}

void TableWidget::ungroupItems()
{
    if (!m_device || !m_model || !m_device->tableModel)
        return;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    // Only a top-level group row (address -1) can be ungrouped, and only when it is the first
    // selected row.
    if (rows.isEmpty() || rows.first().data(kes::addressRole).toInt() != -1 ||
        rows.first().parent().isValid())
        return;
    const int row = rows.first().row();
    if (!kes::ungroupRow(m_device->tableModel, row))
        return;
    // The row the group took becomes current, so the selection stays where the group was.
    m_view->setCurrentIndex(m_proxy->index(row, 0));
    saveGroups();
}

void TableWidget::saveGroups()
{
    // Groups are stored per model number in the shared GroupOption, so every device of that model
    // gets them in setDevice.
    if (m_groups && m_model && m_device)
        m_groups->groups[m_model->modelNumber] = kes::currentGroups(m_device->tableModel);
}

// --- language ---------------------------------------------------------------------------------

void TableWidget::changeEvent(QEvent *event)
{
    // The base class still handles every event after the page has retranslated.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TableWidget::retranslate()
{
    // The title holds the model name, which is not translated; it is cleared only when no model is
    // shown.
    if (!m_model)
        m_title->clear();
    m_detail->retranslate();
}
