#pragma once

#include "firmware/kesfirmware.h"

#include <QList>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QLabel;
class QObject;
class QThread;
class QWidget;

namespace kes {
struct DeviceInfo;
struct ModelInfo;
} // namespace kes

// What the pages of the firmware assistant share: the pink badges under the title banner, the
// worker thread of the firmware engine that the progress page and the update-all dialog own,
// and the engine's update request for a listed device.
namespace kes::firmwarepage {

// A row of badges (object names and form texts given) followed by an expanding spacer, added
// to layout; the badges in the order given.
QList<QLabel *> addBadges(QBoxLayout *layout, QWidget *page,
                          const QList<QPair<QString, QString>> &badges);
// The device, version and port badges of a page about one installation.
struct InstallBadges
{
    QLabel *device = nullptr;
    QLabel *version = nullptr;
    QLabel *port = nullptr;

    void setInfo(const QString &deviceName, int versionNumber, const QString &portName) const;
};
// The three badges, added to layout as addBadges does.
InstallBadges addInstallBadges(QBoxLayout *layout, QWidget *page);
// The red warning of the recovery pages where the user picks the model, added to layout.
void addModelWarning(QBoxLayout *layout, QWidget *page);
// "V%1", or "-" for a version that no release has (an external image).
QString versionText(int version);
// What the user learns when an update failed with the device moved to another rate or
// protocol.
QString deviceLeftText(int baudRate, kes::Protocol protocol);
// The shared warning box of the assistants: the program's title, the given icon, Ok.
void showMessage(QWidget *parent, const QString &text);

// Creates a firmware engine without parent and a thread that owner parents, moves the engine
// there, lets the thread's end delete it, and starts the thread.
KesFirmware *startEngine(QObject *owner, QThread **thread);
// Ends the engine's thread: the engine is retired and stops reporting to owner, and the
// thread quits once the engine's operation has ended (at the cancel, or at its end when the
// image was already sent); when it has not finished within the wait, it is left to finish on
// its own and then deletes itself and the engine, since a thread destroyed while it runs ends
// the program.
void stopEngine(QThread *thread, KesFirmware *engine, QObject *owner);

// The engine's request to update the device to its latest release, restoring its table
// afterwards; model (the device's) gives the Torque Enable address, none without it.
KesFirmware::UpdateParam updateRequest(const kes::DeviceInfo &device, const kes::ModelInfo *model);

} // namespace kes::firmwarepage
