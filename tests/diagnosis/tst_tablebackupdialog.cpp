#include "comm/kescomm.h"
#include "comm/serialports.h"
#include "devmodel/constants.h"
#include "diagnosis/backupport.h"
#include "diagnosis/tablebackupdialog.h"
#include "diagnosis/tablebackupiddialog.h"
#include "resources/kesresources.h"
#include "restorerig.h"
#include "support/fileanswer.h"
#include "support/modalanswerer.h"
#include "support/temphome.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QThread>

using restoretest::RestoreRig;

namespace {

// A run goes over the simulated bus in the worker's thread; on a loaded machine that can take
// a while, and only a failure waits this long.
constexpr int runMs = 30000;

QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QJsonObject table(int returnDelay)
{
    return QJsonObject{{"Model Number", restoretest::modelNumber},
                       {"Return Delay Time", returnDelay}};
}

} // namespace

// The restore assistant: its form, its questions, and runs on simulated servos through its
// worker thread, the ID chooser included.
class tst_TableBackupDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void formStartsFromTheOptions();
    void checkBoxesAndFindChangeOnlyTheCopy();
    void goWithoutAFileWarnsAndStartsNothing();
    void closingAsksFirstAndNoKeepsTheDialog_data();
    void closingAsksFirstAndNoKeepsTheDialog();
    void goRestoresAndListsEveryLine();
    void goPressedTwiceBeforeTheRunStartsRunsOnce();
    void chooserOffersTheServosFoundAndRestoresOntoTheFirst();
    void chooserRowsAreRightAlignedIds();
    void closingDuringARunEndsItsThread();

private:
    TableBackupDialog *dialog(kes::Options options = kes::Options())
    {
        m_dialog = std::make_unique<TableBackupDialog>(&options, &m_rig->registry);
        return m_dialog.get();
    }
    // The dialog over servos at these IDs on a simulated line, the only port the system
    // offers, with a backup file that sets "Return Delay Time" to 10.
    TableBackupDialog *dialogOverServos(std::initializer_list<int> ids)
    {
        m_rig = std::make_unique<RestoreRig>();
        for (int id : ids)
            m_rig->add(id);
        m_rig->open();
        kes::setSerialPortLister([this] { return QStringList{m_rig->port()}; });
        kes::Options options;
        options.backup.filePath = m_rig->file(table(10));
        return dialog(options);
    }
    template <typename T> T *child(const char *name) { return m_dialog->findChild<T *>(name); }

    kestest::TempHome m_home;
    std::unique_ptr<RestoreRig> m_rig;
    std::unique_ptr<TableBackupDialog> m_dialog;
};

void tst_TableBackupDialog::initTestCase()
{
    KesComm::registerMetaTypes();
    kes::initResources();
    // The simulated servos answer from a thread of their own: on a busy machine a reply can
    // come later than a real servo's, and one missed reply ends a restore.
    BackupPort::setReplyLatencyMs(1000);
}

void tst_TableBackupDialog::cleanup()
{
    m_dialog.reset();
    m_rig.reset();
    kes::setSerialPortLister(nullptr);
}

void tst_TableBackupDialog::formStartsFromTheOptions()
{
    m_rig = std::make_unique<RestoreRig>();
    kes::setSerialPortLister([] { return QStringList{"ttyUSB10", "console", "ttyUSB2"}; });
    kes::Options options;
    options.backup.includeId = true;
    options.backup.includeProtocolType = true;
    options.backup.filePath = "/data/arm.ctd";
    dialog(options);
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Control Table Management"));
    QCOMPARE(child<QLabel>("titleLabel")->text(), QStringLiteral("Restore Control Table"));
    QVERIFY(child<QCheckBox>("idCheck")->isChecked());
    QVERIFY(!child<QCheckBox>("baudrateCheck")->isChecked());
    QVERIFY(child<QCheckBox>("protocolCheck")->isChecked());
    QCOMPARE(child<QCheckBox>("baudrateCheck")->text(),
             QStringLiteral("Include \"Baud Rate (Bus)\""));
    QCOMPARE(child<QLineEdit>("pathEdit")->text(), QStringLiteral("/data/arm.ctd"));
    auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    QCOMPARE(items(child<QComboBox>("portComboBox")), QStringList({"ttyUSB2", "ttyUSB10"}));
    QCOMPARE(items(child<QComboBox>("baudComboBox")),
             QStringList({"9600", "57600", "115200", "1000000", "2000000", "3000000", "4000000",
                          "4500000"}));
    QCOMPARE(child<QComboBox>("baudComboBox")->currentText(), QStringLiteral("57600"));
    QCOMPARE(items(child<QComboBox>("versionComboBox")), QStringList({"1.0", "2.0"}));
    QCOMPARE(child<QComboBox>("versionComboBox")->currentText(), QStringLiteral("2.0"));
    auto *id = child<QSpinBox>("idSpinBox");
    QCOMPARE(id->value(), 1);
    QCOMPARE(id->maximum(), 254);
    QVERIFY(child<QPushButton>("nextButton")->isDefault());
}

void tst_TableBackupDialog::checkBoxesAndFindChangeOnlyTheCopy()
{
    m_rig = std::make_unique<RestoreRig>();
    kes::Options options;
    options.backup.filePath = "/data/earlier.ctd";
    dialog(options);
    child<QCheckBox>("baudrateCheck")->setChecked(true);
    QVERIFY(m_dialog->options().backup.includeBaudrate);
    QVERIFY(!options.backup.includeBaudrate);

    // Cancelling Find keeps the earlier file; choosing takes the file and its folder.
    const QString chosen = m_rig->file(table(3), "chosen.ctd");
    QString answer; // empty: Find is cancelled
    kestest::FileNameAnswer files([&](const kes::FileNameQuestion &) { return answer; });
    QTest::mouseClick(child<QPushButton>("selectButton"), Qt::LeftButton);
    QCOMPARE(files.folder, kes::appDataPath);
    QCOMPARE(m_dialog->options().backup.filePath, QStringLiteral("/data/earlier.ctd"));
    QCOMPARE(child<QLineEdit>("pathEdit")->text(), QStringLiteral("/data/earlier.ctd"));
    answer = chosen;
    QTest::mouseClick(child<QPushButton>("selectButton"), Qt::LeftButton);
    QCOMPARE(m_dialog->options().backup.filePath, chosen);
    QCOMPARE(child<QLineEdit>("pathEdit")->text(), chosen);
    QCOMPARE(m_dialog->lastDir(), m_rig->dir.path());
}

void tst_TableBackupDialog::goWithoutAFileWarnsAndStartsNothing()
{
    m_rig = std::make_unique<RestoreRig>();
    dialog();
    QScopedPointer<kestest::ModalAnswerer> ok(kestest::ModalAnswerer::clickButton());
    QTest::mouseClick(child<QPushButton>("nextButton"), Qt::LeftButton);
    QCOMPARE(ok->answered(), 1);
    QCOMPARE(ok->lastText(), QStringLiteral("Please select control table data file."));
    QCOMPARE(child<QListWidget>("listWidget")->count(), 0);
}

void tst_TableBackupDialog::closingAsksFirstAndNoKeepsTheDialog_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("No") << "&No" << false;
    QTest::newRow("Yes") << "&Yes" << true;
}

void tst_TableBackupDialog::closingAsksFirstAndNoKeepsTheDialog()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    m_rig = std::make_unique<RestoreRig>();
    dialog()->show();
    QString title;
    QString asked;
    bool yesIsDefault = false;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        title = box->windowTitle();
        asked = box->text();
        yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == answer)
                b->click();
    });
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QCOMPARE(asked, QStringLiteral("Do you want to cancel the process?"));
    QCOMPARE(title, QStringLiteral("Kestrix Quillon 2.0"));
    QVERIFY(yesIsDefault);
    QCOMPARE(m_dialog->isVisible(), !closed);
}

void tst_TableBackupDialog::goRestoresAndListsEveryLine()
{
    dialogOverServos({1});
    QCOMPARE(child<QComboBox>("portComboBox")->currentText(), m_rig->port());
    auto *goButton = child<QPushButton>("nextButton");
    QTest::mouseClick(goButton, Qt::LeftButton);
    auto *list = child<QListWidget>("listWidget");
    QTRY_COMPARE_WITH_TIMEOUT(
        rows(list),
        QStringList(
            {"Restore Start", "[ID:001] Return Delay Time .......... OK", "Restore Finish"}),
        runMs);
    QTRY_VERIFY_WITH_TIMEOUT(goButton->isEnabled(), runMs);
    QVERIFY(m_dialog->isEnabled());
    QCOMPARE(m_rig->value(1, "Return Delay Time"), 10u);

    // a second run keeps the lines of the first; equal values write nothing
    QTest::mouseClick(goButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 5, runMs);
    QCOMPARE(rows(list).mid(3), QStringList({"Restore Start", "Restore Finish"}));
}

// The worker's start comes back only after the click has returned: Go is off from the click
// on, so a second press meanwhile queues no second run.
void tst_TableBackupDialog::goPressedTwiceBeforeTheRunStartsRunsOnce()
{
    dialogOverServos({1});
    auto *goButton = child<QPushButton>("nextButton");
    QTest::mouseClick(goButton, Qt::LeftButton);
    QVERIFY(!goButton->isEnabled());
    QTest::mouseClick(goButton, Qt::LeftButton);
    auto *list = child<QListWidget>("listWidget");
    QTRY_VERIFY_WITH_TIMEOUT(goButton->isEnabled(), runMs);
    QCOMPARE(rows(list), QStringList({"Restore Start", "[ID:001] Return Delay Time .......... OK",
                                      "Restore Finish"}));
    QCOMPARE(m_rig->pty.instructions2().count(0x01), 1); // one ping, one run
}

// No servo at ID 9: the two of the file's model that answer the broadcast are offered, and OK
// on the first row runs the restore again on that one.
void tst_TableBackupDialog::chooserOffersTheServosFoundAndRestoresOntoTheFirst()
{
    dialogOverServos({3, 4})->show();
    QStringList offered;
    kestest::ModalAnswerer answerer([&](QWidget *modal) {
        auto *chooser = qobject_cast<TableBackupIdDialog *>(modal);
        if (!chooser)
            return;
        offered = rows(chooser->findChild<QListWidget *>("idList"));
        QTest::mouseClick(chooser->findChild<QPushButton *>("okButton"), Qt::LeftButton);
    });
    child<QSpinBox>("idSpinBox")->setValue(9);
    QTest::mouseClick(child<QPushButton>("nextButton"), Qt::LeftButton);
    auto *list = child<QListWidget>("listWidget");
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 5, runMs);
    QCOMPARE(offered, QStringList({"    3", "    4"}));
    QCOMPARE(rows(list),
             QStringList({"Restore Start", "Error : Device Not Found", "Restore Start",
                          "[ID:003] Return Delay Time .......... OK", "Restore Finish"}));
    QCOMPARE(child<QSpinBox>("idSpinBox")->value(), 3);
    QCOMPARE(m_rig->value(3, "Return Delay Time"), 10u);
    QCOMPARE(m_rig->value(4, "Return Delay Time"), 250u);
}

void tst_TableBackupDialog::chooserRowsAreRightAlignedIds()
{
    TableBackupIdDialog chooser({7, 120, 3});
    auto *list = chooser.findChild<QListWidget *>("idList");
    QCOMPARE(rows(list), QStringList({"    7", "  120", "    3"}));
    QCOMPARE(chooser.selectedId(), 7);
    list->setCurrentRow(1);
    QCOMPARE(chooser.selectedId(), 120);
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Kestrix Quillon 2.0"));
    auto *picture = chooser.findChild<QGraphicsView *>("graphicsView");
    QVERIFY(picture->scene());
    const QSizeF shown = picture->scene()->sceneRect().size();
    QVERIFY(!shown.isEmpty() && shown.width() <= 80 && shown.height() <= 80);
    QTest::mouseClick(chooser.findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
}

// The run is inside its broadcast window when the dialog goes: the thread stops (within the
// dialog's wait, or on its own afterwards on a loaded machine), and the worker goes with it.
void tst_TableBackupDialog::closingDuringARunEndsItsThread()
{
    dialogOverServos({3});
    child<QSpinBox>("idSpinBox")->setValue(9);
    QTest::mouseClick(child<QPushButton>("nextButton"), Qt::LeftButton);
    // the broadcast has gone out once the bus has seen it
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->pty.instructions2().count(0x01) >= 2, runMs);
    auto *thread = m_dialog->findChild<QThread *>();
    QVERIFY(thread && thread->isRunning());
    QSignalSpy finished(thread, &QThread::finished);
    m_dialog.reset();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, runMs);
}

QTEST_MAIN(tst_TableBackupDialog)
#include "tst_tablebackupdialog.moc"
