// The control table showing a record of the real device store while a rescan clears the store:
// the page lets go of the record's item model before the store deletes it, so hovering and
// painting the table in between never reach a deleted model, and the next record shows.
#include "control/tablewidget.h"
#include "devmodel/constants.h"
#include "devmodel/devicestore.h"
#include "devmodel/metatypes.h"
#include "devmodel/modelregistry.h"
#include "editorrig.h"
#include "resources/kesresources.h"

#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {

constexpr quint16 brisk = 2120; // protocol 2.0 servo

kes::DeviceInfo found(int id)
{
    kes::DeviceInfo d;
    d.connectionType = kes::SerialConnection;
    d.portName = QStringLiteral("COM3");
    d.baudRate = 57600;
    d.id = id;
    d.modelNumber = brisk;
    d.firmwareVersion = 45;
    d.protocolVersion = kes::Protocol::Version2;
    return d;
}

// A point in the second column of the table's first row, where the view asks the model for a
// sibling of the row's first cell.
QPoint secondColumnOfFirstRow(const QTreeView *view)
{
    const int x = view->header()->sectionViewportPosition(1) + 5;
    return QPoint(x, view->visualRect(view->model()->index(0, 0)).center().y());
}

} // namespace

class tst_TableWidgetStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tableLetsGoOfTheItemModelBeforeTheStoreDeletesIt_data();
    void tableLetsGoOfTheItemModelBeforeTheStoreDeletesIt();

private:
    kes::ModelRegistry m_registry;
};

void tst_TableWidgetStore::initTestCase()
{
    kes::registerMetaTypes();
    kestest::registerEditorTypes();
    kes::initResources();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/"), names,
                     false);
    QVERIFY(m_registry.contains(brisk));
}

void tst_TableWidgetStore::tableLetsGoOfTheItemModelBeforeTheStoreDeletesIt_data()
{
    QTest::addColumn<bool>("hover");
    QTest::newRow("hit test") << false;
    QTest::newRow("pointer moves over the table and it repaints") << true;
}

void tst_TableWidgetStore::tableLetsGoOfTheItemModelBeforeTheStoreDeletesIt()
{
    QFETCH(bool, hover);
    DeviceStore store(&m_registry);
    kes::DeviceInfo *record = store.addFound(found(1));
    QVERIFY(record && record->model && record->tableModel);
    kes::ControlOption control;
    kes::GroupOption groups;
    TableWidget page(&control, &groups, 100);
    page.resize(900, 600);
    page.setDevice(record->model, record);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTreeView *view = page.view();
    QVERIFY(page.selectAddress(0));
    const QPoint point = secondColumnOfFirstRow(view);
    QVERIFY(view->indexAt(point).isValid());

    // as the main window does when a scan starts: the panel first, then the store
    QPointer<QStandardItemModel> table = record->tableModel;
    page.clearDevice();
    store.clear();
    QTRY_VERIFY(table.isNull());

    if (hover) {
        QTest::mouseMove(view->viewport(), point);
        view->viewport()->repaint();
    }
    QVERIFY(!view->indexAt(point).isValid());
    QCOMPARE(view->model()->rowCount(), 0);

    // the rescan lists the servo again and the table shows its new record
    kes::DeviceInfo *again = store.addFound(found(1));
    QVERIFY(again && again->tableModel);
    page.setDevice(again->model, again);
    QCOMPARE(view->model()->rowCount(), again->tableModel->rowCount());
    QVERIFY(page.selectAddress(0));
    QCOMPARE(page.selectedAddress(), 0);
    view->viewport()->repaint();
    QVERIFY(view->indexAt(secondColumnOfFirstRow(view)).isValid());
}

QTEST_MAIN(tst_TableWidgetStore)
#include "tst_tablewidgetstore.moc"
