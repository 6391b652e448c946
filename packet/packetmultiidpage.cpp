/*
 * Base for pages that edit one table per device across seven tabs. A subclass sets up its form and
 * then calls setUpRows, which finds the widgets by object name and fills parallel vectors indexed
 * by tab, so index r in each vector is device r+1. Changing a spin box or check box retitles or
 * recolours its tab and emits packetChanged. setQuiet silences all of these while the page writes
 * its own values.
 */
#include "packet/packetmultiidpage.h"

#include "packet/numdelegate.h"
#include "packet/numdelegate1.h"
#include "widgets/lengthdelegate.h"

#include <QCheckBox>
#include <QEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

// The delegates are owned here, not by the views they are set on, and must outlive those views.
PacketMultiIdPage::PacketMultiIdPage(QWidget *parent)
    : QWidget(parent)
    , m_addressDelegate(std::make_unique<NumDelegate>())
    , m_lengthDelegate(std::make_unique<LengthDelegate>(
          QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}))
    , m_dataDelegate(std::make_unique<NumDelegate1>())
{
}

void PacketMultiIdPage::setUpRows()
{
    m_tabWidget = findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    m_tables.reserve(DeviceRows);
    for (int row = 0; row < DeviceRows; ++row) {
        const QString n = QString::number(row + 1);
        // Tab 1 has no check box; its null entry keeps this vector aligned with the other vectors.
        auto *box = row == 0 ? nullptr : findChild<QCheckBox *>(QStringLiteral("checkBox_") + n);
        m_checkBoxes.push_back(box);
        if (box) {
            connect(box, &QCheckBox::stateChanged, this, [this, row](int state) {
                setTabColour(row, state != 0);
                emit packetChanged();
            });
        }
        auto *spin = findChild<QSpinBox *>(QStringLiteral("idSpinBox_") + n);
        m_idSpinBoxes.push_back(spin);
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, row](int value) {
            m_tabWidget->setTabText(row, QStringLiteral("ID %1").arg(value));
            emit packetChanged();
        });
        auto *view = findChild<QTableView *>(QStringLiteral("tableView_") + n);
        auto *model = new QStandardItemModel(0, 3, this);
        view->setModel(model);
        view->setItemDelegateForColumn(DataTable::DataColumn, m_dataDelegate.get());
        m_tableViews.push_back(view);
        m_models.push_back(model);
        m_tables.emplace_back(model);
        // Only tab 1 starts black, matching isIncluded before any box is ticked.
        setTabColour(row, row == 0);
    }
    m_tabWidget->setCurrentIndex(0);
}

PacketMultiIdPage::~PacketMultiIdPage() = default;

bool PacketMultiIdPage::isIncluded(int row) const
{
    // row == 0 short-circuits before the check box vector is read, since its first entry is null.
    return row == 0 || (row > 0 && row < DeviceRows && m_checkBoxes[row]->isChecked());
}

int PacketMultiIdPage::deviceId(int row) const
{
    return m_idSpinBoxes[row]->value();
}

void PacketMultiIdPage::setQuiet(bool quiet)
{
    m_quiet = quiet;
    // While the page and its boxes are blocked, the lambdas from setUpRows do not run. Callers
    // that write values must therefore set the tab text and colour themselves, as fillDeviceRow
    // does.
    blockSignals(quiet);
    for (int row = 0; row < DeviceRows; ++row) {
        m_idSpinBoxes[row]->blockSignals(quiet);
        if (m_checkBoxes[row])
            m_checkBoxes[row]->blockSignals(quiet);
    }
}

void PacketMultiIdPage::resetDeviceRows()
{
    for (int row = 0; row < DeviceRows; ++row) {
        m_idSpinBoxes[row]->setValue(row + 1);
        m_tabWidget->setTabText(row, QStringLiteral("ID %1").arg(row + 1));
        if (m_checkBoxes[row])
            m_checkBoxes[row]->setChecked(false);
        setTabColour(row, row == 0);
    }
    m_tabWidget->setCurrentIndex(0);
}

void PacketMultiIdPage::fillDeviceRow(int row, int idByte)
{
    m_idSpinBoxes[row]->setValue(idByte);
    m_tabWidget->setTabText(row, QStringLiteral("ID %1").arg(idByte));
    if (m_checkBoxes[row])
        m_checkBoxes[row]->setChecked(true);
    setTabColour(row, true);
}

void PacketMultiIdPage::resetTable(int row)
{
    DataTableBusy busy(m_tables[row]);
    m_models[row]->clear();
    // clear() leaves no columns and no headers, so both are put back.
    m_models[row]->setColumnCount(3);
    setHeaders(row);
}

void PacketMultiIdPage::setHeaders(int row)
{
    m_models[row]->setHorizontalHeaderLabels(headerLabels());
}

void PacketMultiIdPage::setTabColour(int row, bool included)
{
    m_tabWidget->tabBar()->setTabTextColor(row, included ? Qt::black : Qt::lightGray);
}

int PacketMultiIdPage::focusedTable() const
{
    for (int row = 0; row < DeviceRows; ++row) {
        if (m_tableViews[row]->hasFocus())
            return row;
    }
    return -1;
}

QList<int> PacketMultiIdPage::selectedRows(int row) const
{
    QList<int> rows;
    for (const QModelIndex &index : m_tableViews[row]->selectionModel()->selectedIndexes())
        rows << index.row();
    return rows;
}

void PacketMultiIdPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Tab titles are rebuilt from the spin boxes and headers from the subclass's headerLabels;
        // this event is not passed on to QWidget.
        for (int row = 0; row < DeviceRows; ++row) {
            m_tabWidget->setTabText(row, QStringLiteral("ID %1").arg(m_idSpinBoxes[row]->value()));
            setHeaders(row);
        }
        return;
    }
    QWidget::changeEvent(event);
}
