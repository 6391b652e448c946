// The main window's persistent state: options in config.xml, window state in the settings
// store, the options dialog hand-over, and the language.
#include "app/mainwindow.h"

#include "app/configfile.h"
#include "app/messageboxes.h"
#include "app/toollauncher.h"
#include "app/updatefeed.h"
#include "app/widgets/windowgeometry.h"
#include "connection/deviceconnection.h"
#include "control/controlwidget.h"
#include "devmodel/constants.h"
#include "devmodel/modelregistry.h"
#include "graph/graphwidget.h"
#include "options/optionsdialog.h"
#include "packet/packetwidget.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

namespace {
const QString organisation = QStringLiteral("Velmora");
const QString application = QStringLiteral("KestrixQuillon2");
// Each family list ends in a Hangul font that Debian packages (fonts-nanum), so Korean texts
// (and the "한국어" menu entry in English) are drawn where the first family has no Hangul.
const QString koreanStyle =
    QStringLiteral("QWidget { font-family: 'Malgun Gothic', NanumGothic; }");
const QString englishStyle = QStringLiteral("QWidget { font-family: Roboto, NanumGothic; }");

// Window state lives in the platform's native settings store.
QSettings *openSettings(QObject *parent)
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, application,
                         parent);
}

QRect availableScreenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect();
}
} // namespace

void MainWindow::readConfig()
{
    const QString path = ConfigFile::defaultPath();
    QString kept;
    if (ConfigFile::read(path, m_options, &kept) != ConfigFile::ReadResult::Unreadable)
        return;
    // Told once the window is up, so the constructor runs no modal loop and the text comes
    // in the language of the start. The kept file still holds the user's presets and groups.
    QTimer::singleShot(0, this, [this, path, kept] {
        const QString text =
            kept.isEmpty()
                ? tr("The options file could not be read, so the options start afresh.\n"
                     "The unreadable file could not be kept aside and will be replaced when "
                     "the options are next saved:\n%1")
                      .arg(QDir::toNativeSeparators(path))
                : tr("The options file could not be read, so the options start afresh.\n"
                     "The unreadable file has been kept as:\n%1")
                      .arg(QDir::toNativeSeparators(kept));
        kes::mainWindowNotice(this, QMessageBox::Warning, text);
    });
}

void MainWindow::writeConfig()
{
    const QString path = ConfigFile::defaultPath();
    if (!ConfigFile::write(path, m_options))
        kes::mainWindowNotice(
            this, QMessageBox::Warning,
            tr("The options could not be saved to:\n%1").arg(QDir::toNativeSeparators(path)));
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
    m_packet->applyOption();
    emit kes_setUpdateInterval(m_options.develop.readInterval);
    applyShortcuts();
}

void MainWindow::readSettings()
{
    std::unique_ptr<QSettings> settings(openSettings(nullptr));
    if (!QFile::exists(ConfigFile::defaultPath())) {
        // Without config.xml this counts as a first start: forget every stored window state.
        settings->clear();
        return;
    }
    const QRect available = availableScreenRect();
    settings->beginGroup(QStringLiteral("mainWindow"));
    kes::restoreInside(this, settings->value(QStringLiteral("geometry")).toByteArray(), available);
    const QByteArray state = settings->value(QStringLiteral("state")).toByteArray();
    if (!state.isEmpty())
        restoreState(state, 0);
    const QByteArray splitter = settings->value(QStringLiteral("splitterSizes")).toByteArray();
    if (!splitter.isEmpty())
        m_splitter->restoreState(splitter);
    m_tools->setDatDir(settings->value(QStringLiteral("datDir")).toString());
    m_tools->setCtdDir(settings->value(QStringLiteral("ctdDir")).toString());
    settings->endGroup();

    settings->beginGroup(QStringLiteral("packet"));
    kes::restoreInside(m_packet, settings->value(QStringLiteral("geometry")).toByteArray(),
                       available);
    m_packet->setLastDir(settings->value(QStringLiteral("dir")).toString());
    settings->endGroup();

    m_graph->readSettings(*settings, available);
}

void MainWindow::writeSettings()
{
    std::unique_ptr<QSettings> settings(openSettings(nullptr));
    settings->beginGroup(QStringLiteral("mainWindow"));
    settings->setValue(QStringLiteral("geometry"), saveGeometry());
    settings->setValue(QStringLiteral("state"), saveState(0));
    settings->setValue(QStringLiteral("splitterSizes"), m_splitter->saveState());
    settings->setValue(QStringLiteral("datDir"), m_tools->datDir());
    settings->setValue(QStringLiteral("ctdDir"), m_tools->ctdDir());
    settings->endGroup();
    // After a first close the tool windows may be deleted already; they stored their state then.
    if (m_packet) {
        settings->beginGroup(QStringLiteral("packet"));
        settings->setValue(QStringLiteral("geometry"), m_packet->saveGeometry());
        settings->setValue(QStringLiteral("dir"), m_packet->lastDir());
        settings->endGroup();
    }
    if (m_graph)
        m_graph->writeSettings(*settings);
}

bool MainWindow::option()
{
    std::unique_ptr<QSettings> settings(openSettings(nullptr));
    settings->beginGroup(QStringLiteral("options"));
    const QSize size = settings->value(QStringLiteral("size"), QSize(800, 600)).toSize();
    const int page = settings->value(QStringLiteral("type"), 0).toInt();

    OptionsDialog dialog(m_options, page, this);
    dialog.resize(size);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        m_options = dialog.options();
        applyOptions();
        writeConfig();
    }
    settings->setValue(QStringLiteral("size"), dialog.size());
    settings->setValue(QStringLiteral("type"), dialog.page());
    settings->endGroup();
    return accepted;
}

void MainWindow::on_actionOptions_triggered()
{
    option();
}

bool MainWindow::checkScanOptions(QString &message) const
{
    const kes::ScanOption &scan = m_options.scan;
    auto append = [&message](const QString &line) {
        if (!message.isEmpty())
            message += QLatin1Char('\n');
        message += line;
    };
    if (scan.protocols.isEmpty())
        append(tr("Protocol version is not set."));
    if (scan.ports.isEmpty())
        append(tr("Port is not set."));
    if (scan.baudrates.isEmpty())
        append(tr("Baudrate is not set."));
    return !scan.protocols.isEmpty() && !scan.ports.isEmpty() && !scan.baudrates.isEmpty();
}

void MainWindow::startUpdate(int interval)
{
    m_connection->startRefresh(m_currentDevice, interval);
}

bool MainWindow::loadTranslator(QTranslator &translator, const QString &name)
{
    QCoreApplication::removeTranslator(&translator);
    if (!translator.load(QStringLiteral(":lang/lang/") + name + QStringLiteral(".qm")))
        return false;
    QCoreApplication::installTranslator(&translator);
    return true;
}

void MainWindow::setLanguage(const QString &language, bool application)
{
    applyLanguage(language, application);
    writeConfig();
}

void MainWindow::applyLanguage(const QString &language, bool application)
{
    const bool korean = language == kes::languageKorean;
    loadTranslator(m_translator,
                   korean ? QStringLiteral("quillon_ko") : QStringLiteral("quillon_en"));
    loadTranslator(m_qtTranslator, korean ? QStringLiteral("qt_ko") : QStringLiteral("qt_en"));
    m_options.language = korean ? kes::languageKorean : kes::languageEnglish;
    ui->actionEnglish->setChecked(!korean);
    ui->actionKorean->setChecked(korean);
    const QString &style = korean ? koreanStyle : englishStyle;
    setStyleSheet(style);
    if (application)
        qApp->setStyleSheet(style);
    m_feed->setKorean(korean);
    // The toolkit drops the language change it posts to a window that was never shown, which
    // the main window is while its constructor applies the stored language; so the window
    // retranslates itself here as well (the title is rebuilt, never appended twice).
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(this, &change);

    const kes::NewsItem &news = m_feed->news();
    m_newsAction->setToolTip(news.title);
    m_control->setLanguage(language);
    if (!m_feed->tutorials().isEmpty())
        m_control->setTutorials(m_feed->tutorials());
    if (!news.text.isEmpty())
        m_control->setNews(news);
}

void MainWindow::on_actionEnglish_triggered()
{
    setLanguage(kes::languageEnglish, false);
}

void MainWindow::on_actionKorean_triggered()
{
    setLanguage(kes::languageKorean, false);
}
