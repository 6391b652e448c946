// The main window's side of the downloaded lists (shown by its NewsPresenter), the platform
// settings, the About dialogs and the online manual.
#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/aboutfirmwaredialog.h"
#include "app/maintenancetool.h"
#include "app/newspresenter.h"
#include "app/serverlists.h"
#include "app/updatefeed.h"
#include "comm/deviceconstants.h"
#include "devmodel/constants.h"
#include "diagnosis/ctdfile.h"
#include "widgets/weblink.h"

#include <QAction>
#include <QSettings>

namespace {
// The manual page path; its %1 is filled with the language code chosen in
// on_actionKnowbase_triggered.
const QString manualPath =
    QStringLiteral("/docs/%1/software/kestrix/kestrix_quillon2/?utm_source=kes_quillon2&"
                   "utm_medium=link");
} // namespace

// All platform values come from one settings store opened once here; the file key and device
// constants are set globally, and the tool name and server go to the maintenance tool and the
// feed.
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
    m_news = new NewsPresenter(m_feed, m_maintenanceTool.get(), m_newsAction, m_control,
                               &m_options.news, this);
    // Each opening of the news writes the configuration.
    connect(m_news, &NewsPresenter::newsOpened, this, &MainWindow::writeConfig);
}

void MainWindow::showNews()
{
    m_news->showNews();
}

void MainWindow::on_actionKnowbase_triggered()
{
    // Korean selects kr; every other language falls back to en.
    const QString language =
        m_options.language == kes::languageKorean ? QStringLiteral("kr") : QStringLiteral("en");
    kes::openUrl(kes::serverUrl(m_platform.manualServer, manualPath.arg(language)));
}

void MainWindow::on_actionAbout_triggered()
{
    // Modal and on the stack: the dialog lives only until exec returns.
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::on_actionAboutFirmware_triggered()
{
    AboutFirmwareDialog dialog(&m_registry, this);
    dialog.exec();
}
