#include "app/mainwindow.h"

#include "app/connectionactions.h"
#include "app/maintenancetool.h"
#include "app/programmetatypes.h"
#include "app/shortcutbinder.h"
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
#include "widgets/notifymessagebox.h"
#include "widgets/waitingspinnerwidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

namespace {
const QString programVersion = QStringLiteral(KES_VERSION);
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , m_maintenanceTool(std::make_unique<MaintenanceTool>())
{
    m_feed = new UpdateFeed(programVersion, this);
    readPlatformSettings();
    kes::initResources();
    kes::registerProgramMetaTypes();
    // The options come first: the program's style sheet depends on their language and goes on
    // before the window's widgets exist, since setting it later repolishes every one of them.
    readConfig();
    applyProgramStyle(true);
    ui->setupUi(this);
    initUpdateTimer();
    initConnection();
    initCentralArea();
    initStatusBar();
    wireConnection();
    initScans();
    initToolBar();
    m_options.graph.itemNames += kes::graphItemNames;
    m_options.trigger.itemNames += kes::graphItemNames;
    m_options.shortcut.itemNames += kes::shortcutItemNames;
    loadModelDescriptions();
    applyOptions();
    readSettings();
    ui->actionDCSettings->setVisible(false);
    ui->actionDcErrorHistory->setVisible(false);
    initFeed();
    m_feed->checkForUpdates(false);
    ui->menuView->addSeparator();
    ui->menuView->addAction(ui->mainToolBar->toggleViewAction());
    // Nothing is connected yet: Connect waits for a selection, the device actions for a
    // connection.
    ui->actionConnect->setEnabled(false);
    m_actions->showDevice(nullptr);
    ui->actionExit->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    ui->actionExit->setShortcutVisibleInContextMenu(true);
    m_feed->fetchTutorials();
    m_feed->fetchNews();
    ui->menuTest->menuAction()->setVisible(false);
    applyLanguage(m_options.language, true);
    initSpinner();
}

MainWindow::~MainWindow()
{
    // The window stops listening before the worker thread is asked to quit.
    disconnect(m_connection, nullptr, this, nullptr);
    m_connection->shutDown();
    // The device records are the window's own; the tree that points at them goes first.
    clearDevices();
    // The graph and packet windows are parentless windows of their own (the packet window with
    // a port thread); they are ours even when this window goes without being closed.
    delete m_graph;
    delete m_packet;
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
    retranslateToolBar();
    retranslateStateTexts();
    setWindowTitle(windowTitle() + QStringLiteral(" - v") + programVersion);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_graph)
        m_graph->close();
    if (m_packet)
        m_packet->close();
    emit closed();
    emit kes_stopUpdate();
    m_updateTimer->stop();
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
