/*
 * Shows preset titles in a read-only list and lets the user send or delete the current one. The
 * caller fills the rows through addPreset. The preset data lives in the vector passed in, which
 * the dialog keeps only as a pointer and indexes by row. Send, a double-click and Delete all act
 * on the current row.
 */
#include "packet/packetlistdialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

PacketListDialog::PacketListDialog(QVector<kes::PacketPreset> *presets, QWidget *parent)
    : QDialog(parent)
    , m_presets(presets)
    , m_list(new QListWidget(this))
    , m_deleteButton(new QPushButton(this))
    , m_sendButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("PacketListDialog"));
    resize(400, 500);
    setWindowIcon(QIcon(QStringLiteral(":/image/image/ico_preset.png")));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_list->setObjectName(QStringLiteral("presetList"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_deleteButton, m_sendButton}) {
        b->setMinimumSize(80, 20);
        // Without auto-default, pressing Enter in the dialog presses neither Delete nor Send.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(line);
    layout->addLayout(buttons);
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

void PacketListDialog::addPreset(const QString &title)
{
    m_list->addItem(title);
    // Making the new last row current means a Send right after adding targets the preset just
    // added.
    m_list->setCurrentRow(m_list->count() - 1);
    m_list->scrollToBottom();
}

void PacketListDialog::clearPresets()
{
    m_list->clear();
}

bool PacketListDialog::hasSelection() const
{
    // A current row alone is not enough; an item must also be selected, so a current row that is
    // not selected does nothing.
    return !m_list->selectedItems().isEmpty() && m_list->currentRow() >= 0;
}

void PacketListDialog::on_sendButton_clicked()
{
    const int row = m_list->currentRow();
    // A row past the end of the preset vector sends nothing, so a list longer than the vector does
    // not read out of range.
    if (!hasSelection() || row >= m_presets->size())
        return;
    emit send(m_presets->at(row).value, false);
}

void PacketListDialog::on_presetList_itemDoubleClicked(QListWidgetItem *)
{
    on_sendButton_clicked();
}

void PacketListDialog::on_deleteButton_clicked()
{
    const int row = m_list->currentRow();
    if (!hasSelection())
        return;
    if (row < m_presets->size())
        m_presets->removeAt(row);
    // The list row is removed even when the vector has no entry at that row. takeItem hands the
    // item over, so it is deleted here.
    delete m_list->takeItem(row);
}

void PacketListDialog::retranslateUi()
{
    setWindowTitle(tr("Preset List"));
    m_deleteButton->setText(tr("Delete"));
    m_sendButton->setText(tr("Send"));
}

void PacketListDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QDialog::changeEvent(event);
}
