// What the main window shows of the lists its UpdateFeed downloads (the update offer with the
// maintenance tool, the news icon and dialog, the tutorials on the start page), the About
// dialogs and the online manual. Links from the lists open only as web addresses.
#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/aboutfirmwaredialog.h"
#include "app/maintenancetool.h"
#include "app/messageboxes.h"
#include "app/newsdialog.h"
#include "app/serverlists.h"
#include "app/updatefeed.h"
#include "app/widgets/weblink.h"
#include "comm/deviceconstants.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "diagnosis/ctdfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>

namespace {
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
    m_feed->setServer(m_platform.applicationServer);
}

void MainWindow::initFeed()
{
    connect(m_feed, &UpdateFeed::newerVersionOffered, this, &MainWindow::offerUpdate);
    connect(m_feed, &UpdateFeed::upToDate, this, &MainWindow::showUpToDate);
    connect(m_feed, &UpdateFeed::tutorialsArrived, this,
            [this] { m_control->setTutorials(m_feed->tutorials()); });
    connect(m_feed, &UpdateFeed::newsArrived, this, &MainWindow::showNewsArrived);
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

void MainWindow::showNewsArrived(const QString &latestDate, const QString &latestNumber)
{
    setNewsIcon(m_options.news.date == latestDate && m_options.news.num == latestNumber);
    const kes::NewsItem &news = m_feed->news();
    m_newsAction->setToolTip(news.title);
    m_newsAction->setVisible(true);
    if (!news.text.isEmpty())
        m_control->setNews(news);
}

void MainWindow::setNewsIcon(bool opened)
{
    m_newsAction->setIcon(QIcon(opened ? QStringLiteral(":image/image/ico_push_off.png")
                                       : QStringLiteral(":image/image/ico_push_on.png")));
}

void MainWindow::showNews()
{
    const kes::NewsItem &news = m_feed->news();
    setNewsIcon(true);
    m_options.news.date = news.date;
    m_options.news.num = news.number;
    writeConfig();
    NewsDialog dialog(this);
    dialog.setNews(news);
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
