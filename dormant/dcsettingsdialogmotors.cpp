// The motor list of the assistant's first page: one node per maker, one row per motor; the
// user's own motors (maker "user") can be renamed in place, edited and removed.
#include "dormant/dcsettingsdialog.h"

#include "dormant/motorlist.h"

#include "ui_dcsettingsdialog.h"

#include <QStandardItemModel>

namespace {

// Style sheet for the motor tree: taller rows, a selection colour that stays when the view loses
// focus, and branch images taken from the application's resources.
const char *const motorViewStyle =
    "QTreeView::item { padding-top: 3px; padding-bottom: 3px; }\n"
    "QTreeView::item:selected:!active { color: white; background: #1E88E5; }\n"
    "QTreeView::branch:selected:!active { background: #1E88E5; }\n"
    "QTreeView::branch:has-children:!has-siblings:closed,\n"
    "QTreeView::branch:closed:has-children:has-siblings {\n"
    "    border-image: none; image: url(:/image/image/branch-closed.png);\n}\n"
    "QTreeView::branch:open:has-children:!has-siblings,\n"
    "QTreeView::branch:open:has-children:has-siblings {\n"
    "    border-image: none; image: url(:/image/image/branch-open.png);\n}\n"
    "QTreeView::branch:has-siblings:!adjoins-item {\n"
    "    border-image: url(:/image/image/branch-more.png) 0;\n}\n"
    "QTreeView::branch:has-siblings:adjoins-item {\n"
    "    border-image: url(:/image/image/branch-more.png) 0;\n}\n"
    "QTreeView::branch:!has-children:!has-siblings:adjoins-item {\n"
    "    border-image: url(:/image/image/branch-end.png) 0;\n}\n";

// Builds one motor row. The text is the model name, the row kind is stored under kindRole, and the
// whole motor is stored under motorRole, where later handlers read it back. Only rows of
// kes::userMotorMaker are editable, so only those names can be renamed in place.
QStandardItem *motorRow(const kes::MotorItem &motor)
{
    const bool user = motor.manufacturer == kes::userMotorMaker;
    auto *row = new QStandardItem(motor.model);
    row->setData(user ? DCSettingsDialog::UserMotorRow : DCSettingsDialog::CatalogueMotorRow,
                 DCSettingsDialog::kindRole);
    row->setEditable(user);
    row->setData(QVariant::fromValue(motor), DCSettingsDialog::motorRole);
    return row;
}

} // namespace

// Lists every motor editor widget so that signal blocking and enabling can treat them as one
// group.
QList<QWidget *> DCSettingsDialog::motorControls() const
{
    // in result order: type, pole pairs, then the six values from maximum speed on
    return {m_ui->typeCombo,        m_ui->polePairSpin,      m_ui->maxSpeedSpin,
            m_ui->ratedCurrentSpin, m_ui->inductanceSpin,    m_ui->resistanceSpin,
            m_ui->inertiaSpin,      m_ui->torqueConstantSpin};
}

// Used while a selected motor is loaded into the editors, so that setting their values does not
// fire the on_*_valueChanged slots and write the motor straight back through storeMotorPage.
void DCSettingsDialog::blockMotorControls(bool block)
{
    for (QWidget *control : motorControls())
        control->blockSignals(block);
}

// Searches only the top level, linearly, and the first node whose text equals the maker wins. With
// create set, an unknown maker gets a new non-editable MakerRow node appended at the end; without
// it the result is null. Because lookup comes first, this method never creates two nodes for one
// maker.
QStandardItem *DCSettingsDialog::makerNode(const QString &maker, bool create)
{
    for (int row = 0; row < m_motorModel->rowCount(); ++row) {
        QStandardItem *node = m_motorModel->item(row);
        if (node->text() == maker)
            return node;
    }
    if (!create)
        return nullptr;
    auto *node = new QStandardItem(maker);
    node->setEditable(false);
    node->setData(MakerRow, kindRole);
    m_motorModel->appendRow(node);
    return node;
}

void DCSettingsDialog::buildMotorTree()
{
    // The model is parented to the dialog. Makers appear in the order of their first motor in
    // m_motors, and each maker keeps its motors in m_motors order.
    m_motorModel = new QStandardItemModel(this);
    for (const kes::MotorItem &motor : qAsConst(m_motors))
        makerNode(motor.manufacturer, true)->appendRow(motorRow(motor));

    QTreeView *view = m_ui->motorView;
    view->setHeaderHidden(true);
    view->setIndentation(14);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setStyleSheet(QString::fromLatin1(motorViewStyle));
    view->setModel(m_motorModel);
    view->expandAll();
    // Connected after setModel, because setModel gives the view a new selection model.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DCSettingsDialog::onMotorSelectionChanged);
    connect(m_motorModel, &QStandardItemModel::itemChanged, this, &DCSettingsDialog::onItemChanged);
    // Selects the first motor of the first maker if there is one. The selection change then loads
    // that motor into the editors. A maker node built above always has at least one child, since
    // nodes are only created while a motor is appended.
    if (m_motorModel->rowCount() > 0)
        view->setCurrentIndex(m_motorModel->item(0)->child(0)->index());
}

// Only the first selected index counts. Selecting a maker node leaves the editors and their
// enabled state as they were.
void DCSettingsDialog::onMotorSelectionChanged(const QItemSelection &selected,
                                               const QItemSelection &)
{
    const QModelIndexList indexes = selected.indexes();
    if (indexes.isEmpty())
        return;
    // Stored before the maker check. A selected maker row then makes storeMotorPage return early,
    // because its kind is not UserMotorRow.
    m_currentRow = indexes.first();
    const int kind = m_currentRow.data(kindRole).toInt();
    if (kind == MakerRow)
        return;

    blockMotorControls(true);
    m_currentMotor = m_currentRow.data(motorRole).value<kes::MotorItem>();
    // A type the combo does not list leaves the combo on its previous entry.
    const int type = m_ui->typeCombo->findText(m_currentMotor.type);
    if (type >= 0)
        m_ui->typeCombo->setCurrentIndex(type);
    m_ui->maxSpeedSpin->setValue(m_currentMotor.maxSpeed);
    m_ui->ratedCurrentSpin->setValue(m_currentMotor.ratedCurrent);
    m_ui->inductanceSpin->setValue(m_currentMotor.inductance);
    m_ui->resistanceSpin->setValue(m_currentMotor.resistance);
    m_ui->inertiaSpin->setValue(m_currentMotor.inertia);
    m_ui->torqueConstantSpin->setValue(m_currentMotor.torqueConstant);
    m_ui->polePairSpin->setValue(m_currentMotor.polePair);
    blockMotorControls(false);

    // Catalogue motors are shown read-only, and only user motors can be removed.
    const bool user = kind == UserMotorRow;
    for (QWidget *control : motorControls())
        control->setEnabled(user);
    m_ui->removeButton->setEnabled(user);
}

// Copies the item's text into the stored motor's model field, so a rename made in place reaches
// the data that rebuildMotorList collects.
void DCSettingsDialog::onItemChanged(QStandardItem *item)
{
    m_currentMotor = item->data(motorRole).value<kes::MotorItem>();
    m_currentMotor.model = item->text();
    item->setData(QVariant::fromValue(m_currentMotor), motorRole);
}

// Only a current user row is written. Reading the stored motor first keeps the fields the editors
// do not show, such as maker and model name, while all eight editor values overwrite the rest.
void DCSettingsDialog::storeMotorPage()
{
    if (!m_currentRow.isValid() || m_currentRow.data(kindRole).toInt() != UserMotorRow)
        return;
    QStandardItem *row = m_motorModel->itemFromIndex(m_currentRow);
    m_currentMotor = row->data(motorRole).value<kes::MotorItem>();
    m_currentMotor.type = m_ui->typeCombo->currentText();
    m_currentMotor.maxSpeed = m_ui->maxSpeedSpin->value();
    m_currentMotor.ratedCurrent = m_ui->ratedCurrentSpin->value();
    m_currentMotor.inductance = m_ui->inductanceSpin->value();
    m_currentMotor.resistance = m_ui->resistanceSpin->value();
    m_currentMotor.inertia = m_ui->inertiaSpin->value();
    m_currentMotor.torqueConstant = m_ui->torqueConstantSpin->value();
    m_currentMotor.polePair = m_ui->polePairSpin->value();
    row->setData(QVariant::fromValue(m_currentMotor), motorRole);
}

void DCSettingsDialog::on_typeCombo_currentIndexChanged(const QString &)
{
    storeMotorPage();
}

void DCSettingsDialog::on_maxSpeedSpin_valueChanged(int)
{
    storeMotorPage();
}

void DCSettingsDialog::on_ratedCurrentSpin_valueChanged(int)
{
    storeMotorPage();
}

void DCSettingsDialog::on_inductanceSpin_valueChanged(int)
{
    storeMotorPage();
}

void DCSettingsDialog::on_resistanceSpin_valueChanged(int)
{
    storeMotorPage();
}

void DCSettingsDialog::on_inertiaSpin_valueChanged(int)
{
    storeMotorPage();
}

void DCSettingsDialog::on_torqueConstantSpin_valueChanged(int)
{
    storeMotorPage();
}

void DCSettingsDialog::on_polePairSpin_valueChanged(int)
{
    storeMotorPage();
}

// The new motor goes under the user maker node, which is created if missing. Making it current
// loads it into the editors, and those editors are enabled because the row is a user row.
void DCSettingsDialog::on_addButton_clicked()
{
    kes::MotorItem motor;
    motor.manufacturer = kes::userMotorMaker;
    motor.model = QStringLiteral("custom model");
    QStandardItem *row = motorRow(motor);
    makerNode(kes::userMotorMaker, true)->appendRow(row);
    m_ui->motorView->setCurrentIndex(row->index());
    m_ui->motorView->scrollTo(row->index());
}

// Only user rows are removed; catalogue rows and maker nodes are ignored. Removing the last user
// motor leaves its maker node without children.
void DCSettingsDialog::on_removeButton_clicked()
{
    const QModelIndexList selected = m_ui->motorView->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QModelIndex index = selected.first();
    if (index.data(kindRole).toInt() == UserMotorRow)
        m_motorModel->removeRow(index.row(), index.parent());
}

// Rebuilds m_motors from the tree, maker by maker and then row by row, so edits, renames,
// additions and removals all end up in the list. Maker nodes add nothing themselves.
void DCSettingsDialog::rebuildMotorList()
{
    m_motors.clear();
    for (int row = 0; row < m_motorModel->rowCount(); ++row) {
        const QStandardItem *maker = m_motorModel->item(row);
        for (int child = 0; child < maker->rowCount(); ++child)
            m_motors.append(maker->child(child)->data(motorRole).value<kes::MotorItem>());
    }
}
