#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The calibration assistant's page while the self-calibration firmware goes in: first the
// power-cycle instruction, then, once the bootloader answered, the transfer's progress.
class CalibrationProgressWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationProgressWidget(QWidget *parent = nullptr);

public slots:
    void onFirmwareBootloaderEntry();
    void onFirmwareProgress(int progress);
    void onFirmwareSucceed();
    void onFirmwareFailed(const QString &error);

private:
    QLabel *m_info;
    QLabel *m_status;
    QProgressBar *m_progress;
};
