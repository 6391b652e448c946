// The serial line page: what building it stores, and the value each entry stands for.
#include "devmodel/options.h"
#include "dormant/portoptionwidget.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

// Each test builds the page over a local PortOption and reads the four fields back. The page
// writes into that record both while it is built and whenever an entry is chosen.
class tst_PortOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void buildingShowsTheStoredValuesAndRewritesOnlyWhatItCannotShow_data();
    void buildingShowsTheStoredValuesAndRewritesOnlyWhatItCannotShow();
    void choosingAnEntryStoresItsValue_data();
    void choosingAnEntryStoresItsValue();
};

// stored, shown and after each list dataBits, parity, stopBits and flowControl in that order;
// after is the record once the page has been built.
void tst_PortOptionWidget::buildingShowsTheStoredValuesAndRewritesOnlyWhatItCannotShow_data()
{
    QTest::addColumn<QVector<int>>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QVector<int>>("after");
    QTest::newRow("defaults") << QVector<int>{8, 0, 1, 0} << QStringList{"8", "None", "1", "None"}
                              << QVector<int>{8, 0, 1, 0};
    // Data bits leave the first entry, so the page stores 8; the other three stay on their
    // first entry, which reports no change.
    QTest::newRow("values no entry shows")
        << QVector<int>{9, 1, 3, 7} << QStringList{"8", "None", "1", "None"}
        << QVector<int>{8, 1, 3, 7};
    // Every stored value here has an entry, so building shows each one and rewrites nothing.
    QTest::newRow("five data bits stay")
        << QVector<int>{5, 5, 2, 2} << QStringList{"5", "Mark", "2", "Software (XON/XOFF)"}
        << QVector<int>{5, 5, 2, 2};
    QTest::newRow("even and hardware")
        << QVector<int>{7, 2, 1, 1} << QStringList{"7", "Even", "1", "Hardware (RTS/CTS)"}
        << QVector<int>{7, 2, 1, 1};
}

void tst_PortOptionWidget::buildingShowsTheStoredValuesAndRewritesOnlyWhatItCannotShow()
{
    QFETCH(QVector<int>, stored);
    QFETCH(QStringList, shown);
    QFETCH(QVector<int>, after);
    // The initialiser order matches the data columns: dataBits, parity, stopBits, flowControl.
    kes::PortOption option{stored[0], stored[1], stored[2], stored[3]};
    PortOptionWidget page(&option);
    // The names are listed in the same field order, so combos[i] is checked against shown[i].
    const char *combos[] = {"dataBitsCombo", "parityCombo", "stopBitsCombo", "flowCombo"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(page.findChild<QComboBox *>(combos[i])->currentText(), shown[i]);
    QCOMPARE((QVector<int>{option.dataBits, option.parity, option.stopBits, option.flowControl}),
             after);
}

// field indexes the four fields in that order, and value is what the chosen entry stores. For
// example, parity Even stores 2 and Mark stores 5, while flow Hardware stores 1 and Software
// stores 2.
void tst_PortOptionWidget::choosingAnEntryStoresItsValue_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::newRow("5 data bits") << "dataBitsCombo"
                                 << "5" << 0 << 5;
    QTest::newRow("6 data bits") << "dataBitsCombo"
                                 << "6" << 0 << 6;
    QTest::newRow("7 data bits") << "dataBitsCombo"
                                 << "7" << 0 << 7;
    QTest::newRow("even") << "parityCombo"
                          << "Even" << 1 << 2;
    QTest::newRow("odd") << "parityCombo"
                         << "Odd" << 1 << 3;
    QTest::newRow("space") << "parityCombo"
                           << "Space" << 1 << 4;
    QTest::newRow("mark") << "parityCombo"
                          << "Mark" << 1 << 5;
    QTest::newRow("two stop bits") << "stopBitsCombo"
                                   << "2" << 2 << 2;
    QTest::newRow("hardware") << "flowCombo"
                              << "Hardware (RTS/CTS)" << 3 << 1;
    QTest::newRow("software") << "flowCombo"
                              << "Software (XON/XOFF)" << 3 << 2;
}

void tst_PortOptionWidget::choosingAnEntryStoresItsValue()
{
    QFETCH(QString, combo);
    QFETCH(QString, entry);
    QFETCH(int, field);
    QFETCH(int, value);
    kes::PortOption option;
    PortOptionWidget page(&option);
    auto *box = page.findChild<QComboBox *>(combo);
    // setCurrentText selects a matching entry, and the check on currentText confirms the entry was
    // found before its stored value is read.
    box->setCurrentText(entry);
    QCOMPARE(box->currentText(), entry);
    // The fields are read after the change, as plain ints copied at that moment.
    const int fields[] = {option.dataBits, option.parity, option.stopBits, option.flowControl};
    QCOMPARE(fields[field], value);
    // Back to the first entry stores its value.
    box->setCurrentIndex(0);
    // The value each field's first entry stores: 5 data bits, parity 0, 1 stop bit and flow 0.
    const int first[] = {5, 0, 1, 0};
    const int again[] = {option.dataBits, option.parity, option.stopBits, option.flowControl};
    QCOMPARE(again[field], first[field]);
}

QTEST_MAIN(tst_PortOptionWidget)
#include "tst_portoptionwidget.moc"
