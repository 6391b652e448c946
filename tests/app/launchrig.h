#pragma once

// What the launcher tests set up around a connection, with or without the main window: the
// device handed over, stand-in transports that log when their port is asked about, the log of
// the connection's refresh stops, releases and starts, and the closing of what a launcher opened.

#include "connection/deviceconnection.h"
#include "fakecomm.h"
#include "testmodel.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

namespace kestest {

// Closes the assistant the launcher opened. The ID-recovery, self-diagnosis, restore and firmware
// assistants ask before they cancel, and that question would open inside this answer, out of
// the answerer's reach; these tests are about the launchers, so they are ended without the
// question.
inline void closeLaunched(QWidget *modal)
{
    if (modal->inherits("IdRecoveryDialog") || modal->inherits("SelfDiagnosisDialog") ||
        modal->inherits("TableBackupDialog") || modal->inherits("FirmwareDialog") ||
        modal->inherits("FirmwareUpdateDialog"))
        static_cast<QDialog *>(modal)->done(QDialog::Rejected);
    else
        modal->close();
}

struct StandInConnection
{
    QStringList log;
    int made = 0;
    // the device handed over: an "Arvo A10" with its torque item
    TestModel model;
    kes::DeviceInfo device;

    StandInConnection()
    {
        model.model.name = QStringLiteral("Arvo A10");
        model.model.modelNumber = 1010;
        model.model.type = QStringLiteral("Kestrix2");
        model.add(QStringLiteral("Torque Enable"), 64, 1, 0);
        device = makeDevice(&model.model);
    }

    // Every transport the connection makes from now on is a stand-in; it never reaches a device.
    void serve(DeviceConnection *connection, bool portOpen, bool answers)
    {
        made = 0;
        connection->setTransportFactory([this, portOpen, answers](const kes::DeviceInfo &) {
            auto *standIn = new FakeComm(&log);
            standIn->portOpen = portOpen;
            standIn->answers = answers;
            ++made;
            return standIn;
        });
    }

    // Logs the connection's requests to stop the refresh, release the port and start the
    // refresh as "stop", "release" and "start".
    void watch(DeviceConnection *connection)
    {
        QObject::connect(connection, &DeviceConnection::stopUpdateRequested, connection,
                         [this] { log << QStringLiteral("stop"); });
        QObject::connect(connection, &DeviceConnection::disconnectRequested, connection,
                         [this] { log << QStringLiteral("release"); });
        QObject::connect(connection, &DeviceConnection::startUpdateRequested, connection,
                         [this] { log << QStringLiteral("start"); });
    }
};

} // namespace kestest
