#pragma once

#include "devmodel/constants.h"

#include <QWidget>

#include <memory>

namespace Ui {
class PacketReadWidget;
}

// Composer page of a Read: device ID, first control-table address and number of bytes.
class PacketReadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketReadWidget(QWidget *parent = nullptr);
    ~PacketReadWidget() override;

    // values the window reads
    int id() const;
    int address() const;
    int length() const;
    // import: sets the fields (clamped to their ranges) without emitting packetChanged
    void setParameters(int id, int address, int length);
    // the protocol version changes nothing on this page
    void setVersion(kes::Protocol version);

signals:
    void packetChanged();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_idSpinBox_valueChanged(int);
    void on_addressSpinBox_valueChanged(int);
    void on_lengthSpinBox_valueChanged(int);

private:
    std::unique_ptr<Ui::PacketReadWidget> ui;
};
