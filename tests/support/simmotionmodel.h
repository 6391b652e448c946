#pragma once

#include <QElapsedTimer>
#include <QString>

namespace kestest {

class SimDevice;

// A motion model for a simulated actuator, brought up to date before every request the device
// handles. With torque on, the present position follows the goal position at a set speed
// (position mode), and the present velocity or speed reports the commanded speed (velocity,
// PWM and wheel modes). Temperature, input voltage and hardware-error status hold the values
// set here, also across a factory reset. Used from the bus's thread like the device.
class SimMotion
{
public:
    // Installs itself on the device; it must outlive the device's use of the bus.
    explicit SimMotion(SimDevice *device);
    ~SimMotion();

    // position units per millisecond of time; 0 freezes the position
    void setPositionSpeed(double unitsPerMs) { m_positionSpeed = unitsPerMs; }
    // Present Velocity per unit of Goal PWM in PWM mode (Goal Velocity is reported as it is)
    void setVelocityPerPwm(double factor) { m_velocityPerPwm = factor; }
    // held values, < 0 leaves the item alone
    void setTemperature(int raw) { m_temperature = raw; }
    void setVoltage(int raw) { m_voltage = raw; }
    void setHardwareError(int bits) { m_hardwareError = bits; }

private:
    void step(SimDevice &d);
    void hold(SimDevice &d, const char *name, int value);

    SimDevice *m_device;
    QElapsedTimer m_clock;
    qint64 m_lastMs = 0;
    double m_position = 0.0;
    bool m_positionKnown = false;
    double m_positionSpeed = 1.0;
    double m_velocityPerPwm = 0.3;
    int m_temperature = -1;
    int m_voltage = -1;
    int m_hardwareError = -1;
};

} // namespace kestest
