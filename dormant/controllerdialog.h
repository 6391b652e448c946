#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "dormant/pendingchangesdialog.h"

#include <QPixmap>
#include <QVector>

#include <memory>

class QAbstractSpinBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QLabel;
class QSpinBox;

namespace Ui {
class ControllerDialog;
}

// "Controller Settings": the control loop a device runs in its operating mode, drawn as a
// block diagram, with the items that tune that loop (profile, feedforward, PID or PI gains,
// goal limits) on one page of spin boxes per mode, in raw control-table units or, with Actual
// ticked, in the units of the device description. The dialog writes nothing itself: OK and
// Apply ask the owner through writeData for each control the user changed on the shown page
// (marked by "*" in its label). OK, Cancel, closing and Escape only hide the dialog.
class ControllerDialog : public PendingChangesDialog
{
    Q_OBJECT

public:
    explicit ControllerDialog(QWidget *parent = nullptr);
    ~ControllerDialog() override;

    // the device shown: model and device must outlive the dialog (or be replaced); either
    // being null changes nothing. Shows the description's initial values on every page and
    // drops pending changes.
    void setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device);
    // the device's operating mode by its description name: chooses page and picture and shows
    // the items' current values; a name the model's family has no page for changes nothing
    void setOperatingMode(const QString &modeName);
    // OK, Apply and the 41 value controls; Cancel and Actual stay enabled
    void setEditEnabled(bool enabled);
    // true for a model name of either family the dialog has pages for
    static bool isSupportedModel(const QString &modelName);

    // the page and picture chosen by setOperatingMode, -1 before any (for the owner's tests)
    int modeIndex() const { return m_modeIndex; }

signals:
    // asks the owner to write the raw value data to item on the device
    void writeData(const kes::Item *item, int data);

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_applyButton_clicked();
    void on_actualCheck_toggled(bool checked);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // one value control of the form
    struct Control
    {
        int page = 0;
        QString itemName;
        QAbstractSpinBox *box = nullptr; // QDoubleSpinBox when unit is set, else QSpinBox
        QLabel *label = nullptr;
        QLabel *unit = nullptr;
        bool marked = false;
    };

    void setModeIndex(int index);
    void updatePicture();
    void reloadAll(const kes::ModelInfo *model, kes::DeviceInfo *device);
    void refreshPage();
    void showItem(const Control &control, bool useInit);
    void showDecimalItem(const kes::Item *item, QDoubleSpinBox *box, QLabel *unit, bool useInit);
    void showIntegerItem(const kes::Item *item, QSpinBox *box, bool useInit);
    void markControl(int index);
    void applyChanges();
    void writeValue(const kes::Item *item, double value);
    void clearMarks() override;
    int shownPage() const;

    std::unique_ptr<Ui::ControllerDialog> m_ui;
    QPixmap m_picture;
    QGraphicsScene *m_scene = nullptr;
    kes::DeviceInfo *m_device = nullptr; // only tested for presence
    const kes::ModelInfo *m_model = nullptr;
    int m_modeIndex = -1;
    bool m_actual = true;
    QVector<Control> m_controls; // in page order: the order pages are refreshed and written
};
