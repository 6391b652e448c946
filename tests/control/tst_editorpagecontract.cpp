// The rules every editing page shares: setter, Save and Apply, read-only, live, showing values
// and letting go of a device record that is about to be deleted.

#include "control/angleeditor.h"
#include "control/flageditor.h"
#include "control/gaugeeditor.h"
#include "control/speededitor.h"
#include "control/stateeditor.h"
#include "editorrig.h"
#include "support/temphome.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace kestest;

namespace {

// Passed as the second argument of setItem for the gauge, speed and angle pages.
constexpr int interval = 20;

// One editing page behind the operations every page offers.
struct Page
{
    // Owns the editor. The lambdas below capture its raw pointer, so they may only be called while
    // this widget is alive.
    std::unique_ptr<QWidget> widget;
    std::function<void(kes::DeviceInfo *, const kes::Item *, bool readOnly, bool live)> setItem;
    std::function<void(int)> updateValue;
    std::function<void(bool)> setWritable;
    std::function<void()> clearDevice;
    // a change as the user makes it (a step, a row or a bit)
    std::function<void()> userChange;
    // Only gauge, speed and angle replace this, so state and flag pages always report no pending
    // write.
    std::function<bool()> writePending = [] { return false; };
};

// Wraps each editor's own setItem with fixed ranges. Any kind other than the four named ones
// becomes a flag page.
Page makePage(const QString &kind)
{
    Page p;
    if (kind == QLatin1String("gauge")) {
        auto *page = new GaugeEditor;
        p.widget.reset(page);
        p.setItem = [page](kes::DeviceInfo *d, const kes::Item *i, bool ro, bool live) {
            page->setItem(d, interval, i, 0, 1000, ro, live);
        };
        p.updateValue = [page](int v) { page->updateValue(v); };
        p.setWritable = [page](bool w) { page->setWritable(w); };
        p.clearDevice = [page] { page->clearDevice(); };
        p.userChange = [page] { page->on_upButton_clicked(); };
        p.writePending = [page] { return page->isWritePending(); };
    } else if (kind == QLatin1String("speed")) {
        auto *page = new SpeedEditor;
        p.widget.reset(page);
        p.setItem = [page](kes::DeviceInfo *d, const kes::Item *i, bool ro, bool live) {
            page->setItem(d, interval, i, 0, 2047, ro, live);
        };
        p.updateValue = [page](int v) { page->updateValue(v); };
        p.setWritable = [page](bool w) { page->setWritable(w); };
        p.clearDevice = [page] { page->clearDevice(); };
        p.userChange = [page] { page->on_upButton_clicked(); };
        p.writePending = [page] { return page->isWritePending(); };
    } else if (kind == QLatin1String("angle")) {
        auto *page = new AngleEditor;
        p.widget.reset(page);
        p.setItem = [page](kes::DeviceInfo *d, const kes::Item *i, bool ro, bool live) {
            page->setItem(d, interval, i, 0, 4095, 0, 4095, 360, 2, ro, live);
        };
        p.updateValue = [page](int v) { page->updateValue(v); };
        p.setWritable = [page](bool w) { page->setWritable(w); };
        p.clearDevice = [page] { page->clearDevice(); };
        p.userChange = [page] { page->on_upButton_clicked(); };
        p.writePending = [page] { return page->isWritePending(); };
    } else if (kind == QLatin1String("state")) {
        auto *page = new StateEditor;
        p.widget.reset(page);
        p.setItem = [page](kes::DeviceInfo *d, const kes::Item *i, bool ro, bool live) {
            // The range 0 to 3 matches the four labels the item gets in init.
            page->setItem(d, i, 0, 3, ro, live);
        };
        p.updateValue = [page](int v) { page->updateValue(v); };
        p.setWritable = [page](bool w) { page->setWritable(w); };
        p.clearDevice = [page] { page->clearDevice(); };
        p.userChange = [page] { page->updateValue(0); };
    } else {
        auto *page = new FlagEditor;
        p.widget.reset(page);
        p.setItem = [page](kes::DeviceInfo *d, const kes::Item *i, bool ro, bool live) {
            page->setItem(d, i, ro, live);
        };
        p.updateValue = [page](int v) { page->updateValue(v); };
        p.setWritable = [page](bool w) { page->setWritable(w); };
        p.clearDevice = [page] { page->clearDevice(); };
        p.userChange = [] {};
    }
    // The Page is moved out, so the unique_ptr keeps a single owner of the editor.
    return p;
}

const QStringList allPages = {"gauge", "speed", "angle", "state", "flag"};

// Adds one row per page kind, for test slots whose only column is the kind.
void addPageRows()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : allPages)
        QTest::newRow(qPrintable(kind)) << kind;
}

} // namespace

class tst_EditorPageContract : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void setterWithoutDeviceOrItemChangesNothing_data() { addPageRows(); }
    void setterWithoutDeviceOrItemChangesNothing();
    void applyIsShownOnlyForHybridItems_data();
    void applyIsShownOnlyForHybridItems();
    void writableSwapsSaveAndApply_data() { addPageRows(); }
    void writableSwapsSaveAndApply();
    void saveIsShownOnlyForWritableItemsThatAreNotLive_data();
    void saveIsShownOnlyForWritableItemsThatAreNotLive();
    void showingAValueNeverWrites_data() { addPageRows(); }
    void showingAValueNeverWrites();
    void saveTwiceWritesTwiceAndApplyWritesWhatSaveWould_data() { addPageRows(); }
    void saveTwiceWritesTwiceAndApplyWritesWhatSaveWould();
    void clearedDeviceDropsThePendingLiveWrite_data();
    void clearedDeviceDropsThePendingLiveWrite();

private:
    TempHome m_home;
    kes::DeviceInfo m_device;
    std::unique_ptr<kes::Item> m_item;
};

void tst_EditorPageContract::initTestCase()
{
    // Runs once, before any QSignalSpy records the const kes::Item * argument of writeData or a
    // test reads it back with value<const kes::Item *>().
    registerEditorTypes();
}

// Runs before every row, so changes a row makes, such as memory = 3, never reach the next one.
// Each row gets a device with id 1 and an item of value 1 labelled Zero to Three.
void tst_EditorPageContract::init()
{
    m_device = kes::DeviceInfo();
    m_device.id = 1;
    ItemFields fields;
    fields.value = 1;
    fields.label = QStringLiteral("Zero:One:Two:Three");
    m_item = makeItem(fields);
}

// A null device or a null item must leave the page inert. invokeMethod reaches the slots by name
// even if their buttons are hidden or disabled, and still nothing is written.
void tst_EditorPageContract::setterWithoutDeviceOrItemChangesNothing()
{
    QFETCH(QString, kind);
    Page page = makePage(kind);
    QSignalSpy writes(page.widget.get(), SIGNAL(writeData(const kes::Item *, int)));
    page.setItem(nullptr, m_item.get(), false, false);
    page.setItem(&m_device, nullptr, false, false);
    QMetaObject::invokeMethod(page.widget.get(), "on_saveButton_clicked");
    QMetaObject::invokeMethod(page.widget.get(), "on_applyButton_clicked");
    QCOMPARE(writes.count(), 0);
    QVERIFY(shown(button(page.widget.get(), "applyButton")));
}

void tst_EditorPageContract::applyIsShownOnlyForHybridItems_data()
{
    QTest::addColumn<QString>("kind");
    // Memory 1 is EEPROM, 2 RAM and 3 hybrid, as the row names say; only 3 shows Apply.
    QTest::addColumn<int>("memory");
    QTest::addColumn<bool>("applyShown");
    for (const QString &kind : allPages) {
        QTest::addRow("%s EEPROM", qPrintable(kind)) << kind << 1 << false;
        QTest::addRow("%s RAM", qPrintable(kind)) << kind << 2 << false;
        QTest::addRow("%s hybrid", qPrintable(kind)) << kind << 3 << true;
    }
}

void tst_EditorPageContract::applyIsShownOnlyForHybridItems()
{
    QFETCH(QString, kind);
    QFETCH(int, memory);
    QFETCH(bool, applyShown);
    Page page = makePage(kind);
    m_item->memory = quint8(memory);
    page.setItem(&m_device, m_item.get(), false, false);
    QCOMPARE(shown(button(page.widget.get(), "applyButton")), applyShown);
}

void tst_EditorPageContract::writableSwapsSaveAndApply()
{
    QFETCH(QString, kind);
    Page page = makePage(kind);
    // Hybrid memory, so both buttons are present. The sequence true, false, true checks each
    // direction and the way back.
    m_item->memory = 3;
    page.setItem(&m_device, m_item.get(), false, false);
    for (bool writable : {true, false, true}) {
        page.setWritable(writable);
        QCOMPARE(button(page.widget.get(), "saveButton")->isEnabled(), writable);
        QCOMPARE(button(page.widget.get(), "applyButton")->isEnabled(), !writable);
    }
}

void tst_EditorPageContract::saveIsShownOnlyForWritableItemsThatAreNotLive_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("saveShown");
    // Save appears only when the item is writable and the page is not live.
    for (const QString &kind : allPages) {
        QTest::addRow("%s read-only", qPrintable(kind)) << kind << true << false << false;
        QTest::addRow("%s read-only live", qPrintable(kind)) << kind << true << true << false;
        QTest::addRow("%s writable", qPrintable(kind)) << kind << false << false << true;
        QTest::addRow("%s writable live", qPrintable(kind)) << kind << false << true << false;
    }
}

void tst_EditorPageContract::saveIsShownOnlyForWritableItemsThatAreNotLive()
{
    QFETCH(QString, kind);
    QFETCH(bool, readOnly);
    QFETCH(bool, live);
    QFETCH(bool, saveShown);
    Page page = makePage(kind);
    page.setItem(&m_device, m_item.get(), readOnly, live);
    QCOMPARE(shown(button(page.widget.get(), "saveButton")), saveShown);
}

void tst_EditorPageContract::showingAValueNeverWrites()
{
    QFETCH(QString, kind);
    Page page = makePage(kind);
    QSignalSpy writes(page.widget.get(), SIGNAL(writeData(const kes::Item *, int)));
    // Live mode with several values shown in a row. Displaying a value must neither emit writeData
    // nor leave a write queued.
    page.setItem(&m_device, m_item.get(), false, true);
    for (int value : {2, 3, 0, 1})
        page.updateValue(value);
    // nothing went out and nothing is waiting to go out
    QVERIFY(!page.writePending());
    QCOMPARE(writes.count(), 0);
}

void tst_EditorPageContract::saveTwiceWritesTwiceAndApplyWritesWhatSaveWould()
{
    QFETCH(QString, kind);
    Page page = makePage(kind);
    m_item->memory = 3;
    page.setItem(&m_device, m_item.get(), false, false);
    QSignalSpy writes(page.widget.get(), SIGNAL(writeData(const kes::Item *, int)));
    // Enabled by hand so the clicks go through without depending on setWritable.
    button(page.widget.get(), "saveButton")->setEnabled(true);
    button(page.widget.get(), "applyButton")->setEnabled(true);
    button(page.widget.get(), "saveButton")->click();
    button(page.widget.get(), "saveButton")->click();
    button(page.widget.get(), "applyButton")->click();
    QCOMPARE(writes.count(), 3);
    // Every write carries the fixture's item and the same value. Apply therefore sends exactly
    // what Save does.
    for (const auto &write : writes) {
        QCOMPARE(write.at(0).value<const kes::Item *>(), m_item.get());
        QCOMPARE(write.at(1).toInt(), writes.first().at(1).toInt());
    }
    // That value is 1, the item's value from init, so Save writes the shown value unchanged.
    QCOMPARE(writes.first().at(1).toInt(), 1);
}

void tst_EditorPageContract::clearedDeviceDropsThePendingLiveWrite_data()
{
    QTest::addColumn<QString>("kind");
    // Only these three pages report pending writes and have a step button to create one.
    for (const char *kind : {"gauge", "speed", "angle"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void tst_EditorPageContract::clearedDeviceDropsThePendingLiveWrite()
{
    QFETCH(QString, kind);
    Page page = makePage(kind);
    QSignalSpy writes(page.widget.get(), SIGNAL(writeData(const kes::Item *, int)));
    page.setItem(&m_device, m_item.get(), false, true);
    // On a live page, a step queues a write instead of sending it at once.
    page.userChange();
    QVERIFY(page.writePending());
    page.clearDevice();
    QVERIFY(!page.writePending());
    // With the device cleared, a Save invoked afterwards must not emit anything either.
    QMetaObject::invokeMethod(page.widget.get(), "on_saveButton_clicked");
    QCOMPARE(writes.count(), 0);
}

QTEST_MAIN(tst_EditorPageContract)
#include "tst_editorpagecontract.moc"
