#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PacketIdWidget;
}

// Composer page of the instructions that carry only the device ID (ping, action, resets).
class PacketIdWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketIdWidget(QWidget *parent = nullptr);
    ~PacketIdWidget() override;

    // values the window reads
    int id() const;
    // import: sets the field (clamped to its range) without emitting packetChanged
    void setParameters(int id);

signals:
    void packetChanged();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_idSpinBox_valueChanged(int);

private:
    std::unique_ptr<Ui::PacketIdWidget> ui;
};
