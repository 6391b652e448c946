/*
 * Tests the packet window: the version and instruction choices, the port list, options applied to
 * the raw page and the preset list, importing a logged packet back into the composer pages,
 * filtering the log, and a full exchange over a simulated serial bus. Each test builds a
 * PacketWidget over its own Options value, which the window reads on applyOption and writes back
 * when presets or raw-page flags change. Logged packets enter through outputPacket, and the tests
 * wait for the tree view's row count with QTRY macros. The serial port lister is replaced in some
 * tests and reset in cleanup, and the whole run uses a temporary home folder.
 */
#include "comm/serialports.h"
#include "packet/packetbuilder.h"
#include "packet/packetfilterdialog.h"
#include "packet/packetlistdialog.h"
#include "packet/packetrawwidget.h"
#include "packet/packetwidget.h"
#include "resources/kesresources.h"
#include "support/modalanswerer.h"
#include "support/ptybus.h"
#include "support/temphome.h"
#include "widgets/notifymessagebox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

namespace {

// Upper bound for each wait on the simulated bus, in milliseconds; a QTRY wait ends as soon as its
// condition holds.
constexpr int exchangeWaitMs = 5000;

// Ends the whole run with qFatal when the named child is missing, so a renamed widget is reported
// by its name.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QStringList comboTexts(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

QStringList headers(QTreeView *view)
{
    QStringList texts;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        texts << view->model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

// The log as "Type ID Instruction" per row, in view order.
QStringList logRows(QTreeView *view)
{
    QStringList rows;
    // Columns 1, 3 and 4 are read as type, ID and instruction, matching the Type, ID and Inst
    // headers checked in the version test.
    const QAbstractItemModel *m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << QStringLiteral("%1 %2 %3")
                    .arg(m->index(r, 1).data().toString(), m->index(r, 3).data().toString(),
                         m->index(r, 4).data().toString());
    return rows;
}

QStringList toasts(QWidget *w)
{
    // Counts every NotifyMessageBox still among the window's children, so a message shown twice is
    // counted twice.
    QStringList texts;
    for (NotifyMessageBox *box : w->findChildren<NotifyMessageBox *>())
        texts << box->text();
    return texts;
}

// Builds a log entry with a fixed tick of 1000; a non-empty note makes it an entry the import
// button refuses.
KesProtocol::PacketItem logged(const QString &version, const QByteArray &bytes,
                               const QString &note = QString())
{
    KesProtocol::PacketItem item;
    item.tick = 1000;
    item.version = kes::protocolOf(version);
    item.packet = bytes;
    item.note = note;
    return item;
}

// For a reviewer: with KES_SCREENSHOT_DIR set, saves <name>-en.png and, when KES_SCREENSHOT_QM
// names a Korean catalogue, <name>-ko.png in that language.
void saveScreenshots(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    for (NotifyMessageBox *toast : window->findChildren<NotifyMessageBox *>())
        toast->hide(); // the picture is of the window, not of the last message
    QVERIFY(window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral("-en.png")));
    // The translator lives on the stack, so it is removed again before the function returns.
    QTranslator korean;
    if (!korean.load(qEnvironmentVariable("KES_SCREENSHOT_QM")))
        return;
    QCoreApplication::installTranslator(&korean);
    QCoreApplication::processEvents(); // the language change reaches the window
    QVERIFY(window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral("-ko.png")));
    QCoreApplication::removeTranslator(&korean);
    // Lets the switch back to English reach the window before the test's later checks read its
    // texts.
    QCoreApplication::processEvents();
}

} // namespace

class tst_PacketWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void versionChoiceSetsInstructionsLabelAndLogHeaders_data();
    void versionChoiceSetsInstructionsLabelAndLogHeaders();
    void modbusFunctionCodesShowTheirTitles_data();
    void modbusFunctionCodesShowTheirTitles();
    void portListSkipsNamesWithoutDigitsAndIsRefilledOnEveryShow();
    void playButtonIsNeverVisible();
    void applyingOptionsKeepsBothRawPageFlags_data();
    void applyingOptionsKeepsBothRawPageFlags();
    void rawPageBoxesFollowIntoTheOptionsAtTheNextAssembly();
    void importOfALoggedSyncWriteSelectsItAndFillsThePage();
    void loggedEntriesWithANoteOrTooShortAreNotImported_data();
    void loggedEntriesWithANoteOrTooShortAreNotImported();
    void sendingWithThePortClosedSaysDeviceNotOpen();
    void presetWithAnEmptyTitleIsNotAdded();
    void filterApplyHidesRowsOfOtherIds();
    void exchangeWithTheSimulatedBusIsLoggedAndPresetsGoOut();

private:
    // A temporary home folder for the whole run, so options and app data are written there and not
    // into the user's home.
    kestest::TempHome m_home;
};

void tst_PacketWidget::initTestCase()
{
    QVERIFY(m_home.isValid());
    kes::initResources(); // the window's icons
}

void tst_PacketWidget::cleanup()
{
    // Restores the default port lister after each test, since some tests install one that captures
    // locals that go out of scope.
    kes::setSerialPortLister({});
}

void tst_PacketWidget::versionChoiceSetsInstructionsLabelAndLogHeaders_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("header");
    // the first entry's packet from the page's starting values (ID 1; address 1, one register)
    QTest::addColumn<QByteArray>("packet");
    QTest::newRow("1.0") << "1.0"
                         << "Instruction :"
                         << QStringList{"Ver", "Type", "Time", "ID", "Inst/Err", "Len", ""}
                         << QByteArray::fromHex("FFFF010201FB");
    QTest::newRow("2.0") << "2.0"
                         << "Instruction :"
                         << QStringList{"Ver", "Type", "Time", "ID", "Inst", "Len", "Err"}
                         << QByteArray::fromHex("FFFFFD0001030001194E");
    QTest::newRow("MODBUS") << "MODBUS"
                            << "Function Code :"
                            << QStringList{"Ver", "Type", "Time", "ID", "FC", "", ""}
                            << QByteArray::fromHex("010300010001D5CA");
}

void tst_PacketWidget::versionChoiceSetsInstructionsLabelAndLogHeaders()
{
    QFETCH(QString, version);
    QFETCH(QString, label);
    QFETCH(QStringList, header);
    QFETCH(QByteArray, packet);
    kes::Options options;
    PacketWidget w(&options);
    // A new window starts on 2.0, whichever row is being run.
    QCOMPARE(w.version(), kes::Protocol::Version2);
    child<QComboBox>(&w, "versionComboBox")->setCurrentText(version);
    auto *instructions = child<QComboBox>(&w, "instructionComboBox");
    // The instruction box is refilled from the chosen version's list, and its first entry becomes
    // the window's instruction.
    QCOMPARE(comboTexts(instructions), kes::packetInstructions(kes::protocolOf(version)));
    QCOMPARE(w.instruction(), instructions->itemText(0));
    QCOMPARE(child<QLabel>(&w, "instLabel")->text(), label);
    QCOMPARE(headers(child<QTreeView>(&w, "treeView")), header);
    // Compared as spaced hex, so a mismatch prints readably.
    QCOMPARE(w.packet().toHex(' '), packet.toHex(' '));
}

void tst_PacketWidget::modbusFunctionCodesShowTheirTitles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::newRow("03") << "03"
                        << "Read Holding Registers";
    QTest::newRow("06") << "06"
                        << "Write Single Register";
    QTest::newRow("16") << "16"
                        << "Write Multiple Registers";
}

void tst_PacketWidget::modbusFunctionCodesShowTheirTitles()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    kes::Options options;
    PacketWidget w(&options);
    child<QComboBox>(&w, "versionComboBox")->setCurrentText("MODBUS");
    child<QComboBox>(&w, "instructionComboBox")->setCurrentText(code);
    QCOMPARE(child<QLabel>(&w, "title")->text(), title);
    // Each listed function code brings up its own page on the stack, not the default page.
    QVERIFY(child<QStackedWidget>(&w, "stack")->currentWidget()->metaObject()->className() !=
            QByteArray("PacketDefaultWidget"));
}

void tst_PacketWidget::portListSkipsNamesWithoutDigitsAndIsRefilledOnEveryShow()
{
    // Names without digits, such as ttyS, are dropped, and the rest are ordered so that ttyUSB9
    // comes before ttyUSB10, which a plain string sort would not give.
    QStringList ports{"ttyUSB10", "ttyS", "ttyUSB9", "COM3"};
    kes::setSerialPortLister([&ports] { return ports; });
    kes::Options options;
    PacketWidget w(&options);
    auto *box = child<QComboBox>(&w, "portComboBox");
    QCOMPARE(comboTexts(box), (QStringList{"COM3", "ttyUSB9", "ttyUSB10"}));
    // The chosen index is not kept: after the refill on show, the first port is current again.
    box->setCurrentIndex(2);
    ports = QStringList{"ttyACM1", "ttyACM0"};
    w.show();
    QCOMPARE(comboTexts(box), (QStringList{"ttyACM0", "ttyACM1"}));
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(&w, "baudComboBox")->currentText(), QStringLiteral("57600"));
}

void tst_PacketWidget::playButtonIsNeverVisible()
{
    kes::Options options;
    PacketWidget w(&options);
    // Shown, hidden and shown again, so the check covers a later show and not just the first one.
    w.show();
    w.hide();
    w.show();
    QVERIFY(!child<QPushButton>(&w, "playButton")->isVisible());
}

void tst_PacketWidget::applyingOptionsKeepsBothRawPageFlags_data()
{
    QTest::addColumn<bool>("autoHeader");
    QTest::addColumn<bool>("autoCrc");
    QTest::newRow("header only") << true << false;
    QTest::newRow("CRC only") << false << true;
    QTest::newRow("both") << true << true;
    QTest::newRow("neither") << false << false;
}

void tst_PacketWidget::applyingOptionsKeepsBothRawPageFlags()
{
    QFETCH(bool, autoHeader);
    QFETCH(bool, autoCrc);
    kes::Options options;
    PacketWidget w(&options);
    // start from the opposite state, so each box really changes
    options.packet.autoHeader = !autoHeader;
    options.packet.autoCrc = !autoCrc;
    w.applyOption();
    options.packet.autoHeader = autoHeader;
    options.packet.autoCrc = autoCrc;
    options.packet.presets = {{"a", "FF"}, {"b", "FE"}};
    // This second apply also loads two presets, which must reach the preset list dialog.
    w.applyOption();
    // Applying reads the options and leaves the flags as they were set before the call.
    QCOMPARE(options.packet.autoHeader, autoHeader);
    QCOMPARE(options.packet.autoCrc, autoCrc);
    auto *raw = w.findChild<PacketRawWidget *>();
    QCOMPARE(raw->autoHeader(), autoHeader);
    QCOMPARE(raw->autoCrc(), autoCrc);
    auto *list = w.findChild<PacketListDialog *>()->findChild<QListWidget *>("presetList");
    QCOMPARE(list->count(), 2);
}

void tst_PacketWidget::rawPageBoxesFollowIntoTheOptionsAtTheNextAssembly()
{
    kes::Options options;
    options.packet.autoCrc = true;
    PacketWidget w(&options);
    w.applyOption();
    auto *raw = w.findChild<PacketRawWidget *>();
    // Unticking the raw page's CRC box writes the flag straight back into the options the window
    // was built on.
    raw->setAutoCrc(false);
    QCOMPARE(options.packet.autoCrc, false);
}

void tst_PacketWidget::importOfALoggedSyncWriteSelectsItAndFillsThePage()
{
    kes::Options options;
    PacketWidget w(&options);
    // Starting from Ping means the import itself has to switch the instruction and the page.
    child<QComboBox>(&w, "instructionComboBox")->setCurrentText("Ping");
    kes::ComposerFields f;
    f.address = 116;
    f.dataLength = 4;
    f.data = QByteArray::fromHex("01 00020000 02 00040000");
    // The built sync write is logged as if it had been sent, then imported from the log.
    const QByteArray bytes = *kes::buildPacket(kes::Protocol::Version2, "Sync Write", f);
    w.outputPacket(logged("2.0", bytes));
    auto *view = child<QTreeView>(&w, "treeView");
    QTRY_COMPARE(view->model()->rowCount(), 1);
    // Import acts on the log view's current row, so one is set before the click.
    view->setCurrentIndex(view->model()->index(0, 0));
    child<QPushButton>(&w, "importButton")->click();
    QCOMPARE(w.version(), kes::Protocol::Version2);
    QCOMPARE(w.instruction(), QStringLiteral("Sync Write"));
    QCOMPARE(child<QComboBox>(&w, "instructionComboBox")->currentText(),
             QStringLiteral("Sync Write"));
    // the page holds what the packet said, so the window assembles the same bytes again
    QCOMPARE(w.packet().toHex(' '), bytes.toHex(' '));
}

void tst_PacketWidget::loggedEntriesWithANoteOrTooShortAreNotImported_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("note");
    QTest::newRow("note") << "2.0" << QByteArray::fromHex("FFFFFD0001070002840004000000")
                          << "RX Corrupt";
    QTest::newRow("2.0 read cut short")
        << "2.0" << QByteArray::fromHex("FFFFFD0001070002") << QString();
}

void tst_PacketWidget::loggedEntriesWithANoteOrTooShortAreNotImported()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, note);
    kes::Options options;
    PacketWidget w(&options);
    // With Reboot chosen, any import would change both the instruction and the packet.
    child<QComboBox>(&w, "instructionComboBox")->setCurrentText("Reboot");
    const QByteArray before = w.packet();
    w.outputPacket(logged(version, bytes, note));
    auto *view = child<QTreeView>(&w, "treeView");
    QTRY_COMPARE(view->model()->rowCount(), 1);
    view->setCurrentIndex(view->model()->index(0, 0));
    child<QPushButton>(&w, "importButton")->click();
    QCOMPARE(w.instruction(), QStringLiteral("Reboot"));
    // The packet was taken after Reboot was chosen, so an unchanged packet shows that the page was
    // left alone.
    QCOMPARE(w.packet(), before);
}

void tst_PacketWidget::sendingWithThePortClosedSaysDeviceNotOpen()
{
    kes::Options options;
    PacketWidget w(&options);
    w.show();
    QSignalSpy written(&w, &PacketWidget::kes_write);
    child<QPushButton>(&w, "sendButton")->click();
    // Both the send button and a direct onSend are tried; each shows its own Device Not Open
    // message, two in all, and neither emits kes_write.
    w.onSend("FF FF", false);
    QCOMPARE(written.count(), 0);
    QCOMPARE(toasts(&w).count(QStringLiteral("Device Not Open")), 2);
}

void tst_PacketWidget::presetWithAnEmptyTitleIsNotAdded()
{
    kes::Options options;
    PacketWidget w(&options);
    w.show();
    // The input dialog is confirmed with nothing typed, so the title is empty.
    kestest::ModalAnswerer answer(
        [](QWidget *modal) { child<QPushButton>(modal, "okButton")->click(); });
    child<QPushButton>(&w, "addButton")->click();
    QCOMPARE(answer.answered(), 1);
    QVERIFY(options.packet.presets.isEmpty());
}

void tst_PacketWidget::filterApplyHidesRowsOfOtherIds()
{
    kes::Options options;
    PacketWidget w(&options);
    w.outputPacket(logged("2.0", *kes::buildPacket(kes::Protocol::Version2, "Ping", [] {
                              kes::ComposerFields f;
                              f.id = 1;
                              return f;
                          }())));
    w.outputPacket(logged("2.0", *kes::buildPacket(kes::Protocol::Version2, "Ping", [] {
                              kes::ComposerFields f;
                              f.id = 2;
                              return f;
                          }())));
    auto *view = child<QTreeView>(&w, "treeView");
    QTRY_COMPARE(view->model()->rowCount(), 2);
    auto *filter = w.findChild<PacketFilterDialog *>();
    // The first argument lists IDs; with 0, 2 and 3, only the ID 2 row of the two stays visible.
    emit filter->apply("0,2,3", QString());
    QCOMPARE(logRows(view), QStringList{"T 2 Ping"});
    // A second argument holding only a space hides every row.
    emit filter->apply(QString(), " ");
    QCOMPARE(view->model()->rowCount(), 0);
    // Two empty arguments clear the filter and bring both rows back.
    emit filter->apply(QString(), QString());
    QCOMPARE(view->model()->rowCount(), 2);
}

void tst_PacketWidget::exchangeWithTheSimulatedBusIsLoggedAndPresetsGoOut()
{
    // A pseudo-terminal bus with one simulated device at ID 1, loaded from brisk_b20.xml; its port
    // is the only name the lister offers.
    kestest::PtyBus bus;
    bus.add("brisk_b20.xml", 1);
    bus.open();
    const QString port = bus.port();
    kes::setSerialPortLister([port] { return QStringList{port}; });
    kes::Options options;
    PacketWidget w(&options);
    w.resize(1000, 640);
    w.show();

    // The port opens asynchronously, so the test waits for the button's text before anything is
    // sent.
    child<QPushButton>(&w, "openButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(child<QPushButton>(&w, "openButton")->text(), QStringLiteral("Close"),
                              exchangeWaitMs);
    QVERIFY(toasts(&w).contains(QStringLiteral("%1, 57600bps Open Succeed").arg(port)));
    // The port box is locked while the port is open.
    QVERIFY(!child<QComboBox>(&w, "portComboBox")->isEnabled());

    auto *instruction = child<QComboBox>(&w, "instructionComboBox");
    auto *stack = child<QStackedWidget>(&w, "stack");
    instruction->setCurrentText("Ping");
    // The ID spin box is looked up on the stack's current page, which changes with the
    // instruction.
    stack->currentWidget()->findChild<QSpinBox *>("idSpinBox")->setValue(1);
    child<QPushButton>(&w, "sendButton")->click();
    auto *view = child<QTreeView>(&w, "treeView");
    // Each exchange logs two rows: the sent packet and the device's reply.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 2, exchangeWaitMs);

    instruction->setCurrentText("Read");
    QWidget *read = stack->currentWidget();
    read->findChild<QSpinBox *>("idSpinBox")->setValue(1);
    read->findChild<QSpinBox *>("lengthSpinBox")->setValue(2);
    child<QPushButton>(&w, "sendButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 4, exchangeWaitMs);
    // The device's replies show as Status in the instruction column.
    QCOMPARE(logRows(view), (QStringList{"T 1 Ping", "R 1 Status", "T 1 Read", "R 1 Status"}));

    // the read goes into a preset, which is sent from the preset list and then deleted
    kestest::ModalAnswerer answer([](QWidget *modal) {
        // Types the preset's title into the input dialog that the add button opens, then confirms
        // it.
        QTest::keyClicks(child<QLineEdit>(modal, "lineEdit"), "read two");
        child<QPushButton>(modal, "okButton")->click();
    });
    child<QPushButton>(&w, "addButton")->click();
    QCOMPARE(options.packet.presets.size(), 1);
    QCOMPARE(options.packet.presets.at(0).title, QStringLiteral("read two"));
    // The preset's value is the text form of the window's current packet, which is the read just
    // sent.
    QCOMPARE(options.packet.presets.at(0).value, kes::presetText(w.packet()));
    child<QPushButton>(&w, "presetButton")->click();
    auto *presets = w.findChild<PacketListDialog *>();
    QVERIFY(presets->isVisible());
    // Sending from the preset list sends the stored read again and adds two more rows.
    child<QPushButton>(presets, "sendButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 6, exchangeWaitMs);
    QCOMPARE(logRows(view).mid(4), (QStringList{"T 1 Read", "R 1 Status"}));
    // The new preset is the list's current row, so Delete removes it from the options too.
    child<QPushButton>(presets, "deleteButton")->click();
    QVERIFY(options.packet.presets.isEmpty());
    presets->hide();

    saveScreenshots(&w, QStringLiteral("packet-window"));

    // closing the window closes the port and keeps the log
    w.close();
    // Closing the window closes the port asynchronously; the button reads Open again once that is
    // done.
    QTRY_COMPARE_WITH_TIMEOUT(child<QPushButton>(&w, "openButton")->text(), QStringLiteral("Open"),
                              exchangeWaitMs);
    QVERIFY(child<QComboBox>(&w, "portComboBox")->isEnabled());
    w.show();
    // Showing the window again keeps all six logged rows.
    QCOMPARE(view->model()->rowCount(), 6);
}

QTEST_MAIN(tst_PacketWidget)
#include "tst_packetwidget.moc"
