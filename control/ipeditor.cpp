/*
 * A page that shows one item's value in an IP address control and hands it back for writing.
 * setItem binds the item and loads its value, updateValue only refreshes the control, and Save
 * emits writeData for the bound item with the control's value. The form is the address row between
 * two expanding spacers, then Save.
 */
#include "control/ipeditor.h"

#include "control/editorstyles.h"
#include "devmodel/modelinfo.h"
#include "widgets/ipctrl.h"

#include <QEvent>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

IpEditor::IpEditor(QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *verticalLayout =
        kes::setUpEditorPage(this, QStringLiteral("IpEditor"), QSize(250, 100));
    setWindowTitle(tr("Form"));

    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *ipLayout = new QVBoxLayout();
    ipLayout->setObjectName(QStringLiteral("ipLayout"));
    verticalLayout->addLayout(ipLayout);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The object name "saveButton" is what lets connectSlotsByName at the end tie clicked() to
    // on_saveButton_clicked; renaming either side breaks the link without an error.
    m_saveButton = new QPushButton(tr("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setMinimumHeight(24);
    m_saveButton->setIcon(QIcon(kes::saveIconPath));
    m_saveButton->setStyleSheet(kes::greyButtonStyle);
    verticalLayout->addWidget(m_saveButton);

    m_ipCtrl = new IPCtrl(this);
    m_ipCtrl->setObjectName(QStringLiteral("ipCtrl"));
    m_ipCtrl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ipCtrl->setFixedHeight(30);
    ipLayout->addWidget(m_ipCtrl);

    QMetaObject::connectSlotsByName(this);
}

void IpEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        m_saveButton->setText(tr("Save"));
    }
    QWidget::changeEvent(event);
}

void IpEditor::setItem(const kes::Item *item)
{
    // A null item leaves the previous binding and the shown value as they were.
    if (!item)
        return;
    m_item = item;
    // The value goes through quint32, so a negative stored value keeps its 32-bit pattern: -1
    // becomes 0xFFFFFFFF.
    m_ipCtrl->setValue(quint32(item->value));
}

void IpEditor::updateValue(int value)
{
    // Changes only what is shown; Save still writes to the item from the last setItem.
    m_ipCtrl->setValue(quint32(value));
}

void IpEditor::on_saveButton_clicked()
{
    // Before any setItem, m_item is null and Save emits nothing.
    if (m_item)
        emit writeData(m_item, int(m_ipCtrl->value()));
}
