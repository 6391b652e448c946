/*
 * Builds a small dialog by hand: a line edit between two stretches, a sunken rule, and OK and
 * Cancel buttons pushed to the right. What the user types is copied into the public title field.
 * OK accepts and Cancel rejects, so a caller can read title once the dialog is accepted.
 */
#include "packet/packetinputdialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

PacketInputDialog::PacketInputDialog(QWidget *parent)
    : QDialog(parent)
    , m_lineEdit(new QLineEdit(this))
    , m_okButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("PacketInputDialog"));
    resize(400, 150);
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setMinimumHeight(30);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_okButton, m_cancelButton}) {
        b->setMinimumSize(80, 20);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_lineEdit);
    layout->addStretch();
    layout->addWidget(line);
    layout->addLayout(buttons);
    retranslateUi();
    // Hooks up the on_<object name>_<signal> slots by object name, so it must come after every
    // setObjectName call above. Renaming a widget silently unhooks its slot.
    QMetaObject::connectSlotsByName(this);
}

void PacketInputDialog::on_lineEdit_textEdited(const QString &text)
{
    // textEdited fires only for user edits, not for setText, so title holds the last typed text
    // and stays empty if the user types nothing.
    title = text;
}

void PacketInputDialog::on_okButton_clicked()
{
    accept();
}

void PacketInputDialog::on_cancelButton_clicked()
{
    reject();
}

void PacketInputDialog::retranslateUi()
{
    setWindowTitle(tr("Add to preset"));
    m_lineEdit->setPlaceholderText(tr("Input title of preset."));
    m_okButton->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));
}

void PacketInputDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QDialog::changeEvent(event);
}
