#pragma once

#include <QWidget>

#include <memory>

class QTimer;
namespace Ui {
class GaugeEditor;
}
namespace kes {
struct DeviceInfo;
struct Item;
} // namespace kes

// The page for a plain number of the control table: spin box, slider, step buttons and the
// limits under the slider. Ranges beyond what a slider handles well are shown halved on it.
class GaugeEditor : public QWidget
{
    Q_OBJECT

public:
    explicit GaugeEditor(QWidget *parent = nullptr);
    ~GaugeEditor() override;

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
    int sliderScale() const { return m_scale; }
    bool isWritePending() const;

signals:
    void goalPosChanged(int pos);
    void vantrel_changePort(int new_port);
    void writeData(const kes::Item *item, int data);

public slots:
    void on_saveButton_clicked();
    void onSliderValueChanged(int value);
    void on_dataSpinBox_editingFinished();
    void on_downButton_clicked();
    void on_upButton_clicked();
    void on_applyButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showValue(int value);
    void startLiveWrite();

    std::unique_ptr<Ui::GaugeEditor> ui;
    kes::DeviceInfo *m_device = nullptr;
    const kes::Item *m_item = nullptr;
    bool m_live = false;
    bool m_writable = false;
    int m_interval = 100;
    int m_scale = 1;
    QTimer *m_liveTimer = nullptr;
};
