#pragma once

#include "control/numericeditorpage.h"

#include <memory>

namespace Ui {
class SpeedEditor;
}

// The page for a speed-like item whose direction bit turns the motor clockwise: the magnitude
// in spin box and slider, the direction on the CW and CCW buttons. The item's value is held
// signed (negative = CW); the page writes the raw value with the direction bit added.
class SpeedEditor : public NumericEditorPage
{
    Q_OBJECT

public:
    explicit SpeedEditor(QWidget *parent = nullptr);
    ~SpeedEditor() override;

    // page contract of the control-table view
    void setItem(kes::DeviceInfo *device, int interval, const kes::Item *item, int minimum,
                 int maximum, bool readOnly, bool live);
    void updateValue(int value);

    void on_saveButton_clicked() override;

public slots:
    void on_cwButton_clicked();
    void on_ccwButton_clicked();
    void onSliderValueChanged(int value);
    void on_dataSpinBox_editingFinished();
    void on_downButton_clicked();
    void on_upButton_clicked();

protected:
    void retranslate() override;

private:
    // a signed value: negative checks CW, positive CCW, 0 keeps the direction
    void showValue(qint64 value);
    // the shown value with CW as negative
    qint64 signedValue() const;
    void setDirection(bool cw);

    std::unique_ptr<Ui::SpeedEditor> ui;
};
