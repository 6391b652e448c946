/*
 * Edits one bridge endpoint. setAddress pads a dotted address to four fields for the IP editor,
 * and OK copies the editor's text and the port spin box into the public address and port before
 * accepting.
 */
#include "dormant/vantreldialog.h"

#include "ui_vantreldialog.h"
#include "widgets/ipctrl.h"

VantrelDialog::VantrelDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::VantrelDialog>())
    , m_ipCtrl(new IPCtrl)
{
    ui->setupUi(this);
    m_ipCtrl->setFixedHeight(30);
    m_ipCtrl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    ui->ipLayout->addWidget(m_ipCtrl);
}

VantrelDialog::~VantrelDialog() = default;

void VantrelDialog::setAddress(const QString &text, quint16 value)
{
    address = text;
    port = value;
    // KeepEmptyParts keeps an empty field in its place, so "192..0.1" stays four parts; padding
    // only adds, so a text of five or more parts is joined back unchanged.
    QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    while (parts.size() < 4)
        parts.append(QString());
    m_ipCtrl->setText(parts.join(QLatin1Char('.')));
    ui->portSpinBox->setValue(value);
}

void VantrelDialog::on_okButton_clicked()
{
    address = m_ipCtrl->text();
    port = quint16(ui->portSpinBox->value());
    accept();
}

void VantrelDialog::on_cancelButton_clicked()
{
    reject();
}
