#pragma once

#include "control/numericeditorpage.h"

#include <memory>

class KesDial;
namespace Ui {
class AngleEditor;
}

// The page for a position-like item: the value on a position dial and in a spin box, with step
// buttons and buttons that jump to the positions of +90°, 0° and -90°.
class AngleEditor : public NumericEditorPage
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

    // what the page holds
    KesDial *dial() const { return m_dial; }

    void on_saveButton_clicked() override;

signals:
    void goalPosChanged(int pos);

public slots:
    void onDialValueChanged(int value);
    void on_spinBox_editingFinished();
    void on_downButton_clicked();
    void on_upButton_clicked();
    void on_ccwButton_clicked();
    void on_centerButton_clicked();
    void on_cwButton_clicked();

protected:
    void retranslate() override;

private:
    void showValue(int value);
    void jumpTo(int position);
    void stepBy(int step);

    std::unique_ptr<Ui::AngleEditor> ui;
    KesDial *m_dial = nullptr;
    int m_presetCcw90 = 0;
    int m_presetCenter = 0;
    int m_presetCw90 = 0;
};
