// The control-table file viewer on files written the way the main window writes them, and its
// CSV export, against the shipped descriptions.
#include "tablerows.h"

#include "devmodel/options.h"
#include "diagnosis/ctdfile.h"
#include "diagnosis/tableviewdialog.h"
#include "resources/kesresources.h"
#include "support/fileanswer.h"
#include "support/hostilefiles.h"
#include "support/modalanswerer.h"

#include <QFile>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

// A fresh dialog and temporary folder are made by init for every test function and every data row,
// and removed by cleanup. Files come from writeCtd or writeBytes, and cells are read back through
// the view's model by cell. csvLines exports through saveCsv and reads the result back. m_options
// is passed to each new dialog by pointer and lives as long as the test object, so it is not reset
// between tests.
class tst_TableViewDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kes::initResources(); }
    void init();
    void cleanup();

    void valuesFillTheDecimalHexAndActualCells_data();
    void valuesFillTheDecimalHexAndActualCells();
    void memberOtherThanAnIntegralSigned32BitNumberReadsZero_data();
    void memberOtherThanAnIntegralSigned32BitNumberReadsZero();
    void itemsTheFileDoesNotNameShowEmptyCells();
    void fileWithoutModelNumberIsShownWithThePreviousModel();
    void fileThatCannotBeShownLeavesTheView_data();
    void fileThatCannotBeShownLeavesTheView();
    void namesThatAreNoRegularFileLeaveTheView_data();
    void namesThatAreNoRegularFileLeaveTheView();
    void csvListsItemsOutsideCategoriesFirstWithSignedValues();
    void csvBeforeAnyFileExportsModelZero();
    void failedCsvWriteIsReportedInAWarningBox();
    void escapeLeavesTheViewerOpen();

private:
    QString writeCtd(const QJsonObject &object);
    QString writeBytes(const QByteArray &bytes);
    QString cell(const QString &itemName, int column) const;
    QStringList csvLines();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TableViewDialog> m_dialog;
    kes::Options m_options;
    // Shared by writeBytes and csvLines so that no two files in the folder share a name: a first
    // writeCtd gives table1.ctd, and a following csvLines gives export2.csv.
    int m_files = 0;
};

namespace {

constexpr int servo = 2120; // the shipped servo description
constexpr int decimalColumn = 2;
constexpr int hexColumn = 3;
constexpr int actualColumn = 4;

// insert replaces any "Model Number" already among the members, so the result always names the
// shipped servo.
QJsonObject servoFile(const QJsonObject &members)
{
    QJsonObject object = members;
    object.insert("Model Number", servo);
    return object;
}

} // namespace

void tst_TableViewDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialog = std::make_unique<TableViewDialog>(&m_options);
}

// The dialog goes before the folder its files were written to.
void tst_TableViewDialog::cleanup()
{
    m_dialog.reset();
    m_dir.reset();
}

// qFatal ends the whole run if the file cannot be written in full, so no test reads a short file
// and reports a misleading result.
QString tst_TableViewDialog::writeBytes(const QByteArray &bytes)
{
    const QString path = m_dir->filePath(QStringLiteral("table%1.ctd").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The bytes come from the program's own encoder, so the file has the same form as those the main
// window writes.
QString tst_TableViewDialog::writeCtd(const QJsonObject &object)
{
    return writeBytes(kes::encodeCtdFile(object));
}

// Markers stand for a missing model or row, so neither can be mistaken for an empty cell, which
// compares equal to QString(). For example, a file whose model has no ID item gives "<no row ID>".
QString tst_TableViewDialog::cell(const QString &itemName, int column) const
{
    auto *model = qobject_cast<QStandardItemModel *>(m_dialog->view()->model());
    if (!model)
        return QStringLiteral("<no table>");
    const QStandardItem *found = findRow(model->invisibleRootItem(), itemName, column);
    return found ? found->text().trimmed() : QStringLiteral("<no row %1>").arg(itemName);
}

// The export must end in a newline. That newline is dropped before splitting, so "0,Model
// Number,0\n" gives exactly one line. A failed save returns a single line carrying the error,
// which QCOMPARE then prints.
QStringList tst_TableViewDialog::csvLines()
{
    const QString path = m_dir->filePath(QStringLiteral("export%1.csv").arg(++m_files));
    QString error;
    if (!m_dialog->saveCsv(path, &error))
        return {QStringLiteral("<not written: %1>").arg(error)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith('\n'))
        return {QStringLiteral("<no line end at the end>")};
    return QString::fromUtf8(bytes.left(bytes.size() - 1)).split('\n');
}

// The value column is int, so 3000000000u enters as int(3000000000u), that is -1294967296. The
// 4-byte unsigned item must still show 3000000000. Goal PWM -10 is shown in hex as the 2-byte
// pattern 0xFFF6, that is 65536 - 10.
void tst_TableViewDialog::valuesFillTheDecimalHexAndActualCells_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("cells"); // Decimal, Hex, Actual

    QTest::newRow("1-byte with a value label")
        << servo << "Baud Rate (Bus)" << 3 << QStringList{"3", "0x03", "1 Mbps"};
    QTest::newRow("model number shows the model's name")
        << servo << "Model Number" << servo << QStringList{"2120", "0x0848", "Brisk B20"};
    QTest::newRow("signed 2-byte, negative")
        << servo << "Goal PWM" << -10 << QStringList{"-10", "0xFFF6", "-1.13 [%]"};
    QTest::newRow("signed 4-byte, negative")
        << servo << "Present Position" << -5 << QStringList{"-5", "0xFFFFFFFB", "-0.44 [deg]"};
    QTest::newRow("unsigned 4-byte above 2^31")
        << 4140 << "Motor Max Speed" << int(3000000000u)
        << QStringList{"3000000000", "0xB2D05E00", "3000000000 [rpm]"};
}

void tst_TableViewDialog::valuesFillTheDecimalHexAndActualCells()
{
    QFETCH(int, model);
    QFETCH(QString, item);
    QFETCH(int, value);
    QFETCH(QStringList, cells);

    // The file also names an item the description lacks; loading must still succeed and fill the
    // item under test.
    m_dialog->loadFile(writeCtd({{"Model Number", model}, {item, value}, {"No Such Item", 1}}));
    QCOMPARE(m_dialog->modelNumber(), quint16(model));
    QCOMPARE(
        (QStringList{cell(item, decimalColumn), cell(item, hexColumn), cell(item, actualColumn)}),
        cells);
    QVERIFY(m_dialog->view()->styleSheet().isEmpty());
}

void tst_TableViewDialog::memberOtherThanAnIntegralSigned32BitNumberReadsZero_data()
{
    // Only integral values within the signed 32-bit range are shown as written. 2147483648.0 is
    // one past the largest, so it reads 0, like fractions, text, booleans and null.
    QTest::addColumn<QJsonValue>("member");
    QTest::addColumn<QString>("shown");

    QTest::newRow("integral") << QJsonValue(-7) << "-7";
    QTest::newRow("largest") << QJsonValue(2147483647) << "2147483647";
    QTest::newRow("smallest") << QJsonValue(-2147483648.0) << "-2147483648";
    QTest::newRow("fraction") << QJsonValue(7.5) << "0";
    QTest::newRow("beyond 32 bits") << QJsonValue(2147483648.0) << "0";
    QTest::newRow("huge") << QJsonValue(1e300) << "0";
    QTest::newRow("text") << QJsonValue("7") << "0";
    QTest::newRow("true") << QJsonValue(true) << "0";
    QTest::newRow("null") << QJsonValue() << "0";
}

void tst_TableViewDialog::memberOtherThanAnIntegralSigned32BitNumberReadsZero()
{
    QFETCH(QJsonValue, member);
    QFETCH(QString, shown);
    m_dialog->loadFile(writeCtd(servoFile({{"Present Position", member}})));
    QCOMPARE(cell("Present Position", decimalColumn), shown);
}

void tst_TableViewDialog::itemsTheFileDoesNotNameShowEmptyCells()
{
    // The file names only ID, so LED and the indirect items must show empty cells rather than 0.
    m_dialog->loadFile(writeCtd(servoFile({{"ID", 7}})));
    QCOMPARE(cell("ID", decimalColumn), QStringLiteral("7"));
    QCOMPARE(cell("LED", decimalColumn), QString());
    QCOMPARE(cell("LED", hexColumn), QString());
    QCOMPARE(cell("Indirect Address 1", decimalColumn), QString());

    // category rows span the whole row
    const auto *model = qobject_cast<QStandardItemModel *>(m_dialog->view()->model());
    int categories = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        // A category row is marked by -1 under Qt::UserRole + 1 in column 0; each one found must
        // have its first column spanned.
        if (model->index(r, 0).data(Qt::UserRole + 1).toInt() == -1) {
            ++categories;
            QVERIFY(m_dialog->view()->isFirstColumnSpanned(r, QModelIndex()));
        }
    }
    QVERIFY(categories > 0);
}

void tst_TableViewDialog::fileWithoutModelNumberIsShownWithThePreviousModel()
{
    // before the first file the remembered model number is 0, the stand-in description of
    // models without one
    m_dialog->loadFile(writeCtd({{"ID", 3}}));
    QCOMPARE(cell("Model Number", decimalColumn), QString());
    QCOMPARE(cell("ID", decimalColumn), QStringLiteral("<no row ID>"));

    // A later file without "Model Number" still gets a new model, built from the servo description
    // remembered from this file. Its "Model Number" cell stays empty because the file does not
    // name it.
    m_dialog->loadFile(writeCtd(servoFile({{"ID", 7}})));
    const QAbstractItemModel *first = m_dialog->view()->model();
    m_dialog->loadFile(writeCtd({{"ID", 9}}));
    QVERIFY(m_dialog->view()->model() != first);
    QCOMPARE(m_dialog->modelNumber(), quint16(servo));
    QCOMPARE(cell("ID", decimalColumn), QStringLiteral("9"));
    QCOMPARE(cell("Model Number", decimalColumn), QString());
}

void tst_TableViewDialog::fileThatCannotBeShownLeavesTheView_data()
{
    // For a null row, nothing is written, so loadFile is given the path of a file that does not
    // exist.
    QTest::addColumn<QByteArray>("bytes"); // null: the file does not exist

    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("without the header") << QByteArray("CTDVER002\x03\x02xyz");
    QTest::newRow("shorter than the header") << QByteArray("CTDVER");
    QTest::newRow("model without description")
        << kes::encodeCtdFile({{"Model Number", 777}, {"ID", 1}});
    QTest::newRow("model number beyond 16 bits without description")
        << kes::encodeCtdFile({{"Model Number", 65536 + 777}, {"ID", 1}});
}

// The viewer must keep the same model object, model number and cells, and its CSV must still come
// from the earlier file.
void tst_TableViewDialog::fileThatCannotBeShownLeavesTheView()
{
    QFETCH(QByteArray, bytes);

    m_dialog->loadFile(writeCtd(servoFile({{"ID", 7}})));
    const QAbstractItemModel *shown = m_dialog->view()->model();
    const QString path =
        bytes.isNull() ? m_dir->filePath(QStringLiteral("none.ctd")) : writeBytes(bytes);
    m_dialog->loadFile(path);

    QCOMPARE(m_dialog->view()->model(), shown);
    QCOMPARE(m_dialog->modelNumber(), quint16(servo));
    QCOMPARE(cell("ID", decimalColumn), QStringLiteral("7"));
    // CSV lines read address,name,value, so the regular expression picks the ID line alone.
    QCOMPARE(csvLines().filter(QRegExp("^7,ID,")), QStringList{"7,ID,7"});
}

void tst_TableViewDialog::namesThatAreNoRegularFileLeaveTheView_data()
{
    // The argument is one byte more than the program's file size limit.
    kestest::addHostileRows(kes::maxCtdFileBytes + 1);
}

// Not opened at all, like a missing file: a FIFO would hold the viewer for good.
void tst_TableViewDialog::namesThatAreNoRegularFileLeaveTheView()
{
    m_dialog->loadFile(writeCtd(servoFile({{"ID", 7}})));
    const QAbstractItemModel *shown = m_dialog->view()->model();
    const QString path = m_dir->filePath(QStringLiteral("hostile.ctd"));
    // QVERIFY makes a row that cannot be built on this system fail instead of passing without
    // testing anything.
    QVERIFY(kestest::makeHostileFromRow(path));
    m_dialog->loadFile(path);
    QCOMPARE(m_dialog->view()->model(), shown);
    QCOMPARE(cell("ID", decimalColumn), QStringLiteral("7"));
}

void tst_TableViewDialog::csvListsItemsOutsideCategoriesFirstWithSignedValues()
{
    // Goal PWM 65526 is a 2-byte item and must export as the signed -10 (65526 - 65536). Moving
    // Threshold int(3000000000u) exports as -1294967296.
    m_dialog->loadFile(writeCtd(servoFile({{"ID", 7},
                                           {"Moving Threshold", int(3000000000u)},
                                           {"Indirect Data 2", 200},
                                           {"Goal PWM", 65526},
                                           {"QC Data", -1}})));
    const QStringList lines = csvLines();

    // 54 items outside categories, then 28 + 28 indirect address and data items, the 5
    // hidden calibration items and again 28 + 28
    QCOMPARE(lines.size(), 54 + 56 + 5 + 56);
    QCOMPARE(lines.first(), QStringLiteral("0,Model Number,2120"));
    QCOMPARE(lines.at(3), QStringLiteral("8,Baud Rate (Bus),0"));
    QVERIFY(lines.contains("7,ID,7"));
    QVERIFY(lines.contains("24,Moving Threshold,-1294967296"));
    QVERIFY(lines.contains("100,Goal PWM,-10"));
    QCOMPARE(lines.at(53), QStringLiteral("146,Present Temperature,0"));
    QCOMPARE(lines.at(54), QStringLiteral("168,Indirect Address 1,0"));
    // 54 + 28 + 1 = 83 skips the items outside categories and the 28 indirect addresses, landing
    // on the second indirect data item.
    QCOMPARE(lines.at(54 + 28 + 1), QStringLiteral("225,Indirect Data 2,200"));
    QCOMPARE(lines.at(54 + 56 + 4), QStringLiteral("508,QC Data,-1"));
    QCOMPARE(lines.last(), QStringLiteral("661,Indirect Data 56,0"));
}

// Even with no file loaded the export succeeds, with a single line for model 0.
void tst_TableViewDialog::csvBeforeAnyFileExportsModelZero()
{
    // the stand-in description of models without one is registered under 0
    QCOMPARE(csvLines(), QStringList{"0,Model Number,0"});
}

// The target's folder is never created, so the write must fail. FileAnswer gives the path to the
// save question and records the warning text.
void tst_TableViewDialog::failedCsvWriteIsReportedInAWarningBox()
{
    m_dialog->loadFile(writeCtd(servoFile({{"ID", 7}})));
    const QString path = m_dir->filePath(QStringLiteral("missing-folder/out.csv"));
    kestest::FileAnswer answer(path);
    m_dialog->findChild<QPushButton *>("save")->click();
    // Exactly one box, the warning, is expected; it must name the file, and no partial file may be
    // left behind.
    QCOMPARE(answer.dialogs, 1);
    QVERIFY2(answer.warning.contains(QStringLiteral("could not be saved")),
             qPrintable(answer.warning));
    QVERIFY(answer.warning.contains(QStringLiteral("out.csv")));
    QVERIFY(!QFile::exists(path));
}

// Escape is sent first to the dialog and then to the focused view. Neither may close the viewer or
// emit rejected.
void tst_TableViewDialog::escapeLeavesTheViewerOpen()
{
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QSignalSpy rejected(m_dialog.get(), &QDialog::rejected);
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    m_dialog->view()->setFocus();
    QTest::keyClick(m_dialog->view(), Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(rejected.count(), 0);
}

QTEST_MAIN(tst_TableViewDialog)
#include "tst_tableviewdialog.moc"
