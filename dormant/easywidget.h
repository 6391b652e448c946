#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "dormant/easyreadings.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <memory>

class EasyGoalEditor;
class EasySettingsPage;
class EasyWidgetForm;
class GraphWidget;
class KesDial;
class KesJoypad;
class QGraphicsScene;
class QPushButton;
class QTimer;
class ToggleButton;

// A one-page panel for one device: its picture with the hardware-error and error-code strips,
// the live values, a goal editor for the operating mode, torque and LED switches and the bus
// settings with a Save sequence. It performs no bus operation: every request leaves it as a
// signal, and its owner reports the device's new state back through the public slots (each
// relayed change has the slot of the same name) and the completion handlers. What the status
// rows show (EasyReadings), the goal editor's units and ranges (EasyGoal) and the Save sequence
// (EasySaveSequence) are decided without widgets; the goal editor (EasyGoalEditor) and the
// settings column (EasySettingsPage) work on the panel's form.
class EasyWidget : public QWidget
{
    Q_OBJECT

public:
    // owner: kept for whoever made the panel, never read; options and the repeat interval of
    // the dial and joypad are read again by every applyControlOptions
    EasyWidget(QObject *owner, const kes::ControlOption *options, int repeatInterval,
               QWidget *parent = nullptr);
    ~EasyWidget() override;

    // binding: the model and the device record must outlive the binding
    void setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device);
    void clearDevice();
    void setGraphWidget(GraphWidget *graph);
    void setLanguage(const QString &language);
    void setModelName(const QString &name);
    void applyControlOptions();
    void updateEnabledState();
    void setTorqueToggle(bool toggle);

    // status display, called by the owner after it stored fresh item values
    void updateValues();
    void onWrite1ByteCompleted();
    void onWrite2ByteCompleted();
    void onWrite4ByteCompleted();
    void onUpdateCompleted();
    void onGraphReadCompleted();
    void setHardwareErrorItem(const kes::Item *item);
    void showHardwareError(const kes::Item *item);
    void showErrorCode(const kes::Item *item);
    void setErrorCodeVisible(bool visible);

    // goal editor
    void updateGoalEditor(const kes::Item *item);
    void writeGoal(double value);
    void startHoldOff();
    void stopHoldOff();
    void releaseHoldOff();
    void rotateDial(double degrees);
    void moveJoypad(double x);

    // settings page
    void refreshSettings();

    // what tests and owners may read
    const kes::Item *goalItem() const;
    bool isHoldingOff() const;
    bool isSaving() const;
    int sliderDivisor() const;
    std::array<int, 3> presetPositions() const;
    KesDial *dial() const { return m_dial; }
    KesJoypad *joypad() const { return m_joypad; }
    ToggleButton *torqueSwitch() const { return m_torqueSwitch; }
    ToggleButton *ledSwitch() const { return m_ledSwitch; }
    // The manual page the Knowbase button opens for a model name and language; empty when the
    // language or the model family has no page.
    static QUrl knowbaseUrl(const QString &modelName, const QString &language);

signals:
    void torqueToggleChanged(bool toggle);
    void ledToggleChanged(bool toggle);
    void showController();
    void changeId(int new_id);
    void changeBaudrate(int new_baudrate);
    void changeProtocolVersion(int data);
    void changeProtocolType(int data);
    void changeMode(QString mode_name);
    void changeColor(QColor color);
    void dialPosChanged(int value);
    void joypadPosChanged(QString mode_name, float value);
    void clearErrorCode();
    void showLimit();
    void changeIdCompleted();
    void changeBaudrateCompleted();
    void changeProtocolCompleted();
    void changeDriveModeCompleted();
    void changeStartupCompleted();
    void changeReturnDelayCompleted();
    void startSpinner();
    void stopSpinner();
    void writeData(const kes::Item *item, int data);
    void reset();
    void reboot();

public slots:
    void onIdChanged(int new_id);
    void onBaudrateChanged(int new_baudrate);
    void onProtocolChanged(int new_protocol);
    void onTorqueChanged(bool torque);
    void onMateTorqueChanged(bool mate_torque);
    void onLockChanged(bool lock);
    void onGearRatioChanged(int numerator, int denominator);
    void onLedChanged(bool led);
    void onLedColorChanged(QColor color);
    void onModeChanged(QString mode_name);
    void onShutdownChanged(int shutdown);
    void onDriveModeChanged(int drive);
    void onStartupChanged(int startup);
    void onReturnDelayChanged(int return_delay);

private slots:
    void on_limitButton_clicked();
    void on_controllerButton_clicked();
    void on_resetButton_clicked();
    void on_rebootButton_clicked();
    void on_ecClearButton_clicked();
    void onKesDialPosChanged(int value);
    void onKesJoypadPosChanged(float value);
    void setColor();
    void on_modeCombo_currentTextChanged(QString arg1);
    void on_saveButton_clicked();
    void on_knowbaseButton_clicked();
    void on_dataSpin_editingFinished();
    void on_downButton_clicked();
    void on_upButton_clicked();
    void on_dataSlider_sliderMoved(int position);
    void on_modeButton_clicked();
    void on_actualCheck_toggled(bool checked);
    void on_ccwButton_clicked();
    void on_centerButton_clicked();
    void on_cwButton_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // binding and enabling (easywidget.cpp)
    void updatePicture();
    void showLedColor(const QColor &color);
    const kes::Item *modelItem(const QString &name) const;

    // status display (easywidgetstatus.cpp)
    void applyRowVisibility();

    // settings and save sequence (easywidgetsave.cpp)
    void connectSave();
    void onSaveFinished(const QString &message);

    std::unique_ptr<EasyWidgetForm> m_ui;
    const kes::ControlOption *m_options = nullptr;
    int m_repeatInterval = 100;
    QPixmap m_picture;
    QGraphicsScene *m_scene = nullptr;
    QString m_modelName;
    std::array<QPushButton *, 8> m_errorButtons{};
    KesDial *m_dial = nullptr;
    KesJoypad *m_joypad = nullptr;
    ToggleButton *m_torqueSwitch = nullptr;
    ToggleButton *m_ledSwitch = nullptr;
    QPushButton *m_ledColorButton = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    const kes::ModelInfo *m_model = nullptr;
    QPointer<GraphWidget> m_graph;
    QString m_language;
    QObject *m_owner = nullptr;

    EasyReadings m_readings;
    EasyGoalEditor *m_goalEditor = nullptr;
    // the settings column and its Save sequence; setDevice and clearDevice end a sequence
    EasySettingsPage *m_settings = nullptr;
};
