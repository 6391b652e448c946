/*
 * Builds and drives the device header in code: the constructor stacks four sections (reset and
 * reboot buttons, a frame holding a dial-or-joypad stack with mode, torque, LED and hybrid
 * controls, two error rows, and a six-row status view), then sets their texts. The page first
 * passes a model and a device through setDevice; they are read but not owned. It then calls
 * updateView, updateEnabled and updateStatus, which look items up by name in the model and show,
 * enable or fill controls from them. User actions leave as signals; the only state the header
 * writes itself is the LED colour, which it stores on the device. A hold-off flag is set by dial
 * moves and cleared by a timer or by endHoldOff; while it is set, refreshes do not overwrite a
 * dial being dragged.
 */
#include "control/deviceheader.h"

#include "control/kesjoypad.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"
#include "devmodel/itemvalue.h"
#include "devmodel/modelregistry.h"
#include "widgets/kesdial.h"
#include "widgets/togglebutton.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// How long the dial ignores the device's goal position after a move. Each move restarts the timer,
// so a steady drag keeps the hold-off until 250 ms pass without movement or endHoldOff runs.
constexpr int holdOffMs = 250;
// A step count this large no longer fits a dial range of plus and minus half of it.
constexpr qint64 largestSteps = 2147483646;
// Half of largestSteps (2147483646 / 2 = 1073741823). onGearRatioChanged falls back to the range
// -1073741823..1073741823 when the step count is negative or too large.
constexpr int widestHalfRange = 1073741823;

// Shared by the Error Code label and the eight error-bit buttons; a checked button switches to the
// highlight colours.
const QString flatButtonStyle = QStringLiteral(
    "QPushButton { border: none; background-color: #9ea7aa; color: black; font-family: Roboto; "
    "font: bold 10px; padding: 0px; border-radius: 0px; }"
    "QPushButton:checked { background-color: #FF4081; color: white; }");
// For the error-code value button, which showErrorCode checks while the code is non-zero.
const QString codeButtonStyle = QStringLiteral(
    "QPushButton { border: none; background-color: #B9C0C2; color: black; font-family: Roboto; "
    "font: bold 12px; padding: 0px; border-radius: 0px; }"
    "QPushButton:checked { background-color: #FF91B7; color: white; }");
// The Clear button is not checkable, so it gets hover and pressed states instead of a checked one.
const QString clearButtonStyle = QStringLiteral(
    "QPushButton { border: none; background-color: #9ea7aa; color: black; font-family: Roboto; "
    "font: bold 10px; padding: 0px; border-radius: 0px; }"
    "QPushButton:hover { background-color: #1E88E5; color: white; }"
    "QPushButton:pressed { background-color: #1976D2; color: white; }");
const QString statusViewStyle = QStringLiteral(
    "QTreeView {\n    font: bold 12px;\n\tbackground: white;\n\tcolor: #424242;\n}\n\n"
    "QTreeView::item {\n\tpadding: 2px 0;\n}");

// Every DeviceHeader shares this one chooser, created on first use. While it is empty, setColor
// falls back to QColorDialog.
DeviceHeader::ColorChooser &colorChooser()
{
    static DeviceHeader::ColorChooser chooser;
    return chooser;
}

QPushButton *flatButton(QWidget *parent, const QString &name, const QString &text,
                        const QString &style)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setStyleSheet(style);
    // Same minimum height as plainFrame, so a frame's row never squeezes its buttons.
    button->setMinimumHeight(20);
    // The rows share the header's width: a button's own width hint would make the header, and
    // so the whole right-hand side of the page, wider than its other controls need.
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
    return button;
}

// The fixed 125-pixel width keeps the reset/reboot pair and the two hybrid buttons the same size
// whatever their translated text.
QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, int height)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setFixedSize(125, height);
    return button;
}

QFrame *plainFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setMinimumHeight(20);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// The label sits at the left, and the stretch pushes the toggle and the optional extra widget to
// the right edge, inside 20-pixel side margins.
QHBoxLayout *switchRow(QWidget *label, QWidget *toggle, QWidget *extra = nullptr)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(label);
    row->addStretch();
    row->addWidget(toggle);
    if (extra)
        row->addWidget(extra);
    return row;
}

} // namespace

// Replaces the chooser for all instances; passing an empty function brings the dialog back.
void DeviceHeader::setColorChooser(ColorChooser chooser)
{
    colorChooser() = std::move(chooser);
}

DeviceHeader::DeviceHeader(int writeInterval, QWidget *parent)
    : QWidget(parent)
    , m_writeInterval(writeInterval)
{
    setObjectName(QStringLiteral("deviceHeader"));
    // Created before the dial is built, so onDialMoved always has a timer. Its timeout only clears
    // the flag.
    m_holdOffTimer = new QTimer(this);
    connect(m_holdOffTimer, &QTimer::timeout, this, [this] { m_holdOff = false; });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // Sections stack top to bottom in this order. m_writeInterval is already set by the
    // initializer list, which buildDialFrame needs.
    buildButtons(layout);
    buildDialFrame(layout);
    buildErrorFrames(layout);
    buildStatusView(layout);
    // Must run after every builder, since it writes text into widgets from each section. With no
    // model yet, the velocity row is named Velocity.
    retranslate();
}

DeviceHeader::~DeviceHeader() = default;

void DeviceHeader::buildButtons(QLayout *into)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_resetButton = iconButton(this, "factoryResetButton", ":image/image/ico_factoryRe.png", 24);
    m_rebootButton = iconButton(this, "rebootButton", ":image/image/ico_reboot.png", 24);
    connect(m_resetButton, &QPushButton::clicked, this, &DeviceHeader::reset);
    connect(m_rebootButton, &QPushButton::clicked, this, &DeviceHeader::reboot);
    row->addWidget(m_resetButton);
    row->addWidget(m_rebootButton);
    // The cast assumes a box layout, and the constructor passes its QVBoxLayout; the other
    // builders rely on the same.
    static_cast<QBoxLayout *>(into)->addLayout(row);
}

void DeviceHeader::buildDialFrame(QLayout *into)
{
    m_dialFrame = new QFrame(this);
    m_dialFrame->setObjectName(QStringLiteral("dialFrame"));
    m_dialFrame->setFixedHeight(110);
    auto *frame = new QHBoxLayout(m_dialFrame);
    frame->setContentsMargins(0, 0, 0, 0);

    m_pad = new QStackedWidget(m_dialFrame);
    m_pad->setObjectName(QStringLiteral("padStack"));
    m_dial = new KesDial(m_pad);
    m_dial->setObjectName(QStringLiteral("kesDial"));
    m_dial->setStyleSheet(QStringLiteral("background-color: #27272B; color: #FFFFFF;"));
    m_dial->setRepeatInterval(m_writeInterval);
    m_joypad = new KesJoypad(m_pad);
    m_joypad->setObjectName(QStringLiteral("kesJoypad"));
    m_joypad->setReportInterval(m_writeInterval);
    // Page 0 is the dial and page 1 the joypad, so the dial shows until onModeChanged picks the
    // joypad.
    m_pad->addWidget(m_dial);
    m_pad->addWidget(m_joypad);
    frame->addWidget(m_pad, 1);
    connect(m_dial, &KesDial::positionChanged, this, &DeviceHeader::onDialMoved);
    // Reads the mode list at each joypad move, so the panel learns which mode the value is for.
    // m_modeList is assigned below, before any user input can fire this.
    connect(m_joypad, &KesJoypad::xChanged, this,
            [this](float x) { emit joypadPosChanged(m_modeList->currentText(), x); });

    auto *side = new QVBoxLayout;
    side->setContentsMargins(5, 0, 5, 0);
    m_modeList = new QComboBox(m_dialFrame);
    m_modeList->setObjectName(QStringLiteral("modeComboBox"));
    m_modeList->setFixedWidth(120);
    m_modeList->setStyleSheet(
        QStringLiteral("QComboBox { font: bold 14px; font-family: 'Roboto'; }"));
    // User picks go straight out as changeMode; onModeChanged blocks this signal when the panel
    // sets the mode.
    connect(m_modeList, &QComboBox::currentTextChanged, this, &DeviceHeader::changeMode);
    side->addWidget(m_modeList);

    m_torqueLabel = new QLabel(m_dialFrame);
    m_torqueLabel->setObjectName(QStringLiteral("torqueLabel"));
    m_torqueSwitch = new ToggleButton(m_dialFrame);
    m_torqueSwitch->setObjectName(QStringLiteral("torqueSwitch"));
    m_torqueSwitch->setFixedSize(40, 20);
    connect(m_torqueSwitch, &ToggleButton::toggleChanged, this, &DeviceHeader::torqueToggleChanged);
    side->addLayout(switchRow(m_torqueLabel, m_torqueSwitch));

    m_ledLabel = new QLabel(m_dialFrame);
    m_ledLabel->setObjectName(QStringLiteral("ledLabel"));
    m_ledSwitch = new ToggleButton(m_dialFrame);
    m_ledSwitch->setObjectName(QStringLiteral("ledSwitch"));
    m_ledSwitch->setFixedSize(40, 20);
    m_ledColorButton = new QPushButton(m_dialFrame);
    m_ledColorButton->setObjectName(QStringLiteral("ledColorButton"));
    m_ledColorButton->setFixedSize(40, 20);
    connect(m_ledSwitch, &ToggleButton::toggleChanged, this, &DeviceHeader::ledToggleChanged);
    connect(m_ledColorButton, &QPushButton::clicked, this, &DeviceHeader::setColor);
    side->addLayout(switchRow(m_ledLabel, m_ledSwitch, m_ledColorButton));

    auto *hybrid = new QHBoxLayout;
    hybrid->setContentsMargins(0, 0, 0, 0);
    m_hybridSaved = iconButton(m_dialFrame, "Type3_1", ":image/image/test_pass.png", 28);
    m_hybridChanged = iconButton(m_dialFrame, "Type3", ":image/image/ic_get_app_24px.png", 28);
    // Both hybrid buttons start hidden, and onType3Changed shows one of them.
    m_hybridSaved->hide();
    m_hybridChanged->hide();
    // Writes 1 to the hybrid-save item. It does nothing without a device or a model, or when the
    // model lacks that item.
    connect(m_hybridChanged, &QPushButton::clicked, this, [this] {
        if (!m_device || !m_model)
            return;
        if (const kes::Item *item = modelItem(kes::itemHybridSave))
            emit writeData(item, 1);
    });
    hybrid->addWidget(m_hybridSaved);
    hybrid->addWidget(m_hybridChanged);
    side->addLayout(hybrid);
    frame->addLayout(side);
    static_cast<QBoxLayout *>(into)->addWidget(m_dialFrame);
}

void DeviceHeader::buildErrorFrames(QLayout *into)
{
    m_errorCodeFrame = plainFrame(this, "errorCodeFrame");
    auto *codeRow = new QHBoxLayout(m_errorCodeFrame);
    codeRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    codeRow->setSpacing(1);
    codeRow->setContentsMargins(0, 0, 0, 0);
    m_errorCodeLabel = flatButton(m_errorCodeFrame, QStringLiteral("ecButton_1"),
                                  QStringLiteral("Error Code"), flatButtonStyle);
    m_errorCodeButton = flatButton(m_errorCodeFrame, QStringLiteral("ecButton_2"),
                                   QStringLiteral("0000"), codeButtonStyle);
    m_errorClearButton = flatButton(m_errorCodeFrame, QStringLiteral("ecClearButton"),
                                    QStringLiteral("Clear"), clearButtonStyle);
    // The label and code buttons are checkable but disabled: they display a state and ignore
    // clicks, while Clear stays clickable.
    for (QPushButton *b : {m_errorCodeLabel, m_errorCodeButton}) {
        b->setCheckable(true);
        b->setEnabled(false);
        codeRow->addWidget(b);
    }
    codeRow->addWidget(m_errorClearButton);
    connect(m_errorClearButton, &QPushButton::clicked, this, &DeviceHeader::clearErrorCode);
    static_cast<QBoxLayout *>(into)->addWidget(m_errorCodeFrame);

    m_errorFrame = plainFrame(this, "errorFrame");
    auto *bitRow = new QHBoxLayout(m_errorFrame);
    bitRow->setObjectName(QStringLiteral("horizontalLayout"));
    bitRow->setSpacing(1);
    bitRow->setContentsMargins(0, 0, 0, 0);
    // Button n stands for bit n of the error-status value; setErrorStatusItem relabels or hides
    // each one.
    for (int bit = 0; bit < 8; ++bit) {
        QPushButton *b = flatButton(m_errorFrame, QStringLiteral("errorButton_%1").arg(bit),
                                    QString::number(bit), flatButtonStyle);
        b->setCheckable(true);
        b->setEnabled(false);
        // The shutdown colours (onShutdownChanged) replace the style sheet and name no font;
        // the bits keep the row's small bold Roboto, so a drive's seven short forms still fit.
        QFont small = b->font();
        small.setFamily(QStringLiteral("Roboto"));
        small.setBold(true);
        small.setPixelSize(10);
        b->setFont(small);
        bitRow->addWidget(b);
        m_errorButtons[size_t(bit)] = b;
    }
    static_cast<QBoxLayout *>(into)->addWidget(m_errorFrame);
}

void DeviceHeader::buildStatusView(QLayout *into)
{
    // Each row has three columns: name, right-aligned value and bracketed unit. The rows follow
    // StatusRow order, and so do updateView's row flags and retranslate's names.
    m_status = new QStandardItemModel(0, 3, this);
    for (int row = PositionRow; row <= VoltageRow; ++row) {
        auto *name = new QStandardItem;
        name->setBackground(QColor(255, 255, 50, 50));
        auto *value = new QStandardItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_status->appendRow({name, value, new QStandardItem});
    }
    m_infoView = new QTreeView(this);
    m_infoView->setObjectName(QStringLiteral("infoView"));
    m_infoView->setFocusPolicy(Qt::NoFocus);
    m_infoView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_infoView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_infoView->setAlternatingRowColors(true);
    m_infoView->setSelectionMode(QAbstractItemView::NoSelection);
    m_infoView->setIndentation(10);
    m_infoView->setRootIsDecorated(false);
    m_infoView->setUniformRowHeights(true);
    m_infoView->header()->hide();
    m_infoView->setStyleSheet(statusViewStyle);
    // Column widths are set after the model, so the three header sections exist to be sized.
    m_infoView->setModel(m_status);
    m_infoView->setColumnWidth(0, 100);
    m_infoView->setColumnWidth(1, 80);
    m_infoView->setColumnWidth(2, 50);
    static_cast<QBoxLayout *>(into)->addWidget(m_infoView);
}

// --- the shown device -------------------------------------------------------------------------

void DeviceHeader::setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device)
{
    // Both pointers are kept, not owned. retranslate runs so the velocity row's name follows the
    // new model; callers still need updateView and updateEnabled to refresh what is shown and
    // usable.
    m_model = model;
    m_device = device;
    retranslate();
}

const kes::Item *DeviceHeader::modelItem(const QString &name) const
{
    // Null when no model is set or the name is not a key, since value() returns a null pointer for
    // a missing key.
    return m_model ? m_model->itemsByName.value(name) : nullptr;
}

bool DeviceHeader::hasItem(const QString &name) const
{
    return modelItem(name) != nullptr;
}

void DeviceHeader::updateView(const kes::ControlOption *flags)
{
    m_dial->setRepeatInterval(m_writeInterval);
    m_joypad->setReportInterval(m_writeInterval);
    // A null flags gives a default-constructed option set. Each control needs both its flag and
    // the model's item to appear.
    const kes::ControlOption shown = flags ? *flags : kes::ControlOption();
    const bool torque = shown.torque && hasItem(kes::itemTorqueEnable);
    m_torqueLabel->setVisible(torque);
    m_torqueSwitch->setVisible(torque);
    const bool led = hasItem(kes::itemLed);
    const bool color = hasItem(kes::itemLedRed);
    m_ledSwitch->setVisible(shown.led && led);
    m_ledColorButton->setVisible(shown.led && color);
    // The label shows whenever the switch or the colour button does.
    m_ledLabel->setVisible(shown.led && (led || color));

    // Either item fills the velocity row, though updateStatus prefers velocity when both exist.
    const bool velocity = hasItem(kes::itemPresentVelocity) || hasItem(kes::itemPresentSpeed);
    // Indices match StatusRow, so rows[n] decides whether row n is hidden.
    const std::array<bool, 6> rows = {shown.position && hasItem(kes::itemPresentPosition),
                                      shown.velocity && velocity,
                                      shown.current && hasItem(kes::itemPresentCurrent),
                                      shown.load && hasItem(kes::itemPresentLoad),
                                      shown.temperature && hasItem(kes::itemPresentTemperature),
                                      shown.voltage && hasItem(kes::itemPresentInputVoltage)};
    for (int row = 0; row < 6; ++row)
        m_infoView->setRowHidden(row, QModelIndex(), !rows[size_t(row)]);
}

void DeviceHeader::setControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_dial, m_joypad, m_torqueSwitch,
                                                       m_ledSwitch, m_ledColorButton, m_modeList})
        w->setEnabled(on);
}

void DeviceHeader::updateEnabled()
{
    // With no device or model, or a disconnected device, reset, reboot and all controls are
    // disabled and both hybrid buttons hidden. The error rows and status view are left untouched.
    if (!m_device || !m_model || !m_device->connected) {
        m_resetButton->setEnabled(false);
        m_rebootButton->setEnabled(false);
        setControlsEnabled(false);
        m_hybridSaved->hide();
        m_hybridChanged->hide();
        return;
    }
    const kes::Protocol protocol = m_device->protocolVersion;
    // Modbus and Version1 disable reset and reboot. A protocol other than these three leaves both
    // as a previous call set them.
    if (protocol == kes::Protocol::Modbus || protocol == kes::Protocol::Version1) {
        m_resetButton->setEnabled(false);
        m_rebootButton->setEnabled(false);
    } else if (protocol == kes::Protocol::Version2) {
        // A running graph, or any Version1 member in a group, disables both. For example, a group
        // of three with one Version1 member gets no reset.
        bool usable = !(m_graphRunning && m_graphRunning());
        if (m_device->isGroup)
            for (const kes::DeviceInfo *member : DeviceStore::membersOf(m_device))
                if (member->protocolVersion == kes::Protocol::Version1)
                    usable = false;
        m_resetButton->setEnabled(usable);
        m_rebootButton->setEnabled(usable);
    }
    // Controls are not switched on here for a bridge, so they keep whatever state they had.
    if (m_device->deviceType != kes::bridgeType)
        setControlsEnabled(true);
    // Torque on, mate torque on or lock set each disables the mode list and the hybrid save
    // button.
    const bool eepromWritable =
        !(m_device->torqueEnable || m_device->mateTorqueEnable || m_device->lock);
    // Runs after setControlsEnabled(true) so it can override it. Until the device's first update
    // is done, the switches, colour button and mode list stay off.
    if (m_device->firstUpdate) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_torqueSwitch, m_ledSwitch,
                                                           m_ledColorButton, m_modeList})
            w->setEnabled(false);
    } else {
        m_torqueSwitch->setEnabled(true);
        m_ledSwitch->setEnabled(true);
        m_ledColorButton->setEnabled(true);
        m_modeList->setEnabled(eepromWritable);
        m_hybridChanged->setEnabled(eepromWritable);
    }
    m_modeList->setVisible(!m_model->modes.isEmpty());
    // This branch only hides; showing a hybrid button is left to onType3Changed.
    if (!hasItem(kes::itemHybridSave)) {
        m_hybridSaved->hide();
        m_hybridChanged->hide();
    }
    // Checked last so it overrides everything above. The board model keeps only factory reset, and
    // hides the mode list and the dial/joypad stack.
    if (m_model->modelNumber == kes::boardModelNumber) {
        m_resetButton->setEnabled(true);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 m_rebootButton, m_dial, m_joypad, m_ledSwitch, m_ledColorButton, m_modeList})
            w->setEnabled(false);
        m_modeList->hide();
        m_pad->hide();
    } else {
        m_pad->show();
    }
}

// --- live values ------------------------------------------------------------------------------

void DeviceHeader::updateStatus()
{
    // Without a model there is nothing to read, so the dial and the rows keep their last values.
    if (!m_model)
        return;
    // Tries the first item name, then the second, so models naming their limits either way still
    // drive the dial.
    auto valueOf = [this](const QString &first, const QString &second) -> const kes::Item * {
        const kes::Item *item = modelItem(first);
        return item ? item : modelItem(second);
    };
    if (const kes::Item *min = valueOf(kes::itemMinPositionLimit, kes::itemCwAngleLimit))
        m_dial->setMinLimit(min->value);
    if (const kes::Item *max = valueOf(kes::itemMaxPositionLimit, kes::itemCcwAngleLimit))
        m_dial->setMaxLimit(max->value);
    if (const kes::Item *present = modelItem(kes::itemPresentPosition))
        m_dial->setPresentPosition(present->value);
    if (const kes::Item *mode = modelItem(kes::itemOperatingMode))
        m_dial->setUnlimited(mode->value == 4);
    m_dial->update();
    // While holding off, the goal position read back is skipped so a stale value does not pull the
    // dial from under the user's drag. Limits and present position still update.
    if (!m_holdOff)
        if (const kes::Item *goal = modelItem(kes::itemGoalPosition))
            m_dial->setPosition(goal->value);

    showStatusRow(PositionRow, modelItem(kes::itemPresentPosition));
    const kes::Item *velocity = modelItem(kes::itemPresentVelocity);
    // Speed is looked up only when the model lacks velocity, and the row's name follows that
    // choice.
    const kes::Item *speed = velocity ? nullptr : modelItem(kes::itemPresentSpeed);
    m_status->item(VelocityRow, 0)->setText(speed ? tr("Speed") : tr("Velocity"));
    showStatusRow(VelocityRow, velocity ? velocity : speed);
    showStatusRow(CurrentRow, modelItem(kes::itemPresentCurrent));
    showStatusRow(LoadRow, modelItem(kes::itemPresentLoad));
    showStatusRow(TemperatureRow, modelItem(kes::itemPresentTemperature));
    showStatusRow(VoltageRow, modelItem(kes::itemPresentInputVoltage));
}

void DeviceHeader::showStatusRow(StatusRow row, const kes::Item *item)
{
    // A missing item leaves the row's previous value and unit text.
    if (!item)
        return;
    m_status->item(row, 1)->setText(kes::scaledValueText(item, 2));
    // For example, a unit of rpm shows as [rpm]; an empty unit leaves the old unit text in place.
    if (!item->unit().isEmpty())
        m_status->item(row, 2)->setText(QStringLiteral("[%1]").arg(item->unit()));
}

void DeviceHeader::onDialMoved(int value)
{
    // Restarting on every move stretches the hold-off to 250 ms after the last move.
    m_holdOff = true;
    m_holdOffTimer->start(holdOffMs);
    emit dialPosChanged(value);
}

void DeviceHeader::endHoldOff()
{
    m_holdOff = false;
    m_holdOffTimer->stop();
}

// --- error code and status --------------------------------------------------------------------

void DeviceHeader::setErrorCodeItem(const kes::Item *item)
{
    // Shows the error-code row only when the model has the item.
    m_errorCodeFrame->setVisible(item != nullptr);
}

void DeviceHeader::showErrorCode(const kes::Item *item)
{
    if (!item)
        return;
    // Only the low 16 bits are shown, zero-padded to two hex digits per byte of item length; value
    // 0x1A with length 2 gives 001A. The text must equal an entry's code exactly to get a tooltip,
    // and with no match the tooltip is cleared.
    const int v = item->value & 0xFFFF;
    m_errorCodeButton->setChecked(v != 0);
    const QString code =
        QStringLiteral("%1").arg(v, 2 * item->length, 16, QLatin1Char('0')).toUpper();
    QString tip;
    if (m_model)
        for (const kes::ErrorCode &entry : m_model->errorCodes)
            if (entry.code == code) {
                tip = entry.name;
                break;
            }
    m_errorCodeButton->setText(code);
    m_errorCodeButton->setToolTip(tip);
}

void DeviceHeader::setErrorStatusItem(const kes::Item *item)
{
    m_errorFrame->setVisible(item != nullptr);
    if (!item)
        return;
    // Bit n takes label n, and a label with no short form in the table hides its button. A hidden
    // button keeps its old text and tooltip.
    const QStringList &labels = kes::itemLabels(*item);
    for (int bit = 0; bit < 8; ++bit) {
        QPushButton *b = m_errorButtons[size_t(bit)];
        const QString label = bit < labels.size() ? labels[bit] : QString();
        const QString shortForm = kes::hardwareErrorShortNames.value(label);
        b->setVisible(!shortForm.isEmpty());
        if (!shortForm.isEmpty()) {
            b->setText(shortForm);
            b->setToolTip(label);
        }
    }
}

void DeviceHeader::showErrorStatus(const kes::Item *item)
{
    if (!item)
        return;
    // Button n is checked when bit n is set; for example, 0x24 checks buttons 2 and 5. Bits above
    // 7 are ignored.
    for (int bit = 0; bit < 8; ++bit)
        m_errorButtons[size_t(bit)]->setChecked((item->value >> bit) & 1);
}

// Bit n picks the style of button n; for example, 0x05 darkens buttons 0 and 2 and lightens the
// rest.
void DeviceHeader::onShutdownChanged(int shutdown)
{
    // Errors that shut the device down look darker.
    for (int bit = 0; bit < 8; ++bit)
        m_errorButtons[size_t(bit)]->setStyleSheet((shutdown >> bit) & 1 ? kes::buttonStyleDark
                                                                         : kes::buttonStyleLight);
}

// --- device state -----------------------------------------------------------------------------

void DeviceHeader::setTorqueSwitch(bool on)
{
    m_torqueSwitch->setToggle(on);
}

void DeviceHeader::onGearRatioChanged(int numerator, int denominator)
{
    if (!m_model)
        return;
    // Steps over the whole dial are denominator × resolution / numerator. With a ratio of 1/1 and
    // a resolution of 4096, that gives 4096 steps and a range of -2048..2048. A zero numerator
    // skips the division.
    qint64 steps = qint64(denominator) * qint64(m_model->resolution);
    if (numerator != 0)
        steps = qint64(quint64(steps) / quint64(qint64(numerator)));
    m_dial->setAngleRange(int(m_model->angleRange));
    // A negative or oversized count gets the widest range. A count of 0 or 1 halves to 0 and keeps
    // the previous range.
    if (steps > largestSteps || steps < 0) {
        m_dial->setRange(-widestHalfRange, widestHalfRange);
    } else {
        const int half = int(steps / 2);
        if (half != 0)
            m_dial->setRange(-half, half);
    }
    m_dial->update();
}

void DeviceHeader::onLedChanged(bool led)
{
    m_ledSwitch->setToggle(led);
}

void DeviceHeader::paintColorButton(const QColor &color)
{
    // The brush is set for all colour groups, so the colour also shows when the button is inactive
    // or disabled. autoFillBackground makes the button paint that brush.
    QPalette palette = m_ledColorButton->palette();
    palette.setBrush(QPalette::All, QPalette::Button, color);
    m_ledColorButton->setPalette(palette);
    m_ledColorButton->setAutoFillBackground(true);
}

void DeviceHeader::onLedColorChanged(const QColor &color)
{
    paintColorButton(color);
}

void DeviceHeader::setColor()
{
    // A device is needed because the chooser starts from its stored colour, and the result is
    // stored back on it.
    if (!m_device)
        return;
    const QColor chosen = colorChooser() ? colorChooser()(m_device->ledColor)
                                         : QColorDialog::getColor(m_device->ledColor);
    // A cancelled pick (an invalid colour) changes nothing and emits nothing.
    if (!chosen.isValid())
        return;
    // Stored before emitting, so the next pick starts from this colour.
    m_device->ledColor = chosen;
    paintColorButton(chosen);
    emit changeColor(chosen);
}

void DeviceHeader::onModeChanged(const QString &modeName)
{
    {
        // Signals are blocked so that showing the device's mode does not emit changeMode and write
        // it back.
        const QSignalBlocker block(m_modeList);
        m_modeList->setCurrentText(modeName);
    }
    // Case-sensitive substring test: a name containing Position, Joint or Multiturn, such as
    // Extended Position, shows the dial, while Velocity shows the joypad.
    const bool position = modeName.contains(QLatin1String("Position")) ||
                          modeName.contains(QLatin1String("Joint")) ||
                          modeName.contains(QLatin1String("Multiturn"));
    m_pad->setCurrentWidget(position ? static_cast<QWidget *>(m_dial) : m_joypad);
}

void DeviceHeader::onType3Changed(int type3)
{
    // Only 0 and 2 change the buttons; any other value leaves both as they were.
    if (type3 == 0) {
        m_hybridSaved->hide();
        m_hybridChanged->show();
    } else if (type3 == 2) {
        m_hybridSaved->show();
        m_hybridChanged->hide();
    }
}

void DeviceHeader::rotateDial(double degrees)
{
    // Ignored unless the dial is on screen, that is its page is current and the header and its
    // parents are shown, so shortcuts never move a hidden control.
    if (m_dial->isVisible())
        m_dial->rotateBy(degrees);
}

void DeviceHeader::driveJoypad(double value)
{
    if (m_joypad->isVisible())
        m_joypad->driveX(value);
}

// --- language ---------------------------------------------------------------------------------

void DeviceHeader::changeEvent(QEvent *event)
{
    // Texts are reset before the base handler sees the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void DeviceHeader::retranslate()
{
    m_resetButton->setText(tr("Factory Reset"));
    m_resetButton->setToolTip(tr("Factory Reset"));
    m_rebootButton->setText(tr("Reboot"));
    m_rebootButton->setToolTip(tr("Reboot"));
    m_torqueLabel->setText(tr("Torque"));
    m_ledLabel->setText(tr("LED"));
    m_hybridSaved->setText(tr("Hybrid Saved"));
    m_hybridChanged->setText(tr("Hybrid Changed"));
    m_hybridChanged->setToolTip(tr("Save Hybrid"));
    m_errorCodeLabel->setText(tr("Error Code"));
    m_errorClearButton->setText(tr("Clear"));
    // Named Speed only for a model with speed and no velocity, matching updateStatus.
    const bool speed = !hasItem(kes::itemPresentVelocity) && hasItem(kes::itemPresentSpeed);
    const QStringList names = {tr("Position"),    speed ? tr("Speed") : tr("Velocity"),
                               tr("Current"),     tr("Load"),
                               tr("Temperature"), tr("Voltage")};
    // names follows StatusRow order, so row n gets the nth name.
    for (int row = 0; row < names.size(); ++row)
        m_status->item(row, 0)->setText(names[row]);
}
