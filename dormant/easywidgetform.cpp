/*
 * Builds the panel's widgets in code and gives them their texts. setupUi sets a fixed US English
 * locale and the style sheet on the panel. It then stacks the title, a menu bar of five flat
 * buttons and a body of three columns: the picture with the error strips, the centre with the
 * status rows and goal editor, and the settings column. Every widget is named, and both the style
 * sheet selectors and the panel's by-name slots depend on those names. retranslateUi sets the
 * texts but leaves alone a few that code elsewhere may have changed.
 */
#include "dormant/easywidgetform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Creates a T under the parent and names it; the name is what style sheet selectors and by-name
// slot matching look for.
template <typename T> T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A flat menu button with a 20-pixel icon; the icon file name is joined to the image resource
// folder.
QPushButton *menuButton(QWidget *parent, const char *name, const char *icon)
{
    auto *b = named<QPushButton>(parent, name);
    b->setFlat(true);
    b->setIcon(QIcon(QStringLiteral(":/image/image/") + QLatin1String(icon)));
    b->setIconSize(QSize(20, 20));
    return b;
}

// panel look: grey patterned sides, a white centre, a blue title and flat menu buttons
const char panelStyle[] =
    "#title { font: bold 18px; color: white; background-color: #1565C0; padding-left: 6px; }"
    "#menuBar QPushButton { border: none; padding: 4px 8px; }"
    "#menuBar QPushButton:hover { color: white; background-color: #1E88E5; }"
    "#sideFrame, #settingsFrame { background-color: #E4E6E8; }"
    "#centreFrame { background-color: white; }"
    "#errorFrame QPushButton { border: none; font: bold 10px; color: black;"
    " background-color: #9ea7aa; }"
    "#errorFrame QPushButton:checked { color: white; background-color: #FF4081; }"
    "#ecButton_2 { border: none; font: bold 12px; color: black; background-color: #B9C0C2; }"
    "#ecButton_2:checked { color: white; background-color: #FF91B7; }"
    "#ecButton_1, #ecClearButton { border: none; font: bold 10px; color: black;"
    " background-color: #9ea7aa; }"
    "#ecClearButton:hover { color: white; background-color: #1E88E5; }"
    "#ledColorButton { border: 1px solid #a4a4a4; border-radius: 0px; }";

} // namespace

void EasyWidgetForm::setupUi(QWidget *panel)
{
    // The fixed locale keeps number formatting in the spin boxes, such as the decimal point in
    // dataSpin, independent of the system locale; child widgets inherit it.
    panel->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    panel->setStyleSheet(QLatin1String(panelStyle));
    auto *outer = new QVBoxLayout(panel);
    // No margins or spacing, so the title, the menu bar and the body touch.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    title = named<QLabel>(panel, "title");
    title->setWordWrap(true);
    title->setFixedHeight(30);
    outer->addWidget(title);

    auto *menuBar = named<QFrame>(panel, "menuBar");
    auto *menuLayout = new QHBoxLayout(menuBar);
    menuLayout->setContentsMargins(4, 2, 4, 2);
    resetButton = menuButton(menuBar, "resetButton", "ico_factoryRe.png");
    rebootButton = menuButton(menuBar, "rebootButton", "ico_reboot.png");
    limitButton = menuButton(menuBar, "limitButton", "ico_limit.png");
    controllerButton = menuButton(menuBar, "controllerButton", "ico_controller.png");
    knowbaseButton = menuButton(menuBar, "knowbaseButton", "ico_knowbase.png");
    for (QPushButton *b :
         {resetButton, rebootButton, limitButton, controllerButton, knowbaseButton})
        menuLayout->addWidget(b);
    menuLayout->addStretch();
    outer->addWidget(menuBar);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(buildPictureColumn(panel));
    // Stretch 1 gives the centre all spare width; the picture column is capped at 300 pixels and
    // the settings column is at least 200 pixels wide.
    body->addWidget(buildCentre(panel), 1);
    body->addWidget(buildSettings(panel));
    outer->addLayout(body, 1);

    // The texts come last because retranslateUi touches widgets in all three columns, which must
    // all exist by then.
    retranslateUi(panel);
}

QWidget *EasyWidgetForm::buildPictureColumn(QWidget *panel)
{
    auto *side = named<QFrame>(panel, "sideFrame");
    side->setMaximumWidth(300);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(6, 6, 6, 6);
    productView = named<QGraphicsView>(side, "productView");
    productView->setFrameShape(QFrame::NoFrame);
    productView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    productView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum size gives the panel's picture fitting a nonzero side once the view is laid out.
    productView->setMinimumSize(160, 160);
    layout->addWidget(productView, 1);

    errorFrame = named<QFrame>(side, "errorFrame");
    auto *errors = new QHBoxLayout(errorFrame);
    errors->setContentsMargins(0, 0, 0, 0);
    errors->setSpacing(1);
    // Eight checkable buttons labelled 0 to 7. They are disabled so clicks cannot toggle them, and
    // the :checked style rule colours a checked one.
    for (int i = 0; i < 8; ++i) {
        auto *b = new QPushButton(QString::number(i), errorFrame);
        b->setObjectName(QStringLiteral("errorButton_%1").arg(i));
        b->setCheckable(true);
        b->setEnabled(false);
        b->setMinimumWidth(20);
        errorButtons[size_t(i)] = b;
        errors->addWidget(b);
    }
    layout->addWidget(errorFrame);

    errorCodeFrame = named<QFrame>(side, "errorCodeFrame");
    auto *codes = new QHBoxLayout(errorCodeFrame);
    codes->setContentsMargins(0, 0, 0, 0);
    codes->setSpacing(1);
    ecButton_1 = named<QPushButton>(errorCodeFrame, "ecButton_1");
    ecButton_2 = named<QPushButton>(errorCodeFrame, "ecButton_2");
    ecClearButton = named<QPushButton>(errorCodeFrame, "ecClearButton");
    // Only the two code buttons are locked this way; ecClearButton stays enabled so its click can
    // reach the panel.
    for (QPushButton *b : {ecButton_1, ecButton_2}) {
        b->setEnabled(false);
        b->setCheckable(true);
    }
    codes->addWidget(ecButton_1);
    // The code button takes the spare width of the strip.
    codes->addWidget(ecButton_2, 1);
    codes->addWidget(ecClearButton);
    layout->addWidget(errorCodeFrame);
    return side;
}

QWidget *EasyWidgetForm::buildCentre(QWidget *panel)
{
    auto *centre = named<QFrame>(panel, "centreFrame");
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(10, 6, 10, 6);

    // Row 0 holds the headers and row 1 a line across all four columns; the status rows start at
    // row 2. The mode button heads column 3, and the unit column has no header.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    positionLabel_2 = named<QLabel>(centre, "positionLabel_2");
    positionLabel_3 = named<QLabel>(centre, "positionLabel_3");
    positionLabel_3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    modeButton = named<QPushButton>(centre, "modeButton");
    grid->addWidget(positionLabel_2, 0, 0);
    grid->addWidget(positionLabel_3, 0, 1);
    grid->addWidget(modeButton, 0, 3);
    auto *line = new QFrame(centre);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0, 1, 4);
    // One prefix per status row, in the order of the row indices. The indices are also used by
    // retranslateUi, and the prefixes yield names such as positionValueLabel.
    static const char *const prefixes[RowCount] = {"position", "velocity",    "current", "pwm",
                                                   "load",     "temperature", "voltage"};
    for (int r = 0; r < RowCount; ++r) {
        StatusRow &row = rows[size_t(r)];
        const QString prefix = QLatin1String(prefixes[r]);
        row.name = new QLabel(centre);
        row.name->setObjectName(prefix + QStringLiteral("Label"));
        row.value = new QLabel(centre);
        row.value->setObjectName(prefix + QStringLiteral("ValueLabel"));
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Values sit in a fixed 50-pixel column aligned right, so the digits line up across the
        // rows.
        row.value->setMaximumWidth(50);
        row.value->setMinimumWidth(50);
        row.unit = new QLabel(centre);
        row.unit->setObjectName(prefix + QStringLiteral("UnitLabel"));
        row.unit->setMaximumWidth(50);
        row.fourth = new QLabel(centre);
        row.fourth->setObjectName(prefix + QStringLiteral("LimitLabel"));
        row.fourth->setMinimumWidth(90);
        grid->addWidget(row.name, r + 2, 0);
        grid->addWidget(row.value, r + 2, 1);
        grid->addWidget(row.unit, r + 2, 2);
        grid->addWidget(row.fourth, r + 2, 3);
    }
    layout->addLayout(grid);
    layout->addWidget(buildGoalEditor(centre), 1);
    return centre;
}

QWidget *EasyWidgetForm::buildGoalEditor(QWidget *parent)
{
    auto *editor = new QWidget(parent);
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 6, 0, 0);

    auto *modeRow = new QHBoxLayout;
    modeLabel = named<QLabel>(editor, "modeLabel");
    modeCombo = named<QComboBox>(editor, "modeCombo");
    modeRow->addWidget(modeLabel);
    modeRow->addWidget(modeCombo, 1);
    layout->addLayout(modeRow);

    // The pages take the stack indices in the order added: 0 for the dial, 1 for the joypad and 2
    // for the slider. The stack starts on the dial.
    kesStack = named<QStackedWidget>(editor, "kesStack");
    dialPage = named<QWidget>(kesStack, "dialPage");
    auto *dialLayout = new QVBoxLayout(dialPage);
    dialLayout->setContentsMargins(0, 0, 0, 0);
    dialFrame = named<QFrame>(dialPage, "dialFrame");
    dialFrame->setMinimumSize(150, 150);
    dialLayout->addWidget(dialFrame, 1);
    auto *presets = new QHBoxLayout;
    ccwButton = named<QPushButton>(dialPage, "ccwButton");
    centerButton = named<QPushButton>(dialPage, "centerButton");
    cwButton = named<QPushButton>(dialPage, "cwButton");
    for (QPushButton *b : {ccwButton, centerButton, cwButton})
        presets->addWidget(b);
    dialLayout->addLayout(presets);
    padPage = named<QWidget>(kesStack, "padPage");
    auto *padLayout = new QVBoxLayout(padPage);
    padFrame = named<QFrame>(padPage, "padFrame");
    padFrame->setMinimumHeight(60);
    padLayout->addStretch();
    padLayout->addWidget(padFrame);
    padLayout->addStretch();
    sliderPage = named<QWidget>(kesStack, "sliderPage");
    auto *sliderLayout = new QVBoxLayout(sliderPage);
    dataSlider = named<QSlider>(sliderPage, "dataSlider");
    dataSlider->setOrientation(Qt::Horizontal);
    sliderLayout->addStretch();
    sliderLayout->addWidget(dataSlider);
    sliderLayout->addStretch();
    kesStack->addWidget(dialPage);
    kesStack->addWidget(padPage);
    kesStack->addWidget(sliderPage);
    kesStack->setCurrentIndex(0);
    layout->addWidget(kesStack, 1);

    auto *valueRow = new QHBoxLayout;
    downButton = named<QPushButton>(editor, "downButton");
    upButton = named<QPushButton>(editor, "upButton");
    dataSpin = named<QDoubleSpinBox>(editor, "dataSpin");
    // Auto-repeat makes a held step button keep clicking.
    downButton->setAutoRepeat(true);
    upButton->setAutoRepeat(true);
    downButton->setFixedWidth(30);
    upButton->setFixedWidth(30);
    // One decimal and no arrows, since the separate step buttons do the stepping; acceleration
    // speeds up held keyboard steps.
    dataSpin->setDecimals(1);
    dataSpin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    dataSpin->setAccelerated(true);
    dataSpin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    actualCheck = named<QCheckBox>(editor, "actualCheck");
    actualCheck->setChecked(true);
    valueRow->addWidget(downButton);
    valueRow->addWidget(dataSpin, 1);
    valueRow->addWidget(upButton);
    valueRow->addWidget(actualCheck);
    layout->addLayout(valueRow);

    auto *switches = new QHBoxLayout;
    torqueLabel = named<QLabel>(editor, "torqueLabel");
    // The torque and LED rows are kept so the panel can append its switches after the labels.
    torqueRow = new QHBoxLayout;
    torqueRow->addWidget(torqueLabel);
    ledLabel = named<QLabel>(editor, "ledLabel");
    ledRow = new QHBoxLayout;
    ledRow->addWidget(ledLabel);
    switches->addLayout(torqueRow);
    switches->addStretch();
    switches->addLayout(ledRow);
    layout->addLayout(switches);
    return editor;
}

QWidget *EasyWidgetForm::buildSettings(QWidget *panel)
{
    auto *frame = named<QFrame>(panel, "settingsFrame");
    frame->setMinimumWidth(200);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 8, 8, 8);
    label = named<QLabel>(frame, "label");
    idSpin = named<QSpinBox>(frame, "idSpin");
    // IDs run from 0 to 253, starting at 1.
    idSpin->setRange(0, 253);
    idSpin->setValue(1);
    label_2 = named<QLabel>(frame, "label_2");
    baudrateCombo = named<QComboBox>(frame, "baudrateCombo");
    // Each list is capped at ten entries.
    baudrateCombo->setMaxCount(10);
    label_3 = named<QLabel>(frame, "label_3");
    protocolCombo = named<QComboBox>(frame, "protocolCombo");
    protocolCombo->setMaxCount(10);
    label_5 = named<QLabel>(frame, "label_5");
    returnDelaySpin = named<QSpinBox>(frame, "returnDelaySpin");
    // The return delay runs from 0 to 508 in steps of 2, with its unit shown by label_4.
    returnDelaySpin->setRange(0, 508);
    returnDelaySpin->setSingleStep(2);
    returnDelaySpin->setValue(0);
    label_4 = named<QLabel>(frame, "label_4");
    torqueStartupCheck = named<QCheckBox>(frame, "torqueStartupCheck");
    torqueGoalCheck = named<QCheckBox>(frame, "torqueGoalCheck");
    reverseCheck = named<QCheckBox>(frame, "reverseCheck");
    saveButton = named<QPushButton>(frame, "saveButton");
    saveButton->setIcon(QIcon(QStringLiteral(":/image/image/ic_get_app_24px.png")));

    // Each label and its field take one line each, top to bottom; the delay spin box shares its
    // line with the unit label.
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(idSpin),
                       static_cast<QWidget *>(label_2), static_cast<QWidget *>(baudrateCombo),
                       static_cast<QWidget *>(label_3), static_cast<QWidget *>(protocolCombo),
                       static_cast<QWidget *>(label_5)})
        layout->addWidget(w);
    auto *delay = new QHBoxLayout;
    delay->addWidget(returnDelaySpin, 1);
    delay->addWidget(label_4);
    layout->addLayout(delay);
    layout->addSpacing(8);
    layout->addWidget(torqueStartupCheck);
    layout->addWidget(torqueGoalCheck);
    layout->addWidget(reverseCheck);
    // The stretch pushes Save to the bottom of the column.
    layout->addStretch();
    layout->addWidget(saveButton);
    return frame;
}

void EasyWidgetForm::retranslateUi(QWidget *panel)
{
    panel->setWindowTitle(QString());
    resetButton->setText(QCoreApplication::translate("EasyWidget", "Factory Reset"));
    rebootButton->setText(QCoreApplication::translate("EasyWidget", "Reboot"));
    limitButton->setText(QCoreApplication::translate("EasyWidget", "Limit"));
    controllerButton->setText(QCoreApplication::translate("EasyWidget", "Controller"));
    knowbaseButton->setText(QCoreApplication::translate("EasyWidget", "Knowbase"));
    // These texts are fixed and do not go through translation.
    ecButton_1->setText(QStringLiteral("Error Code"));
    // The placeholder fills in only while the button is empty, so a code already shown survives a
    // language change.
    if (ecButton_2->text().isEmpty())
        ecButton_2->setText(QStringLiteral("0000"));
    ecClearButton->setText(QStringLiteral("Clear"));

    label->setText(QStringLiteral("ID"));
    label_2->setText(QStringLiteral("Baud Rate (Bus)"));
    label_3->setText(QStringLiteral("Protocol Type"));
    label_5->setText(QStringLiteral("Return Delay Time"));
    label_4->setText(QStringLiteral("μs"));
    torqueStartupCheck->setText(QCoreApplication::translate("EasyWidget", "Torque On at Startup"));
    torqueGoalCheck->setText(QCoreApplication::translate("EasyWidget", "Torque On by Goal Update"));
    reverseCheck->setText(QCoreApplication::translate("EasyWidget", "Reverse Mode"));
    saveButton->setText(QCoreApplication::translate("EasyWidget", "Save"));

    positionLabel_2->setText(QCoreApplication::translate("EasyWidget", "Item"));
    positionLabel_3->setText(QCoreApplication::translate("EasyWidget", "Actual"));
    rows[Position].name->setText(QCoreApplication::translate("EasyWidget", "Position"));
    // the velocity row is renamed "Speed" by models that report a speed
    if (rows[Velocity].name->text() != QCoreApplication::translate("EasyWidget", "Speed"))
        rows[Velocity].name->setText(QCoreApplication::translate("EasyWidget", "Velocity"));
    rows[Current].name->setText(QCoreApplication::translate("EasyWidget", "Current"));
    rows[Pwm].name->setText(QStringLiteral("PWM"));
    rows[Load].name->setText(QCoreApplication::translate("EasyWidget", "Load"));
    rows[Temperature].name->setText(QCoreApplication::translate("EasyWidget", "Temperature"));
    rows[Voltage].name->setText(QCoreApplication::translate("EasyWidget", "Voltage"));

    modeLabel->setText(QCoreApplication::translate("EasyWidget", "Operating Mode"));
    // The outer preset buttons keep any label already set and get a default only when empty; the
    // centre button is always reset to 0°.
    if (ccwButton->text().isEmpty())
        ccwButton->setText(QStringLiteral("+90°"));
    centerButton->setText(QStringLiteral("0°"));
    if (cwButton->text().isEmpty())
        cwButton->setText(QStringLiteral("-90°"));
    // The step buttons show arrow characters rather than translated words.
    downButton->setText(QStringLiteral("◀"));
    upButton->setText(QStringLiteral("▶"));
    torqueLabel->setText(QCoreApplication::translate("EasyWidget", "Torque"));
    ledLabel->setText(QStringLiteral("LED"));
    actualCheck->setText(QCoreApplication::translate("EasyWidget", "Actual"));
}
