/*
 * A list page for items whose value is one of a set of choices, held as a two-column model of
 * value and label: filled from the item's labels or, for the ID item, from IDs not yet taken on
 * the device's bus. Picking a row enables Save and, on a live page, saves at once.
 * on_saveButton_clicked then routes the picked value by item name either to a plain writeData or
 * to the dialogs and signals that ID, baud-rate, protocol-type, return-level and channel changes
 * need. setItem must run before any save; after clearDevice every save returns early.
 */
#include "control/stateeditor.h"

#include "control/editorstyles.h"
#include "devmodel/constants.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"
#include "devmodel/modelregistry.h"

#include "ui_stateeditor.h"

#include <QEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {
// a choice that asks first goes ahead on Yes only
bool confirmed(QWidget *parent, const QString &text)
{
    // Yes is the default button; any other answer, closing the box included, counts as No.
    return kes::editorBox(parent, QMessageBox::Warning, text,
                          StateEditor::tr("Do you want to continue?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void notice(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    kes::editorBox(parent, icon, text, QString(), QMessageBox::Ok, QMessageBox::Ok);
}
} // namespace

StateEditor::StateEditor(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::StateEditor>())
    , m_model(new QStandardItemModel(0, 2, this))
{
    ui->setupUi(this);
    ui->applyButton->setStyleSheet(kes::greenButtonStyle);
    ui->saveButton->setStyleSheet(kes::greyButtonStyle);
    ui->treeView->setModel(m_model);
    connect(ui->treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StateEditor::onSelectionChanged);
}

StateEditor::~StateEditor() = default;

void StateEditor::setItem(kes::DeviceInfo *device, const kes::Item *item, int minimum, int maximum,
                          bool readOnly, bool live)
{
    if (!device || !item)
        return;
    m_device = device;
    m_item = item;
    // Apply is shown only for memory 3 items.
    ui->applyButton->setVisible(item->memory == 3);
    m_minimum = minimum;
    m_maximum = maximum;
    m_live = live;

    if (item->name == kes::itemId) {
        // Saving needs a picked ID; the device's own is never in the list.
        ui->saveButton->setEnabled(false);
        // With the device's ID unknown, the method returns before the view's enabled state and
        // Save's visibility are set, so both keep their previous values.
        if (device->id == -1)
            return;
        fillIdList();
    } else {
        ui->saveButton->setEnabled(true);
        m_model->removeRows(0, m_model->rowCount());
        const QStringList &names = kes::itemLabels(*item);
        // A row's value is minimum plus the label's index, so "-" labels skip a value without
        // renumbering: minimum 0 with labels "A", "-", "C" gives rows 0 A and 2 C.
        for (int i = 0; i < names.size(); ++i) {
            const QString name = names.at(i).trimmed();
            if (name == QLatin1String("-"))
                continue;
            m_model->appendRow(
                {new QStandardItem(QString::number(qint64(minimum) + i)), new QStandardItem(name)});
        }
        updateValue(item->value);
    }
    ui->treeView->setEnabled(!readOnly);
    // Live pages write on selection, so Save is shown only for writable pages that are not live.
    ui->saveButton->setVisible(!readOnly && !live);
}

void StateEditor::fillIdList()
{
    m_model->removeRows(0, m_model->rowCount());
    // A bridge gets an empty list.
    if (!m_device || !m_item || m_device->deviceType == kes::bridgeType)
        return;

    // Every ID under the device's baud-rate row is taken, its own included.
    QSet<int> used;
    // The device's tree item sits under a model row under a baud-rate row; the SortRole of every
    // device under every model row of that baud row counts as taken.
    const QStandardItem *modelRow = m_device->treeItem ? m_device->treeItem->parent() : nullptr;
    const QStandardItem *baudRow = modelRow ? modelRow->parent() : nullptr;
    for (int m = 0; baudRow && m < baudRow->rowCount(); ++m) {
        const QStandardItem *group = baudRow->child(m);
        for (int d = 0; group && d < group->rowCount(); ++d)
            used.insert(group->child(d)->data(DeviceStore::SortRole).toInt());
    }
    // Without that tree position only the device's own ID is excluded.
    if (!baudRow)
        used.insert(m_device->id);

    QString pattern = m_item->label();
    // The label's "{0}" becomes "%1" so each row can carry its ID; a label without it is used as
    // is for every row.
    pattern.replace(QLatin1String("{0}"), QLatin1String("%1"));
    const bool modbus = m_device->protocolVersion == kes::Protocol::Modbus;
    // A qint64 counter cannot overflow when m_maximum is INT_MAX.
    for (qint64 id = m_minimum; id <= m_maximum; ++id) {
        // boardId is never offered, and neither is 0 on Modbus.
        if (used.contains(int(id)) || id == kes::boardId || (modbus && id == 0))
            continue;
        const QString name = pattern.contains(QLatin1String("%1")) ? pattern.arg(id) : pattern;
        m_model->appendRow({new QStandardItem(QString::number(id)), new QStandardItem(name)});
    }
}

void StateEditor::updateValue(int value)
{
    // The blocker keeps this reselection from reaching onSelectionChanged, which would save on a
    // live page. A value with no row changes nothing.
    const QSignalBlocker block(ui->treeView->selectionModel());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool ok = false;
        // The first row whose value text parses to the value wins.
        if (m_model->item(row, 0)->text().toInt(&ok) == value && ok) {
            ui->treeView->setCurrentIndex(m_model->index(row, 0));
            break;
        }
    }
    ui->treeView->viewport()->update();
}

void StateEditor::setWritable(bool writable)
{
    m_writable = writable;
    // Save and Apply are always enabled opposite to each other.
    ui->saveButton->setEnabled(writable);
    ui->applyButton->setEnabled(!writable);
}

void StateEditor::clearDevice()
{
    m_device = nullptr;
}

void StateEditor::onIdChanged(int new_id)
{
    // Rebuilding from the tree excludes the new ID along with the others.
    Q_UNUSED(new_id)
    if (m_item && m_item->name == kes::itemId)
        fillIdList();
}

void StateEditor::onSelectionChanged(const QItemSelection &selected,
                                     const QItemSelection &deselected)
{
    Q_UNUSED(selected)
    Q_UNUSED(deselected)
    ui->saveButton->setEnabled(true);
    // Any selection change enables Save, and a live page writes at once.
    if (m_live)
        on_saveButton_clicked();
}

bool StateEditor::pickedValue(int &value) const
{
    // Only the first selected row counts; no selection or a non-numeric value gives false and
    // nothing is saved.
    const QModelIndexList rows = ui->treeView->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return false;
    bool ok = false;
    value = m_model->item(rows.first().row(), 0)->text().toInt(&ok);
    return ok;
}

void StateEditor::on_saveButton_clicked()
{
    int value = 0;
    if (!m_device || !m_item || !pickedValue(value))
        return;
    const QString &name = m_item->name;
    if (name == kes::itemId) {
        emit changeId(value);
    } else if (name == kes::itemBaudRateBus) {
        // The board model skips the conflict check: after the notice it writes the value directly.
        if (m_device->modelNumber == kes::boardModelNumber) {
            notice(this, QMessageBox::Information,
                   tr("Scanning for other baud rates or selecting Kestrix with different baud "
                      "rate will automatically update the Baud Rate (BUS) of Nivero."));
            // Checked again because the device may have been cleared while the modal box was open.
            if (m_device && m_item)
                emit writeData(m_item, value);
        } else {
            saveBaudRate(value);
        }
    } else if (name == kes::itemProtocolType) {
        saveProtocolType(value);
    } else if (name == kes::itemStatusReturnLevel) {
        saveReturnLevel(value);
    } else if (name == kes::itemKestrixChannel) {
        notice(this, QMessageBox::Information,
               tr("After saving the channel setting, completely turn off the power of Nivero "
                  "and restart to apply the change."));
        // the pick may have changed while the box was open
        if (m_device && m_item && pickedValue(value))
            emit writeData(m_item, value);
    } else {
        emit writeData(m_item, value);
    }
}

void StateEditor::on_applyButton_clicked()
{
    on_saveButton_clicked();
}

void StateEditor::saveProtocolType(int value)
{
    switch (value) {
    case 1:
    case 2:
    case kes::modbusProtocolType:
        // For 1, 2 and Modbus, an item range that does not include the Modbus value emits
        // changeProtocolVersion; otherwise changeProtocolType is emitted, except that Modbus on ID
        // 0 only gets a warning.
        if (m_minimum > kes::modbusProtocolType || m_maximum < kes::modbusProtocolType) {
            emit changeProtocolVersion(value);
        } else if (value == kes::modbusProtocolType && m_device->id == 0) {
            notice(this, QMessageBox::Warning,
                   tr("For Modbus, ID 0 is not allowed.\nPlease try again with another ID."));
        } else {
            emit changeProtocolType(value);
        }
        break;
    // 20 and 21 are written only after confirmation, 22 at once, and any other value does nothing.
    case 20:
        if (confirmed(this, tr("Experimental S.BUS is an experimental protocol and may not fully "
                               "support all the features of S.BUS and also may not be fully "
                               "compatible with other 3rd party devices.")) &&
            m_device && m_item)
            emit writeData(m_item, 20);
        break;
    case 21:
        if (confirmed(this, tr("Experimental iBUS is an experimental protocol and may not fully "
                               "support all the features of iBUS and also may not be fully "
                               "compatible with other 3rd party devices. ")) &&
            m_device && m_item)
            emit writeData(m_item, 21);
        break;
    case 22:
        emit writeData(m_item, 22);
        break;
    default:
        break;
    }
}

void StateEditor::saveReturnLevel(int value)
{
    // Only the full return level lets every read of the tool get its answer.
    if (value == 2) {
        emit writeData(m_item, 2);
        return;
    }
    // On No the row for the current value is selected again, without triggering a save.
    if (confirmed(this, tr("Depending on Return Level, Quillon will not update normally."))) {
        if (m_device && m_item)
            emit writeData(m_item, value);
    } else if (m_item) {
        selectRow(m_item->value);
    }
}

void StateEditor::selectRow(int row)
{
    // Blocked like updateValue, so restoring the selection writes nothing.
    const QSignalBlocker block(ui->treeView->selectionModel());
    ui->treeView->selectionModel()->select(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui->treeView->viewport()->update();
}

void StateEditor::saveBaudRate(int value)
{
    // The low byte of the picked value is the register code, looked up in the protocol 1 or
    // protocol 2 table; other device types do nothing.
    const int code = quint8(value);
    int baudRate = 0;
    if (m_device->deviceType == kes::deviceTypeProtocol1)
        baudRate = kes::baudRegister1.value(code);
    else if (m_device->deviceType == kes::deviceTypeProtocol2 ||
             m_device->deviceType == kes::bridgeType)
        baudRate = kes::baudRegister2.value(code);
    else
        return;
    if (baudConflict(baudRate)) {
        notice(this, QMessageBox::Warning,
               tr("Same ID founded!!!") + QLatin1Char('\n') +
                   tr("When changing the baudrate, please make sure that none of connected "
                      "Kestrixs has an identical ID in the desired baudrate to change.") +
                   QLatin1Char('\n') + tr("Please try again with non conflicting ID."));
        return;
    }
    // Both signals carry the code, not the baud rate.
    if (m_device->deviceType == kes::bridgeType)
        emit vantrel_changeBaudrate(code);
    else
        emit changeBaudrate(code);
}

bool StateEditor::baudConflict(int baudRate) const
{
    // A group device tests each member; any other device tests itself.
    const QList<kes::DeviceInfo *> tested =
        m_device->isGroup ? DeviceStore::membersOf(m_device) : QList<kes::DeviceInfo *>{m_device};
    for (const kes::DeviceInfo *device : tested) {
        // the bridge on TCP keeps its own link whatever the bus rate
        if (device->deviceType == kes::bridgeType &&
            device->connectionType == kes::TcpBridgeConnection)
            continue;
        // The first member with the same ID already listed at the target rate blocks the change.
        if (DeviceStore::sameIdListed(device, baudRate))
            return true;
    }
    return false;
}

void StateEditor::changeEvent(QEvent *event)
{
    // A language change only retranslates the form and is not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    else
        QWidget::changeEvent(event);
}
