#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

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
// relayed change has the slot of the same name) and the completion handlers.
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
    const kes::Item *goalItem() const { return m_goalItem; }
    bool isHoldingOff() const { return m_holdOff; }
    bool isSaving() const { return m_saving; }
    int sliderDivisor() const { return m_sliderDivisor; }
    std::array<int, 3> presetPositions() const { return {m_ccwPreset, m_centerPreset, m_cwPreset}; }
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
    void setSettingsEnabled(bool enabled);
    void setEditorEnabled(bool enabled);
    bool resetAllowed() const;
    void showLedColor(const QColor &color);
    const kes::Item *modelItem(const QString &name) const;

    // status display (easywidgetstatus.cpp)
    void applyRowVisibility();
    void showItemValue(int row, const kes::Item *item);
    void showVoltageRange(const kes::Item *item);

    // goal editor (easywidgetgoal.cpp)
    void setUpDial(bool withSlider);
    void writePreset(int preset);
    bool editorBusy() const;
    double goalScale() const;

    // settings and save sequence (easywidgetsave.cpp)
    void fillSettingBoxes();
    bool isIdFree(int baudRate, int id) const;
    double returnDelayScale() const;
    // Save runs as a chain of steps: each change leaves as a signal and the next step runs
    // from its confirmation, or the sequence ends after a second without one.
    enum class SaveStep { Id, Baud, Protocol, DriveMode, Startup, ReturnDelay, Done };
    void runSaveFrom(SaveStep step);
    bool saveProtocol();
    bool saveByteSettings(SaveStep from);
    void awaitConfirmation(void (EasyWidget::*completed)(), const QString &stepName, SaveStep next,
                           const std::function<void()> &start);
    void onSaveConfirmed();
    void onSaveTimeout();
    void endSave(const QString &message);
    bool askExperimentalProtocol(int protocol);
    void showSaveMessage(const QString &text);

    int m_displayMode = 0;
    bool m_actual = true;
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

    // goal editor state
    const kes::Item *m_goalItem = nullptr;
    double m_scale = 1.0;
    double m_step = 1.0;
    bool m_extendedRange = false;
    int m_sliderDivisor = 1;
    bool m_holdOff = false;
    QTimer *m_holdOffTimer = nullptr;
    int m_ccwPreset = 0;
    int m_centerPreset = 0;
    int m_cwPreset = 0;

    // save sequence, one at a time; setDevice and clearDevice end it
    bool m_saving = false;
    int m_saveId = 0;
    QVariant m_saveBaud;
    SaveStep m_saveNext = SaveStep::Done;
    QString m_saveStepName;
    bool m_saveConfirmed = false;
    bool m_saveStarting = false; // the change is being emitted
    QTimer *m_saveTimer = nullptr;
    QMetaObject::Connection m_saveConfirmation;
};
