#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class PacketRawWidget;
}

// Composer page for a packet typed as hexadecimal bytes. Its two boxes also carry the packet
// options "add the header" and "add the checksum" for the window.
class PacketRawWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketRawWidget(QWidget *parent = nullptr);
    ~PacketRawWidget() override;

    // values the window reads
    QByteArray data() const;
    bool autoHeader() const;
    bool autoCrc() const;
    // tick or clear the boxes; a change emits packetChanged like a click
    void setAutoHeader(bool on);
    void setAutoCrc(bool on);

signals:
    void packetChanged();

private slots:
    void on_hexEdit_textChanged(const QString &);
    void on_autoCrcCheckBox_stateChanged(int);
    void on_autoHeaderCheckBox_stateChanged(int);

private:
    std::unique_ptr<Ui::PacketRawWidget> ui;
};
