/*
 * Edits a kes::ControlOption in place. Three check lists mirror its type, control and view flags,
 * and two spin boxes mirror its ccw and cw limits. Each list's rows are tied by position to a
 * vector of pointers into the option: fillList sets the rows from the flags, and copyChecks writes
 * every row back. The clicks and changes of all three lists pass through one CheckListToggle, so
 * each toggle is copied once. The spin boxes write straight into the option through slots named
 * for Qt's auto-connection.
 */
#include "options/controloptionwidget.h"

#include "devmodel/options.h"
#include "ui_controloptionwidget.h"

#include <QListWidget>
#include <QSignalBlocker>

ControlOptionWidget::ControlOptionWidget(kes::ControlOption *control, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ControlOptionWidget>())
    , m_control(control)
{
    ui->setupUi(this);
    // The row texts must keep the order of typeFlags(), since rows and flags are matched by index;
    // the same holds for the other two lists.
    fillList(ui->typeListWidget, {tr("Decimal"), tr("Hexadecimal"), tr("Actual")}, typeFlags());
    fillList(ui->controlListWidget, {tr("Torque"), tr("LED")}, controlFlags());
    fillList(ui->viewListWidget,
             {tr("Position"), tr("Velocity/Speed"), tr("Current"), tr("Load"), tr("Temperature"),
              tr("Voltage")},
             viewFlags());
    {
        // A stored limit outside the boxes' range must not come back clamped.
        const QSignalBlocker ccw(ui->ccwSpin);
        const QSignalBlocker cw(ui->cwSpin);
        // setupUi has already connected the value slots, so without the blockers loading would
        // write the clamped values back into the option.
        ui->ccwSpin->setValue(m_control->ccw);
        ui->cwSpin->setValue(m_control->cw);
    }

    // The lists are connected only after they are filled, so the check changes made while filling
    // reach neither the handlers nor the guard.
    connect(ui->typeListWidget, &QListWidget::itemClicked, this,
            &ControlOptionWidget::onTypeItemClicked);
    connect(ui->typeListWidget, &QListWidget::itemChanged, this,
            &ControlOptionWidget::onTypeItemChanged);
    connect(ui->controlListWidget, &QListWidget::itemClicked, this,
            &ControlOptionWidget::onControlItemClicked);
    connect(ui->controlListWidget, &QListWidget::itemChanged, this,
            &ControlOptionWidget::onControlItemChanged);
    connect(ui->viewListWidget, &QListWidget::itemClicked, this,
            &ControlOptionWidget::onViewItemClicked);
    connect(ui->viewListWidget, &QListWidget::itemChanged, this,
            &ControlOptionWidget::onViewItemChanged);

    // The dial limits stay as config.xml holds them.
    ui->easyGroup->hide();
}

ControlOptionWidget::~ControlOptionWidget() = default;

QVector<bool *> ControlOptionWidget::typeFlags() const
{
    // A const method that hands out writable pointers to the fields of the option given to the
    // constructor.
    return {&m_control->dec, &m_control->hex, &m_control->real};
}

QVector<bool *> ControlOptionWidget::controlFlags() const
{
    return {&m_control->torque, &m_control->led};
}

QVector<bool *> ControlOptionWidget::viewFlags() const
{
    return {&m_control->position, &m_control->velocity,    &m_control->current,
            &m_control->load,     &m_control->temperature, &m_control->voltage};
}

void ControlOptionWidget::fillList(QListWidget *list, const QStringList &rows,
                                   const QVector<bool *> &flags)
{
    for (const QString &text : rows) {
        auto *item = new QListWidgetItem(text, list);
        // Every row is made checkable and unchecked first; the second loop then checks the rows
        // whose flag is set.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // item(row) needs the list to have at least as many rows as there are flags.
    for (int row = 0; row < flags.size(); ++row)
        if (*flags.at(row))
            list->item(row)->setCheckState(Qt::Checked);
}

void ControlOptionWidget::copyChecks(const QListWidget *list, const QVector<bool *> &flags)
{
    // Every row is copied, not only the toggled one, so the flags match the whole list after each
    // toggle.
    for (int row = 0; row < flags.size(); ++row)
        *flags.at(row) = list->item(row)->checkState() == Qt::Checked;
}

void ControlOptionWidget::onTypeItemClicked(QListWidgetItem *item)
{
    // A click on the text toggles the row inside clicked(); the item change this raises is
    // swallowed by changed(), so the copy happens here once.
    if (m_toggling.clicked(item))
        copyChecks(ui->typeListWidget, typeFlags());
}

void ControlOptionWidget::onTypeItemChanged(QListWidgetItem *item)
{
    // A check-box click or the space key arrives here first and is copied; the click that follows
    // a check-box change is then ignored.
    if (m_toggling.changed(item))
        copyChecks(ui->typeListWidget, typeFlags());
}

void ControlOptionWidget::onControlItemClicked(QListWidgetItem *item)
{
    if (m_toggling.clicked(item))
        copyChecks(ui->controlListWidget, controlFlags());
}

void ControlOptionWidget::onControlItemChanged(QListWidgetItem *item)
{
    if (m_toggling.changed(item))
        copyChecks(ui->controlListWidget, controlFlags());
}

void ControlOptionWidget::onViewItemClicked(QListWidgetItem *item)
{
    if (m_toggling.clicked(item))
        copyChecks(ui->viewListWidget, viewFlags());
}

void ControlOptionWidget::onViewItemChanged(QListWidgetItem *item)
{
    if (m_toggling.changed(item))
        copyChecks(ui->viewListWidget, viewFlags());
}

void ControlOptionWidget::on_ccwSpin_valueChanged(int value)
{
    // The box reports values already within its range, so only a value loaded outside it is kept
    // unclamped.
    m_control->ccw = value;
}

void ControlOptionWidget::on_cwSpin_valueChanged(int value)
{
    m_control->cw = value;
}
