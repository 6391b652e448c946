#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PacketFc06Widget;
}

// Composer page of Modbus function 06 (write single register); the register takes the value's
// low 16 bits, so the field accepts both signed and unsigned forms.
class PacketFc06Widget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketFc06Widget(QWidget *parent = nullptr);
    ~PacketFc06Widget() override;

    // values the window reads
    int id() const;
    int address() const;
    int value() const;
    // import: sets the fields (clamped to their ranges) without emitting packetChanged
    void setParameters(int id, int address, int value);

signals:
    void packetChanged();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_idSpinBox_valueChanged(int);
    void on_addressSpinBox_valueChanged(int);
    void on_valueSpinBox_valueChanged(int);

private:
    std::unique_ptr<Ui::PacketFc06Widget> ui;
};
