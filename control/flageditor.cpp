/*
 * Shows a one-byte item as checkable rows, one per named bit, and writes the checked rows'
 * combined value through writeData. setItem must come first: it binds device and item and rebuilds
 * the rows with the list's signals blocked, after which updateValue re-checks rows from refreshed
 * values. In live mode each toggle writes at once, otherwise Save or Apply does. The click and
 * change handlers share m_clickGuard so that one toggle, which can raise both signals, is handled
 * once.
 */
#include "control/flageditor.h"

#include "control/editorstyles.h"
#include "devmodel/modelinfo.h"
#include "devmodel/modelregistry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Rows are made for at most this many labels; extra labels are ignored.
constexpr int bitCount = 8;
// The bit a row stands for: rows are inserted at the top, so bit 0 is the last row.
int bitOfRow(const QListWidget *list, int row)
{
    // With eight rows, row 0 is bit 7 and row 7 is bit 0; with five rows, row 0 is bit 4.
    return list->count() - 1 - row;
}
} // namespace

FlagEditor::FlagEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FlagEditor"));
    resize(250, 200);
    setMinimumSize(0, 100);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("flagList"));
    m_list->setMinimumSize(0, 0);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalLayout->addWidget(m_list);

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_applyButton = new QPushButton(this);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setMinimumHeight(24);
    m_applyButton->setStyleSheet(kes::greenButtonStyle);
    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setMinimumHeight(24);
    m_saveButton->setIcon(QIcon(kes::saveIconPath));
    m_saveButton->setStyleSheet(kes::greyButtonStyle);
    horizontalLayout->addWidget(m_applyButton);
    horizontalLayout->addWidget(m_saveButton);
    verticalLayout->addLayout(horizontalLayout);
    retranslateUi();

    connect(m_list, &QListWidget::itemClicked, this, &FlagEditor::onItemClicked);
    connect(m_list, &QListWidget::itemChanged, this, &FlagEditor::onItemChanged);
    // Save and Apply reach their slots only through this name-based wiring, so the buttons' object
    // names must stay as set above.
    QMetaObject::connectSlotsByName(this);
}

void FlagEditor::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_applyButton->setText(tr("Apply"));
    m_saveButton->setText(tr("Save"));
}

void FlagEditor::setItem(kes::DeviceInfo *device, const kes::Item *item, bool readOnly, bool live)
{
    if (!device || !item)
        return;
    m_device = device;
    m_item = item;
    m_applyButton->setVisible(item->memory == 3);
    m_live = live;
    // Cleared so a guard left over from the previous item cannot swallow the first click.
    m_clickGuard = false;
    {
        // Blocking keeps the rebuild's check-state changes from reaching onItemChanged, which in
        // live mode would write.
        const QSignalBlocker block(m_list);
        m_list->clear();
        const QStringList &names = kes::itemLabels(*item);
        for (int bit = 0; bit < qMin(int(names.size()), bitCount); ++bit) {
            auto *row = new QListWidgetItem(tr("Bit %1 %2").arg(bit).arg(names.at(bit)));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(Qt::Unchecked);
            // Both row handlers ignore disabled rows, so the user cannot toggle these.
            if (names.at(bit) == QLatin1String("-")) {
                row->setBackground(QColor(200, 200, 200));
                row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
            }
            m_list->insertItem(0, row);
        }
    }
    updateValue(item->value);
    m_list->setEnabled(!readOnly);
    // Save is hidden for read-only items and for live ones, which write on each toggle.
    m_saveButton->setVisible(!readOnly && !live);
}

void FlagEditor::updateValue(int value)
{
    const QSignalBlocker block(m_list);
    for (int row = 0; row < m_list->count(); ++row) {
        // Only the low byte counts: 0x105 checks bits 0 and 2.
        const bool set = (value & 0xFF) & (1 << bitOfRow(m_list, row));
        m_list->item(row)->setCheckState(set ? Qt::Checked : Qt::Unchecked);
    }
}

void FlagEditor::setWritable(bool writable)
{
    m_writable = writable;
    m_saveButton->setEnabled(writable);
    // Save and Apply are enabled oppositely: Apply only while the page is not writable.
    m_applyButton->setEnabled(!writable);
}

void FlagEditor::clearDevice()
{
    m_device = nullptr;
}

int FlagEditor::shownValue() const
{
    int value = 0;
    for (int row = 0; row < m_list->count(); ++row) {
        // Bits 7 and 1 checked give 0x82 (130).
        if (m_list->item(row)->checkState() == Qt::Checked)
            value |= 1 << bitOfRow(m_list, row);
    }
    return value;
}

void FlagEditor::on_saveButton_clicked()
{
    // After clearDevice nothing is sent.
    if (!m_device || !m_item)
        return;
    emit writeData(m_item, shownValue());
}

void FlagEditor::on_applyButton_clicked()
{
    on_saveButton_clicked();
}

void FlagEditor::onItemClicked(QListWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    if (m_clickGuard) {
        // the click that follows a toggle of the box itself
        m_clickGuard = false;
        return;
    }
    m_clickGuard = true;
    // This toggle raises itemChanged at once; the guard set just before makes onItemChanged
    // swallow it, and the live write happens here instead.
    item->setCheckState(item->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    if (m_live)
        on_saveButton_clicked();
}

void FlagEditor::onItemChanged(QListWidgetItem *item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    if (m_clickGuard) {
        // the change made by onItemClicked's own toggle
        m_clickGuard = false;
        return;
    }
    m_clickGuard = true;
    if (m_live)
        on_saveButton_clicked();
    // A toggle from the keyboard has no click after it; the guard must not swallow the next
    // mouse click. A mouse click on the box reaches onItemClicked before this runs.
    QTimer::singleShot(0, this, [this] { m_clickGuard = false; });
}

void FlagEditor::changeEvent(QEvent *event)
{
    // LanguageChange is consumed here and not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else
        QWidget::changeEvent(event);
}
