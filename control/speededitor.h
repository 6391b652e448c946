#pragma once

#include <QWidget>

#include <memory>

class QTimer;
namespace Ui {
class SpeedEditor;
}
namespace kes {
struct DeviceInfo;
struct Item;
} // namespace kes

// The page for a speed-like item whose direction bit turns the motor clockwise: the magnitude
// in spin box and slider, the direction on the CW and CCW buttons. The item's value is held
// signed (negative = CW); the page writes the raw value with the direction bit added.
class SpeedEditor : public QWidget
{
    Q_OBJECT

public:
    explicit SpeedEditor(QWidget *parent = nullptr);
    ~SpeedEditor() override;

    // page contract of the control-table view
    void setItem(kes::DeviceInfo *device, int interval, const kes::Item *item, int minimum,
                 int maximum, bool readOnly, bool live);
    void updateValue(int value);
    void setWritable(bool writable);
    // The device record is about to be deleted: a pending live write is dropped with it.
    void clearDevice();

    // what the page holds
    kes::DeviceInfo *device() const { return m_device; }
    const kes::Item *item() const { return m_item; }
    bool isWritePending() const;

signals:
    void writeData(const kes::Item *item, int data);

public slots:
    void on_cwButton_clicked();
    void on_ccwButton_clicked();
    void on_saveButton_clicked();
    void onSliderValueChanged(int value);
    void on_dataSpinBox_editingFinished();
    void on_downButton_clicked();
    void on_upButton_clicked();
    void on_applyButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    // a signed value: negative checks CW, positive CCW, 0 keeps the direction
    void showValue(qint64 value);
    // the shown value with CW as negative
    qint64 signedValue() const;
    void setDirection(bool cw);
    void startLiveWrite();

    std::unique_ptr<Ui::SpeedEditor> ui;
    kes::DeviceInfo *m_device = nullptr;
    const kes::Item *m_item = nullptr;
    bool m_live = false;
    bool m_writable = false;
    int m_interval = 100;
    QTimer *m_liveTimer = nullptr;
};
