#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class KesFirmware;
class QBoxLayout;
class QLabel;
class QObject;
class QThread;
class QWidget;

// What the pages of the firmware assistant share: the pink badges under the title banner, and
// the worker thread of the firmware engine that the progress page and the update-all dialog own.
namespace kes::firmwarepage {

// A row of badges (object names and form texts given) followed by an expanding spacer, added
// to layout; the badges in the order given.
QList<QLabel *> addBadges(QBoxLayout *layout, QWidget *page,
                          const QList<QPair<QString, QString>> &badges);
// "V%1", or "-" for a version that no release has (an external image).
QString versionText(int version);
// The shared warning box of the assistants: the program's title, the given icon, Ok.
void showMessage(QWidget *parent, const QString &text);

// Creates a firmware engine without parent and a thread that owner parents, moves the engine
// there, lets the thread's end delete it, and starts the thread.
KesFirmware *startEngine(QObject *owner, QThread **thread);
// Ends the engine's thread: the engine gives up what it is doing and stops reporting to
// owner, and the thread quits; when it has not finished within the wait (an engine in a
// blocking exchange with a silent device), it is left to finish on its own and then deletes
// itself and the engine, since a thread destroyed while it runs ends the program.
void stopEngine(QThread *thread, KesFirmware *engine, QObject *owner);

} // namespace kes::firmwarepage
