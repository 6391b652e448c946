#pragma once

#include "control/numericeditorpage.h"

#include <memory>

namespace Ui {
class GaugeEditor;
}

// The page for a plain number of the control table: spin box, slider, step buttons and the
// limits under the slider. Ranges beyond what a slider handles well are shown halved on it.
class GaugeEditor : public NumericEditorPage
{
    Q_OBJECT

public:
    explicit GaugeEditor(QWidget *parent = nullptr);
    ~GaugeEditor() override;

    // page contract of the control-table view
    void setItem(kes::DeviceInfo *device, int interval, const kes::Item *item, int minimum,
                 int maximum, bool readOnly, bool live);
    void updateValue(int value);

    // what the page holds
    int sliderScale() const { return m_scale; }

    void on_saveButton_clicked() override;

signals:
    void goalPosChanged(int pos);
    void vantrel_changePort(int new_port);

public slots:
    void onSliderValueChanged(int value);
    void on_dataSpinBox_editingFinished();
    void on_downButton_clicked();
    void on_upButton_clicked();

protected:
    void retranslate() override;

private:
    void showValue(int value);

    std::unique_ptr<Ui::GaugeEditor> ui;
    int m_scale = 1;
};
