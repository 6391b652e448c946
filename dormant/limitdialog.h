#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "dormant/pendingchangesdialog.h"

#include <memory>

class RangeSlider;

namespace Ui {
class LimitDialog;
}

// "Limit Settings": the position limits of a device on a two-handled range slider with two spin
// boxes, and its velocity, current and PWM limits each on a slider with a spin box, in raw
// control-table units or, with Actual ticked, in the units of the device description. The
// dialog writes nothing itself: OK and Apply ask the owner through writeData for every group the
// user changed (marked "*" in its title), always with the sliders' raw values. While a group is
// not being edited, refresh shows the values the control-table refresh stored in the items.
// OK, Cancel, closing and Escape only hide the dialog; the owner shows it again.
class LimitDialog : public PendingChangesDialog
{
    Q_OBJECT

public:
    explicit LimitDialog(QWidget *parent = nullptr);
    ~LimitDialog() override;

    // the device shown: the model and device must outlive the dialog (or be replaced); either
    // being null changes nothing. Rebuilds every group from the description and drops pending
    // changes.
    void setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device);
    // shows the items' current values in the groups the user is not editing
    void refresh();
    // the sliders, spins, OK and Apply; Cancel and Actual stay enabled
    void setEditEnabled(bool enabled);
    // forgets the five limit items, so nothing is refreshed or written until the next setDevice
    void clearItems();

signals:
    // asks the owner to write the raw value data to item on the device
    void writeData(const kes::Item *item, int data);

private slots:
    void onMinValueChanged(int value);
    void onMaxValueChanged(int value);
    void on_minPosSpin_valueChanged(double value);
    void on_maxPosSpin_valueChanged(double value);
    void on_velocitySlider_valueChanged(int value);
    void on_velocitySpin_valueChanged(double value);
    void on_currentSlider_valueChanged(int value);
    void on_currentSpin_valueChanged(int value);
    void on_pwmSlider_valueChanged(int value);
    void on_pwmSpin_valueChanged(double value);
    void on_actualCheck_toggled(bool checked);
    void on_okButton_clicked();
    void on_applyButton_clicked();
    void on_cancelButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    enum Group { Position, Velocity, Current, Pwm, GroupCount };

    void setPositionRange();
    void setPositionSide(const kes::Item *item, bool lower);
    void setGearRange();
    void setSliderGroup(Group group, const QString &itemName);
    void refreshSliderGroup(Group group);
    void applyChanges();
    void markGroup(Group group);
    void clearMarks() override;
    void showMarks();
    double scaled(Group group, double value) const;
    double unscaled(Group group, double value) const;

    std::unique_ptr<Ui::LimitDialog> m_ui;
    RangeSlider *m_rangeSlider = nullptr;

    const kes::ModelInfo *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr; // only tested for presence

    const kes::Item *m_lowerItem = nullptr;
    const kes::Item *m_upperItem = nullptr;
    const kes::Item *m_items[GroupCount] = {}; // velocity, current and PWM limit (Position unused)

    double m_factors[GroupCount] = {1.0, 1.0, 1.0, 1.0};
    bool m_marks[GroupCount] = {};
    bool m_actual = true;
};
