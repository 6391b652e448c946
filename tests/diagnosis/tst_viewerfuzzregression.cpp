// Replays the inputs kept from fuzzing the two viewer file readers (the seeds they start from
// and any input that once failed) through the same reading paths, under the sanitizers.
#include "fuzz/viewerfilesharness.h"

#include <QDir>
#include <QFile>
#include <QTest>

class tst_ViewerFuzzRegression : public QObject
{
    Q_OBJECT

private slots:
    void keptInputsReadWithoutFault_data();
    void keptInputsReadWithoutFault();
    void keptWholeFilesDecipherToTheirObject();
};

void tst_ViewerFuzzRegression::keptInputsReadWithoutFault_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ctd");
    for (const char *folder : {"fuzz-dat", "fuzz-ctd"}) {
        const QString path = QStringLiteral("data/") + QLatin1String(folder);
        const QDir dir(QFINDTESTDATA(path));
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY2(!names.isEmpty(), folder);
        for (const QString &name : names)
            QTest::newRow(qPrintable(path + '/' + name))
                << dir.filePath(name) << (qstrcmp(folder, "fuzz-ctd") == 0);
    }
}

void tst_ViewerFuzzRegression::keptInputsReadWithoutFault()
{
    QFETCH(QString, path);
    QFETCH(bool, ctd);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    QCOMPARE(ctd ? viewerfuzz::fuzzCtd(data, size_t(bytes.size()))
                 : viewerfuzz::fuzzDat(data, size_t(bytes.size())),
             0);
}

// The whole-file seeds were made outside the program; they must decipher, or the fuzzer would
// start from files that stop at the integrity check.
void tst_ViewerFuzzRegression::keptWholeFilesDecipherToTheirObject()
{
    const QDir dir(QFINDTESTDATA("data/fuzz-ctd"));
    for (const QString &name :
         {QStringLiteral("seed-file-plain"), QStringLiteral("seed-file-compressed")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject object;
        QVERIFY(kes::decodeCtdFile(file.readAll(), &object));
        QVERIFY2(object.contains(QStringLiteral("Model Number")), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(tst_ViewerFuzzRegression)
#include "tst_viewerfuzzregression.moc"
