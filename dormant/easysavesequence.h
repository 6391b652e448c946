#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QTimer;
namespace kes {
struct DeviceInfo;
struct Item;
struct ModelInfo;
} // namespace kes

// The Save sequence of the simplified device panel, without its widgets: ID, baud rate,
// protocol, drive mode, start-up configuration and return delay, changed one after another.
// Each change leaves as a signal; the owner carries it out and confirms it (confirm), and the
// next step runs from that confirmation, or the sequence ends after a second without one.
// One sequence at a time; the panel's form is read as each step runs.
class EasySaveSequence : public QObject
{
    Q_OBJECT

public:
    enum class Step { Id, Baud, Protocol, DriveMode, Startup, ReturnDelay, Done };

    // drive-mode and start-up bits the settings page shows
    static constexpr int reverseBit = 0x01;
    static constexpr int torqueOnGoalBit = 0x08;
    static constexpr int torqueOnStartupBit = 0x01;

    // what the settings page shows when a step reads it
    struct Form
    {
        int id = 0;
        QVariant baud;     // the register value of the chosen rate
        QVariant protocol; // the chosen "Protocol Type" value
        bool torqueOnGoal = false;
        bool reverse = false;
        bool torqueOnStartup = false;
        int returnDelay = 0; // raw, in units of the item's Scale
    };

    explicit EasySaveSequence(QObject *parent = nullptr);
    ~EasySaveSequence() override;

    // where the sequence reads the form, and asks whether an experimental protocol may be set
    void setForm(std::function<Form()> form);
    void setAskExperimental(std::function<bool(int protocol)> ask);
    // How long a change waits for the device's confirmation, and the device settles after the
    // last one, in ms; tests whose owner confirms at once shorten it.
    static constexpr int defaultStepTimeoutMs = 1000;
    void setStepTimeoutMs(int ms) { m_stepTimeoutMs = ms; }

    // running
    // Starts a sequence for the device; false, and nothing emitted, when one runs or the device
    // type has no Save.
    bool start(const kes::ModelInfo *model, kes::DeviceInfo *device);
    // The owner carried out the change of that step.
    void confirm(Step step);
    // Ends a running sequence; a message says why it ended early.
    void end(const QString &message);
    bool isRunning() const { return m_running; }

signals:
    // the changes, in the order the sequence makes them
    void changeId(int new_id);
    void changeBaudrate(int new_baudrate);
    void changeProtocolVersion(int data);
    void changeProtocolType(int data);
    void writeData(const kes::Item *item, int data);
    // the sequence runs / has ended (with the text to show, or none)
    void started();
    void finished(const QString &message);

private:
    void runFrom(Step step);
    bool saveProtocol();
    bool saveByteSettings(Step from);
    void awaitConfirmation(Step step, const QString &stepName, Step next,
                           const std::function<void()> &change);
    void onTimeout();
    bool isIdFree(int baudRate, int id) const;
    const kes::Item *modelItem(const QString &name) const;

    std::function<Form()> m_form;
    std::function<bool(int)> m_askExperimental;
    const kes::ModelInfo *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    bool m_running = false;
    int m_id = 0;
    QVariant m_baud;
    Step m_awaited = Step::Done; // the step whose confirmation counts
    Step m_next = Step::Done;
    QString m_stepName;
    bool m_confirmed = false;
    bool m_starting = false; // the change is being emitted
    QTimer *m_timer = nullptr;
    int m_stepTimeoutMs = defaultStepTimeoutMs;
};
