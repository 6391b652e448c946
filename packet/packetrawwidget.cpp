/*
 * Converts the hex line edit's text into packet bytes and reports every edit or box toggle as
 * packetChanged. The window then rereads data(), autoHeader() and autoCrc() to rebuild its packet.
 */
#include "packet/packetrawwidget.h"

#include "packet/hexstringvalidator.h"
#include "ui_packetrawwidget.h"

PacketRawWidget::PacketRawWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PacketRawWidget>())
{
    ui->setupUi(this);
    // The validator is parented to the edit and is deleted with it; data() still handles groups
    // that do not parse.
    ui->hexEdit->setValidator(new HexStringValidator(ui->hexEdit));
}

PacketRawWidget::~PacketRawWidget() = default;

// Groups are separated by single spaces; each becomes the low byte of its hexadecimal value,
// and a group that is no number gives 0.
QByteArray PacketRawWidget::data() const
{
    QByteArray bytes;
    const QString text = ui->hexEdit->text();
    if (text.isEmpty())
        return bytes;
    // Splitting keeps empty groups, so a doubled or trailing space gives a 0 byte: "0A  FF" yields
    // 0A, 00, FF.
    const QVector<QStringRef> groups = text.splitRef(QLatin1Char(' '));
    bytes.reserve(groups.size());
    for (const QStringRef &group : groups) {
        bool ok = false;
        const qulonglong value = group.toULongLong(&ok, 16);
        // Only the low byte is kept: "1FF" parses as 511 and appends FF.
        bytes.append(char(ok ? value & 0xFF : 0));
    }
    return bytes;
}

bool PacketRawWidget::autoHeader() const
{
    return ui->autoHeaderCheckBox->isChecked();
}

bool PacketRawWidget::autoCrc() const
{
    return ui->autoCrcCheckBox->isChecked();
}

void PacketRawWidget::setAutoHeader(bool on)
{
    ui->autoHeaderCheckBox->setChecked(on);
}

void PacketRawWidget::setAutoCrc(bool on)
{
    ui->autoCrcCheckBox->setChecked(on);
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
