#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

// The recovery assistant's port page: the numbered serial ports, the warning that only one
// device may be connected, and for the controller board how to start its bootloader.
class FirmwarePortWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FirmwarePortWidget(QWidget *parent = nullptr);

    // Shows the device and version and makes savedPort current when it is listed.
    void setInfo(const QString &deviceName, const QString &savedPort, int version);
    QString portName() const;

private:
    QLabel *m_device;
    QLabel *m_version;
    QComboBox *m_ports;
    QLabel *m_info1;
    QLabel *m_info2;
};
