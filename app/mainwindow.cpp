#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/aboutfirmwaredialog.h"
#include "app/connectionactions.h"
#include "app/maintenancetool.h"
#include "app/newspresenter.h"
#include "app/programmetatypes.h"
#include "app/serverlists.h"
#include "app/shortcutbinder.h"
#include "app/startup.h"
#include "app/statusindicators.h"
#include "app/updatefeed.h"
#include "comm/kescomm.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "discovery/devicelistwidget.h"
#include "graph/graphwidget.h"
#include "packet/packetwidget.h"
#include "resources/kesresources.h"
#include "ui_mainwindow.h"
#include "widgets/backingstore.h"
#include "widgets/notifymessagebox.h"
#include "widgets/pictureicon.h"
#include "widgets/waitingspinnerwidget.h"
#include "widgets/weblink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

namespace {
const QString programVersion = QStringLiteral(KES_VERSION);
const QString manualPath =
    QStringLiteral("/docs/%1/software/kestrix/kestrix_quillon2/?utm_source=kes_quillon2&"
                   "utm_medium=link");

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , m_config(this)
    , m_maintenanceTool(std::make_unique<MaintenanceTool>())
{
    m_feed = new UpdateFeed(programVersion, this);
    m_config.readPlatformSettings();
    m_maintenanceTool->setProgramName(platform().maintenanceTool);
    m_feed->setServer(platform().applicationServer);
    kes::initResources();
    kes::registerProgramMetaTypes();
    // The options come first: the program's style sheet depends on their language and goes on
    // before the window's widgets exist, since setting it later repolishes every one of them.
    m_config.read();
    ProgramLanguage::applyStyle(this, m_options.language, true);
    ui->setupUi(this);
    kes::setActionPictures(this);
    initConnection();
    initCentralArea();
    initToolBar();
    initStatusBar();
    wireConnection();
    initScans();
    m_options.graph.itemNames += kes::graphItemNames;
    m_options.trigger.itemNames += kes::graphItemNames;
    m_options.shortcut.itemNames += kes::shortcutItemNames;
    m_shortcuts = std::make_unique<ShortcutBinder>(
        this,
        QVector<QAction *>{ui->actionKnowbase, ui->actionScan, ui->actionConnect, ui->actionOptions,
                           ui->actionGraph, ui->actionPacket, ui->actionFirmwareRecovery,
                           ui->actionFirmwareUpdate, ui->actionAbout, ui->actionLoadControlTable},
        [this](const QString &item, int value) { write(item, value); });
    applyOptions();
    readSettings();
    ui->actionDCSettings->setVisible(false);
    ui->actionDcErrorHistory->setVisible(false);
    initFeed();
    // The server's lists are asked for once the first frame is drawn: the network stack that
    // the first request loads, its plug-ins, name look-ups and threads are nothing the window
    // needs to be shown.
    kes::afterFirstFrame(m_feed, [feed = m_feed] {
        feed->checkForUpdates(false);
        feed->fetchTutorials();
        feed->fetchNews();
    });
    ui->menuView->addSeparator();
    ui->menuView->addAction(ui->mainToolBar->toggleViewAction());
    // Nothing is connected yet: Connect waits for a selection, the device actions for a
    // connection.
    ui->actionConnect->setEnabled(false);
    m_actions->showDevice(nullptr);
    ui->actionExit->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    ui->actionExit->setShortcutVisibleInContextMenu(true);
    ui->menuTest->menuAction()->setVisible(false);
    applyLanguage(m_options.language, true);
    initSpinner();
}

MainWindow::~MainWindow()
{
    // Past this body the object is only a QMainWindow, while its children (the connection, the
    // operations, the tools, the tree and the panel) go only after it and report to its slots
    // and lambdas: nothing of the window's own may reach it any more.
    const QList<QObject *> sources = findChildren<QObject *>();
    for (QObject *source : sources)
        disconnect(source, nullptr, this, nullptr);
    // The presenter stops listening too before the worker thread is asked to quit.
    disconnect(m_connection, nullptr, m_presenter, nullptr);
    m_connection->shutDown();
    // The device records are the window's own; the tree that points at them goes first.
    clearDevices();
    // The graph and packet windows have no parent; they go with this window even when it was
    // never closed.
    delete m_toolWindows;
    ui.reset();
}

QString MainWindow::version()
{
    return programVersion;
}

QString MainWindow::buildStamp()
{
    return QStringLiteral("%1, %2").arg(QStringLiteral(__DATE__), QStringLiteral(__TIME__));
}

void MainWindow::initSpinner()
{
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->useProgramLook();
}

void MainWindow::startSpinner()
{
    if (m_spinner)
        m_spinner->start();
}

void MainWindow::stopSpinner()
{
    if (m_spinner)
        m_spinner->stop();
}

void MainWindow::showMessage(QString message)
{
    NotifyMessageBox::showMessage(message, font(), this);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A maximized or full-screen window is painted at a size its platform gives it later.
    if (!event->spontaneous() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        kes::commitBackingStoreWhenExposed(this);
    QTimer::singleShot(0, this, &MainWindow::showEventHelper);
}

void MainWindow::showEventHelper()
{
    m_options.appVersion = programVersion;
    m_options.appBuildDate = buildStamp();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::LanguageChange) {
        QMainWindow::changeEvent(event);
        return;
    }
    ui->retranslateUi(this);
    m_toolBar->retranslate();
    m_actions->retranslate(isConnected());
    // the texts that the form's retranslation has reset to their idle state
    m_status->retranslate();
    setWindowTitle(windowTitle() + QStringLiteral(" - v") + programVersion);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_toolWindows->closeAll();
    emit closed();
    emit kes_stopUpdate();
    m_presenter->stopCycleTimes();
    writeConfig();
    writeSettings();
    clearDevices();
    QMainWindow::closeEvent(event);
}

void MainWindow::on_actionExit_triggered()
{
    // Leaves without the close steps: neither config.xml nor the window state is written.
    QCoreApplication::quit();
}

// --- news, manual and About ----------------------------------------------------------------

void MainWindow::initFeed()
{
    m_news =
        new NewsPresenter(m_feed, m_maintenanceTool.get(), m_toolBar->action(ToolBarActions::News),
                          m_control, &m_options.news, this);
    connect(m_news, &NewsPresenter::newsOpened, this, &MainWindow::writeConfig);
}

void MainWindow::on_actionKnowbase_triggered()
{
    const QString language =
        m_options.language == kes::languageKorean ? QStringLiteral("kr") : QStringLiteral("en");
    kes::openUrl(kes::serverUrl(platform().manualServer, manualPath.arg(language)));
}

void MainWindow::on_actionAbout_triggered()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::on_actionAboutFirmware_triggered()
{
    AboutFirmwareDialog dialog(&registry(), this);
    dialog.exec();
}
