#pragma once

// What the road tests of the whole main window share: the scan options they write for their
// simulated lines, the user who answers the scan dialog and notes any message box, the click
// on a device's row of the tree, and the pictures saved along the road when
// KES_SCREENSHOT_DIR names a folder.

#include "app/configfile.h"
#include "app/mainwindow.h"
#include "control/controlwidget.h"
#include "control/tablewidget.h"
#include "devmodel/deviceinfo.h"
#include "discovery/devicelistwidget.h"
#include "shortwaits.h"
#include "support/modalanswerer.h"
#include "support/protocollist.h"
#include "support/ptybus.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringList>
#include <QTest>
#include <QTreeView>

namespace kestest {

// Generous: the suite runs in parallel, on machines that may be busy besides; a wait that is
// met returns at once, so only a failing test waits this long.
constexpr int roadConnectMs = 60000;

// Saves a picture of the widget as <name>.png in KES_SCREENSHOT_DIR. True when no folder is
// set or the picture was written.
inline bool saveRoadShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    return dir.isEmpty() || w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The scan settings of config.xml, as a user sets them in the options: these protocols on
// these ports at 57600 bps, IDs 0 to idEnd.
inline bool writeRoadScanOptions(const QStringList &protocols, const QStringList &ports, int idEnd,
                                 const QVector<qint32> &baudrates = {57600})
{
    kes::Options options;
    ConfigFile::read(ConfigFile::defaultPath(), options);
    options.scan.protocols = kestest::protocolsOf(protocols);
    options.scan.ports = ports;
    options.scan.baudrates = baudrates;
    options.scan.idStart = 0;
    options.scan.idEnd = idEnd;
    return ConfigFile::write(ConfigFile::defaultPath(), options);
}

// Shows the main window at this size; false when it never got on screen.
inline bool showRoadWindow(MainWindow &w, int height = 800)
{
    w.resize(1280, height);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// Scan from the tool bar, answered as a user, with the tests' reply window; the first device
// found is of this model and the window connects to it.
inline void scanAndConnect(MainWindow &w, const QString &model)
{
    QStringList boxes;
    ModalAnswerer answerer([&](QWidget *modal) { answerScan(modal, boxes); });
    widenScanReplies(w);
    w.findChild<QAction *>("actionScan")->trigger();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QVERIFY(w.currentDevice());
    QCOMPARE(w.currentDevice()->modelName, model);
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), roadConnectMs);
}

// The tree row of the device (not a group) with this ID.
inline QModelIndex deviceIndex(const QStandardItemModel *tree, int id,
                               const QModelIndex &parent = {})
{
    for (int r = 0; r < tree->rowCount(parent); ++r) {
        const QModelIndex index = tree->index(r, 0, parent);
        const auto *record = index.data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
        if (record && !record->isGroup && record->id == id)
            return index;
        const QModelIndex below = deviceIndex(tree, id, index);
        if (below.isValid())
            return below;
    }
    return {};
}

// A mouse click on a row of a view, scrolled into sight first.
inline void clickRow(QTreeView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// A click on the device's row of the tree.
inline void clickDevice(MainWindow &w, int id)
{
    const QModelIndex index = deviceIndex(w.deviceList()->itemModel(), id);
    QVERIFY(index.isValid());
    clickRow(w.deviceList()->treeView(), index);
}

// A click on the device's row, and the wait until it is connected and the first refresh has
// filled its table.
inline void selectDeviceTable(MainWindow &w, int id)
{
    clickDevice(w, id);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(w.currentDevice() && w.currentDevice()->id == id, roadConnectMs);
    TableWidget *table = w.controlWidget()->tableWidget();
    QTRY_VERIFY_WITH_TIMEOUT(w.isConnected() && table->device() == w.currentDevice() &&
                                 !w.currentDevice()->firstUpdate,
                             roadConnectMs);
}

} // namespace kestest
