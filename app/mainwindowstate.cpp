// The main window's side of the options (applied to the window, edited in the options dialog,
// saved through ProgramConfig), its window state in the settings store (WindowSettings), and
// the language (ProgramLanguage).
#include "app/mainwindow.h"

#include "app/configfile.h"
#include "app/newspresenter.h"
#include "app/programlanguage.h"
#include "app/shortcutbinder.h"
#include "app/toollauncher.h"
#include "app/windowsettings.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "packet/packetwidget.h"
#include "ui_mainwindow.h"
#include "widgets/windowgeometry.h"

#include <QApplication>
#include <QFile>
#include <QSplitter>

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
    if (PacketWidget *packet = m_toolWindows->builtPacket())
        packet->applyOption();
    m_connection->setRefreshInterval(m_options.develop.readInterval);
    // the keys of the options, bound afresh on every apply
    m_shortcuts->apply(m_options.shortcut.shortcuts);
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
    m_toolWindows->restoreStoredState();
}

void MainWindow::writeSettings()
{
    // After a first close the tool windows may be deleted already; they stored their state then.
    WindowSettings settings;
    const PacketWidget *packet = m_toolWindows->builtPacket();
    settings.write({saveGeometry(), saveState(0), m_splitter->saveState(), m_tools->datDir(),
                    m_tools->ctdDir(), packet != nullptr,
                    packet ? packet->saveGeometry() : QByteArray(),
                    packet ? packet->lastDir() : QString()});
    m_toolWindows->writeSettings(settings);
}

bool MainWindow::option()
{
    if (!m_config.edit())
        return false;
    applyOptions();
    writeConfig();
    return true;
}

void MainWindow::setLanguage(const QString &language, bool application)
{
    applyLanguage(language, application);
    writeConfig();
}

void MainWindow::applyLanguage(const QString &language, bool application)
{
    m_options.language = m_language.install(language);
    const bool korean = m_options.language == kes::languageKorean;
    ui->actionEnglish->setChecked(!korean);
    ui->actionKorean->setChecked(korean);
    ProgramLanguage::applyStyle(this, m_options.language, application);
    m_news->setKorean(korean);
    // The toolkit drops the language change it posts to a window that was never shown, which
    // the main window is while its constructor applies the stored language; so the window
    // retranslates itself here as well (the title is rebuilt, never appended twice).
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(this, &change);
    m_control->setLanguage(language);
    m_news->showCurrent();
}
