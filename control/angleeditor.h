#pragma once

#include <QWidget>

#include <memory>

class KesDial;
class QTimer;
namespace Ui {
class AngleEditor;
}
namespace kes {
struct DeviceInfo;
struct Item;
} // namespace kes

// The page for a position-like item: the value on a position dial and in a spin box, with step
// buttons and buttons that jump to the positions of +90°, 0° and -90°.
class AngleEditor : public QWidget
{
    Q_OBJECT

public:
    explicit AngleEditor(QWidget *parent = nullptr);
    ~AngleEditor() override;

    // page contract of the control-table view
    // limitMode: 1 a limit item (the whole dial range may be chosen), 2 the goal position,
    // 3 the present position, 0 any other item; it also picks which needles the dial draws.
    void setItem(kes::DeviceInfo *device, int interval, const kes::Item *item, int dialMinimum,
                 int dialMaximum, int minLimit, int maxLimit, int angleRange, int limitMode,
                 bool readOnly, bool live);
    void setPresetPositions(int ccw90, int center, int cw90);
    void updateValue(int value);
    void setWritable(bool writable);
    // The device record is about to be deleted: a pending live write is dropped with it.
    void clearDevice();

    // what the page holds
    kes::DeviceInfo *device() const { return m_device; }
    const kes::Item *item() const { return m_item; }
    KesDial *dial() const { return m_dial; }
    bool isWritePending() const;

signals:
    void goalPosChanged(int pos);
    void writeData(const kes::Item *item, int data);

public slots:
    void on_saveButton_clicked();
    void onDialValueChanged(int value);
    void on_spinBox_editingFinished();
    void on_downButton_clicked();
    void on_upButton_clicked();
    void on_ccwButton_clicked();
    void on_centerButton_clicked();
    void on_cwButton_clicked();
    void on_applyButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showValue(int value);
    void jumpTo(int position);
    void stepBy(int step);
    void startLiveWrite();

    std::unique_ptr<Ui::AngleEditor> ui;
    KesDial *m_dial = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    const kes::Item *m_item = nullptr;
    bool m_live = false;
    bool m_writable = false;
    int m_interval = 100;
    int m_presetCcw90 = 0;
    int m_presetCenter = 0;
    int m_presetCw90 = 0;
    QTimer *m_liveTimer = nullptr;
};
