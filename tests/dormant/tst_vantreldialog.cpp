// The bridge endpoint dialog: OK returns what the editors hold, Cancel keeps the preset.
#include "dormant/vantreldialog.h"
#include "widgets/ipctrl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

class tst_VantrelDialog : public QObject
{
    Q_OBJECT

private slots:
    void formStartsWithTheDefaultPort();
    void okReturnsTheEditedEndpointAndCancelThePreset_data();
    void okReturnsTheEditedEndpointAndCancelThePreset();
    void shortAddressIsShownWithItsMissingFieldsEmpty_data();
    void shortAddressIsShownWithItsMissingFieldsEmpty();
    void portStopsAtItsLargestValue();
};

void tst_VantrelDialog::formStartsWithTheDefaultPort()
{
    VantrelDialog dialog;
    // A fresh dialog offers port 10000 and holds no address.
    QCOMPARE(dialog.findChild<QSpinBox *>("portSpinBox")->value(), 10000);
    QVERIFY(dialog.address.isEmpty());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Vantrel"));
}

void tst_VantrelDialog::okReturnsTheEditedEndpointAndCancelThePreset_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("clearFields");
    QTest::addColumn<int>("newPort");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    // The columns are the button to press, whether to clear the address fields, the port to enter
    // (-1 for none), the expected exec result (1 for Accepted, 0 for Rejected), and the address
    // and port expected afterwards.
    QTest::newRow("OK unchanged") << "okButton" << false << -1 << 1 << "192.168.5.20" << 11000;
    QTest::newRow("OK new port") << "okButton" << false << 0 << 1 << "192.168.5.20" << 0;
    // Cancel, even after 65535 has been entered, gives back the preset address and port 11000.
    QTest::newRow("Cancel keeps the preset")
        << "cancelButton" << false << 65535 << 0 << "192.168.5.20" << 11000;
    // Clearing all four fields yields "...", which is the four empty fields joined by dots.
    QTest::newRow("OK with every octet empty") << "okButton" << true << -1 << 1 << "..." << 11000;
}

void tst_VantrelDialog::okReturnsTheEditedEndpointAndCancelThePreset()
{
    QFETCH(QString, button);
    QFETCH(bool, clearFields);
    QFETCH(int, newPort);
    QFETCH(int, result);
    QFETCH(QString, address);
    QFETCH(int, port);
    VantrelDialog dialog;
    dialog.setAddress("192.168.5.20", 11000);
    if (clearFields) {
        for (QLineEdit *field : dialog.findChild<IPCtrl *>()->findChildren<QLineEdit *>())
            field->clear();
    }
    if (newPort >= 0)
        dialog.findChild<QSpinBox *>("portSpinBox")->setValue(newPort);
    // The click is queued with a zero timeout so that it runs inside exec's event loop. A direct
    // call would come either before the dialog is running or never, since exec blocks.
    QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton *>(button)->click(); });
    QCOMPARE(dialog.exec(), result);
    QCOMPARE(dialog.address, address);
    QCOMPARE(int(dialog.port), port);
}

void tst_VantrelDialog::shortAddressIsShownWithItsMissingFieldsEmpty_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("shown");
    // Rows for setAddress: with fewer than four parts the rest stay empty, so "10.1" shows as
    // "10.1..". Parts beyond the fourth are dropped.
    QTest::newRow("empty") << ""
                           << "...";
    QTest::newRow("two parts") << "10.1"
                               << "10.1..";
    QTest::newRow("five parts") << "1.2.3.4.5"
                                << "1.2.3.4";
}

void tst_VantrelDialog::shortAddressIsShownWithItsMissingFieldsEmpty()
{
    QFETCH(QString, preset);
    QFETCH(QString, shown);
    VantrelDialog dialog;
    dialog.setAddress(preset, 1);
    QCOMPARE(dialog.findChild<IPCtrl *>()->text(), shown);
    // The address member keeps the preset as given, even where the editor shows it differently.
    QCOMPARE(dialog.address, preset);
}

void tst_VantrelDialog::portStopsAtItsLargestValue()
{
    VantrelDialog dialog;
    auto *spin = dialog.findChild<QSpinBox *>("portSpinBox");
    spin->clear();
    // Typed digits that would take the value past 65535 are refused, so the value stays in range.
    QTest::keyClicks(spin, "70000");
    QVERIFY(spin->value() <= 65535);
    // setValue clamps to the maximum instead of rejecting the value.
    spin->setValue(70000);
    QCOMPARE(spin->value(), 65535);
}

QTEST_MAIN(tst_VantrelDialog)
#include "tst_vantreldialog.moc"
