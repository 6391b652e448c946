/*
 * Builds the filter dialog in code: two tabs of checkable lists, IDs 0 to 254 and instruction
 * names, each headed by a "Select All" entry, plus Reset and Apply. Clicks and check changes on an
 * entry both pass through m_clickGuard, so that one user action toggles the entry once, and
 * syncSelectAll keeps "Select All" in step with the other entries. Apply turns each list into one
 * filter text and emits both; Reset only rechecks everything and emits nothing.
 */
#include "packet/packetfilterdialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Only the "Select All" item stores -1 under this role; other items have no data there, so toInt
// gives 0.
constexpr int roleMarker = Qt::UserRole + 1;
constexpr int selectAllMarker = -1;

bool isSelectAll(const QListWidgetItem *item)
{
    return item->data(roleMarker).toInt() == selectAllMarker;
}
} // namespace

PacketFilterDialog::PacketFilterDialog(QWidget *parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget(this))
    , m_idList(new QListWidget)
    , m_instList(new QListWidget)
    , m_resetButton(new QPushButton(this))
    , m_applyButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("PacketFilterDialog"));
    resize(400, 500);
    setWindowIcon(QIcon(QStringLiteral(":/image/image/ico_filter.png")));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_idList->setObjectName(QStringLiteral("idList"));
    m_instList->setObjectName(QStringLiteral("instList"));
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    for (QPushButton *b : {m_resetButton, m_applyButton})
        b->setMinimumSize(80, 20);

    auto *idTab = new QWidget;
    idTab->setObjectName(QStringLiteral("idTab"));
    (new QVBoxLayout(idTab))->addWidget(m_idList);
    auto *instTab = new QWidget;
    instTab->setObjectName(QStringLiteral("instTab"));
    (new QVBoxLayout(instTab))->addWidget(m_instList);
    m_tabs->addTab(idTab, QString());
    m_tabs->addTab(instTab, QString());

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_resetButton);
    buttons->addWidget(m_applyButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(line);
    layout->addLayout(buttons);

    QStringList ids;
    for (int id = 0; id <= 254; ++id)
        ids << QString::number(id);
    fill(m_idList, ids);
    fill(m_instList, {"Status", "Ping", "Read", "Write", "Reg Write", "Action", "Factory Reset",
                      "Reboot", "Sync Read", "Sync Write", "Bulk Read", "Bulk Write",
                      "Fast Sync Read", "Fast Bulk Read", "03", "06", "16"});
    retranslateUi();
    // The on_<object>_<signal> slots are linked here by object name, so this must follow the
    // setObjectName calls.
    QMetaObject::connectSlotsByName(this);
}

void PacketFilterDialog::fill(QListWidget *list, const QStringList &texts)
{
    const QSignalBlocker blocker(list);
    // "Select All" is always row 0, which retranslateUi relies on when it sets the row's text.
    auto *all = new QListWidgetItem(list);
    all->setData(roleMarker, selectAllMarker);
    for (const QString &text : texts)
        new QListWidgetItem(text, list);
    for (int row = 0; row < list->count(); ++row) {
        list->item(row)->setFlags(list->item(row)->flags() | Qt::ItemIsUserCheckable);
        list->item(row)->setCheckState(Qt::Checked);
    }
}

void PacketFilterDialog::retranslateUi()
{
    setWindowTitle(tr("Packet Filter Setting"));
    m_tabs->setTabText(0, tr("ID"));
    m_tabs->setTabText(1, tr("Instruction"));
    m_resetButton->setText(tr("Reset"));
    m_applyButton->setText(tr("Apply"));
    for (QListWidget *list : {m_idList, m_instList}) {
        const QSignalBlocker blocker(list);
        list->item(0)->setText(tr("Select All"));
    }
}

void PacketFilterDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void PacketFilterDialog::clicked(QListWidget *list, QListWidgetItem *item)
{
    if (!(item->flags() & Qt::ItemIsEnabled))
        return;
    // This relies on Qt emitting itemChanged before itemClicked when the check box itself is
    // clicked.
    if (m_clickGuard) {
        m_clickGuard = false; // the click on the box follows its already handled change
        return;
    }
    // The guard is set before the toggle, so changed() swallows the itemChanged that setCheckState
    // raises here; a click on the text alone therefore toggles once.
    m_clickGuard = true;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    syncSelectAll(list, item);
}

void PacketFilterDialog::changed(QListWidget *list, QListWidgetItem *item)
{
    if (!(item->flags() & Qt::ItemIsEnabled))
        return;
    if (m_clickGuard) {
        m_clickGuard = false; // caused by our own toggle in clicked()
        return;
    }
    // The guard set here is cleared by the itemClicked that follows the change.
    m_clickGuard = true;
    syncSelectAll(list, item);
}

// The writes here run with signals blocked, so they do not come back through changed(). "Select
// All" copies its state to every row; any other change leaves "Select All" checked only if every
// other entry is checked.
void PacketFilterDialog::syncSelectAll(QListWidget *list, QListWidgetItem *item)
{
    const QSignalBlocker blocker(list);
    if (isSelectAll(item)) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(item->checkState());
        return;
    }
    bool all = true;
    for (int row = 0; row < list->count(); ++row)
        if (!isSelectAll(list->item(row)) && list->item(row)->checkState() != Qt::Checked)
            all = false;
    for (int row = 0; row < list->count(); ++row)
        if (isSelectAll(list->item(row)))
            list->item(row)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
}

void PacketFilterDialog::on_idList_itemClicked(QListWidgetItem *item)
{
    clicked(m_idList, item);
}

void PacketFilterDialog::on_idList_itemChanged(QListWidgetItem *item)
{
    changed(m_idList, item);
}

void PacketFilterDialog::on_instList_itemClicked(QListWidgetItem *item)
{
    clicked(m_instList, item);
}

void PacketFilterDialog::on_instList_itemChanged(QListWidgetItem *item)
{
    changed(m_instList, item);
}

// The writes are blocked from emitting, so no handler runs and m_clickGuard is left as it was; the
// log filter changes only on Apply.
void PacketFilterDialog::on_resetButton_clicked()
{
    for (QListWidget *list : {m_idList, m_instList}) {
        const QSignalBlocker blocker(list);
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(Qt::Checked);
    }
}

QString PacketFilterDialog::checkedText(QListWidget *list)
{
    QStringList checked;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Checked)
            checked << list->item(row)->text();
    // The count includes the "Select All" row. Example: with only 3 and 7 checked, the text is
    // "3,7"; with every row checked, it is empty.
    if (checked.size() == list->count())
        return QString();
    if (checked.isEmpty())
        return QStringLiteral(" "); // matches no row
    return checked.join(QLatin1Char(','));
}

void PacketFilterDialog::on_applyButton_clicked()
{
    emit apply(checkedText(m_idList), checkedText(m_instList));
}
