#pragma once

#include "devmodel/options.h"

#include <QWidget>

class QStandardItem;
class QStandardItemModel;

namespace Ui {
class MotionAgingOptionWidget;
}

// Edits a motion aging sequence in place: in-position interval, repeat count, the addresses of
// the four items a motion run uses, the device IDs (one column each) and the steps: a pause,
// then goal position, profile acceleration and profile velocity per device. Every change is
// written into the record at once.
class MotionAgingOptionWidget : public QWidget
{
    Q_OBJECT

public:
    // option must outlive the page
    explicit MotionAgingOptionWidget(kes::MotionAgingOption *option, QWidget *parent = nullptr);
    ~MotionAgingOptionWidget() override;

    // the folder the next file dialog starts in (empty until the first one)
    QString lastFolder() const { return m_lastFolder; }

private slots:
    void on_intervalSpinBox_valueChanged(int value);
    void on_repeatSpinBox_valueChanged(int value);
    void on_movingSpin_valueChanged(int value);
    void on_goalPositionSpin_valueChanged(int value);
    void on_profileVelocitySpin_valueChanged(int value);
    void on_profileAccelerationSpin_valueChanged(int value);
    void on_addIdButton_clicked();
    void on_removeIdButton_clicked();
    void on_addWriteButton_clicked();
    void on_removeWriteButton_clicked();
    void on_upWriteButton_clicked();
    void on_downWriteButton_clicked();
    void on_exportButton_clicked();
    void on_importButton_clicked();
    void onItemChanged(QStandardItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showRecord();
    void setStepTitles(int devices);
    void updateOption();
    void resetWriteItems();
    void removeWriteItems();

    Ui::MotionAgingOptionWidget *ui;
    kes::MotionAgingOption *m_option;
    QString m_lastFolder;
    QStandardItemModel *m_idModel = nullptr;
    QStandardItemModel *m_writeModel = nullptr;
};
