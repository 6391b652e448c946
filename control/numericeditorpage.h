#pragma once

#include <QWidget>

#include <initializer_list>

class QAbstractButton;
class QAbstractSlider;
class QSpinBox;
class QTimer;
namespace kes {
struct DeviceInfo;
struct Item;
} // namespace kes

// What the gauge, speed and angle pages share: a spin box with step buttons beside a slider or
// dial, Save and Apply, the live-write timer and the page contract of the control-table view.
// A page builds its form, hands its controls over with setControls, and writes what it shows
// in on_saveButton_clicked.
class NumericEditorPage : public QWidget
{
    Q_OBJECT

public:
    ~NumericEditorPage() override;

    // page contract of the control-table view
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
    // hands out the value the page shows; also what the live-write timer runs
    virtual void on_saveButton_clicked() = 0;
    void on_applyButton_clicked();

protected:
    explicit NumericEditorPage(QWidget *parent);

    // the form's shared controls; `stepButtons` take the grey look with Save
    struct Controls
    {
        QSpinBox *spin = nullptr;
        QAbstractButton *down = nullptr;
        QAbstractButton *up = nullptr;
        QAbstractSlider *slider = nullptr;
        QAbstractButton *save = nullptr;
        QAbstractButton *apply = nullptr;
    };
    void setControls(const Controls &controls, std::initializer_list<QWidget *> stepButtons);

    // The first part of every setter: false, and nothing kept, without a device or an item.
    bool bindItem(kes::DeviceInfo *device, int interval, const kes::Item *item, bool live);
    // The last part: the editing widgets follow read-only; a writable page takes the focus.
    void finishSetItem(std::initializer_list<QWidget *> editing, bool readOnly);

    // The user holds a step button or the slider, or a live write waits: a value read from the
    // device must not move the page then.
    bool isUserBusy() const;
    void startLiveWrite();
    bool isLive() const { return m_live; }
    int interval() const { return m_interval; }

    void changeEvent(QEvent *event) override;
    // the form's translatable texts
    virtual void retranslate() = 0;

private:
    Controls m_controls;
    kes::DeviceInfo *m_device = nullptr;
    const kes::Item *m_item = nullptr;
    bool m_live = false;
    bool m_writable = false;
    int m_interval = 100;
    QTimer *m_liveTimer = nullptr;
};
