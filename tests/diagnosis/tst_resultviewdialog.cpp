// The self-diagnosis result viewer on files written the way the engine writes them, on short
// and damaged files, and its copy key, against the shipped descriptions.
#include "tablerows.h"

#include "devmodel/options.h"
#include "devmodel/tableitemmodel.h"
#include "diagnosis/diagnosisresult.h"
#include "diagnosis/resultlog.h"
#include "diagnosis/resultviewdialog.h"
#include "resources/kesresources.h"
#include "support/hostilefiles.h"
#include "support/modalanswerer.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

// Each test function gets a fresh temporary directory and a fresh dialog from init and cleanup, so
// a test sees only what it opens itself.
class tst_ResultViewDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test function, so the resources are registered before any dialog
    // is created.
    void initTestCase() { kes::initResources(); }

    void headerFieldsAndVerdictsAreShown_data();
    void headerFieldsAndVerdictsAreShown();
    void fileThatCannotBeShownKeepsTheLastDisplay_data();
    void fileThatCannotBeShownKeepsTheLastDisplay();
    void namesThatAreNoRegularFileFailToOpen_data();
    void namesThatAreNoRegularFileFailToOpen();
    void logRowsStopAtTheViewersBound();
    void dumpFillsTheControlTableAndWhatItLacksReadsZero();
    void logColumnsAreTheItemsInsideTheLogWindow();
    void logValuesAreReadLittleEndianWithTheItemsSign_data();
    void logValuesAreReadLittleEndianWithTheItemsSign();
    void logLengthZeroGivesNoRows();
    void copyJoinsCellsByTabAndRowsByLineFeed();
    void copyWithoutSelectionLeavesTheClipboard();
    void escapeLeavesTheViewerOpen();

private:
    // Writes the bytes to a newly numbered file in the test's temporary directory and returns its
    // path.
    QString write(const QByteArray &bytes);
    // Returns the label's text, or a "<missing name>" string when no label has that object name,
    // so a comparison fails with a readable value instead of dereferencing null.
    QString label(const char *name) const;
    // Looked up by object name on every call, so the result always belongs to the dialog that init
    // last created.
    QTableWidget *table() const { return m_dialog->findChild<QTableWidget *>("tableWidget"); }
    QTreeView *tree() const { return m_dialog->findChild<QTreeView *>("controlView"); }
    // Trimmed text of the control-tree row named itemName at the given column; a marker string
    // comes back instead when the tree has no QStandardItemModel or no such row.
    QString cell(const QString &itemName, int column) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ResultViewDialog> m_dialog;
    // The dialog is given a pointer to these options; cleanup destroys the dialog before the test
    // object and its options go away.
    kes::Options m_options;
    // Never reset between tests, so every file written during the whole run gets its own name.
    int m_files = 0;

private slots:
    // Qt Test calls this before each test function run and cleanup after it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialog = std::make_unique<ResultViewDialog>(&m_options);
    }
    void cleanup()
    {
        // The dialog is destroyed before the temporary directory, so it is gone before the files
        // it opened are deleted.
        m_dialog.reset();
        m_dir.reset();
    }
};

namespace {

constexpr quint16 servo = 2120; // the shipped servo description

// A run of the servo whose log window holds a 2-byte unsigned, two 1-byte, two signed 2-byte
// and a signed 4-byte item, and ends where "Present Position" begins.
kes::DiagnosisResult servoRun(const QByteArray &log = QByteArray())
{
    kes::DiagnosisResult r;
    r.modelNumber = servo;
    r.firmwareVersion = 44;
    // The log window starts at 120 and is 12 bytes long, one record: 2 + 1 + 1 + 2 + 2 + 4 bytes
    // for the six items the log-column test expects.
    r.limits.dumpLength = 148;
    r.limits.logAddress = 120;
    r.limits.logLength = 12;
    // These verdicts read back as Pass, Pass, Pass, Fail in the whole-file row.
    r.led = r.calibration = r.position = true;
    r.velocity = false;
    // The dump is 148 zero bytes, matching dumpLength; only the model number and the ID are set in
    // it.
    r.dump = QByteArray(148, '\0');
    // Low byte first: the control tree reads these two bytes back as the model number 2120.
    r.dump[0] = char(servo & 0xFF);
    r.dump[1] = char(servo >> 8);
    r.dump[7] = 5; // ID
    r.log = log;
    return r;
}

// Eight bytes, the six-character magic and the model number low byte first; a file holding only
// this still opens, with the firmware read as 0 and every verdict as Fail.
QByteArray header(quint16 model)
{
    return QByteArray("VER001") + char(model & 0xFF) + char(model >> 8);
}

// Emits the lowest length bytes of value, least significant first, and drops the rest; le(0x0102,
// 2) gives 0x02 then 0x01, and le(1, 2) gives 0x01 then 0x00.
QByteArray le(quint32 value, int length)
{
    QByteArray out;
    for (int i = 0; i < length; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// Requires every column to have a horizontal header item.
QStringList headers(QTableWidget *t)
{
    QStringList names;
    for (int c = 0; c < t->columnCount(); ++c)
        names << t->horizontalHeaderItem(c)->text();
    return names;
}

} // namespace

QString tst_ResultViewDialog::write(const QByteArray &bytes)
{
    // The counter is incremented before use, so the first file is run1.dat and no two calls share
    // a name.
    const QString path = m_dir->filePath(QStringLiteral("run%1.dat").arg(++m_files));
    QFile file(path);
    // A failed open or a short write stops the whole run with qFatal rather than failing one test,
    // since every later check would read the wrong file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString tst_ResultViewDialog::label(const char *name) const
{
    const auto *l = m_dialog->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

QString tst_ResultViewDialog::cell(const QString &itemName, int column) const
{
    // The control tree must be backed by a QStandardItemModel; findRow searches it from the
    // invisible root item.
    auto *model = qobject_cast<QStandardItemModel *>(tree()->model());
    if (!model)
        return QStringLiteral("<no table>");
    const QStandardItem *found = findRow(model->invisibleRootItem(), itemName, column);
    return found ? found->text().trimmed() : QStringLiteral("<no row %1>").arg(itemName);
}

// Cutting the encoded file to 18 bytes keeps the firmware and the LED verdict, and changing byte
// 20 alone turns the velocity verdict to Pass; a verdict that lies past the end of the file reads
// as Fail.
void tst_ResultViewDialog::headerFieldsAndVerdictsAreShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("verdicts"); // LED, calibration, position, velocity

    const QByteArray full = kes::encodeDiagnosisResult(servoRun());
    QTest::newRow("whole file") << full << "44" << QStringList{"Pass", "Pass", "Pass", "Fail"};
    QTest::newRow("only the magic and the model")
        << header(servo) << "0" << QStringList{"Fail", "Fail", "Fail", "Fail"};
    QTest::newRow("ends after the LED verdict")
        << full.left(18) << "44" << QStringList{"Pass", "Fail", "Fail", "Fail"};
    QByteArray allPass = full;
    allPass[20] = 7; // any non-zero byte passes
    QTest::newRow("non-zero verdict bytes")
        << allPass << "44" << QStringList{"Pass", "Pass", "Pass", "Pass"};
}

// The model number and name are shown in every row, even the 8-byte one.
void tst_ResultViewDialog::headerFieldsAndVerdictsAreShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firmware);
    QFETCH(QStringList, verdicts);

    m_dialog->openFile(write(bytes));

    QCOMPARE(label("modelNumber"), QString::number(servo));
    QCOMPARE(label("modelName"), QStringLiteral("Brisk B20"));
    QCOMPARE(label("fwVersion"), firmware);
    QCOMPARE((QStringList{label("ledResult"), label("calibrationResult"), label("positionResult"),
                          label("velocityResult")}),
             verdicts);
    // Neither view carries a style sheet after any successful load in this table.
    QVERIFY(tree()->styleSheet().isEmpty());
    QVERIFY(table()->styleSheet().isEmpty());
}

// QByteArray() is null and means no file is written; QByteArray("", 0) is empty but not null, so
// that row writes a zero-byte file. Only the missing file and the unknown model raise a box; a
// wrong magic or an empty file is refused without one.
void tst_ResultViewDialog::fileThatCannotBeShownKeepsTheLastDisplay_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: the file does not exist
    QTest::addColumn<QString>("message");  // empty: no message
    QTest::addColumn<QString>("modelNumber");

    QTest::newRow("missing file") << QByteArray() << "File Open Failed"
                                  << "2120";
    QTest::newRow("wrong magic") << QByteArray("VER002\x48\x08") << ""
                                 << "2120";
    QTest::newRow("empty file") << QByteArray("", 0) << ""
                                << "2120";
    // For an unknown model the number label takes the new value, 777, while the name, firmware,
    // tree and log table keep the previous file's.
    QTest::newRow("model without description") << header(777) << "Invalid Model Number : 777"
                                               << "777";
}

void tst_ResultViewDialog::fileThatCannotBeShownKeepsTheLastDisplay()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, modelNumber);

    // One 12-byte record whose first item is 1, so the table holds exactly one row before the
    // failing open.
    QByteArray log = le(1, 2) + QByteArray(10, '\0');
    m_dialog->openFile(write(kes::encodeDiagnosisResult(servoRun(log))));
    // Kept to check by identity that the tree's model object is not replaced.
    const QAbstractItemModel *shown = tree()->model();
    QCOMPARE(table()->rowCount(), 1);

    const QString path =
        bytes.isNull() ? m_dir->filePath(QStringLiteral("none.dat")) : write(bytes);
    // Created before openFile so that a box raised during that call is answered and its text
    // recorded.
    std::unique_ptr<kestest::ModalAnswerer> answerer(kestest::ModalAnswerer::clickButton());
    m_dialog->openFile(path);

    QCOMPARE(answerer->lastText(), message);
    // No box at all is expected when the message is empty.
    QCOMPARE(answerer->answered(), message.isEmpty() ? 0 : 1);
    QCOMPARE(label("modelNumber"), modelNumber);
    QCOMPARE(label("modelName"), QStringLiteral("Brisk B20"));
    QCOMPARE(label("fwVersion"), QStringLiteral("44"));
    QCOMPARE(tree()->model(), shown);
    QCOMPARE(table()->rowCount(), 1);
}

void tst_ResultViewDialog::namesThatAreNoRegularFileFailToOpen_data()
{
    // Rows come from the shared hostile-name helper, given a size one byte over the largest result
    // file.
    kestest::addHostileRows(kes::maxDiagnosisResultBytes + 1);
}

// Such a name is refused at once like a file that cannot be opened; the display stays.
void tst_ResultViewDialog::namesThatAreNoRegularFileFailToOpen()
{
    // A good file with one zeroed record is loaded first, so the checks below can see that it
    // stays.
    m_dialog->openFile(write(kes::encodeDiagnosisResult(servoRun(QByteArray(12, '\0')))));
    QCOMPARE(table()->rowCount(), 1);
    const QString path = m_dir->filePath(QStringLiteral("hostile.dat"));
    // QVERIFY makes a failed setup fail the row instead of quietly testing a plain missing file.
    QVERIFY(kestest::makeHostileFromRow(path));
    std::unique_ptr<kestest::ModalAnswerer> answerer(kestest::ModalAnswerer::clickButton());
    m_dialog->openFile(path);
    QCOMPARE(answerer->lastText(), QStringLiteral("File Open Failed"));
    QCOMPARE(label("fwVersion"), QStringLiteral("44"));
    QCOMPARE(table()->rowCount(), 1);
}

// A log of one-byte records within the file bound would make a row per byte: the viewer
// builds its rows up to its bound, from the start of the log.
void tst_ResultViewDialog::logRowsStopAtTheViewersBound()
{
    // maxResultLogRows + 1000 bytes of value 5; with a one-byte record each byte is a record, so
    // without a bound the table would have 1000 rows too many.
    kes::DiagnosisResult run = servoRun(QByteArray(kes::maxResultLogRows + 1000, '\x05'));
    run.limits.logAddress = 122; // "Moving", one byte
    run.limits.logLength = 1;
    m_dialog->openFile(write(kes::encodeDiagnosisResult(run)));
    QCOMPARE(table()->columnCount(), 1);
    QCOMPARE(table()->rowCount(), kes::maxResultLogRows);
    // The last row allowed still shows 5, the byte value.
    QCOMPARE(table()->item(kes::maxResultLogRows - 1, 0)->text(), QStringLiteral("5"));
}

void tst_ResultViewDialog::dumpFillsTheControlTableAndWhatItLacksReadsZero()
{
    // the header promises 148 dump bytes, the file holds 8 and no log
    kes::DiagnosisResult run = servoRun();
    // Only bytes 0 to 7 remain, which hold the model number and the ID; every later address reads
    // 0.
    run.dump = run.dump.left(8);
    m_dialog->openFile(write(kes::encodeDiagnosisResult(run)));

    QCOMPARE(cell("Model Number", 2), QStringLiteral("2120"));
    QCOMPARE(cell("ID", 2), QStringLiteral("5"));
    // Column 2 shows the decimal value and column 3 the hex form, 5 as 0x05.
    QCOMPARE(cell("ID", 3), QStringLiteral("0x05"));
    QCOMPARE(cell("Baud Rate (Bus)", 2), QStringLiteral("0"));
    QCOMPARE(cell("Present Position", 2), QStringLiteral("0"));
    // The file has no log bytes, so the log table has no rows.
    QCOMPARE(table()->rowCount(), 0);

    // category rows span the whole row
    const auto *model = qobject_cast<QStandardItemModel *>(tree()->model());
    int categories = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        // Rows whose addressRole is -1 are categories, and every one must span the first column.
        if (model->index(r, 0).data(kes::addressRole).toInt() == -1) {
            ++categories;
            QVERIFY(tree()->isFirstColumnSpanned(r, QModelIndex()));
        }
    }
    // Keeps the test from passing without any category row having been checked.
    QVERIFY(categories > 0);
}

void tst_ResultViewDialog::logColumnsAreTheItemsInsideTheLogWindow()
{
    // two and a half records: the incomplete last one is not shown
    const QByteArray log = QByteArray(12, '\1') + QByteArray(12, '\2') + QByteArray(6, '\3');
    // 30 bytes at 12 per record give 2 full records; the last 6 bytes are dropped.
    m_dialog->openFile(write(kes::encodeDiagnosisResult(servoRun(log))));

    // The six items of the window from address 120 through 131, in the order of their offsets in
    // the record.
    const QStringList expected{"Realtime Tick", "Moving",          "Moving Status",
                               "Present PWM",   "Present Current", "Present Velocity"};
    QCOMPARE(headers(table()), expected);
    for (int c = 0; c < table()->columnCount(); ++c)
        QCOMPARE(table()->horizontalHeaderItem(c)->toolTip(), expected.at(c));
    QCOMPARE(table()->rowCount(), 2);
    // Column 1 is the 1-byte "Moving" item, so it shows the record's fill byte: 1 in row 0, 2 in
    // row 1.
    QCOMPARE(table()->item(0, 1)->text(), QStringLiteral("1"));
    QCOMPARE(table()->item(1, 1)->text(), QStringLiteral("2"));
    QCOMPARE(table()->item(1, 0)->textAlignment(), int(Qt::AlignCenter));
}

void tst_ResultViewDialog::logValuesAreReadLittleEndianWithTheItemsSign_data()
{
    // Offsets 0, 3, 4, 6 and 8 feed columns 0, 2, 3, 4 and 5; the byte at offset 2 is column 1,
    // left at zero here.
    QTest::addColumn<int>("offset"); // in the record
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");

    // The all-ones pattern in the unsigned column shows 65535, not -1.
    QTest::newRow("unsigned 2-byte") << 0 << le(0xFFFF, 2) << 0 << "65535";
    QTest::newRow("1-byte") << 3 << le(200, 1) << 2 << "200";
    // 0xFFFE read as a signed 16-bit value gives -2, where the unsigned reading would be 65534.
    QTest::newRow("signed 2-byte, negative") << 4 << le(0xFFFE, 2) << 3 << "-2";
    QTest::newRow("signed 2-byte, positive") << 6 << le(0x0102, 2) << 4 << "258";
    // 0xFFFFFF9C read as a signed 32-bit value gives -100.
    QTest::newRow("signed 4-byte, negative") << 8 << le(0xFFFFFF9C, 4) << 5 << "-100";
    QTest::newRow("signed 4-byte, positive") << 8 << le(70000, 4) << 5 << "70000";
}

void tst_ResultViewDialog::logValuesAreReadLittleEndianWithTheItemsSign()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(int, column);
    QFETCH(QString, shown);

    // Every other field of the record stays zero.
    QByteArray record(12, '\0');
    record.replace(offset, bytes.size(), bytes);
    m_dialog->openFile(write(kes::encodeDiagnosisResult(servoRun(record))));
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(table()->item(0, column)->text(), shown);
}

void tst_ResultViewDialog::logLengthZeroGivesNoRows()
{
    // The 100 log bytes are present, but a zero-length window yields no columns and no rows while
    // the header labels are still filled.
    kes::DiagnosisResult run = servoRun(QByteArray(100, '\x7F'));
    run.limits.logLength = 0;
    m_dialog->openFile(write(kes::encodeDiagnosisResult(run)));
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(table()->columnCount(), 0);
    QCOMPARE(label("modelName"), QStringLiteral("Brisk B20"));
}

void tst_ResultViewDialog::copyJoinsCellsByTabAndRowsByLineFeed()
{
    QByteArray log;
    for (int r = 0; r < 3; ++r)
        log += le(10 * r + 1, 2) + le(10 * r + 2, 1) + QByteArray(9, '\0');
    m_dialog->openFile(write(kes::encodeDiagnosisResult(servoRun(log))));
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));

    QTableWidget *t = table();
    // Selects rows 1 to 2 and columns 0 to 1.
    t->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
    // Cleared first, so the comparison can pass only if the copy wrote the text.
    QApplication::clipboard()->clear();
    t->setFocus();
    QTest::keySequence(t, QKeySequence::Copy);
    // Tab between cells, line feed between rows, and none after the last row.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("11\t12\n21\t22"));

    // the same from the dialog itself, when the table does not have the focus
    QApplication::clipboard()->clear();
    QTest::keySequence(m_dialog.get(), QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("11\t12\n21\t22"));
}

void tst_ResultViewDialog::copyWithoutSelectionLeavesTheClipboard()
{
    m_dialog->openFile(write(kes::encodeDiagnosisResult(servoRun(QByteArray(24, '\1')))));
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    table()->clearSelection();
    // A known text on the clipboard makes any write by the copy visible.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    table()->setFocus();
    QTest::keySequence(table(), QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

void tst_ResultViewDialog::escapeLeavesTheViewerOpen()
{
    // QDialog rejects on Escape by default; here Escape sent to the dialog and to the focused
    // table must neither hide it nor emit rejected.
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QSignalSpy rejected(m_dialog.get(), &QDialog::rejected);
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(rejected.count(), 0);
}

// QTEST_MAIN creates the application and runs the private slots in declaration order, with init
// and cleanup around each.
QTEST_MAIN(tst_ResultViewDialog)
#include "tst_resultviewdialog.moc"
