// The pages that edit nothing or little: the number read-out, the model picture and the IPv4
// editor.

#include "control/defaultview.h"
#include "control/intview.h"
#include "control/ipeditor.h"
#include "control/productview.h"
#include "editorrig.h"
#include "resources/kesresources.h"
#include "support/temphome.h"
#include "widgets/ipctrl.h"

#include <QGraphicsView>
#include <QLCDNumber>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kestest;

class tst_SimplePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void numberReadOutShowsTheValue_data();
    void numberReadOutShowsTheValue();
    void emptyPageHasNoChildren();
    void modelWithoutPictureShowsThePreliminaryOneFittedToTheView_data();
    void modelWithoutPictureShowsThePreliminaryOneFittedToTheView();
    void ipAddressShowsLowByteFirstAndSavesItBack();
    void ipSaveWithoutItemWritesNothing();

private:
    // Constructed with the test object, so it lasts through every test in this file.
    TempHome m_home;
};

void tst_SimplePages::initTestCase()
{
    // Run once before the first test.
    registerEditorTypes();
    kes::initResources();
}

void tst_SimplePages::numberReadOutShowsTheValue_data()
{
    QTest::addColumn<int>("value");
    // The LCD must give back zero, a negative value and 1048575 unchanged.
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -476;
    QTest::newRow("large") << 1048575;
}

void tst_SimplePages::numberReadOutShowsTheValue()
{
    QFETCH(int, value);
    IntView page;
    page.setValue(value);
    QCOMPARE(page.findChild<QLCDNumber *>("lcdNumber")->intValue(), value);
}

void tst_SimplePages::emptyPageHasNoChildren()
{
    DefaultView page;
    // DefaultView names itself and builds no child widgets.
    QCOMPARE(page.objectName(), QStringLiteral("DefaultView"));
    QVERIFY(page.findChildren<QWidget *>().isEmpty());
}

void tst_SimplePages::modelWithoutPictureShowsThePreliminaryOneFittedToTheView_data()
{
    QTest::addColumn<QString>("name");
    // An unknown name and an empty name both fall back to the Preliminary picture.
    QTest::newRow("unknown model") << "Brisk B20";
    QTest::newRow("empty name") << "";
}

void tst_SimplePages::modelWithoutPictureShowsThePreliminaryOneFittedToTheView()
{
    QFETCH(QString, name);
    ProductView page;
    page.resize(300, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setModelName(name);
    QCOMPARE(page.picturePath(), QStringLiteral(":product/product/Preliminary.png"));
    QVERIFY(!page.picture().isNull());
    auto *view = page.findChild<QGraphicsView *>("graphicsView");
    // The picture is scaled so that its longer side equals the shorter side of the graphics view.
    const int side = qMin(view->width(), view->height());
    QCOMPARE(qMax(page.picture().width(), page.picture().height()), side);

    // The rescale after a resize is not immediate, hence QTRY; the picture must follow the view
    // and grow.
    page.resize(600, 500);
    QTRY_COMPARE(qMax(page.picture().width(), page.picture().height()),
                 qMin(view->width(), view->height()));
    QVERIFY(qMax(page.picture().width(), page.picture().height()) > side);
}

void tst_SimplePages::ipAddressShowsLowByteFirstAndSavesItBack()
{
    ItemFields fields;
    fields.name = QStringLiteral("Local IP");
    // 192 sits in the low byte and 10 in the high byte; the fields show the bytes low first, so
    // they read 192, 168, 0, 10.
    fields.value = int(192u | 168u << 8 | 0u << 16 | 10u << 24);
    const auto item = makeItem(fields);
    IpEditor page;
    page.setItem(item.get());
    QStringList shownFields;
    for (QLineEdit *field : page.ipCtrl()->findChildren<QLineEdit *>())
        shownFields << field->text();
    QCOMPARE(shownFields, (QStringList{"192", "168", "0", "10"}));
    // Saving writes the same packed value back as the signal's second argument.
    QSignalSpy writes(&page, &IpEditor::writeData);
    button(&page, "saveButton")->click();
    QCOMPARE(writes.count(), 1);
    QCOMPARE(writes.first().at(1).toInt(), fields.value);
}

void tst_SimplePages::ipSaveWithoutItemWritesNothing()
{
    IpEditor page;
    QSignalSpy writes(&page, &IpEditor::writeData);
    // With a null item, saving emits nothing.
    page.setItem(nullptr);
    button(&page, "saveButton")->click();
    QCOMPARE(writes.count(), 0);
}

QTEST_MAIN(tst_SimplePages)
#include "tst_simplepages.moc"
