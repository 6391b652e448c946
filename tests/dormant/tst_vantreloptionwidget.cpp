// The bridge endpoint page: add, edit and remove through the dialog, with the scan options'
// list rewritten in the table's order after each change.
#include "devmodel/options.h"
#include "dormant/vantreldialog.h"
#include "dormant/vantreloptionwidget.h"
#include "support/modalanswerer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

namespace {

QStringList endpoints(const QVector<kes::BridgeEndpoint> &list)
{
    QStringList out;
    for (const kes::BridgeEndpoint &e : list)
        out << QStringLiteral("%1:%2").arg(e.address).arg(e.port);
    return out;
}

// Answers the endpoint dialog: remembers its preset, optionally sets a port, then OK or
// Cancel.
struct DialogAnswer
{
    // ok chooses between OK and Cancel. A port of -1 leaves the port editor at its preset.
    bool ok = true;
    int port = -1;
    // seenAddress and seenPort hold the dialog's preset as it opened, and runs counts the dialogs
    // answered.
    QString seenAddress;
    int seenPort = -1;
    int runs = 0;
};

// The callback keeps a reference to a, so a must outlive the answerer. The tests declare the
// unique_ptr after a, so it is destroyed first. The caller owns the returned answerer.
kestest::ModalAnswerer *answer(DialogAnswer &a)
{
    return new kestest::ModalAnswerer([&a](QWidget *modal) {
        auto *dialog = qobject_cast<VantrelDialog *>(modal);
        // Modal widgets other than the endpoint dialog are left unanswered and are not counted.
        if (!dialog)
            return;
        ++a.runs;
        // The preset is read before the port is changed, so the recorded values are those the
        // dialog opened with.
        a.seenAddress = dialog->address;
        a.seenPort = dialog->port;
        if (a.port >= 0)
            dialog->findChild<QSpinBox *>("portSpinBox")->setValue(a.port);
        dialog->findChild<QPushButton *>(a.ok ? "okButton" : "cancelButton")->click();
    });
}

} // namespace

class tst_VantrelOptionWidget : public QObject
{
    Q_OBJECT

private slots:
    void tableShowsTheListWithItsHeaders();
    void addOffersTheDefaultEndpointAndAppendsOnlyOnOk();
    void removeTakesOnlyTheSelectedRow();
    void editReplacesTheRowInPlaceOnlyOnOk();

private:
    // A double-click reaches the view only after the press that picked the row.
    static void doubleClick(QTreeView *tree, QPoint at)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    QTreeView *view(VantrelOptionWidget &page)
    {
        return page.findChild<QTreeView *>("vantrelView");
    }
    void select(VantrelOptionWidget &page, int row)
    {
        // ClearAndSelect together with Rows replaces any earlier selection with the whole given
        // row.
        view(page)->selectionModel()->select(view(page)->model()->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    }
};

void tst_VantrelOptionWidget::tableShowsTheListWithItsHeaders()
{
    QVector<kes::BridgeEndpoint> list;
    {
        VantrelOptionWidget empty(&list);
        // A page over an empty list still shows both column headers.
        QCOMPARE(view(empty)->model()->rowCount(), 0);
        QCOMPARE(view(empty)->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("IP Address"));
        QCOMPARE(view(empty)->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Port"));
    }
    // The list is filled only after the empty page is gone, and a new page reads it.
    list = {{"10.0.0.9", 11000}, {"10.0.0.3", 4001}};
    VantrelOptionWidget page(&list);
    QAbstractItemModel *model = view(page)->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("10.0.0.9"));
    // The port is shown as text in column 1.
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("4001"));
}

void tst_VantrelOptionWidget::addOffersTheDefaultEndpointAndAppendsOnlyOnOk()
{
    QVector<kes::BridgeEndpoint> list = {{"10.0.0.9", 11000}};
    VantrelOptionWidget page(&list);
    DialogAnswer a;
    std::unique_ptr<kestest::ModalAnswerer> answerer(answer(a));
    auto *add = page.findChild<QPushButton *>("addButton");
    // The first press answers Cancel. The dialog opens preset with the default address and port
    // 11000, and the list stays unchanged.
    a.ok = false;
    add->click();
    QCOMPARE(a.runs, 1);
    QCOMPARE(a.seenAddress, VantrelOptionWidget::defaultVantrelAddress);
    QCOMPARE(a.seenPort, 11000);
    QCOMPARE(endpoints(list), QStringList{"10.0.0.9:11000"});
    a.ok = true;
    // Two presses answered with OK append two identical endpoints at the end, and the view's row
    // count follows the list.
    add->click();
    add->click(); // the same endpoint twice is allowed
    const QString added = VantrelOptionWidget::defaultVantrelAddress + ":11000";
    QCOMPARE(endpoints(list), (QStringList{"10.0.0.9:11000", added, added}));
    QCOMPARE(view(page)->model()->rowCount(), 3);
}

void tst_VantrelOptionWidget::removeTakesOnlyTheSelectedRow()
{
    QVector<kes::BridgeEndpoint> list = {{"10.0.0.1", 1}, {"10.0.0.2", 2}, {"10.0.0.3", 3}};
    VantrelOptionWidget page(&list);
    auto *remove = page.findChild<QPushButton *>("removeButton");
    // With no row selected, remove leaves every endpoint in place.
    remove->click();
    QCOMPARE(list.size(), 3);
    // Selecting the middle row makes remove take only it, and the rows on either side keep their
    // order.
    select(page, 1);
    remove->click();
    QCOMPARE(endpoints(list), (QStringList{"10.0.0.1:1", "10.0.0.3:3"}));
}

void tst_VantrelOptionWidget::editReplacesTheRowInPlaceOnlyOnOk()
{
    QVector<kes::BridgeEndpoint> list = {{"10.0.0.1", 1}, {"10.0.0.2", 2}, {"10.0.0.3", 3}};
    VantrelOptionWidget page(&list);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    DialogAnswer a;
    std::unique_ptr<kestest::ModalAnswerer> answerer(answer(a));
    QTreeView *tree = view(page);
    // Double-clicking this cell, the port of the second endpoint, opens the dialog preset with
    // that endpoint.
    const QRect cell = tree->visualRect(tree->model()->index(1, 1));
    a.ok = false;
    // With Cancel, the port 999 typed into the dialog is thrown away.
    a.port = 999;
    doubleClick(tree, cell.center());
    QCOMPARE(a.runs, 1);
    QCOMPARE(a.seenAddress, QStringLiteral("10.0.0.2"));
    QCOMPARE(a.seenPort, 2);
    QCOMPARE(endpoints(list), (QStringList{"10.0.0.1:1", "10.0.0.2:2", "10.0.0.3:3"}));
    a.ok = true;
    // With OK, the edited port replaces the second endpoint's port in place, and the other rows
    // and their order stay.
    doubleClick(tree, cell.center());
    QCOMPARE(endpoints(list), (QStringList{"10.0.0.1:1", "10.0.0.2:999", "10.0.0.3:3"}));
}

QTEST_MAIN(tst_VantrelOptionWidget)
#include "tst_vantreloptionwidget.moc"
