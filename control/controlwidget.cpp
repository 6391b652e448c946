/*
 * Builds the device panel: the constructor shows only the start page, and the first call to
 * tableWidget() adds the table and easy pages, builds the table page and hands it what the panel
 * was given meanwhile (operations, the graph-running check, pending view and enabled requests).
 * Signals of the table page come back as item values, which writeData turns into 1-, 2- or 4-byte
 * write signals, one per device or group member. connectRequests routes those signals to the
 * connection, writes only while a device is shown, and clears whenever a connection is set.
 * setDevice builds and enables the table page and brings it forward only while m_pageIndex is
 * still 0.
 */
#include "control/controlwidget.h"

#include "connection/deviceconnection.h"
#include "control/panelrules.h"
#include "control/startwidget.h"
#include "control/tablewidget.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/devicestore.h"
#include "devmodel/itemnames.h"

#include "ui_controlwidget.h"

#include <QEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

ControlWidget::ControlWidget(const kes::ModelRegistry *registry, kes::ControlOption *control,
                             kes::GroupOption *group, int writeInterval, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ControlWidget>())
    , m_registry(registry)
    , m_control(control)
    , m_group(group)
    , m_writeInterval(writeInterval)
{
    // The timer starts before the default clock reads it, so results are timed from construction;
    // setClock falls back to this same lambda.
    m_monotonic.start();
    m_clock = [this] { return m_monotonic.elapsed(); };
    ui->setupUi(this);
    setObjectName(QStringLiteral("controlWidget"));
    // the pages show through their scroll areas
    ui->startScrollArea->viewport()->setAutoFillBackground(false);
    ui->startContents->setAutoFillBackground(false);
    m_start = new StartWidget(ui->startContents);
    ui->startLayout->addWidget(m_start);
    connectRequests();
    // The start tab is in front and the tab bar is hidden, so setDevice is what brings the table
    // page forward.
    ui->tabWidget->setCurrentWidget(ui->startTab);
    ui->tabWidget->tabBar()->hide();
}

namespace {

// A page of the panel: its contents scroll, and show through the scroll area as the start
// page's do.
QVBoxLayout *addPage(QTabWidget *tabs, const QString &name, const QString &title)
{
    // The page has no parent here; addTab reparents it into the tab widget.
    auto *page = new QWidget;
    page->setObjectName(name + QLatin1String("Tab"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(page);
    area->setObjectName(name + QLatin1String("ScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    // A resizable area lets the contents take the full width and scroll only vertically when
    // taller.
    area->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(name + QLatin1String("Contents"));
    auto *layout = new QVBoxLayout(contents);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    area->setWidget(contents);
    area->viewport()->setAutoFillBackground(false);
    contents->setAutoFillBackground(false);
    pageLayout->addWidget(area);
    tabs->addTab(page, title);
    // The caller fills the contents layout; its parentWidget() is the scrolled contents, which
    // tableWidget() uses as the table's parent.
    return layout;
}

} // namespace

// The table and easy pages stay behind the start page until a device is selected; they are
// added then, in their order after it.
void ControlWidget::addDevicePages()
{
    // Idempotent: a second call would otherwise add a second pair of tabs.
    if (m_tableTab)
        return;
    m_tableLayout = addPage(ui->tabWidget, QStringLiteral("table"), tr("Control Table"));
    // Read before the easy page is added, while the table page is still the last tab.
    m_tableTab = ui->tabWidget->widget(ui->tabWidget->count() - 1);
    addPage(ui->tabWidget, QStringLiteral("easy"), tr("Easy Mode"));
    // Disabled until setDevice enables it.
    ui->tabWidget->setTabEnabled(ui->tabWidget->indexOf(m_tableTab), false);
}

void ControlWidget::retranslatePages()
{
    ui->retranslateUi(this);
    if (!m_tableTab)
        return;
    // Indices 1 and 2 rely on the start tab being index 0 and on addDevicePages adding table then
    // easy; retranslateUi only covers the tabs from the form.
    ui->tabWidget->setTabText(1, tr("Control Table"));
    ui->tabWidget->setTabText(2, tr("Easy Mode"));
}

ControlWidget::~ControlWidget() = default;

// The table page with its header, editor pages and dial is most of the panel's widgets, and
// nothing shows it before a device is selected; it is built then, with what the panel was
// given meanwhile.
TableWidget *ControlWidget::tableWidget()
{
    if (m_table)
        return m_table;
    addDevicePages();
    m_table = new TableWidget(m_control, m_group, m_writeInterval, m_tableLayout->parentWidget());
    m_tableLayout->addWidget(m_table);
    connectTablePage();
    // A new page is given null error items explicitly, which is why setErrorCodeItem can skip
    // clearing before the page exists.
    m_table->setErrorCodeItem(nullptr);
    m_table->setErrorStatusItem(nullptr);
    if (m_operations)
        m_table->setOperations(m_operations);
    // An empty std::function converts to false, so an unset check is not passed on.
    if (m_graphRunning)
        m_table->setGraphRunning(m_graphRunning);
    // Requests made before the page existed are replayed once, in the same order as the
    // forwarders.
    if (m_viewRequested)
        m_table->updateView();
    if (m_enabledRequested)
        m_table->updateEnabled();
    return m_table;
}

void ControlWidget::connectTablePage()
{
    TableWidget *t = m_table;
    connect(t, &TableWidget::changeMode, this, &ControlWidget::changeMode);
    connect(t, &TableWidget::torqueToggleChanged, this,
            [this](bool on) { writeNamed(kes::itemTorqueEnable, on ? 1 : 0); });
    connect(t, &TableWidget::ledToggleChanged, this,
            [this](bool on) { writeNamed(kes::itemLed, on ? 1 : 0); });
    connect(t, &TableWidget::dialPosChanged, this, &ControlWidget::onDialPosChanged);
    connect(t, &TableWidget::joypadPosChanged, this, &ControlWidget::onJoypadPosChanged);
    connect(t, &TableWidget::clearErrorCode, this, &ControlWidget::clearErrorCode);
    connect(t, &TableWidget::writeData, this, &ControlWidget::writeData);
    connect(t, &TableWidget::changeColor, this, &ControlWidget::changeColor);
    connect(this, &ControlWidget::torqueChanged, t, &TableWidget::onTorqueChanged);
    connect(this, &ControlWidget::mateTorqueChanged, t, &TableWidget::onMateTorqueChanged);
    connect(this, &ControlWidget::lockChanged, t, &TableWidget::onLockChanged);
    connect(this, &ControlWidget::gearRatioChanged, t, &TableWidget::onGearRatioChanged);
    connect(this, &ControlWidget::ledChanged, t, &TableWidget::onLedChanged);
    connect(this, &ControlWidget::ledColorChanged, t, &TableWidget::onLedColorChanged);
    connect(this, &ControlWidget::modeChanged, t, &TableWidget::onModeChanged);
    connect(this, &ControlWidget::shutdownChanged, t, &TableWidget::onShutdownChanged);
    connect(this, &ControlWidget::type3Changed, t, &TableWidget::onType3Changed);
}

void ControlWidget::setConnection(DeviceConnection *connection)
{
    // Every signal from the old connection to this panel is cut, so its late results cannot reach
    // the new device.
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    // With no connection, sendWrite and the clear handler drop every request.
    if (!connection)
        return;
    connect(connection, &DeviceConnection::graphReadCompleted, this,
            &ControlWidget::onGraphReadCompleted);
    connect(connection, &DeviceConnection::updateCompleted, this,
            &ControlWidget::onUpdateCompleted);
    connect(connection, &DeviceConnection::stateChanged, this, &ControlWidget::onStateChanged);
    connect(connection, &DeviceConnection::connectFailed, this,
            &ControlWidget::onKesConnectionFailed);
    connect(connection, &DeviceConnection::write1ByteCompleted, this,
            &ControlWidget::onWrite1ByteCompleted);
    connect(connection, &DeviceConnection::write2ByteCompleted, this,
            &ControlWidget::onWrite2ByteCompleted);
    connect(connection, &DeviceConnection::write4ByteCompleted, this,
            &ControlWidget::onWrite4ByteCompleted);
}

// The panel's requests go to its connection: writes as ordinary writes (the system flag stays
// here), and only while the panel shows a device.
void ControlWidget::connectRequests()
{
    connect(this, &ControlWidget::write1Byte, this,
            [this](uchar id, ushort address, uchar value, const QString &version, bool) {
                sendWrite(id, address, 1, value, version);
            });
    connect(this, &ControlWidget::write2Byte, this,
            [this](uchar id, ushort address, ushort value, const QString &version, bool) {
                sendWrite(id, address, 2, value, version);
            });
    connect(this, &ControlWidget::write4Byte, this,
            [this](uchar id, ushort address, uint value, const QString &version, bool) {
                sendWrite(id, address, 4, value, version);
            });
    connect(this, &ControlWidget::kes_clear, this, [this](uchar id, uchar param) {
        // Clears need only a connection, not a shown device.
        if (m_connection)
            m_connection->clear(id, param);
    });
}

void ControlWidget::sendWrite(uchar id, ushort address, int width, quint32 value,
                              const QString &version)
{
    if (m_device && m_connection)
        m_connection->write(id, address, width, value, kes::protocolOf(version));
}

void ControlWidget::setOperations(DeviceOperations *operations)
{
    m_operations = operations;
    if (TableWidget *table = builtTable())
        table->setOperations(operations);
}

void ControlWidget::setClock(Clock clock)
{
    // Passing an empty clock restores the elapsed-time default instead of leaving m_clock
    // uncallable.
    m_clock = clock ? std::move(clock) : Clock([this] { return m_monotonic.elapsed(); });
}

void ControlWidget::setGraphRunning(std::function<bool()> running)
{
    m_graphRunning = std::move(running);
    if (TableWidget *table = builtTable())
        table->setGraphRunning(m_graphRunning);
}

// --- the shown device -------------------------------------------------------------------------

void ControlWidget::setDevice(kes::ModelInfo *model, kes::DeviceInfo *device)
{
    m_model = model;
    m_device = device;
    if (device) {
        // The connected flag is taken from the connection at selection; firstUpdate makes the next
        // accepted refresh derive with Derivation::Initial.
        device->connected = m_connection && m_connection->isConnected();
        device->firstUpdate = true;
    }
    // Builds the table page on the first device.
    tableWidget()->setDevice(model, device);
    ui->tabWidget->setTabEnabled(ui->tabWidget->indexOf(m_tableTab), true);
    // Example: the first device finds m_pageIndex 0, setCurrentWidget fires currentChanged(1) with
    // m_device already set, so m_pageIndex becomes 1 and later devices keep whatever page the user
    // has.
    if (m_pageIndex == 0)
        ui->tabWidget->setCurrentWidget(m_tableTab);
    updateErrorItems();
}

void ControlWidget::clearDevice()
{
    m_model = nullptr;
    m_device = nullptr;
    // The pages, their enabled state and m_pageIndex stay as they were; only the page's own device
    // is cleared.
    if (TableWidget *table = builtTable())
        table->clearDevice();
}

void ControlWidget::on_tabWidget_currentChanged(int index)
{
    // Changes while no device is shown are ignored, so the start page in front never counts as the
    // user's choice.
    if (m_device)
        m_pageIndex = index;
}

// --- forwarders -------------------------------------------------------------------------------

// View and enabling follow the options and the connection; a page not built yet takes them when
// it is built. Without a page there is no device, so no rows to colour or group.
void ControlWidget::updateView()
{
    // Remembered so that a page built later still gets it.
    m_viewRequested = true;
    if (TableWidget *table = builtTable())
        table->updateView();
}

void ControlWidget::updateEnabled()
{
    m_enabledRequested = true;
    if (TableWidget *table = builtTable())
        table->updateEnabled();
}

void ControlWidget::updateRowColors()
{
    if (TableWidget *table = builtTable())
        table->updateRowColors();
}

void ControlWidget::groupItems()
{
    if (TableWidget *table = builtTable())
        table->groupItems();
}

void ControlWidget::ungroupItems()
{
    if (TableWidget *table = builtTable())
        table->ungroupItems();
}

void ControlWidget::updateErrorItems()
{
    // A model lacking the item, or no model, gives null, which clears the header's item.
    setErrorCodeItem(m_model ? m_model->itemsByName.value(kes::itemErrorCode) : nullptr);
    setErrorStatusItem(m_model ? m_model->itemsByName.value(kes::itemHardwareErrorStatus)
                               : nullptr);
}

// A page built later starts without error items, so clearing them needs no page.
void ControlWidget::setErrorCodeItem(const kes::Item *item)
{
    // A non-null item builds the page; a null one only reaches a page that already exists.
    if (item || builtTable())
        tableWidget()->setErrorCodeItem(item);
}

void ControlWidget::showErrorCode(const kes::Item *item)
{
    // Unlike the setters, showing always builds the page.
    tableWidget()->showErrorCode(item);
}

void ControlWidget::setErrorStatusItem(const kes::Item *item)
{
    if (item || builtTable())
        tableWidget()->setErrorStatusItem(item);
}

void ControlWidget::showErrorStatus(const kes::Item *item)
{
    tableWidget()->showErrorStatus(item);
}

void ControlWidget::setLanguage(const QString &language)
{
    m_start->setLanguage(language);
}

QString ControlWidget::language() const
{
    return m_start->language();
}

void ControlWidget::setNews(const kes::NewsItem &news)
{
    m_start->setNews(news);
}

void ControlWidget::setTutorials(const kes::TutorialList &tutorials)
{
    m_start->setTutorials(tutorials);
}

void ControlWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Language changes are handled entirely here and not passed to QWidget.
        retranslatePages();
        return;
    }
    QWidget::changeEvent(event);
}

// --- writes -----------------------------------------------------------------------------------

void ControlWidget::writeData(const kes::Item *item, int value)
{
    // Items of any other width are dropped, as are writes without a shown device.
    if (!m_device || !item || (item->length != 1 && item->length != 2 && item->length != 4))
        return;
    QList<const kes::DeviceInfo *> targets;
    if (m_device->isGroup) {
        // For a group each member gets its own write, with its own ID and protocol version text.
        for (const kes::DeviceInfo *member : DeviceStore::membersOf(m_device))
            targets.append(member);
    } else {
        targets.append(m_device);
    }
    // The flag travels with the signal but connectRequests' handlers ignore it.
    const bool system = item->system != 0;
    for (const kes::DeviceInfo *target : targets) {
        const uchar id = uchar(target->id);
        const QString version = kes::protocolText(target->protocolVersion);
        switch (item->length) {
        case 1:
            // The cast keeps the low byte: 300 written to a 1-byte item sends 44; -1 to a 2-byte
            // item sends 65535.
            emit write1Byte(id, item->address, uchar(value), version, system);
            break;
        case 2:
            emit write2Byte(id, item->address, ushort(value), version, system);
            break;
        default:
            emit write4Byte(id, item->address, uint(value), version, system);
            break;
        }
    }
}

void ControlWidget::writeNamed(const QString &name, int value)
{
    if (m_model)
        writeData(m_model->itemsByName.value(name), value);
}

void ControlWidget::changeColor(QColor color)
{
    if (!m_model)
        return;
    // Three separate writes, each sent to every target; a missing channel item is skipped without
    // stopping the others.
    writeNamed(kes::itemLedRed, color.red());
    writeNamed(kes::itemLedGreen, color.green());
    writeNamed(kes::itemLedBlue, color.blue());
}

void ControlWidget::onDialPosChanged(int value)
{
    // The dial's value goes to the goal position item.
    if (m_device)
        writeNamed(kes::itemGoalPosition, value);
}

void ControlWidget::onJoypadPosChanged(QString mode_name, float value)
{
    if (!m_model)
        return;
    const kes::Item *item = m_model->itemsByName.value(kes::joypadItemName(mode_name));
    // The item is chosen by the mode name and the value converted by kes::joypadValue from the
    // item and model; a mode with no item writes nothing.
    if (item)
        writeData(item, kes::joypadValue(*item, *m_model, double(value)));
}

void ControlWidget::changeMode(QString mode_name)
{
    if (!m_model)
        return;
    // Only the first mode with the name is applied; an unknown name writes nothing.
    for (const kes::ModelMode &mode : qAsConst(m_model->modes)) {
        if (mode.name != mode_name)
            continue;
        for (const auto &write : kes::modeWrites(*m_model, mode.set))
            writeData(m_model->itemsByAddress.value(write.first), write.second);
        return;
    }
}

void ControlWidget::clearErrorCode()
{
    // A negative ID sends no clear, so the uchar cast never wraps.
    if (m_device && m_device->id >= 0)
        emit kes_clear(uchar(m_device->id), 2);
}
