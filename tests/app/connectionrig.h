#pragma once

// Found-device records filed in the main window's device store as the scan hands them over,
// and the simulated buses they sit on.

#include "app/mainwindow.h"
#include "devmodel/constants.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/devicestore.h"
#include "discovery/devicelistwidget.h"
#include "support/founddevice.h"
#include "support/modalanswerer.h"
#include "support/ptybus.h"
#include "widgets/errorbutton.h"
#include "widgets/notifymessagebox.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStringList>
#include <QTest>

#include <memory>

namespace kestest {

// Files found devices in the window's device store, as the scan does. A device with a
// connection type that no transport serves, or over TCP without its bridge, is filed under
// its port name and keeps its type in the record, so that connecting to it fails.
class DeviceTreeRig
{
public:
    explicit DeviceTreeRig(DeviceStore &store)
        : m_store(store)
    {
    }

    // Files a device under its port, baud-rate and model rows and returns its record.
    kes::DeviceInfo *add(const kes::DeviceInfo &found)
    {
        kes::DeviceInfo filed = found;
        filed.connectionType = kes::SerialConnection;
        kes::DeviceInfo *record = m_store.addFound(filed);
        if (record)
            record->connectionType = found.connectionType;
        return record;
    }

    // The group record of the model row a device was filed under; it stands for its first
    // member, as the device tree makes it on selection.
    kes::DeviceInfo *groupOf(const kes::DeviceInfo *member) { return DeviceStore::groupOf(member); }

    QStandardItemModel &model() { return *m_store.treeModel(); }

private:
    DeviceStore &m_store;
};

// Texts of the toasts over a window that are still showing.
inline QStringList toastTexts(const QWidget &w)
{
    QStringList texts;
    for (const NotifyMessageBox *toast : w.findChildren<NotifyMessageBox *>())
        texts << toast->text();
    return texts;
}

// Answers every message box with the button of this text (the first button when empty) and
// closes every other modal dialog; remembers what it saw.
struct Answers
{
    QStringList boxes;   // box text, then " | " and the informative text when there is one
    QStringList dialogs; // class names of the other modal dialogs
    std::unique_ptr<ModalAnswerer> answerer;

    explicit Answers(const QString &button = QString())
    {
        answerer = std::make_unique<ModalAnswerer>([this, button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                dialogs << QLatin1String(modal->metaObject()->className());
                modal->close();
                return;
            }
            boxes << (box->informativeText().isEmpty()
                          ? box->text()
                          : box->text() + QStringLiteral(" | ") + box->informativeText());
            for (QAbstractButton *b : box->buttons()) {
                if (button.isEmpty() || b->text().remove(QLatin1Char('&')) == button) {
                    b->click();
                    return;
                }
            }
            box->buttons().first()->click();
        });
    }
};

// Ceiling of a wait for a simulated device: only a failure waits this long; a loaded machine
// needs more than 5 s.
constexpr int deviceWaitMs = 15000;

// Files the device found on the bus's line at 57600 bps in the window's tree, selects it and
// waits until the window is connected to it; its record, or nullptr when it did not connect
// within the ceiling.
inline kes::DeviceInfo *connectOnLine(MainWindow &w, const PtyBus &bus, int id, quint16 modelNumber,
                                      kes::Protocol protocol = kes::Protocol::Version2,
                                      int ceilingMs = deviceWaitMs)
{
    kes::DeviceInfo *device =
        DeviceTreeRig(*w.deviceStore())
            .add(foundDevice(0, bus.port(), 57600, id, modelNumber, protocol));
    w.onDeviceSelectionChanged(modelNumber, device);
    return QTest::qWaitFor([&] { return w.isConnected(); }, ceilingMs) ? device : nullptr;
}

// The window's action of this object name.
inline QAction *action(const MainWindow &w, const char *name)
{
    return w.findChild<QAction *>(QLatin1String(name));
}

inline QList<ErrorButton *> errorButtons(const MainWindow &w)
{
    return w.statusBar()->findChildren<ErrorButton *>();
}

} // namespace kestest
