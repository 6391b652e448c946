#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PacketFc03Widget;
}

// Composer page of Modbus function 03 (read holding registers): slave, first register, count.
class PacketFc03Widget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketFc03Widget(QWidget *parent = nullptr);
    ~PacketFc03Widget() override;

    // values the window reads
    int id() const;
    int address() const;
    int length() const;
    // import: sets the fields (clamped to their ranges) without emitting packetChanged
    void setParameters(int id, int address, int length);

signals:
    void packetChanged();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_idSpinBox_valueChanged(int);
    void on_addressSpinBox_valueChanged(int);
    void on_lengthSpinBox_valueChanged(int);

private:
    std::unique_ptr<Ui::PacketFc03Widget> ui;
};
