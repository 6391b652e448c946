#pragma once

#include <QWidget>

// The first page of the firmware assistant: the precautions of an installation.
class FirmwareStartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FirmwareStartWidget(QWidget *parent = nullptr);
};
