#pragma once

#include "firmware/firmwarepage.h"
#include <QWidget>

class QLabel;

// The last page of the firmware assistant: the outcome, under the device, version and port.
class FirmwareFinishWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FirmwareFinishWidget(QWidget *parent = nullptr);

    void setInfo(const QString &deviceName, int version, const QString &portName);
    // the outcome, set by the assistant's result slots
    void setTitle(const QString &title);
    void setText(const QString &text);

private:
    QLabel *m_title;
    kes::firmwarepage::InstallBadges m_badges;
    QLabel *m_text;
};
