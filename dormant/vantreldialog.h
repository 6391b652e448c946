#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class VantrelDialog;
}
class IPCtrl;

// Asks for one Ethernet bridge endpoint: an IPv4 address and a TCP port. The caller presets
// both with setAddress, runs the dialog and reads address and port after it was accepted.
// Nothing is checked beyond the editors' limits: an octet field may be left empty.
class VantrelDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VantrelDialog(QWidget *parent = nullptr);
    ~VantrelDialog() override;

    // A text of fewer than four dotted parts is shown with the missing fields empty.
    void setAddress(const QString &text, quint16 value);

    QString address;
    quint16 port = 0;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    std::unique_ptr<Ui::VantrelDialog> ui;
    IPCtrl *m_ipCtrl;
};
