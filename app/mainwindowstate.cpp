// The main window's persistent state: options in config.xml, window state in the settings
// store (WindowSettings), the options dialog hand-over, and the language (ProgramLanguage).
#include "app/mainwindow.h"

#include "app/configfile.h"
#include "app/messageboxes.h"
#include "app/newspresenter.h"
#include "app/programlanguage.h"
#include "app/shortcutbinder.h"
#include "app/toollauncher.h"
#include "app/windowsettings.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "graph/graphwidget.h"
#include "options/optionsdialog.h"
#include "packet/packetwidget.h"
#include "ui_mainwindow.h"
#include "widgets/windowgeometry.h"

#include <QApplication>
#include <QFile>
#include <QSplitter>
#include <QTimer>

void MainWindow::readConfig()
{
    const QString path = ConfigFile::defaultPath();
    QString kept;
    if (ConfigFile::read(path, m_options, &kept) != ConfigFile::ReadResult::Unreadable)
        return;
    // Told once the window is up, so the constructor runs no modal loop and the text comes
    // in the language of the start. The kept file still holds the user's presets and groups.
    QTimer::singleShot(0, this,
                       [this, path, kept] { kes::reportOptionsUnreadable(this, path, kept); });
}

void MainWindow::writeConfig()
{
    const QString path = ConfigFile::defaultPath();
    if (!ConfigFile::write(path, m_options))
        kes::reportOptionsNotSaved(this, path);
}

void MainWindow::loadModelDescriptions()
{
    kes::loadDevices(m_registry, QStringLiteral(":/device/xml/"), m_options.control.tableItems,
                     false);
    kes::loadDevices(m_registry, kes::appDataPath + QStringLiteral("/externalXML"),
                     m_options.control.tableItems, true);
}

void MainWindow::applyOptions()
{
    const kes::ControlOption &c = m_options.control;
    ui->actionDecimal->setChecked(c.dec);
    ui->actionHexadecimal->setChecked(c.hex);
    ui->actionActual->setChecked(c.real);
    ui->actionTorque->setChecked(c.torque);
    ui->actionLED->setChecked(c.led);
    ui->actionPosition->setChecked(c.position);
    ui->actionVelocitySpeed->setChecked(c.velocity);
    ui->actionCurrent->setChecked(c.current);
    ui->actionLoad2->setChecked(c.load);
    ui->actionTemperature->setChecked(c.temperature);
    ui->actionVoltage->setChecked(c.voltage);
    m_control->updateView();
    if (m_packet)
        m_packet->applyOption();
    m_connection->setRefreshInterval(m_options.develop.readInterval);
    applyShortcuts();
}

// The keys of the options, bound afresh on every apply.
void MainWindow::applyShortcuts()
{
    if (!m_shortcuts)
        m_shortcuts = std::make_unique<ShortcutBinder>(
            this,
            QVector<QAction *>{ui->actionKnowbase, ui->actionScan, ui->actionConnect,
                               ui->actionOptions, ui->actionGraph, ui->actionPacket,
                               ui->actionFirmwareRecovery, ui->actionFirmwareUpdate,
                               ui->actionAbout, ui->actionLoadControlTable},
            [this](const QString &item, int value) { write(item, value); });
    m_shortcuts->apply(m_options.shortcut.shortcuts);
}

QList<QShortcut *> MainWindow::writeShortcuts() const
{
    return m_shortcuts ? m_shortcuts->writeShortcuts() : QList<QShortcut *>();
}

void MainWindow::readSettings()
{
    WindowSettings settings;
    if (!QFile::exists(ConfigFile::defaultPath())) {
        // Without config.xml this counts as a first start: forget every stored window state.
        settings.clear();
        return;
    }
    const kes::WindowState stored = settings.read();
    const QRect available = WindowSettings::availableArea();
    kes::restoreInside(this, stored.geometry, available);
    if (!stored.state.isEmpty())
        restoreState(stored.state, 0);
    if (!stored.splitter.isEmpty())
        m_splitter->restoreState(stored.splitter);
    m_tools->setDatDir(stored.datDir);
    m_tools->setCtdDir(stored.ctdDir);
    m_restoreToolWindows = true;
}

void MainWindow::writeSettings()
{
    // After a first close the tool windows may be deleted already; they stored their state then.
    WindowSettings settings;
    settings.write({saveGeometry(), saveState(0), m_splitter->saveState(), m_tools->datDir(),
                    m_tools->ctdDir(), !m_packet.isNull(),
                    m_packet ? m_packet->saveGeometry() : QByteArray(),
                    m_packet ? m_packet->lastDir() : QString()});
    if (m_graph)
        m_graph->writeSettings(settings.store());
}

bool MainWindow::option()
{
    WindowSettings settings;
    OptionsDialog dialog(m_options, settings.optionsPage(), this);
    dialog.resize(settings.optionsSize());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        m_options = dialog.options();
        applyOptions();
        writeConfig();
    }
    settings.setOptionsDialog(dialog.size(), dialog.page());
    return accepted;
}

void MainWindow::setLanguage(const QString &language, bool application)
{
    applyLanguage(language, application);
    writeConfig();
}

void MainWindow::applyProgramStyle(bool application)
{
    const QString style = ProgramLanguage::styleSheet(m_options.language);
    if (styleSheet() != style)
        setStyleSheet(style);
    // Setting the program's style sheet repolishes every widget of the program, which costs
    // more than building the window; the text changes only with the language.
    if (application && qApp->styleSheet() != style)
        qApp->setStyleSheet(style);
}

void MainWindow::applyLanguage(const QString &language, bool application)
{
    m_options.language = m_language.install(language);
    const bool korean = m_options.language == kes::languageKorean;
    ui->actionEnglish->setChecked(!korean);
    ui->actionKorean->setChecked(korean);
    applyProgramStyle(application);
    m_news->setKorean(korean);
    // The toolkit drops the language change it posts to a window that was never shown, which
    // the main window is while its constructor applies the stored language; so the window
    // retranslates itself here as well (the title is rebuilt, never appended twice).
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(this, &change);
    m_control->setLanguage(language);
    m_news->showCurrent();
}
