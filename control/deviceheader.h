#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

class KesDial;
class KesJoypad;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTimer;
class QTreeView;
class ToggleButton;

// The header of the control-table page: one-click controls of the selected device's most used
// items (factory reset, reboot, the position dial or the joypad with the operating-mode list,
// torque, LED and its colour, hybrid save) and its live state (error code, error-status bits,
// six status rows). The page drives it from the device state the panel derives; user actions
// leave as signals, which the panel turns into writes. GUI thread only.
class DeviceHeader : public QWidget
{
    Q_OBJECT

public:
    // Picks a colour starting from `current`; an invalid colour for none. Replaceable so that
    // tests answer without a dialog.
    using ColorChooser = std::function<QColor(const QColor &current)>;
    static void setColorChooser(ColorChooser chooser);

    explicit DeviceHeader(int writeInterval, QWidget *parent = nullptr);
    ~DeviceHeader() override;

    // the shown device; none of them is owned
    void setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device);
    void clearDevice() { setDevice(nullptr, nullptr); }
    // Whether the graph window runs, asked each time the enabled states are worked out.
    void setGraphRunning(std::function<bool()> running) { m_graphRunning = std::move(running); }

    // what is shown and usable
    void updateView(const kes::ControlOption *flags);
    void updateEnabled();
    // the live values of an accepted refresh, write or graph read
    void updateStatus();
    // A write result arrived or the connection changed: the dial follows the device again.
    void endHoldOff();
    bool isHoldingOff() const { return m_holdOff; }

    // error code and error status
    void setErrorCodeItem(const kes::Item *item);
    void showErrorCode(const kes::Item *item);
    void setErrorStatusItem(const kes::Item *item);
    void showErrorStatus(const kes::Item *item);

    // device state, as the panel announces it
    void setTorqueSwitch(bool on);
    void onGearRatioChanged(int numerator, int denominator);
    void onLedChanged(bool led);
    void onLedColorChanged(const QColor &color);
    // Shows the mode without announcing a change; the dial for position modes, else the joypad.
    void onModeChanged(const QString &modeName);
    void onShutdownChanged(int shutdown);
    void onType3Changed(int type3);

    // driven from shortcuts and the gamepad
    void rotateDial(double degrees);
    void driveJoypad(double value);

    // parts the page and the tests reach
    KesDial *dial() const { return m_dial; }
    KesJoypad *joypad() const { return m_joypad; }
    QComboBox *modeList() const { return m_modeList; }
    QStackedWidget *padStack() const { return m_pad; }
    QTreeView *statusView() const { return m_infoView; }
    QStandardItemModel *statusModel() const { return m_status; }
    QPushButton *errorBitButton(int bit) const { return m_errorButtons.at(size_t(bit)); }

signals:
    void reset();
    void reboot();
    void torqueToggleChanged(bool on);
    void ledToggleChanged(bool on);
    void changeColor(QColor color);
    void writeData(const kes::Item *item, int data);
    void dialPosChanged(int value);
    void joypadPosChanged(QString mode_name, float value);
    void changeMode(QString mode_name);
    void clearErrorCode();

protected:
    void changeEvent(QEvent *event) override;

private:
    enum StatusRow { PositionRow, VelocityRow, CurrentRow, LoadRow, TemperatureRow, VoltageRow };

    void buildButtons(QLayout *into);
    void buildDialFrame(QLayout *into);
    void buildErrorFrames(QLayout *into);
    void buildStatusView(QLayout *into);
    void retranslate();
    void setColor();
    void paintColorButton(const QColor &color);
    void onDialMoved(int value);
    void setControlsEnabled(bool on);
    bool hasItem(const QString &name) const;
    const kes::Item *modelItem(const QString &name) const;
    void showStatusRow(StatusRow row, const kes::Item *item);

    const kes::ModelInfo *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    std::function<bool()> m_graphRunning;
    int m_writeInterval;
    bool m_holdOff = false;
    QTimer *m_holdOffTimer;

    QPushButton *m_resetButton;
    QPushButton *m_rebootButton;
    QFrame *m_dialFrame;
    QStackedWidget *m_pad;
    KesDial *m_dial;
    KesJoypad *m_joypad;
    QComboBox *m_modeList;
    QLabel *m_torqueLabel;
    ToggleButton *m_torqueSwitch;
    QLabel *m_ledLabel;
    ToggleButton *m_ledSwitch;
    QPushButton *m_ledColorButton;
    QPushButton *m_hybridSaved;
    QPushButton *m_hybridChanged;
    QFrame *m_errorCodeFrame;
    QPushButton *m_errorCodeLabel;
    QPushButton *m_errorCodeButton;
    QPushButton *m_errorClearButton;
    QFrame *m_errorFrame;
    std::array<QPushButton *, 8> m_errorButtons{};
    QTreeView *m_infoView;
    QStandardItemModel *m_status;
};
