// The packet-monitor page: the watched-item table (at most ten rows) with model numbers from
// the registry, the details editor and the model chooser behind Find.
#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "devmodel/options.h"
#include "dormant/modelselectdialog.h"
#include "dormant/packetmonitoroptionwidget.h"
#include "optiontablerig.h"
#include "resources/kesresources.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace optiontablerig;

namespace {

// the record's rows as "colour id model(number) name yAxis"
QStringList rowsOf(const kes::Options &options)
{
    // One string per item, with the model number in brackets after its name, so a single compare
    // covers order, colour, id, model, item name and axis. An invalid colour prints "-".
    QStringList out;
    for (const kes::PacketMonitorItem &i : options.packetMonitor.items)
        out << QStringLiteral("%1 %2 %3(%4) %5 %6")
                   .arg(i.color.isValid() ? i.color.name().toUpper() : QStringLiteral("-"))
                   .arg(i.id)
                   .arg(i.modelName)
                   .arg(i.modelNumber)
                   .arg(i.name)
                   .arg(i.yAxis);
    return out;
}

} // namespace

// initTestCase fills one model registry that every page shares. Each test rebuilds m_options and
// the page, then checks the record the page writes through its pointer.
class tst_PacketMonitorOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { m_page.reset(); }
    void tableShowsTheRecordAndTheRegisteredModels();
    void addTakesTheDetailsWithTheModelNumberAndRowColour_data();
    void addTakesTheDetailsWithTheModelNumberAndRowColour();
    void addRefusesAnEleventhRowWithAWarning_data();
    void addRefusesAnEleventhRowWithAWarning();
    void tableButtonsMoveAndRemoveTheSelectedRowOnly_data();
    void tableButtonsMoveAndRemoveTheSelectedRowOnly();
    void selectionFillsTheDetailsAndApplyWritesThemBack();
    void applyWithoutAChosenColourStoresAnInvalidColour();
    void findTakesTheChosenModelAndAnEmptyChoiceChangesNothing();

private:
    // Row i gets curve colour i, id i + 1 and the registered model number 2120 with its name, so
    // makePage(3) yields ids 1, 2 and 3.
    void makePage(int rows = 0)
    {
        m_options = kes::Options();
        m_options.graph.itemNames = kes::graphItemNames;
        for (int i = 0; i < rows; ++i)
            m_options.packetMonitor.items.append(
                {QColor(kes::curveColors.at(i)), i + 1, "Present Position", 0, "Brisk B20", 2120});
        m_page = std::make_unique<PacketMonitorOptionWidget>(&m_options, &m_registry);
    }
    QTreeView *view() { return m_page->findChild<QTreeView *>("monitorView"); }
    QPushButton *button(const char *name) { return m_page->findChild<QPushButton *>(name); }
    QComboBox *combo(const char *name) { return m_page->findChild<QComboBox *>(name); }
    QSpinBox *idSpin() { return m_page->findChild<QSpinBox *>("idSpin"); }

    // The registry and options are declared before the page that points at both, so the page is
    // destroyed first.
    kes::ModelRegistry m_registry;
    kes::Options m_options;
    std::unique_ptr<PacketMonitorOptionWidget> m_page;
};

void tst_PacketMonitorOptionWidget::initTestCase()
{
    // Resources are registered before loading so the ":/device/xml/" path resolves. The check
    // below guards the model number that makePage puts in every row.
    kes::initResources();
    QStringList names;
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), names, false);
    QVERIFY(m_registry.contains(2120));
}

void tst_PacketMonitorOptionWidget::tableShowsTheRecordAndTheRegisteredModels()
{
    makePage();
    // The page is rebuilt over a record holding an unregistered model with number 0, to show that
    // building displays stored names and numbers as they are.
    m_options.packetMonitor.items = {{QColor("#123456"), 3, "LED", 2, "Nowhere X1", 0}};
    // make_unique builds the new page before the old one is released, so for a moment both point
    // at m_options.
    m_page = std::make_unique<PacketMonitorOptionWidget>(&m_options, &m_registry);
    QAbstractItemModel *model = view()->model();
    QCOMPARE(model->columnCount(), 5);
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Model Name"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("Nowhere X1"));
    QCOMPARE(model->index(0, 2).data(257).toInt(), 0);
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("LED"));
    QCOMPARE(model->index(0, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(swatch(view(), 0, 0), QStringLiteral("background: #123456"));
    QStringList models;
    for (int i = 0; i < combo("modelCombo")->count(); ++i)
        models << combo("modelCombo")->itemText(i);
    // Comparing with a sorted copy shows the model box is already in ascending order, with one
    // entry per registered model.
    QStringList sorted = models;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(models, sorted);
    QCOMPARE(models.size(), m_registry.size());
    QCOMPARE(combo("itemComboBox")->count(), 15);
    // Building the page neither looks up the unknown model nor rewrites the row.
    QCOMPARE(rowsOf(m_options), QStringList{"#123456 3 Nowhere X1(0) LED 2"}); // untouched
}

// The stored number is looked up in the registry from the chosen model name. The colour follows
// the row count: 0 rows give #FF0000, and 1 row gives #00FF00.
void tst_PacketMonitorOptionWidget::addTakesTheDetailsWithTheModelNumberAndRowColour_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first row") << 0 << "Corvan D30"
                               << "#FF0000 12 Corvan D30(3130) Goal PWM 5";
    QTest::newRow("second row") << 1 << "Arvo A10"
                                << "#00FF00 12 Arvo A10(1110) Goal PWM 5";
}

void tst_PacketMonitorOptionWidget::addTakesTheDetailsWithTheModelNumberAndRowColour()
{
    QFETCH(int, rows);
    QFETCH(QString, model);
    QFETCH(QString, expected);
    makePage(rows);
    idSpin()->setValue(12);
    combo("modelCombo")->setCurrentText(model);
    combo("itemComboBox")->setCurrentText("Goal PWM");
    combo("yAxisCombo")->setCurrentText("5");
    button("addButton")->click();
    QCOMPARE(rowsOf(m_options).size(), rows + 1);
    QCOMPARE(rowsOf(m_options).last(), expected);
}

// Nine rows grow to ten with no warning; ten rows refuse an eleventh and show the full-table
// warning.
void tst_PacketMonitorOptionWidget::addRefusesAnEleventhRowWithAWarning_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("after");
    QTest::newRow("nine rows") << 9 << 10;
    QTest::newRow("ten rows") << 10 << 10;
}

void tst_PacketMonitorOptionWidget::addRefusesAnEleventhRowWithAWarning()
{
    QFETCH(int, rows);
    QFETCH(int, after);
    makePage(rows);
    WarningAnswer warning;
    button("addButton")->click();
    QCOMPARE(warning.text, rows >= 10 ? fullWarning : QString());
    QCOMPARE(m_options.packetMonitor.items.size(), after);
    // The view must hold as many rows as the record, so a refused add leaves the table as it was.
    QCOMPARE(view()->model()->rowCount(), after);
}

// ids lists the stored ids after the click; for example, up on row 2 of [1, 2, 3] gives [1, 3, 2]
// with row 1 selected. Edge rows and clicks with nothing selected leave [1, 2, 3].
void tst_PacketMonitorOptionWidget::tableButtonsMoveAndRemoveTheSelectedRowOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row"); // -1: nothing selected
    QTest::addColumn<QVector<int>>("ids");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("up") << "upButton" << 2 << QVector<int>{1, 3, 2} << 1;
    QTest::newRow("up on the first row") << "upButton" << 0 << QVector<int>{1, 2, 3} << 0;
    QTest::newRow("down") << "downButton" << 0 << QVector<int>{2, 1, 3} << 1;
    QTest::newRow("down on the last row") << "downButton" << 2 << QVector<int>{1, 2, 3} << 2;
    QTest::newRow("remove") << "removeButton" << 1 << QVector<int>{1, 3} << -1;
    QTest::newRow("remove without selection")
        << "removeButton" << -1 << QVector<int>{1, 2, 3} << -1;
    QTest::newRow("up without selection") << "upButton" << -1 << QVector<int>{1, 2, 3} << -1;
    QTest::newRow("apply without selection") << "applyButton" << -1 << QVector<int>{1, 2, 3} << -1;
}

void tst_PacketMonitorOptionWidget::tableButtonsMoveAndRemoveTheSelectedRowOnly()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(QVector<int>, ids);
    QFETCH(int, selectedAfter);
    makePage(3);
    // A row value of -1 clicks with nothing selected.
    if (row >= 0)
        select(view(), row);
    button(name.toLatin1())->click();
    QVector<int> stored;
    for (const kes::PacketMonitorItem &item : qAsConst(m_options.packetMonitor.items))
        stored << item.id;
    QCOMPARE(stored, ids);
    // A value of -1 skips the selection check, for removal and for clicks with nothing selected.
    if (selectedAfter >= 0)
        QCOMPARE(selectedRow(view()), selectedAfter);
    // Every swatch is checked again, so a move or a removal must repaint the colours in the
    // record's new order.
    for (int r = 0; r < stored.size(); ++r)
        QCOMPARE(swatch(view(), r, 0),
                 "background: " + m_options.packetMonitor.items.at(r).color.name());
}

// Selecting row 1 loads its id 2, model, item and green colour into the editor. Apply then writes
// the edited colour, id, model and axis into that row, looking up the model number again, while
// row 0 keeps its values.
void tst_PacketMonitorOptionWidget::selectionFillsTheDetailsAndApplyWritesThemBack()
{
    makePage(2);
    select(view(), 1);
    QCOMPARE(idSpin()->value(), 2);
    QCOMPARE(combo("modelCombo")->currentText(), QStringLiteral("Brisk B20"));
    QCOMPARE(combo("itemComboBox")->currentText(), QStringLiteral("Present Position"));
    QCOMPARE(button("colorButton")->styleSheet(), QStringLiteral("background: #00ff00"));
    ColourAnswer colour(QColor("#abcdef"));
    button("colorButton")->click();
    idSpin()->setValue(253);
    combo("modelCombo")->setCurrentText("Lumo L5");
    combo("yAxisCombo")->setCurrentText("9");
    button("applyButton")->click();
    QCOMPARE(rowsOf(m_options), (QStringList{"#FF0000 1 Brisk B20(2120) Present Position 0",
                                             "#ABCDEF 253 Lumo L5(5105) Present Position 9"}));
    QCOMPARE(swatch(view(), 1, 0), QStringLiteral("background: #abcdef"));
}

void tst_PacketMonitorOptionWidget::applyWithoutAChosenColourStoresAnInvalidColour()
{
    // The editor takes its colour only from the selection signal. With the signal blocked, no
    // colour is chosen, so apply stores an invalid QColor, whose name() shows as #000000 in the
    // swatch.
    makePage(1);
    // Select without the selection signal, so no colour is taken from the row.
    {
        // QSignalBlocker unblocks when the scope closes, before apply, so later signals reach the
        // page again.
        const QSignalBlocker block(view()->selectionModel());
        select(view(), 0);
    }
    button("applyButton")->click();
    QVERIFY(!m_options.packetMonitor.items.first().color.isValid());
    QCOMPARE(swatch(view(), 0, 0), QStringLiteral("background: #000000"));
}

void tst_PacketMonitorOptionWidget::findTakesTheChosenModelAndAnEmptyChoiceChangesNothing()
{
    makePage();
    combo("modelCombo")->setCurrentText("Arvo A10");
    QString choose;
    // Answers the model chooser: it finds the wanted entry by exact text anywhere in the tree,
    // makes it current, then presses Select. With nothing wanted, it presses Select with no item
    // chosen.
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        auto *dialog = qobject_cast<ModelSelectDialog *>(modal);
        // Any other modal window is ignored here.
        if (!dialog)
            return;
        auto *tree = dialog->findChild<QTreeWidget *>("treeWidget");
        if (!choose.isEmpty())
            tree->setCurrentItem(
                tree->findItems(choose, Qt::MatchExactly | Qt::MatchRecursive).first());
        dialog->findChild<QPushButton *>("selectButton")->click();
    });
    // Select with nothing chosen must leave the model box on its previous entry.
    button("modelButton")->click(); // Select with nothing chosen
    QCOMPARE(combo("modelCombo")->currentText(), QStringLiteral("Arvo A10"));
    choose = QStringLiteral("Corvan D30");
    button("modelButton")->click();
    QCOMPARE(combo("modelCombo")->currentText(), choose);
    // Find only moves the model box; no row is added or changed until add or apply.
    QVERIFY(m_options.packetMonitor.items.isEmpty()); // Find alone writes nothing
}

QTEST_MAIN(tst_PacketMonitorOptionWidget)
#include "tst_packetmonitoroptionwidget.moc"
