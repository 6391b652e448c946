// Model names and numbers looked up in a registry.
#include "devmodel/modelnames.h"

#include <QSignalSpy>
#include <QTest>

class tst_ModelNames : public QObject
{
    Q_OBJECT

private slots:
    void namesAreSortedByTextWithDuplicatesKept();
    void numberIsTheLowestOfTheModelsBearingTheName_data();
    void numberIsTheLowestOfTheModelsBearingTheName();

private:
    // Five models keyed by number. "beta" appears under both 3000 and 900, and "Alpha" and "alpha"
    // differ only in case.
    static kes::ModelRegistry registry()
    {
        kes::ModelRegistry r;
        const QVector<QPair<quint16, QString>> models = {
            {3000, "beta"}, {20, "Alpha"}, {7, "alpha"}, {900, "beta"}, {12, "Gamma"}};
        for (const auto &m : models) {
            // operator[] creates each entry, and the number is also stored in the record itself.
            r[m.first].name = m.second;
            r[m.first].modelNumber = m.first;
        }
        return r;
    }
};

void tst_ModelNames::namesAreSortedByTextWithDuplicatesKept()
{
    // Names come back in code-unit order, so uppercase sorts before lowercase. Both "beta" entries
    // are kept.
    QCOMPARE(kes::modelNames(registry()), (QStringList{"Alpha", "Gamma", "alpha", "beta", "beta"}));
    QVERIFY(kes::modelNames({}).isEmpty());
}

void tst_ModelNames::numberIsTheLowestOfTheModelsBearingTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("one model") << "Gamma" << 12;
    // Of 3000 and 900, both named "beta", the lower number is expected. Case must match, so
    // "alpha" finds 7, not 20.
    QTest::newRow("two models") << "beta" << 900;
    QTest::newRow("case counts") << "alpha" << 7;
    // A name that no model bears, including the empty one, gives 0.
    QTest::newRow("unknown") << "Delta" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_ModelNames::numberIsTheLowestOfTheModelsBearingTheName()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(int(kes::modelNumberOf(registry(), name)), number);
}

QTEST_GUILESS_MAIN(tst_ModelNames)
#include "tst_modelnames.moc"
