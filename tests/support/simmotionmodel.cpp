/*
 * SimMotion hooks a device's beforeRequest, so every request first advances a simple motion model.
 * step() writes any held temperature, voltage and hardware error values into the control table. It
 * then derives a commanded velocity from PWM or velocity mode, reports wheel-mode speed, and in
 * the other modes moves the position toward Goal Position at m_positionSpeed per millisecond. The
 * destructor clears the hook through m_device, so the device must outlive the SimMotion.
 */
#include "support/simmotionmodel.h"

#include "support/simdevice.h"

#include <cmath>

namespace kestest {

namespace {

// operating-mode values of protocol 2.0 devices
constexpr int velocityMode = 1;
constexpr int pwmMode = 16;

// This sign-extends a raw value of the item's length: 0xFFFE with length 2 gives -2.
qint32 signedValue(quint32 raw, int length)
{
    if (length == 2)
        return qint16(raw & 0xFFFF);
    if (length == 1)
        return qint8(raw & 0xFF);
    return qint32(raw);
}

} // namespace

SimMotion::SimMotion(SimDevice *device)
    : m_device(device)
{
    m_clock.start();
    device->beforeRequest = [this](SimDevice &d) { step(d); };
}

SimMotion::~SimMotion()
{
    m_device->beforeRequest = nullptr;
}

void SimMotion::hold(SimDevice &d, const char *name, int value)
{
    // A negative value means the item is not held, and items the model lacks are skipped.
    if (value >= 0 && d.description().item(QLatin1String(name)))
        d.setItemValue(QLatin1String(name), quint32(value));
}

void SimMotion::step(SimDevice &d)
{
    const qint64 now = m_clock.elapsed();
    // dt is the number of milliseconds since the previous step.
    const double dt = double(now - m_lastMs);
    m_lastMs = now;
    hold(d, "Present Temperature", m_temperature);
    hold(d, "Present Input Voltage", m_voltage);
    hold(d, "Hardware Error Status", m_hardwareError);

    const SimDescription &desc = d.description();
    const SimItem *present = desc.item(QStringLiteral("Present Position"));
    const SimItem *goal = desc.item(QStringLiteral("Goal Position"));
    const SimItem *mode = desc.item(QStringLiteral("Operating Mode"));
    const SimItem *velocity = desc.item(QStringLiteral("Present Velocity"));
    const SimItem *speed = desc.item(QStringLiteral("Present Speed"));
    const bool torque = d.itemValue(QStringLiteral("Torque Enable")) != 0;
    // Without an Operating Mode item, the mode is taken as 3. That value is neither velocity nor
    // PWM mode, so the position branch below applies.
    const int modeValue = mode ? int(d.itemValue(mode->name)) : 3;

    // The model reads the device's position only once. After that it keeps its own double value,
    // which step() writes back every time, overwriting outside writes to Present Position.
    if (present && !m_positionKnown) {
        m_position = signedValue(d.itemValue(present->name), present->length);
        m_positionKnown = true;
    }

    double commanded = 0.0;
    if (torque && mode && modeValue == pwmMode && desc.item(QStringLiteral("Goal PWM")))
        commanded = signedValue(d.itemValue(QStringLiteral("Goal PWM")), 2) * m_velocityPerPwm;
    else if (torque && mode && modeValue == velocityMode &&
             desc.item(QStringLiteral("Goal Velocity")))
        commanded = signedValue(d.itemValue(QStringLiteral("Goal Velocity")), 4);
    if (velocity)
        d.setItemValue(velocity->name, quint32(qint32(std::lround(commanded))));

    if (speed) {
        // Wheel mode (both angle limits 0) reports the commanded speed with its direction bit.
        const bool wheel = d.itemValue(QStringLiteral("CW Angle Limit")) == 0 &&
                           d.itemValue(QStringLiteral("CCW Angle Limit")) == 0;
        const quint32 moving = d.itemValue(QStringLiteral("Moving Speed"));
        d.setItemValue(speed->name, torque && wheel ? moving : 0);
    }

    if (present && goal && torque && modeValue != pwmMode && modeValue != velocityMode) {
        const double target = signedValue(d.itemValue(goal->name), goal->length);
        const double reach = m_positionSpeed * dt;
        // reach is speed × dt. At 0.5 per ms and dt 20 it is 10, so from 100 toward 130 the
        // position becomes 110, and toward 105 it snaps to 105.
        if (std::fabs(target - m_position) <= reach)
            m_position = target;
        else
            m_position += target > m_position ? reach : -reach;
    }
    if (present)
        d.setItemValue(present->name, quint32(qint32(std::lround(m_position))));
}

} // namespace kestest
