/*
 * Builds the one-page device panel and binds it to a model and a device record. The constructor
 * lays out the form, puts the dial and joypad into their frames and adds the torque and LED
 * switches. It then creates the goal editor and the settings page on the same form, and wires the
 * Save sequence and the by-name slots. setDevice ends any running Save sequence, rebinds the goal
 * editor, readings and settings page, then refills the choice lists and the torque switch;
 * clearDevice drops the same bindings. updateEnabledState applies what kes::easyEnabling decides
 * for each control, and the picture is refitted on every name change, resize and show.
 */
#include "dormant/easywidget.h"

#include "control/kesjoypad.h"
#include "dormant/easygoaleditor.h"
#include "dormant/easypanelrules.h"
#include "dormant/easysettingspage.h"
#include "dormant/easywidgetform.h"
#include "graph/graphwidget.h"
#include "widgets/kesdial.h"
#include "widgets/togglebutton.h"
#include "widgets/weblink.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItem>
#include <QTimer>
#include <QUrl>

namespace {

// Gives every widget in the list the same enabled state, for controls that share one flag from
// easyEnabling.
void enableAll(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *w : widgets)
        w->setEnabled(enabled);
}

} // namespace

EasyWidget::EasyWidget(QObject *owner, const kes::ControlOption *options, int repeatInterval,
                       QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<EasyWidgetForm>())
    , m_options(options)
    , m_repeatInterval(repeatInterval)
    , m_owner(owner)
{
    m_ui->setupUi(this);
    // changeEvent later picks this text by the readings column; "Limit" is the first of its three
    // texts.
    m_ui->modeButton->setText(tr("Limit"));

    m_scene = new QGraphicsScene(this);
    m_ui->productView->setScene(m_scene);

    m_dial = new KesDial(this);
    m_dial->setStyleSheet(QStringLiteral("background-color: #27272B; color: #FFFFFF;"));
    connect(m_dial, &KesDial::positionChanged, this, &EasyWidget::onKesDialPosChanged);
    m_joypad = new KesJoypad(this);
    connect(m_joypad, &KesJoypad::xChanged, this, &EasyWidget::onKesJoypadPosChanged);
    // The dial and the joypad each go into their own frame through a margin-free layout, so they
    // fill the space the form reserved; adding a widget to the layout reparents it to the frame.
    for (auto [frame, child] : {std::pair<QFrame *, QWidget *>{m_ui->dialFrame, m_dial},
                                std::pair<QFrame *, QWidget *>{m_ui->padFrame, m_joypad}}) {
        auto *layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(3);
        layout->addWidget(child);
    }

    m_torqueSwitch = new ToggleButton(this);
    m_ledSwitch = new ToggleButton(this);
    m_ledColorButton = new QPushButton(this);
    // The object name lets the panel style sheet's #ledColorButton rule reach this button.
    m_ledColorButton->setObjectName(QStringLiteral("ledColorButton"));
    for (QWidget *w : {static_cast<QWidget *>(m_torqueSwitch), static_cast<QWidget *>(m_ledSwitch),
                       static_cast<QWidget *>(m_ledColorButton)})
        w->setFixedSize(40, 20);
    m_ui->torqueRow->addWidget(m_torqueSwitch);
    m_ui->ledRow->addWidget(m_ledSwitch);
    m_ui->ledRow->addWidget(m_ledColorButton);
    connect(m_torqueSwitch, &ToggleButton::toggleChanged, this, &EasyWidget::torqueToggleChanged);
    connect(m_ledSwitch, &ToggleButton::toggleChanged, this, &EasyWidget::ledToggleChanged);
    connect(m_ledColorButton, &QPushButton::clicked, this, &EasyWidget::setColor);

    // Copies the form's eight error-strip buttons into the panel's own array.
    m_errorButtons = m_ui->errorButtons;

    // The goal editor and the settings page work on the form's widgets, so they must follow
    // setupUi; the goal editor is also handed the dial, which must already exist.
    m_goalEditor = new EasyGoalEditor(m_ui.get(), m_dial, m_options, this);
    connect(m_goalEditor, &EasyGoalEditor::writeData, this, &EasyWidget::writeData);
    m_settings = new EasySettingsPage(m_ui.get(), this);
    // connectSave wires the Save sequence owned by m_settings, so it has to follow the creation of
    // m_settings.
    connectSave();

    // Links named children to the on_<objectName>_<signal> slots, for example saveButton's clicked
    // to on_saveButton_clicked; every child must exist and be named before this call.
    QMetaObject::connectSlotsByName(this);
    updateEnabledState();
}

EasyWidget::~EasyWidget() = default;

const kes::Item *EasyWidget::goalItem() const
{
    return m_goalEditor->goal().goalItem();
}

bool EasyWidget::isHoldingOff() const
{
    return m_goalEditor->isHoldingOff();
}

int EasyWidget::sliderDivisor() const
{
    return m_goalEditor->goal().sliderDivisor();
}

std::array<int, 3> EasyWidget::presetPositions() const
{
    return m_goalEditor->goal().presets();
}

const kes::Item *EasyWidget::modelItem(const QString &name) const
{
    // Returns null when no model is bound or when the model has no item of that name.
    return m_model ? m_model->itemsByName.value(name, nullptr) : nullptr;
}

void EasyWidget::setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device)
{
    // A null device leaves the current binding untouched.
    if (!device)
        return;
    m_settings->sequence()->end(QString()); // a sequence does not go on with another device
    m_goalEditor->bind(model, device);
    m_readings.setModel(model);
    m_settings->setModel(model);
    // Without a model, the panel keeps the device but shows no name and the default picture. It
    // skips the choice lists, the mode list and the torque switch, and easyEnabling decides what
    // stays usable.
    if (!model) {
        m_model = nullptr;
        m_device = device;
        setModelName(QString());
        updateEnabledState();
        return;
    }
    m_model = model;
    m_device = device;
    setModelName(device->modelName);
    m_ui->productView->setFocus();
    m_ui->idSpin->setValue(device->id);

    m_settings->fillChoices();
    {
        // The blocker keeps clearing and refilling the list from firing currentTextChanged, which
        // would reach on_modeCombo_currentTextChanged once for each change.
        const QSignalBlocker blocker(m_ui->modeCombo);
        m_ui->modeCombo->clear();
        for (const kes::ModelMode &mode : model->modes)
            m_ui->modeCombo->addItem(mode.name);
    }

    // Torque counts as on when any of the three flags that hold the motor is set; a model
    // that lacks one of them has nothing to say about it.
    bool torque = false;
    for (const char *name : {"Torque Enable", "Mate Torque Enable", "Lock"}) {
        if (const kes::Item *item = modelItem(QLatin1String(name)))
            torque = torque || item->value != 0;
    }
    // For example, Torque Enable at 0 and Lock at 1 show the switch on; a model with none of the
    // three items shows it off.
    m_torqueSwitch->setToggle(torque);

    m_goalEditor->setUp(true);
    updateEnabledState();
}

void EasyWidget::clearDevice()
{
    // The Save sequence ends before the model it reads is dropped. The title, picture and enabling
    // are left as they were.
    m_settings->sequence()->end(QString());
    m_settings->setModel(nullptr);
    m_device = nullptr;
    m_model = nullptr;
    m_goalEditor->clear();
    m_readings.setModel(nullptr);
}

void EasyWidget::setGraphWidget(GraphWidget *graph)
{
    m_graph = graph;
}

void EasyWidget::setLanguage(const QString &language)
{
    m_language = language;
}

void EasyWidget::setModelName(const QString &name)
{
    m_modelName = name;
    updatePicture();
    m_ui->title->setText(name);
}

void EasyWidget::setTorqueToggle(bool toggle)
{
    m_torqueSwitch->setToggle(toggle);
    updateEnabledState();
}

void EasyWidget::updateEnabledState()
{
    // The graph counts as running only while m_graph still points to a live widget, since the
    // QPointer turns null when that widget is destroyed.
    const kes::EasyEnabling e =
        kes::easyEnabling(m_device, m_model, m_graph && m_graph->isRunning());
    // Optional flags that come back empty leave their controls as they are; the plain flags always
    // apply.
    if (e.reset)
        m_ui->resetButton->setEnabled(*e.reset);
    if (e.reboot)
        m_ui->rebootButton->setEnabled(*e.reboot);
    if (e.dialAndJoypad)
        enableAll({m_dial, m_joypad}, *e.dialAndJoypad);
    m_torqueSwitch->setEnabled(e.torqueSwitch);
    enableAll({m_ledSwitch, m_ledColorButton}, e.ledControls);
    m_ui->modeCombo->setEnabled(e.modeList);
    enableAll({m_ui->idSpin, m_ui->baudrateCombo, m_ui->protocolCombo, m_ui->returnDelaySpin,
               m_ui->torqueStartupCheck, m_ui->torqueGoalCheck, m_ui->reverseCheck,
               m_ui->saveButton},
              e.settings);
    enableAll({m_ui->upButton, m_ui->downButton, m_ui->dataSpin}, e.goalEditor);
    if (e.goalControlsShown)
        m_ui->kesStack->setVisible(*e.goalControlsShown);
}

void EasyWidget::applyControlOptions()
{
    m_dial->setRepeatInterval(m_repeatInterval);
    m_joypad->setReportInterval(m_repeatInterval);

    // Options and the repeat interval are read again on each call. The torque row shows only when
    // the options ask for it and the model has a Torque Enable item, so with no model it stays
    // hidden.
    const bool torque = m_options->torque && modelItem(QStringLiteral("Torque Enable"));
    m_ui->torqueLabel->setVisible(torque);
    m_torqueSwitch->setVisible(torque);

    // For example, with the LED option on and a model that has LED but no LED Red, the switch and
    // label show and the colour button stays hidden.
    const bool led = m_options->led && m_model;
    const bool hasLed = modelItem(QStringLiteral("LED"));
    const bool hasColour = modelItem(QStringLiteral("LED Red"));
    m_ledSwitch->setVisible(led && hasLed);
    m_ledColorButton->setVisible(led && hasColour);
    m_ui->ledLabel->setVisible(led && (hasLed || hasColour));

    applyRowVisibility();
    m_goalEditor->setUp(false);
}

void EasyWidget::onTorqueChanged(bool torque)
{
    // All three flags drive the one switch, so the latest report wins; reports are ignored while
    // no device or model is bound.
    if (m_device && m_model)
        setTorqueToggle(torque);
}

void EasyWidget::onMateTorqueChanged(bool mate_torque)
{
    if (m_device && m_model)
        setTorqueToggle(mate_torque);
}

void EasyWidget::onLockChanged(bool lock)
{
    if (m_device && m_model)
        setTorqueToggle(lock);
}

void EasyWidget::onLedChanged(bool led)
{
    m_ledSwitch->setToggle(led);
}

void EasyWidget::showLedColor(const QColor &color)
{
    QPalette palette = m_ledColorButton->palette();
    // The colour becomes the button's background brush; autoFillBackground makes the widget paint
    // it.
    palette.setBrush(QPalette::All, QPalette::Button, QBrush(color, Qt::SolidPattern));
    m_ledColorButton->setPalette(palette);
    m_ledColorButton->setAutoFillBackground(true);
}

void EasyWidget::onLedColorChanged(QColor color)
{
    showLedColor(color);
}

void EasyWidget::setColor()
{
    if (!m_device)
        return;
    // The colour dialog runs a nested event loop in which the panel may be destroyed or the device
    // unbound. The QPointer and the second m_device check catch both cases, and an invalid colour
    // means the dialog was cancelled.
    const QPointer<EasyWidget> self(this);
    const QColor color = QColorDialog::getColor(m_device->ledColor, nullptr, QString());
    if (!self || !m_device || !color.isValid())
        return;
    // The device record is updated before the change is signalled to the owner.
    m_device->ledColor = color;
    showLedColor(color);
    emit changeColor(color);
}

void EasyWidget::updatePicture()
{
    // With no model name the default image is shown; otherwise the product picture named after the
    // model is loaded, or the Preliminary picture when no such resource exists.
    if (m_modelName.isEmpty()) {
        m_picture.load(QStringLiteral(":image/image/Kestrix.PNG"));
    } else if (!m_picture.load(QStringLiteral(":product/product/") + m_modelName +
                               QStringLiteral(".png"))) {
        m_picture.load(QStringLiteral(":product/product/Preliminary.png"));
    }
    // The image is reloaded on every call, so scaling always starts from full size. It is fitted
    // into a square of the view's shorter side: a 240 by 180 view gives a 180 by 180 box. A view
    // with no size yet keeps the image unscaled.
    const QRect view = m_ui->productView->geometry();
    const int side = qMin(view.width(), view.height());
    if (!m_picture.isNull() && side > 0)
        m_picture = m_picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The scene rect is set to the picture so the view shows only this pixmap.
    m_scene->clear();
    m_scene->addPixmap(m_picture);
    m_scene->setSceneRect(m_picture.rect());
}

QUrl EasyWidget::knowbaseUrl(const QString &modelName, const QString &language)
{
    return kes::knowbaseUrl(modelName, language);
}

void EasyWidget::on_knowbaseButton_clicked()
{
    if (!m_device)
        return;
    // An invalid URL, meaning no page for that model or language, opens nothing.
    const QUrl url = knowbaseUrl(m_device->modelName, m_language);
    if (url.isValid())
        kes::openUrl(url);
}

void EasyWidget::on_limitButton_clicked()
{
    emit showLimit();
}

void EasyWidget::on_controllerButton_clicked()
{
    emit showController();
}

void EasyWidget::on_resetButton_clicked()
{
    emit reset();
}

void EasyWidget::on_rebootButton_clicked()
{
    emit reboot();
}

void EasyWidget::on_ecClearButton_clicked()
{
    emit clearErrorCode();
}

void EasyWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picture size depends on the view geometry, so it is refitted on every resize and show.
    updatePicture();
}

void EasyWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updatePicture();
}

void EasyWidget::changeEvent(QEvent *event)
{
    // The form retranslates its own texts, and the mode button text is chosen by the readings
    // column, which must convert to 0, 1 or 2. QT_TR_NOOP only marks the strings for the
    // translation tools; tr translates them at run time. This event does not reach the base class.
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        static const char *const modes[] = {QT_TR_NOOP("Limit"), QT_TR_NOOP("Dec"),
                                            QT_TR_NOOP("Hex")};
        m_ui->modeButton->setText(tr(modes[int(m_readings.column())]));
    } else {
        QWidget::changeEvent(event);
    }
}
