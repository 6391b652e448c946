/*
 * Writes small files into a fresh temporary folder, then reads them back through
 * kes::readBoundedFile and kes::openBoundedFile and checks both the result and the error text. A
 * size bound, a symbolic link, a missing file, rows of special files from a shared helper and a
 * compiled-in resource are each tried. kes::readXmlDocument is checked separately against table
 * rows made of raw bytes: nesting, size, truncation, emptiness and entity definitions. Each check
 * compares the returned flag, the output buffer and whether an error message was set.
 */
#include "devmodel/boundedinput.h"
#include "support/hostilefiles.h"

#include <QDomDocument>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Files from a user's folder and outside XML documents go through one bounded way in; what
// would block, never end, or exhaust the stack or the memory is refused as unreadable.
class tst_BoundedInput : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void regularFileWithinTheBoundIsRead();
    void otherThanRegularFilesAreRefusedAtOnce_data();
    void otherThanRegularFilesAreRefusedAtOnce();
    void embeddedFilesAreOpened();
    void xmlDocumentsAreBuiltOnlyWithinTheLimits_data();
    void xmlDocumentsAreBuiltOnlyWithinTheLimits();

private:
    // Every test names its files inside the current temporary folder, so they never reach files
    // outside it.
    QString path(const QString &name = QStringLiteral("file")) const
    {
        return m_dir->filePath(name);
    }
    // init() replaces this before each test function and each data row, which deletes the previous
    // folder and its files, so the names "file" and "link" never clash between rows.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_BoundedInput::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A folder that could not be created would make every later file operation fail for the wrong
    // reason, so the test stops here.
    QVERIFY(m_dir->isValid());
}

void tst_BoundedInput::regularFileWithinTheBoundIsRead()
{
    QFile out(path());
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("0123456789");
    out.close();
    // The link points at the ten-byte file, so reading through it checks that a symbolic link to a
    // regular file is followed rather than refused.
    QVERIFY(QFile::link(path(), path("link")));

    QByteArray bytes;
    QString error;
    // The error text is passed as the failure message, so a refusal shows the reason
    // readBoundedFile gave.
    QVERIFY2(kes::readBoundedFile(path(), 10, &bytes, &error), qPrintable(error));
    QCOMPARE(bytes, QByteArray("0123456789"));
    QVERIFY2(kes::readBoundedFile(path("link"), 10, &bytes, &error), qPrintable(error));
    QCOMPARE(bytes, QByteArray("0123456789"));
    // The bound is inclusive: ten bytes pass with a bound of 10 and fail with 9.
    QVERIFY(!kes::readBoundedFile(path(), 9, &bytes, &error));
    // A refused read must leave the output empty, not holding the bytes of the earlier successful
    // read.
    QVERIFY(bytes.isEmpty());
    QVERIFY(!error.isEmpty());

    QFile in(path());
    // Extra open flags such as QIODevice::Text are accepted alongside the bound, and the file
    // stays open for reading afterwards.
    QVERIFY(kes::openBoundedFile(in, 10, QIODevice::Text, &error));
    QCOMPARE(in.readAll(), QByteArray("0123456789"));
    QVERIFY(!kes::readBoundedFile(path("missing"), 10, &bytes, &error));
    QVERIFY(!error.isEmpty());
}

void tst_BoundedInput::otherThanRegularFilesAreRefusedAtOnce_data()
{
    // The helper is given one byte more than the 1024 * 1024 bound used below.
    kestest::addHostileRows(1024 * 1024 + 1);
}

void tst_BoundedInput::otherThanRegularFilesAreRefusedAtOnce()
{
    QVERIFY(kestest::makeHostileFromRow(path()));
    // The buffer starts non-empty, so the check below proves that a refusal clears it.
    QByteArray bytes = "stale";
    QString error;
    QVERIFY(!kes::readBoundedFile(path(), 1024 * 1024, &bytes, &error));
    QVERIFY(bytes.isEmpty());
    QVERIFY(!error.isEmpty());
    QFile file(path());
    // After a refusal the QFile must not be left open.
    QVERIFY(!kes::openBoundedFile(file, 1024 * 1024));
    QVERIFY(!file.isOpen());
}

void tst_BoundedInput::embeddedFilesAreOpened()
{
    // Registers the compiled-in device resources, so the ":/" path below resolves without a file
    // on disk.
    Q_INIT_RESOURCE(kes_devices);
    const QString embedded = QStringLiteral(":/device/xml/unknown.xml");
    QByteArray bytes;
    QString error;
    QVERIFY2(kes::readBoundedFile(embedded, 16 * 1024 * 1024, &bytes, &error), qPrintable(error));
    QVERIFY(!bytes.isEmpty());
    // A one-byte bound refuses the embedded file, so the size bound applies to resources too.
    QVERIFY(!kes::readBoundedFile(embedded, 1, &bytes, &error));
}

void tst_BoundedInput::xmlDocumentsAreBuiltOnlyWithinTheLimits_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("built");
    // A default-constructed kes::XmlLimits supplies the depth and size limits, so the rows follow
    // any change to those defaults.
    const kes::XmlLimits limits;
    auto nested = [](int levels) { return kestest::nestedXml("r", levels - 1); };
    // Pads the inside of the comment with 'x' so the whole document is exactly the requested size:
    // "<r><!----></r>" is 14 bytes and index 7 falls just after "<!--", so 20 bytes means 6 x's.
    auto sized = [](qint64 bytes) {
        QByteArray xml = "<r><!----></r>";
        xml.insert(7, QByteArray(int(bytes - xml.size()), 'x'));
        return xml;
    };
    QTest::newRow("at the depth limit") << nested(limits.maxDepth) << true;
    QTest::newRow("one level deeper") << nested(limits.maxDepth + 1) << false;
    QTest::newRow("nested 400,000 levels") << nested(400000) << false;
    QTest::newRow("at the size limit") << sized(limits.maxBytes) << true;
    QTest::newRow("one byte larger") << sized(limits.maxBytes + 1) << false;
    // The document stops in the middle of a closing tag, so it is not well formed.
    QTest::newRow("cut short") << QByteArray("<r><a>text</a") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // The entities would expand to only 3200 characters (4 × 8 × 10 × 10), yet the row expects the
    // document to be refused.
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
                      "\"&b;&b;&b;&b;&b;&b;&b;&b;\">"
                      "]><r>&c;&c;&c;&c;</r>")
        << false;
}

void tst_BoundedInput::xmlDocumentsAreBuiltOnlyWithinTheLimits()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, built);
    QDomDocument document;
    QString error;
    // The result flag is compared against the row's expectation, so an unexpected success fails
    // just as an unexpected refusal does.
    QCOMPARE(kes::readXmlDocument(xml, kes::XmlLimits(), &document, &error), built);
    // On refusal the document must hold no root element, which shows a partly built document is
    // not handed back.
    QCOMPARE(document.documentElement().tagName(), built ? QStringLiteral("r") : QString());
    QCOMPARE(error.isEmpty(), built);
}

QTEST_GUILESS_MAIN(tst_BoundedInput)
#include "tst_boundedinput.moc"
