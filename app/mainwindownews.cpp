// The lists the main window downloads from the maker's application server (program updates,
// tutorials, news), the update offer with the maintenance tool, the news and About dialogs
// and the online manual. Everything here fails silently: none of it is needed to work with
// devices. Nothing downloaded is ever run; links from the lists open only as web addresses.
#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/aboutfirmwaredialog.h"
#include "app/maintenancetool.h"
#include "app/messageboxes.h"
#include "app/newsdialog.h"
#include "app/serverlists.h"
#include "app/widgets/weblink.h"
#include "comm/deviceconstants.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "diagnosis/ctdfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

namespace {
const QString updatesPath = QStringLiteral("/kes_quillon2/win32/Updates.xml");
const QString tutorialPath = QStringLiteral("/kes_quillon2/Tutorial.xml");
const QString newsPath = QStringLiteral("/kes_quillon2/News.xml");
const QString manualPath =
    QStringLiteral("/docs/%1/software/kestrix/kestrix_quillon2/?utm_source=kes_quillon2&"
                   "utm_medium=link");
} // namespace

void MainWindow::readPlatformSettings()
{
    const std::unique_ptr<QSettings> store = kes::openPlatformSettings();
    m_platform = kes::readPlatformSettings(*store);
    kes::setCtdFileKey(kes::ctdFileKeyFromSettings(*store));
    kes::setDeviceConstants(kes::deviceConstantsFromSettings(*store));
    m_maintenanceTool->setProgramName(m_platform.maintenanceTool);
}

void MainWindow::downloadUpdateList()
{
    auto *manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &MainWindow::updateReady);
    manager->get(QNetworkRequest(kes::serverUrl(m_platform.applicationServer, updatesPath)));
}

void MainWindow::downloadTutorialList()
{
    auto *manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &MainWindow::tutorialReady);
    manager->get(QNetworkRequest(kes::serverUrl(m_platform.applicationServer, tutorialPath)));
}

void MainWindow::downloadNewsList()
{
    auto *manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &MainWindow::newsReady);
    manager->get(QNetworkRequest(kes::serverUrl(m_platform.applicationServer, newsPath)));
}

void MainWindow::on_actionCheckForUpdates_triggered()
{
    m_autoUpdateCheck = false;
    downloadUpdateList();
}

bool MainWindow::isNewerVersion(const QString &version)
{
    return kes::isNewerVersion(version, MainWindow::version());
}

void MainWindow::updateReady(QNetworkReply *reply)
{
    // A failed download has an empty body and offers nothing.
    const QString version = kes::offeredVersion(reply->readAll());
    if (version.isEmpty())
        return;
    if (isNewerVersion(version))
        offerUpdate(version);
    else if (!m_autoUpdateCheck)
        showUpToDate();
}

void MainWindow::showUpToDate()
{
    kes::runProductBox(this, tr("Check for Updates"), tr("Kestrix Quillon 2.0 is up to date."));
}

void MainWindow::offerUpdate(const QString &version)
{
    if (!kes::askToInstallUpdate(this, version))
        return;
    if (!m_maintenanceTool->startMaintenanceTool(MaintenanceTool::Updater)) {
        kes::reportUpdaterNotStarted(this, m_maintenanceTool->program());
        return;
    }
    // Ends like the Exit action: the installer replaces the program next.
    QCoreApplication::quit();
}

void MainWindow::tutorialReady(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError ||
        !kes::readTutorials(reply->readAll(), &m_tutorials))
        return;
    if (!m_tutorials.isEmpty())
        m_control->setTutorials(m_tutorials);
}

void MainWindow::newsReady(QNetworkReply *reply)
{
    kes::NewsItem *last = nullptr;
    if (reply->error() != QNetworkReply::NoError ||
        !kes::readNews(reply->readAll(), &m_newsEn, &m_newsKo, &last))
        return;
    setNewsIcon(m_options.news.date == last->date && m_options.news.num == last->number);
    m_newsAction->setToolTip(m_news->title);
    m_newsAction->setVisible(true);
    if (!m_news->text.isEmpty())
        m_control->setNews(*m_news);
}

void MainWindow::setNewsIcon(bool opened)
{
    m_newsAction->setIcon(QIcon(opened ? QStringLiteral(":image/image/ico_push_off.png")
                                       : QStringLiteral(":image/image/ico_push_on.png")));
}

void MainWindow::showNews()
{
    if (!m_news)
        return;
    setNewsIcon(true);
    m_options.news.date = m_news->date;
    m_options.news.num = m_news->number;
    writeConfig();
    NewsDialog dialog(this);
    dialog.setNews(*m_news);
    dialog.exec();
}

void MainWindow::on_actionKnowbase_triggered()
{
    const QString language =
        m_options.language == kes::languageKorean ? QStringLiteral("kr") : QStringLiteral("en");
    kes::openUrl(kes::serverUrl(m_platform.manualServer, manualPath.arg(language)));
}

void MainWindow::on_actionAbout_triggered()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::on_actionAboutFirmware_triggered()
{
    AboutFirmwareDialog dialog(&m_registry, this);
    dialog.exec();
}
