/*
 * Checks the About dialog's title, size, version and licence links, the news dialog's text and
 * which of its links reach the URL opener, and the firmware dialog's series tree and release text.
 * registry() builds a small catalogue of five models with zero to two releases each. The two
 * firmware-list tests hand that catalogue to AboutFirmwareDialog by address and inspect its tree
 * and text edit. The release-text test formats a single release from each data row through the
 * static releaseText.
 */
#include "app/aboutdialog.h"
#include "app/aboutfirmwaredialog.h"
#include "app/newsdialog.h"
#include "devmodel/constants.h"
#include "resources/kesresources.h"
#include "testmodel.h"
#include "widgets/weblink.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

// The About dialog, the news dialog and the firmware list.
class tst_AboutDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { kes::initResources(); }
    void aboutShowsVersionAndLicenceLinks();
    void newsDialogShowsTheTextAndOpensOnlyWebLinks();
    void firmwareListGroupsModelsBySeries();
    void selectingAModelShowsItsReleasesNewestFirst();
    void releaseTextShowsDateAndNoteLines_data();
    void releaseTextShowsDateAndNoteLines();

private:
    static kes::ModelRegistry registry();
    static QVector<kestest::TestModel> s_models;
};

QVector<kestest::TestModel> tst_AboutDialogs::s_models;

kes::ModelRegistry tst_AboutDialogs::registry()
{
    // Builds one release from its version, date and note.
    auto release = [](int version, const QString &date, const QString &note) {
        kes::Release r;
        r.version = version;
        r.date = date;
        r.note = note;
        return r;
    };
    kes::ModelRegistry registry;
    // Model number, name and number of releases. Brisk B20 has none, which is why it is missing
    // from the firmware list.
    const struct
    {
        quint16 number;
        const char *name;
        int releases;
    } rows[] = {{1010, "Arvo A10", 2},
                {1020, "Brisk B20", 0},
                {1030, "Corvan D30", 1},
                {2000, "Nivero", 1},
                {2010, "Nivero Mini", 1}};
    for (const auto &r : rows) {
        kes::ModelInfo model;
        model.name = QString::fromLatin1(r.name);
        model.modelNumber = r.number;
        // Release versions count up from 10, and only the first release is dated. Arvo A10 thus
        // gets 10, dated, and 11, undated.
        for (int i = 0; i < r.releases; ++i)
            model.releases.append(release(10 + i, i == 0 ? "2023-01-01" : "", "note***two"));
        registry.insert(r.number, model);
    }
    return registry;
}

void tst_AboutDialogs::aboutShowsVersionAndLicenceLinks()
{
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Kestrix Quillon 2.0"));
    QCOMPARE(dialog.size(), QSize(480, 600));
    QCOMPARE(dialog.findChild<QLabel *>("versionLabel")->text(), QStringLiteral("2.1.5.7"));
    const QString dir = QCoreApplication::applicationDirPath();
    // Licence file paths sit in the license folder beside the executable, in this order.
    QCOMPARE(AboutDialog::licenseFiles(),
             QStringList({dir + "/license/LGPL_3.txt", dir + "/license/Qwt_License_1.0.txt",
                          dir + "/license/Apache_License_2.0.txt"}));
    const QString text = dialog.findChild<QLabel *>("openSourceLabel")->text();
    QCOMPARE(text.count(QStringLiteral("<p ")), 5);
    QVERIFY(text.contains(QUrl::fromLocalFile(dir + "/license/LGPL_3.txt").toString() +
                          "\">LGPL 3</a>"));
    QCOMPARE(text.count(QStringLiteral("\">Apache License 2.0</a>")), 3);
    QVERIFY(text.contains(QStringLiteral("file:///")));
}

void tst_AboutDialogs::newsDialogShowsTheTextAndOpensOnlyWebLinks()
{
    NewsDialog dialog;
    auto *label = dialog.findChild<QLabel *>("textLabel");
    kes::NewsItem news;
    // An empty news item leaves the label empty.
    dialog.setNews(news);
    QVERIFY(label->text().isEmpty());
    news.text = QStringLiteral("<a href=\"smb://host/x\">a</a> <a href=\"http://n/\">b</a>");
    dialog.setNews(news);
    QCOMPARE(label->text(), news.text);
    QList<QUrl> opened;
    // Every link activation reaches this recorder instead of a browser. Returning true reports the
    // opening as done.
    kes::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Emitting the label's signal stands in for a click. Only the http link is expected to reach
    // the opener.
    emit label->linkActivated(QStringLiteral("smb://host/x"));
    emit label->linkActivated(QStringLiteral("http://n/"));
    // Resets the opener so that later tests do not record into this function's local list.
    kes::setUrlOpener(nullptr);
    QCOMPARE(opened, QList<QUrl>({QUrl("http://n/")}));
}

void tst_AboutDialogs::firmwareListGroupsModelsBySeries()
{
    const kes::ModelRegistry models = registry();
    // The catalogue stays alive in this function for as long as the dialog.
    AboutFirmwareDialog dialog(&models);
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    QStringList rows;
    // Flattens the tree to one "Series: model, model" line per top-level row.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *series = tree->topLevelItem(i);
        QStringList children;
        for (int c = 0; c < series->childCount(); ++c)
            children << series->child(c)->text(0);
        rows << series->text(0) + ": " + children.join(", ");
    }
    // catalogue order; models without releases or without a description are not listed
    QCOMPARE(rows,
             QStringList({"Arvo: Arvo A10", "Corvan: Corvan D30", "Nivero: Nivero Mini, Nivero"}));
    // With nothing selected, the release text stays empty.
    QVERIFY(dialog.findChild<QTextEdit *>("textEdit")->toPlainText().isEmpty());
}

void tst_AboutDialogs::selectingAModelShowsItsReleasesNewestFirst()
{
    const kes::ModelRegistry models = registry();
    AboutFirmwareDialog dialog(&models);
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    auto *header = dialog.findChild<QLabel *>("headerLabel");
    auto *text = dialog.findChild<QTextEdit *>("textEdit");
    tree->topLevelItem(0)->setSelected(true); // a series row changes nothing
    QCOMPARE(header->text(), QStringLiteral("About Kestrix Firmware"));
    QVERIFY(text->toPlainText().isEmpty());
    // The series row is deselected first, so that only the model row is selected.
    tree->topLevelItem(0)->setSelected(false);
    tree->topLevelItem(0)->child(0)->setSelected(true);
    QCOMPARE(header->text(), QStringLiteral("Arvo A10"));
    const QString shown = text->toPlainText();
    // Newest first: version 11 appears above version 10.
    QVERIFY(shown.indexOf("Version : 11") < shown.indexOf("Version : 10"));
}

void tst_AboutDialogs::releaseTextShowsDateAndNoteLines_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("text");
    // Each *** in the note becomes a line break. A date adds its part after four non-breaking
    // spaces.
    QTest::newRow("with date, *** as line break")
        << "2024-02-02"
        << "first***second"
        << "<b>●&nbsp;Version&nbsp;:&nbsp;45&nbsp;&nbsp;&nbsp;&nbsp;●&nbsp;Date&nbsp;:&nbsp;"
           "2024-02-02</b><br><br>first<br>second<br><br>";
    // An empty date leaves out the date part altogether.
    QTest::newRow("without date") << ""
                                  << "n"
                                  << "<b>●&nbsp;Version&nbsp;:&nbsp;45</b><br><br>n<br><br>";
}

void tst_AboutDialogs::releaseTextShowsDateAndNoteLines()
{
    QFETCH(QString, date);
    QFETCH(QString, note);
    QFETCH(QString, text);
    kes::ModelInfo model;
    kes::Release release;
    release.version = 45;
    release.date = date;
    release.note = note;
    model.releases.append(release);
    // The model has exactly one release, so the text is that release's block alone.
    QCOMPARE(AboutFirmwareDialog::releaseText(model), text);
}

// Creates the application and runs every private slot as a test.
QTEST_MAIN(tst_AboutDialogs)
#include "tst_aboutdialogs.moc"
