#pragma once

#include "dormant/easygoal.h"

#include <QObject>

class EasyWidgetForm;
class KesDial;
class QTimer;
namespace kes {
struct ControlOption;
struct DeviceInfo;
struct Item;
struct ModelInfo;
} // namespace kes

// The goal editor of the simplified device panel on the form's controls: the page of the
// operating mode's control, the dial's and the slider's ranges and the presets, the numeric
// editor in raw or actual units, and the goals the user sets, which leave as writeData. After
// each user action a short hold-off keeps incoming refreshes from moving what the user is
// handling. What the units, ranges and presets are is EasyGoal's.
class EasyGoalEditor : public QObject
{
    Q_OBJECT

public:
    // the form's goal controls and the panel's dial; the options are read at every set-up
    EasyGoalEditor(EasyWidgetForm *form, KesDial *dial, const kes::ControlOption *options,
                   QObject *parent);
    ~EasyGoalEditor() override;

    // binding: the model (or none) and the device record must outlive it
    void bind(const kes::ModelInfo *model, kes::DeviceInfo *device);
    void clear();
    EasyGoal &goal() { return m_goal; }
    const EasyGoal &goal() const { return m_goal; }

    // The operating mode changed: its control's page and the goal item it edits.
    void chooseMode(const QString &mode);
    // The dial's range and limits, the preset buttons and, withSlider, the slider range.
    void setUp(bool withSlider);
    void setGearRatio(int numerator, int denominator);
    // The numeric editor shows the item, unless the user is handling the goal controls.
    void updateEditor(const kes::Item *item);
    // The goal the device reports: the dial and the slider follow outside a hold-off.
    void showGoal(int goal);

    // what the user does
    void writeGoal(double value);
    // one step down (-1) or up (+1) of the numeric editor
    void step(int direction);
    void moveSlider(int position);
    // counter-clockwise (0), centre (1) or clockwise (2)
    void writePreset(int preset);

    // hold-off
    void startHoldOff();
    void stopHoldOff();
    bool isHoldingOff() const { return m_holdOff; }

signals:
    void writeData(const kes::Item *item, int data);

private:
    bool isBusy() const;

    EasyWidgetForm *m_ui = nullptr;
    KesDial *m_dial = nullptr;
    const kes::ControlOption *m_options = nullptr;
    const kes::ModelInfo *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    EasyGoal m_goal;
    bool m_holdOff = false;
    QTimer *m_holdOffTimer = nullptr;
};
