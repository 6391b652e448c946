/*
 * Builds the about dialog. Two resource pictures are scaled and each is shown in a graphics scene
 * owned by the dialog. The version text comes from the main window. The open-source notice is HTML
 * generated from the component table, and each licence link is a file URL to one of the licence
 * texts below the executable. Links in the release-notes and notice labels are opened through
 * kes::openUrl.
 */
#include "app/aboutdialog.h"

#include "app/mainwindow.h"
#include "ui_aboutdialog.h"
#include "widgets/weblink.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QUrl>

namespace {

// One row of the notice. Every text is a plain C string, widened as Latin-1 when the notice is
// built.
struct Component
{
    const char *name;
    const char *site;
    const char *holder;
    const char *license;
    int file; // index into AboutDialog::licenseFiles()
};

// Rows may share a licence file: the last three rows all point at index 2, the third path of
// licenseFiles().
const Component components[] = {
    {"Qt", "https://www.qt.io", "Copyright (C) The Qt Company Ltd.", "LGPL 3", 0},
    {"Qwt", "https://qwt.sourceforge.io", "Copyright (C) Uwe Rathmann", "Qwt License 1.0", 1},
    {"CTK", "https://commontk.org", "Copyright (C) Kitware Inc.", "Apache License 2.0", 2},
    {"Material Design Icons", "https://fonts.google.com/icons", "Copyright (C) Google LLC",
     "Apache License 2.0", 2},
    {"Roboto", "https://fonts.google.com/specimen/Roboto", "Copyright (C) Google LLC",
     "Apache License 2.0", 2},
};

// The scene is parented to the given object, so it lives as long as that object. Its rect is fixed
// to the picture's rect, so the view frames exactly the picture.
QGraphicsScene *showPicture(QGraphicsView *view, const QPixmap &picture, QObject *parent)
{
    auto *scene = new QGraphicsScene(parent);
    scene->addPixmap(picture);
    scene->setSceneRect(picture.rect());
    view->setScene(scene);
    return scene;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AboutDialog>())
{
    ui->setupUi(this);
    // Scaled to fit within 80 by 80 while keeping the ratio, so a 256 by 128 picture would become
    // 80 by 40.
    m_logo = QPixmap(QStringLiteral(":image/image/ico_256.png"))
                 .scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_logoScene = showPicture(ui->logoView, m_logo, this);
    m_banner = QPixmap(QStringLiteral(":image/image/about_kes.png"))
                   .scaled(458, 153, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_bannerScene = showPicture(ui->bannerView, m_banner, this);
    ui->versionLabel->setText(MainWindow::version());
    ui->openSourceLabel->setText(openSourceText());
    // Both texts are the program's own; their links still open through the one opener.
    for (QLabel *label : {ui->releaseNotesLabel, ui->openSourceLabel})
        connect(label, &QLabel::linkActivated, this,
                [](const QString &link) { kes::openUrl(QUrl(link)); });
    // Opens on the first tab, whatever tab the form was saved on.
    ui->tabWidget->setCurrentIndex(0);
}

AboutDialog::~AboutDialog() = default;

QStringList AboutDialog::licenseFiles()
{
    const QDir dir(QCoreApplication::applicationDirPath());
    return {dir.absoluteFilePath(QStringLiteral("license/LGPL_3.txt")),
            dir.absoluteFilePath(QStringLiteral("license/Qwt_License_1.0.txt")),
            dir.absoluteFilePath(QStringLiteral("license/Apache_License_2.0.txt"))};
}

QString AboutDialog::openSourceText()
{
    const QStringList files = licenseFiles();
    QString text = QStringLiteral("<html><body style=\"font-family:'Roboto'; font-size:10pt;\">");
    for (const Component &c : components) {
        // All five placeholders are filled by one multi-argument arg() call, so a '%' followed by
        // a digit inside a name or holder is not replaced a second time.
        text +=
            QStringLiteral("<p style=\"margin-top:12px; margin-bottom:12px;\">"
                           "<a href=\"%1\"><b>%2</b></a><br/>%3<br/>"
                           "<a href=\"%4\">%5</a></p>")
                .arg(QLatin1String(c.site), QLatin1String(c.name), QLatin1String(c.holder),
                     QUrl::fromLocalFile(files.at(c.file)).toString(), QLatin1String(c.license));
    }
    return text + QStringLiteral("</body></html>");
}
