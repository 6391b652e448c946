/*
 * Tests the field pages for reading, for FC03, for FC06 and for the ID alone, each read back
 * through id(), address(), length() or value(). Import through setParameters clamps each value
 * into its spin box's range and emits no packetChanged. Each user change of a box emits it once. A
 * translator that wraps every source text in angle brackets checks that a LanguageChange event
 * retexts the labels and window title.
 */
#include "packet/packetfc03widget.h"
#include "packet/packetfc06widget.h"
#include "packet/packetidwidget.h"
#include "packet/packetreadwidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

class tst_PacketFieldPages : public QObject
{
    Q_OBJECT
private slots:
    void importSetsFieldsClampedWithoutChangeSignal_data();
    void importSetsFieldsClampedWithoutChangeSignal();
    void userEditEmitsOncePerField();
    void readPageIgnoresTheProtocolVersion();
    void fc06ValueTakesSignedAndUnsignedRegisterValues_data();
    void fc06ValueTakesSignedAndUnsignedRegisterValues();
    void languageChangeRelabelsTheFields();
};

// Ranges expected: ID 0 to 254, address 0 to 9999, length from 0 and FC06 value from -32768. For
// example, read {300, 10000, -1} is held as {254, 9999, 0}.
void tst_PacketFieldPages::importSetsFieldsClampedWithoutChangeSignal_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QList<int>>("given");
    QTest::addColumn<QList<int>>("held");
    QTest::newRow("read in range") << "read" << QList<int>{5, 24, 2} << QList<int>{5, 24, 2};
    QTest::newRow("read ID 300 is clamped")
        << "read" << QList<int>{300, 10000, -1} << QList<int>{254, 9999, 0};
    QTest::newRow("read below 0") << "read" << QList<int>{-5, -1, 4} << QList<int>{0, 0, 4};
    QTest::newRow("fc03") << "fc03" << QList<int>{300, 7, 3} << QList<int>{254, 7, 3};
    QTest::newRow("fc06 negative value")
        << "fc06" << QList<int>{1, 2, -40000} << QList<int>{1, 2, -32768};
    QTest::newRow("id") << "id" << QList<int>{300} << QList<int>{254};
}

void tst_PacketFieldPages::importSetsFieldsClampedWithoutChangeSignal()
{
    QFETCH(QString, page);
    QFETCH(QList<int>, given);
    QFETCH(QList<int>, held);
    QList<int> got;
    int signals_ = -1;
    // Each page type has its own setParameters and getters. Each branch therefore builds its
    // widget, spies on its signal and reads its fields before the widget goes out of scope.
    if (page == QLatin1String("read")) {
        PacketReadWidget w;
        QSignalSpy spy(&w, &PacketReadWidget::packetChanged);
        w.setParameters(given[0], given[1], given[2]);
        got = {w.id(), w.address(), w.length()};
        signals_ = spy.count();
    } else if (page == QLatin1String("fc03")) {
        PacketFc03Widget w;
        QSignalSpy spy(&w, &PacketFc03Widget::packetChanged);
        w.setParameters(given[0], given[1], given[2]);
        got = {w.id(), w.address(), w.length()};
        signals_ = spy.count();
    } else if (page == QLatin1String("fc06")) {
        PacketFc06Widget w;
        QSignalSpy spy(&w, &PacketFc06Widget::packetChanged);
        w.setParameters(given[0], given[1], given[2]);
        got = {w.id(), w.address(), w.value()};
        signals_ = spy.count();
    } else {
        PacketIdWidget w;
        QSignalSpy spy(&w, &PacketIdWidget::packetChanged);
        w.setParameters(given[0]);
        got = {w.id()};
        signals_ = spy.count();
    }
    QCOMPARE(got, held);
    QCOMPARE(signals_, 0);
}

// Raising each box by one gives 2, 1 and 5, so the defaults are ID 1, address 0 and length 4. The
// three changes must emit exactly three signals.
void tst_PacketFieldPages::userEditEmitsOncePerField()
{
    PacketReadWidget page;
    QSignalSpy spy(&page, &PacketReadWidget::packetChanged);
    // Boxes are found by object name, and a missing box fails with its name as the message.
    for (const char *name : {"idSpinBox", "addressSpinBox", "lengthSpinBox"}) {
        auto *box = page.findChild<QSpinBox *>(QLatin1String(name));
        QVERIFY2(box, name);
        box->setValue(box->value() + 1);
    }
    QCOMPARE(spy.count(), 3);
    QCOMPARE(page.id(), 2);
    QCOMPARE(page.address(), 1);
    QCOMPARE(page.length(), 5);
}

// Length 9999 and its box's maximum of 9999 stay unchanged under versions 1, 2 and MODBUS.
void tst_PacketFieldPages::readPageIgnoresTheProtocolVersion()
{
    PacketReadWidget page;
    page.setParameters(3, 9999, 9999);
    for (const kes::Protocol version :
         {kes::Protocol::Version1, kes::Protocol::Version2, kes::Protocol::Modbus}) {
        page.setVersion(version);
        QCOMPARE(page.length(), 9999);
        QCOMPARE(page.findChild<QSpinBox *>(QStringLiteral("lengthSpinBox"))->maximum(), 9999);
    }
}

// The value box spans the signed and the unsigned 16-bit range at once, from -32768 to 65535, and
// clamps values just outside it.
void tst_PacketFieldPages::fc06ValueTakesSignedAndUnsignedRegisterValues_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("held");
    QTest::newRow("lowest") << -32768 << -32768;
    QTest::newRow("highest") << 65535 << 65535;
    QTest::newRow("below") << -32769 << -32768;
    QTest::newRow("above") << 65536 << 65535;
}

void tst_PacketFieldPages::fc06ValueTakesSignedAndUnsignedRegisterValues()
{
    QFETCH(int, given);
    QFETCH(int, held);
    PacketFc06Widget page;
    page.setParameters(1, 1, given);
    QCOMPARE(page.value(), held);
}

// Answers every lookup with the source text in angle brackets, so a retranslated label can be told
// from its untouched text. isEmpty reports false, though no file is loaded into it.
class Relabel : public QTranslator
{
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QLatin1String("<") + QLatin1String(source) + QLatin1String(">");
    }
    bool isEmpty() const override { return false; }
};

// LanguageChange is sent straight to each page while the translator is installed, so their
// retexting is done before the translator is removed. The FC06 labels are looked up by their
// object names.
void tst_PacketFieldPages::languageChangeRelabelsTheFields()
{
    PacketFc06Widget fc06;
    PacketIdWidget id;
    Relabel translator;
    QCoreApplication::installTranslator(&translator);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&fc06, &change);
    QCoreApplication::sendEvent(&id, &change);
    QCoreApplication::removeTranslator(&translator);
    QStringList texts;
    for (const char *name : {"label_14", "label_6", "label_7"})
        texts << fc06.findChild<QLabel *>(QLatin1String(name))->text();
    QCOMPARE(texts, (QStringList{"<ID :>", "<Address :>", "<Value :>"}));
    QCOMPARE(fc06.windowTitle(), QStringLiteral("<Form>"));
    QCOMPARE(id.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("<ID :>"));
}

QTEST_MAIN(tst_PacketFieldPages)
#include "tst_packetfieldpages.moc"
