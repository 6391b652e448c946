#pragma once

#include "firmware/kesfirmware.h"

#include <QString>

// The firmware engine's two whole operations: updating a device found on the bus, and
// recovering a device by catching its bootloader at power-up. Each blocks the engine's worker
// thread, drives the device and its bootloader through the engine, closes the port and ends
// with exactly one of the engine's result signals.
class UpdateSequence
{
public:
    using UpdateParam = KesFirmware::UpdateParam;
    using Failure = KesFirmware::Failure;

    explicit UpdateSequence(KesFirmware &engine);

    bool update(const UpdateParam &param);
    bool recovery(const QString &port_name, const QString &device_name, const QString &file_path);

private:
    // Clears the cancel flag and switches the port's own receiving off; false, with the result
    // already sent, when the owner had given up before the request was taken.
    bool startOperation();
    void probeForBoard(const QString &portName);
    bool openDirect(const QString &portName, int baudRate);
    bool reopenDirect(const QString &portName, int baudRate);
    bool writeByte(int id, int address, int value);
    bool writeByteWithRetry(int id, int address, int value);
    bool torqueOff(const UpdateParam &param);
    // A write through a temporary Modbus transport; opened tells whether its port opened.
    bool modbusWrite(const UpdateParam &param, int address, int value, bool &opened);
    bool failUpdate(Failure failure);
    bool succeedOperation();
    // Catch, then load, send and start the image on whichever bootloader answered; the
    // failure of the step that failed, or nothing on success.
    bool bootloaderStage(const QString &image, bool packetAllowed, Failure &failure);
    // Moves the device (and, with relay, the board's relay) to the bootloader's rate, reboots
    // it into the bootloader and loads the image there; the failure of the step that failed.
    bool loadThroughBootloader(const UpdateParam &param, const QString &image, bool version1,
                               bool relay, Failure &failure);
    bool answersPing(int id);
    bool updateProtocol1(const UpdateParam &param, const QString &image);
    bool updateProtocol2(const UpdateParam &param, const QString &image);
    bool updateController(const UpdateParam &param, const QString &image);
    // Where the device of the update in hand may listen now, as far as the sequence knows.
    void deviceNowAt(int baudRate, kes::Protocol protocol);
    // A regular file bigger than any bootloader can take.
    static bool imageTooLarge(const QString &path);

    KesFirmware &m_engine;
    UpdateParam m_request;
    int m_deviceRate = 0;
    kes::Protocol m_deviceProtocol = kes::Protocol::Unknown;
};
