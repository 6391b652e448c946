#include "packet/packetidwidget.h"

#include "packet/composerform.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

PacketIdWidget::PacketIdWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PacketIdWidget"));
    kes::setComposerPageLook(this, QSize(400, 300));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_label = kes::composerLabel(QStringLiteral("label"), this);
    m_idSpinBox = kes::composerSpinBox(QStringLiteral("idSpinBox"), 0, 254, 1, this);
    horizontalLayout->addWidget(m_label);
    horizontalLayout->addWidget(m_idSpinBox);
    horizontalLayout->addItem(kes::composerHSpacer());
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout->addItem(new QSpacerItem(20, 241, QSizePolicy::Minimum, QSizePolicy::Expanding));
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

int PacketIdWidget::id() const
{
    return m_idSpinBox->value();
}

void PacketIdWidget::setParameters(int id)
{
    blockSignals(true);
    m_idSpinBox->setValue(id);
    blockSignals(false);
}

void PacketIdWidget::on_idSpinBox_valueChanged(int)
{
    emit packetChanged();
}

void PacketIdWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

void PacketIdWidget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_label->setText(tr("ID :"));
}
