// The Logging page of the options: filling it writes nothing back, and any change writes all
// three settings.
#include "devmodel/options.h"
#include "options/loggingoptionwidget.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// Each test builds the page on the stack over a local record. The page is never shown, since only
// values and signals are checked.
class tst_LoggingOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void fillingWritesNothingBack_data();
    void fillingWritesNothingBack();
    void anyChangeWritesAllThreeSettings_data();
    void anyChangeWritesAllThreeSettings();
};

// An interval of 0 or 5000000 lies outside the box's range of 1 to 1800000.
void tst_LoggingOptionWidget::fillingWritesNothingBack_data()
{
    QTest::addColumn<bool>("graph");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("packet");
    QTest::newRow("defaults") << false << 1000 << false;
    QTest::newRow("both on") << true << 250 << true;
    QTest::newRow("interval below the box") << true << 0 << false;
    QTest::newRow("interval above the box") << false << 5000000 << true;
}

// The box shows the stored interval clamped to its range, while the record keeps exactly what was
// stored.
void tst_LoggingOptionWidget::fillingWritesNothingBack()
{
    QFETCH(bool, graph);
    QFETCH(int, interval);
    QFETCH(bool, packet);
    kes::LoggingOption logging;
    logging.graphUse = graph;
    logging.graphInterval = interval;
    logging.packetUse = packet;
    LoggingOptionWidget page(&logging);
    QCOMPARE(page.findChild<QCheckBox *>("graphCheckBox")->isChecked(), graph);
    QCOMPARE(page.findChild<QCheckBox *>("packetCheckBox")->isChecked(), packet);
    // For example, 0 shows as 1 and 5000000 shows as 1800000.
    QCOMPARE(page.findChild<QSpinBox *>("intervalSpinBox")->value(), qBound(1, interval, 1800000));
    // Filling the controls must not write the clamped value or the flags back into the record.
    QCOMPARE(logging.graphUse, graph);
    QCOMPARE(logging.graphInterval, interval);
    QCOMPARE(logging.packetUse, packet);
}

void tst_LoggingOptionWidget::anyChangeWritesAllThreeSettings_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("graph");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("packet");
    // The stored interval 0 shows as 1, the box's lowest; from the first change on, the shown
    // value is what is stored.
    QTest::newRow("graph on") << "graphCheckBox" << true << 1 << false;
    QTest::newRow("packet on") << "packetCheckBox" << false << 1 << true;
    QTest::newRow("interval, with graph logging off")
        << "intervalSpinBox" << false << 1500 << false;
}

// Changes one control and expects all three fields of the record to take the values the page
// shows.
void tst_LoggingOptionWidget::anyChangeWritesAllThreeSettings()
{
    QFETCH(QString, control);
    kes::LoggingOption logging;
    // Storing 0 means any write can be seen, because it replaces 0 with the shown 1.
    logging.graphInterval = 0;
    LoggingOptionWidget page(&logging);
    if (control == "intervalSpinBox")
        page.findChild<QSpinBox *>(control)->setValue(1500);
    else
        page.findChild<QCheckBox *>(control)->click();
    // QTEST compares each field with the data column of the given name.
    QTEST(logging.graphUse, "graph");
    QTEST(logging.graphInterval, "interval");
    QTEST(logging.packetUse, "packet");
}

QTEST_MAIN(tst_LoggingOptionWidget)
#include "tst_loggingoptionwidget.moc"
