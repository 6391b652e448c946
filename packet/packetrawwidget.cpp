#include "packet/packetrawwidget.h"

#include "packet/composerform.h"
#include "packet/hexstringvalidator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

PacketRawWidget::PacketRawWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PacketRawWidget"));
    kes::setComposerPageLook(this, QSize(500, 500));
    setWindowTitle(tr("Form"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    QLabel *label = kes::composerLabel(QStringLiteral("label"), this);
    label->setText(tr("HEX :"));
    m_hexEdit = new QLineEdit(this);
    m_hexEdit->setObjectName(QStringLiteral("hexEdit"));
    m_hexEdit->setMinimumHeight(30);
    m_hexEdit->setClearButtonEnabled(true);
    m_hexEdit->setValidator(new HexStringValidator(m_hexEdit));
    m_autoHeaderCheckBox = new QCheckBox(tr("Auto Header"), this);
    m_autoHeaderCheckBox->setObjectName(QStringLiteral("autoHeaderCheckBox"));
    m_autoCrcCheckBox = new QCheckBox(tr("Auto CRC/Checksum"), this);
    m_autoCrcCheckBox->setObjectName(QStringLiteral("autoCrcCheckBox"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_hexEdit, 0, 1);
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    grid->addWidget(m_autoHeaderCheckBox, 2, 0, 1, 2);
    grid->addWidget(m_autoCrcCheckBox, 3, 0, 1, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 1);
    QMetaObject::connectSlotsByName(this);
}

// Groups are separated by single spaces; each becomes the low byte of its hexadecimal value,
// and a group that is no number gives 0.
QByteArray PacketRawWidget::data() const
{
    QByteArray bytes;
    const QString text = m_hexEdit->text();
    if (text.isEmpty())
        return bytes;
    const QVector<QStringRef> groups = text.splitRef(QLatin1Char(' '));
    bytes.reserve(groups.size());
    for (const QStringRef &group : groups) {
        bool ok = false;
        const qulonglong value = group.toULongLong(&ok, 16);
        bytes.append(char(ok ? value & 0xFF : 0));
    }
    return bytes;
}

bool PacketRawWidget::autoHeader() const
{
    return m_autoHeaderCheckBox->isChecked();
}

bool PacketRawWidget::autoCrc() const
{
    return m_autoCrcCheckBox->isChecked();
}

void PacketRawWidget::setAutoHeader(bool on)
{
    m_autoHeaderCheckBox->setChecked(on);
}

void PacketRawWidget::setAutoCrc(bool on)
{
    m_autoCrcCheckBox->setChecked(on);
}

void PacketRawWidget::on_hexEdit_textChanged(const QString &)
{
    emit packetChanged();
}

void PacketRawWidget::on_autoCrcCheckBox_stateChanged(int)
{
    emit packetChanged();
}

void PacketRawWidget::on_autoHeaderCheckBox_stateChanged(int)
{
    emit packetChanged();
}
