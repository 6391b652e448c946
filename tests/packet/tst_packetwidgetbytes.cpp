// The bytes the packet window puts on the line: for each composer page, the user fills the
// page's fields in the real window, presses Send with the window's own port open on a
// simulated line, and the line receives exactly the packet the protocol describes. The expected
// bytes are written out by hand (header, length, parameters, checksum or CRC), not built with
// the program's own assembly.
#include "comm/serialports.h"
#include "packet/packetwidget.h"
#include "resources/kesresources.h"
#include "support/ptybus.h"
#include "support/temphome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Upper bound for each wait on the line in the test: the port opening, the request reaching the
// bus, and the port closing again.
constexpr int lineWaitMs = 10000;

// Looks up a named child and calls qFatal when it is absent, which ends the whole test run rather
// than failing one row, so a renamed widget stops every row.
template <typename T> T *child(QWidget *w, const QString &name)
{
    T *found = w->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// One user action on the shown composer page, written "field=value": a spin box takes the
// number, a check box "on" or "off", and "table[row,column]=text" is a committed cell edit.
void fill(QWidget *page, const QString &step)
{
    const int eq = step.indexOf(QLatin1Char('='));
    const QString field = step.left(eq);
    const QString value = step.mid(eq + 1);
    const int bracket = field.indexOf(QLatin1Char('['));
    if (bracket >= 0) {
        // For "tableView_1[0,2]=1000" the field is "tableView_1", the bracket sits at index 11,
        // the text after it loses its closing bracket to give "0,2", and the cell is row 0, column
        // 2 of that table's model.
        const QStringList cell = field.mid(bracket + 1).chopped(1).split(QLatin1Char(','));
        QAbstractItemModel *model = child<QTableView>(page, field.left(bracket))->model();
        // The model's setData with EditRole is a committed cell edit; a refused edit fails the
        // row, but QVERIFY only returns from fill, so the caller must check for failure itself.
        QVERIFY(
            model->setData(model->index(cell[0].toInt(), cell[1].toInt()), value, Qt::EditRole));
    } else if (auto *box = page->findChild<QCheckBox *>(field)) {
        box->setChecked(value == QLatin1String("on"));
    } else {
        auto *spin = child<QSpinBox>(page, field);
        spin->setValue(value.toInt());
        // Catches a value the spin box clamped to its range, which would otherwise send different
        // bytes without any visible error.
        QCOMPARE(spin->value(), value.toInt());
    }
}

} // namespace

class tst_PacketWidgetBytes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void eachPageSendsItsPacketOnTheLine_data();
    void eachPageSendsItsPacketOnTheLine();

private:
    // Checked once in initTestCase and kept for the whole run, across every data row.
    kestest::TempHome m_home;
};

void tst_PacketWidgetBytes::initTestCase()
{
    QVERIFY(m_home.isValid());
    kes::initResources();
}

void tst_PacketWidgetBytes::cleanup()
{
    // Clears the port lister after each row, so the previous row's simulated port is not listed in
    // the next row.
    kes::setSerialPortLister({});
}

// Each row gives the protocol version and instruction to select, the user steps for that page, and
// the exact bytes expected on the line.
void tst_PacketWidgetBytes::eachPageSendsItsPacketOnTheLine_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("line");

    // protocol 2.0: FF FF FD 00, ID, length (LE), instruction, parameters, CRC-16 (LE)
    QTest::newRow("2.0 Read: address before length")
        << "2.0"
        << "Read" << QStringList{"idSpinBox=1", "addressSpinBox=132", "lengthSpinBox=4"}
        << QByteArray::fromHex("FFFFFD00 01 0700 02 8400 0400 1D15");
    QTest::newRow("2.0 Write: four bytes from address 116")
        << "2.0"
        << "Write"
        << QStringList{"idSpinBox=1", "tableView[0,0]=116", "tableView[0,1]=4",
                       "tableView[0,2]=2048"}
        << QByteArray::fromHex("FFFFFD00 01 0900 03 7400 00080000 4289");
    QTest::newRow("2.0 Reg Write")
        << "2.0"
        << "Reg Write" << QStringList{"idSpinBox=1", "tableView[0,0]=65", "tableView[0,2]=1"}
        << QByteArray::fromHex("FFFFFD00 01 0600 04 4100 01 CF0A");
    QTest::newRow("2.0 Sync Read: IDs 1 and 2")
        << "2.0"
        << "Sync Read"
        << QStringList{"addressSpinBox=132", "lengthSpinBox=4", "tableView[0,0]=1",
                       "tableView[1,0]=2"}
        << QByteArray::fromHex("FFFFFD00 FE 0900 82 8400 0400 01 02 CEFA");
    QTest::newRow("2.0 Sync Write: two devices")
        << "2.0"
        << "Sync Write"
        << QStringList{"tableView_1[0,0]=116", "tableView_1[0,1]=4", "tableView_1[0,2]=1000",
                       "checkBox_2=on", "tableView_2[0,2]=2000"}
        << QByteArray::fromHex("FFFFFD00 FE 1100 83 7400 0400 01 E8030000 02 D0070000 B56B");
    QTest::newRow("2.0 Bulk Read: two devices")
        << "2.0"
        << "Bulk Read" << QStringList{"tableView[0,0]=1", "tableView[0,1]=132", "tableView[0,2]=4",
                                      "tableView[1,0]=2", "tableView[1,1]=126", "tableView[1,2]=2"}
        << QByteArray::fromHex("FFFFFD00 FE 0D00 92 01 8400 0400 02 7E00 0200 D406");
    QTest::newRow("2.0 Bulk Write: two devices")
        << "2.0"
        << "Bulk Write"
        << QStringList{"tableView_1[0,0]=116", "tableView_1[0,1]=4",  "tableView_1[0,2]=512",
                       "checkBox_2=on",        "tableView_2[0,0]=65", "tableView_2[0,2]=1"}
        << QByteArray::fromHex("FFFFFD00 FE 1200 93 01 7400 0400 00020000 02 4100 0100 01 AFDE");

    // protocol 1.0: FF FF, ID, length, instruction, parameters, checksum
    QTest::newRow("1.0 Read: address before length")
        << "1.0"
        << "Read" << QStringList{"idSpinBox=1", "addressSpinBox=36", "lengthSpinBox=2"}
        << QByteArray::fromHex("FFFF 01 04 02 24 02 D2");
    QTest::newRow("1.0 Write") << "1.0"
                               << "Write"
                               << QStringList{"idSpinBox=1", "tableView[0,0]=30",
                                              "tableView[0,1]=2", "tableView[0,2]=512"}
                               << QByteArray::fromHex("FFFF 01 05 03 1E 0002 D6");
    QTest::newRow("1.0 Sync Write: two devices")
        << "1.0"
        << "Sync Write"
        << QStringList{"tableView_1[0,0]=30", "tableView_1[0,1]=2", "tableView_1[0,2]=512",
                       "checkBox_2=on", "tableView_2[0,2]=1023"}
        << QByteArray::fromHex("FFFF FE 0A 83 1E 02 01 0002 02 FF03 4D");
    QTest::newRow("1.0 Bulk Read: length, ID, address per device")
        << "1.0"
        << "Bulk Read" << QStringList{"tableView[0,0]=1", "tableView[0,1]=36", "tableView[0,2]=2",
                                      "tableView[1,0]=2", "tableView[1,1]=30", "tableView[1,2]=2"}
        << QByteArray::fromHex("FFFF FE 09 92 00 02 01 24 02 02 1E 1D");

    // Modbus RTU: server, function, fields high byte first, CRC (LE)
    QTest::newRow("MODBUS 03: register before count")
        << "MODBUS"
        << "03" << QStringList{"idSpinBox=1", "addressSpinBox=10", "lengthSpinBox=2"}
        << QByteArray::fromHex("01 03 000A 0002 E409");
    QTest::newRow("MODBUS 06") << "MODBUS"
                               << "06"
                               << QStringList{"idSpinBox=1", "addressSpinBox=20",
                                              "valueSpinBox=4660"}
                               << QByteArray::fromHex("01 06 0014 1234 C4B9");
    QTest::newRow("MODBUS 16: one value in two registers")
        << "MODBUS"
        << "16"
        << QStringList{"idSpinBox=1", "tableView[0,0]=30", "tableView[0,1]=2",
                       "tableView[0,2]=65536"}
        << QByteArray::fromHex("01 10 001E 0002 04 0000 0001 B2EF");
}

void tst_PacketWidgetBytes::eachPageSendsItsPacketOnTheLine()
{
    QFETCH(QString, version);
    QFETCH(QString, instruction);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, line);

    // the far end of the line: a simulated bus with a device of that protocol
    const bool modbus = version == QLatin1String("MODBUS");
    kestest::PtyBus bus;
    if (modbus)
        bus.addRegisters(QByteArray(128, '\0'), 1);
    else
        bus.add(version == QLatin1String("1.0") ? "arvo_a10.xml" : "brisk_b20.xml", 1);
    bus.open();
    QVERIFY(bus.line->isValid());
    const QString port = bus.port();
    // Re-reads the requests the simulated bus has recorded on each call, so the QTRY loops below
    // see new arrivals.
    const auto seen = [&]() -> QVector<QByteArray> {
        return bus.line->withBus([](kestest::SimBus &b) { return b.requests(); });
    };

    // The window's port list offers only the simulated bus's port, so opening connects to that
    // line.
    kes::setSerialPortLister([port] { return QStringList{port}; });
    kes::Options options;
    PacketWidget w(&options);
    w.resize(1000, 640);
    w.show();
    // Choosing the version first, then the instruction, gives the instruction list for that
    // version; the QCOMPARE confirms the instruction text matched an entry and was actually
    // selected.
    child<QComboBox>(&w, "versionComboBox")->setCurrentText(version);
    child<QComboBox>(&w, "instructionComboBox")->setCurrentText(instruction);
    QCOMPARE(w.instruction(), instruction);
    // Taken after the instruction is chosen, so the stack's current widget is that instruction's
    // composer page.
    QWidget *page = child<QStackedWidget>(&w, "stack")->currentWidget();
    for (const QString &step : qAsConst(steps)) {
        fill(page, step);
        // A failed step only returns from fill, so the row has to stop here before opening the
        // port.
        if (QTest::currentTestFailed())
            return;
    }

    auto *open = child<QPushButton>(&w, "openButton");
    open->click();
    // The button reading "Close" shows the port is open; only then can Send reach the line.
    QTRY_COMPARE_WITH_TIMEOUT(open->text(), QStringLiteral("Close"), lineWaitMs);
    // Opening the port alone must put nothing on the line, so the single request compared below
    // comes from Send.
    QVERIFY(seen().isEmpty());
    child<QPushButton>(&w, "sendButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!seen().isEmpty(), lineWaitMs);
    // Compared as spaced hex, so a mismatch prints both packets byte by byte.
    QCOMPARE(seen().first().toHex(' '), line.toHex(' '));
    // Checked right after the first request arrived, so a second packet sent at the same moment
    // also fails the row.
    QCOMPARE(seen().size(), 1);

    // Closing the window closes the port and waits for the button to read "Open" again; the widget
    // is destroyed before the bus, which was declared earlier.
    w.close();
    QTRY_COMPARE_WITH_TIMEOUT(open->text(), QStringLiteral("Open"), lineWaitMs);
}

// Builds a test executable whose main runs the class's private slots in order, each data-driven
// slot once per row.
QTEST_MAIN(tst_PacketWidgetBytes)
#include "tst_packetwidgetbytes.moc"
