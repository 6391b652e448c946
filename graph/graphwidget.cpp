// The graph window: its form, plot scene, device binding, window settings, capture and
// closing. Start, stop, sampling and the periodic refresh are in graphsampling.cpp.
#include "graph/graphwidget.h"

#include "connection/deviceconnection.h"
#include "devmodel/constants.h"
#include "graph/kescurve.h"
#include "graph/keslegenditem.h"
#include "graph/kesplot.h"
#include "graph/kestimescaledraw.h"
#include "graph/keszoomer.h"
#include "widgets/datafiles.h"
#include "widgets/windowgeometry.h"

#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Icon the start button is built with.
const QString playIcon = QStringLiteral(":/image/image/ic_play_arrow_24px.png");
const QString stopIcon = QStringLiteral(":image/image/ic_stop_24px.png");

// Style sheet for the whole window; set on the GraphWidget, it cascades to every QPushButton
// inside it. The toolbar buttons are flat, turn blue under the pointer, darker blue while pressed,
// and gray text when disabled.
const char *const windowStyle =
    "QPushButton { border: none; background: transparent; color: black; font: 14px; "
    "padding: 6px; border-radius: 5px; }\n"
    "QPushButton:disabled { background: transparent; color: gray; }\n"
    "QPushButton:hover { background: #1E88E5; color: white; }\n"
    "QPushButton:pressed { background: #1976D2; color: white; }";

// Makes one fixed-size, icon-only toolbar button owned by the given parent. The object name is
// what findChild and style sheets can address it by. It carries no text, so the tool tips set in
// retranslate are its only label.
QPushButton *toolButton(QWidget *parent, const char *name, const QString &icon)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setMinimumHeight(30);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

} // namespace

// Order matters here. The recorder must exist before buildForm, because buildForm ends in
// retranslate, which reads the recorder's log path. buildPlot needs the form's "mainLayout" and
// hands the recorder to the readout. initAxes runs once the plot exists.
GraphWidget::GraphWidget(const kes::ModelRegistry *registry, kes::Options *options, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_options(options)
{
    setObjectName(QStringLiteral("GraphWidget"));
    m_recorder = new GraphRecorder(options, this);
    // The log path is part of the window title, so the title is rebuilt whenever logging starts or
    // stops.
    connect(m_recorder, &GraphRecorder::loggingChanged, this, &GraphWidget::retranslate);
    connect(m_recorder, &GraphRecorder::logOpenFailed, this, &GraphWidget::onLogOpenFailed);
    // The recorder's three log signals are relayed signal to signal as this widget's own, for
    // whoever connects the file logger.
    connect(m_recorder, &GraphRecorder::log_start, this, &GraphWidget::log_start);
    connect(m_recorder, &GraphRecorder::log_stop, this, &GraphWidget::log_stop);
    connect(m_recorder, &GraphRecorder::log_log, this, &GraphWidget::log_log);
    buildForm();
    buildPlot();
    initAxes();
    // Stays disabled until onKesConnectionSucceed finds a device the graph can sample.
    m_startButton->setEnabled(false);
    m_refreshTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_refreshTimer, &QTimer::timeout, this, &GraphWidget::onRefreshTimer);
}

GraphWidget::~GraphWidget()
{
    // Curves left out of the last run are detached, so the plot no longer owns them.
    for (CurveSlot &s : m_slots)
        if (!s.curve->plot())
            delete s.curve;
    m_refreshTimer.stop();
}

void GraphWidget::buildForm()
{
    // Default size only; readSettings may replace it with the saved geometry.
    resize(1024, 600);
    setWindowIcon(QIcon(QStringLiteral(":/image/image/ico_graph.png")));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setStyleSheet(QLatin1String(windowStyle));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *toolFrame = new QFrame(this);
    toolFrame->setObjectName(QStringLiteral("toolFrame"));
    toolFrame->setFrameShape(QFrame::NoFrame);
    // The toolbar frame gets its own white background; the window style sheet styles only buttons.
    toolFrame->setStyleSheet(QStringLiteral("QFrame\n{\n\tbackground: white;\n}"));
    auto *horizontalLayout = new QHBoxLayout(toolFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    // Buttons appear left to right in the order of the list below, and the stretch after them
    // keeps them packed at the left edge.
    m_startButton = toolButton(toolFrame, "startButton", playIcon);
    m_zoomResetButton = toolButton(toolFrame, "zoomResetButton",
                                   QStringLiteral(":/image/image/ic_aspect_ratio_black_24dp.png"));
    m_captureButton = toolButton(toolFrame, "captureButton",
                                 QStringLiteral(":/image/image/ic_camera_alt_24px.png"));
    m_saveButton =
        toolButton(toolFrame, "saveButton", QStringLiteral(":/image/image/ic_save_24px.png"));
    m_loadButton =
        toolButton(toolFrame, "loadButton", QStringLiteral(":/image/image/ico_open.png"));
    for (QPushButton *b :
         {m_startButton, m_zoomResetButton, m_captureButton, m_saveButton, m_loadButton})
        horizontalLayout->addWidget(b);
    horizontalLayout->addStretch(1);
    verticalLayout->addWidget(toolFrame);

    auto *mainFrame = new QFrame(this);
    mainFrame->setObjectName(QStringLiteral("mainFrame"));
    mainFrame->setFrameShape(QFrame::NoFrame);
    // A vertical stretch of 1 gives the main frame all spare height, while the toolbar keeps its
    // preferred height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setVerticalStretch(1);
    mainFrame->setSizePolicy(policy);
    auto *verticalLayout2 = new QVBoxLayout(mainFrame);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);
    auto *line = new QFrame(mainFrame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout2->addWidget(line);
    // buildPlot looks this layout up by its object name to insert the plot, so renaming it breaks
    // that lookup.
    auto *mainLayout = new QHBoxLayout;
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setContentsMargins(9, 9, 9, 9);
    verticalLayout2->addLayout(mainLayout);
    verticalLayout->addWidget(mainFrame);

    connect(m_startButton, &QPushButton::clicked, this, &GraphWidget::on_startButton_clicked);
    connect(m_zoomResetButton, &QPushButton::clicked, this, &GraphWidget::resetZoom);
    connect(m_captureButton, &QPushButton::clicked, this, &GraphWidget::capture);
    connect(m_saveButton, &QPushButton::clicked, this, &GraphWidget::saveData);
    connect(m_loadButton, &QPushButton::clicked, this, &GraphWidget::loadData);
    // Sets the title and tool tips once the buttons exist; m_running is still false, so the start
    // button's tip reads "Start".
    retranslate();
}

void GraphWidget::retranslate()
{
    const QString logPath = m_recorder->logPath();
    // With no log path the title is plain "Graph"; while logging, the path appears in brackets.
    setWindowTitle(logPath.isEmpty() ? tr("Graph") : tr("Graph - Logging [%1]").arg(logPath));
    // Reflects m_running only at the time of the call; the tip changes when retranslate runs
    // again.
    m_startButton->setToolTip(m_running ? tr("Stop") : tr("Start"));
    m_zoomResetButton->setToolTip(tr("Reset Zoom"));
    m_captureButton->setToolTip(tr("Capture"));
    m_saveButton->setToolTip(tr("Save"));
    m_loadButton->setToolTip(tr("Load"));
}

void GraphWidget::changeEvent(QEvent *event)
{
    // A language change re-runs retranslate before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void GraphWidget::buildPlot()
{
    // Asks for an OpenGL canvas and a grid with a zero line. The wide minimum border on the time
    // axis keeps its end labels inside the widget.
    m_plot = new KesPlot(true, true, this);
    m_plot->setObjectName(QStringLiteral("plot"));
    m_plot->axisWidget(QwtPlot::xBottom)->setMinBorderDist(50, 50);
    connect(m_plot, &KesPlot::canvasLeaved, this, &GraphWidget::onCanvasLeaved);

    // One zoomer per slot, all on the canvas. Zoomer 0 pairs the bottom time axis with the left
    // axis. Every other zoomer pairs the top X axis with right axis 0, whatever k is.
    for (int k = 0; k < maxCurves; ++k) {
        auto *z = new KesZoomer(m_plot->canvas());
        z->setAxes(k == 0 ? QwtPlot::xBottom : QwtPlot::xTop,
                   k == 0 ? KesAxisId::left() : KesAxisId::right(0));
        // No tracker text, no rubber band, and selection patterns 2 to 6 cleared: the zoomers
        // react to no mouse buttons beyond their first selection pattern.
        z->setTrackerMode(QwtPicker::AlwaysOff);
        z->setRubberBand(QwtPicker::NoRubberBand);
        for (auto pattern : {QwtEventPattern::MouseSelect2, QwtEventPattern::MouseSelect3,
                             QwtEventPattern::MouseSelect4, QwtEventPattern::MouseSelect5,
                             QwtEventPattern::MouseSelect6})
            z->setMousePattern(pattern, Qt::NoButton);
        m_zoomers[k] = z;
    }
    // Only zoomer 0 draws a rubber band, and only its zooms reach onZoomed.
    m_zoomers[0]->setRubberBand(QwtPicker::RectRubberBand);
    m_zoomers[0]->setRubberBandPen(QPen(Qt::darkGreen, 3.0));
    connect(m_zoomers[0], &QwtPlotZoomer::zoomed, this, &GraphWidget::onZoomed);

    // The legend sits inside the canvas, one entry per row at the top right, on a gray background
    // with alpha 200 of 255.
    m_legendItem = new KesLegendItem;
    m_legendItem->setRenderHint(QwtPlotItem::RenderAntialiased);
    m_legendItem->setTextPen(QPen(Qt::white));
    m_legendItem->setBorderPen(QPen(Qt::white));
    QColor background(Qt::gray);
    background.setAlpha(200);
    m_legendItem->setBackgroundBrush(background);
    m_legendItem->attach(m_plot);
    m_legendItem->setMaxColumns(1);
    m_legendItem->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_legendItem->setBackgroundMode(QwtPlotLegendItem::LegendBackground);
    m_legendItem->setBorderRadius(5);
    m_legendItem->setMargin(5);
    m_legendItem->setSpacing(0);
    m_legendItem->setItemMargin(5);

    // Before adding this filter, KesPlot notes the zoomers already on the canvas. A later canvas
    // swap then reinstalls them ahead of this window's filter, in the same order.
    m_plot->installCanvasEventFilter(this);
    // Relies on buildForm having run; without the "mainLayout" child, findChild returns null.
    findChild<QHBoxLayout *>(QStringLiteral("mainLayout"))->addWidget(m_plot);

    // Axis widgets are filtered too; eventFilter recognises them by names starting "QwtPlotAxis",
    // which the right-side axes' names also start with.
    m_plot->axisWidget(QwtPlot::yLeft)->installEventFilter(this);
    m_plot->axisScaleEngine(QwtPlot::yLeft)->setMargins(10, 10);
    // Every slot's curve is created now but not attached. Its index stays -1 and its axis 0 until
    // it is set up for an entry. All right-side axes start hidden, each with a scale margin of 10
    // at both ends like the left axis.
    for (int i = 0; i < maxCurves; ++i) {
        auto *c = new KesCurve;
        c->setRenderHint(QwtPlotItem::RenderAntialiased);
        c->setIndex(-1);
        c->setAxisNumber(0);
        m_slots[i].curve = c;
        m_plot->setYAxisVisible(KesAxisId::right(i), false);
        m_plot->yAxisWidget(KesAxisId::right(i))->installEventFilter(this);
        m_plot->yAxisScaleEngine(KesAxisId::right(i))->setMargins(10, 10);
    }

    m_timeDraw = new KesTimeScaleDraw(4);
    // The plot takes the scale draw over; m_timeDraw stays a borrowed pointer to it.
    m_plot->setAxisScaleDraw(QwtPlot::xBottom, m_timeDraw);

    // The readout receives the curve pointers as a plain array in slot order, so its slot numbers
    // match m_slots.
    KesCurve *curves[maxCurves];
    for (int i = 0; i < maxCurves; ++i)
        curves[i] = m_slots[i].curve;
    m_readout = new GraphReadout(m_plot, m_legendItem, m_recorder, curves, this);
    connect(m_readout, &GraphReadout::curveVisibilityToggled, this, [this](int slot, bool visible) {
        // The entry keeps the choice, so the next start shows or hides the curve alike.
        if (m_slots[slot].entry)
            m_slots[slot].entry->flag = visible;
    });
    // Made last: until m_navigation is set, eventFilter passes every event through untouched.
    m_navigation = new GraphNavigation(this, m_plot, m_zoomers[0], m_readout, this);
    connect(m_navigation, &GraphNavigation::zoomed, this, &GraphWidget::updateSymbols);
    m_plot->replot();
}

// --- device and connection ---------------------------------------------------------------------

void GraphWidget::setConnection(DeviceConnection *connection)
{
    // Removes every link from the previous connection object to this widget, so rebinding never
    // delivers a signal twice. A null argument only unbinds.
    if (m_connection)
        disconnect(m_connection, nullptr, this, nullptr);
    m_connection = connection;
    if (!connection)
        return;
    // The connection has decoded a refresh block into the model's items before it passes the
    // block on; the graph samples those values.
    connect(connection, &DeviceConnection::updateCompleted, this, &GraphWidget::onUpdateCompleted);
    connect(connection, &DeviceConnection::graphReadCompleted, this,
            &GraphWidget::onGraphReadCompleted);
    connect(connection, &DeviceConnection::stateChanged, this, &GraphWidget::onKesStateChanged);
    connect(connection, &DeviceConnection::connectFailed, this,
            &GraphWidget::onKesConnectionFailed);
}

void GraphWidget::setDevice(kes::ModelInfo *model, kes::DeviceInfo *device)
{
    // A null model or device leaves the previous binding in place; only clearDevice unsets it.
    if (!model || !device)
        return;
    m_model = model;
    m_device = device;
}

void GraphWidget::clearDevice()
{
    m_model = nullptr;
    m_device = nullptr;
}

void GraphWidget::onKesStateChanged(int state)
{
    // State 0 is handled as disconnected and 1 as connected; any other value is only recorded.
    m_lastState = state;
    if (state == 0)
        onKesDisconnected();
    else if (state == 1)
        onKesConnectionSucceed();
}

void GraphWidget::onKesConnectionSucceed()
{
    // Start is allowed unless the model is a bridge or the device is the board model. A missing
    // model or device counts as neither.
    const bool bridge = m_model && m_model->type == kes::bridgeType;
    const bool board = m_device && m_device->modelNumber == kes::boardModelNumber;
    m_startButton->setEnabled(!bridge && !board);
}

void GraphWidget::onKesConnectionFailed()
{
    m_startButton->setEnabled(false);
}

void GraphWidget::onKesDisconnected()
{
    // A running graph is stopped before the button is disabled, so no run outlives the link.
    if (m_running)
        stop();
    m_startButton->setEnabled(false);
}

// --- settings, capture, closing ------------------------------------------------------------------

void GraphWidget::readSettings(QSettings &settings, const QRect &available)
{
    // Reads the same two keys in group "graph" that writeSettings stores.
    settings.beginGroup(QStringLiteral("graph"));
    const QByteArray saved = settings.value(QStringLiteral("geometry")).toByteArray();
    if (!saved.isEmpty())
        restoreGeometry(saved);
    m_lastDir = settings.value(QStringLiteral("dir")).toString();
    settings.endGroup();
    // If liesInside rejects the restored geometry for the available area, the window is moved to
    // the top-left corner. A window saved on a screen that is now gone would otherwise open out of
    // reach.
    if (!kes::liesInside(available, geometry(), saved))
        move(0, 0);
}

void GraphWidget::writeSettings(QSettings &settings) const
{
    settings.beginGroup(QStringLiteral("graph"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("dir"), m_lastDir);
    settings.endGroup();
}

void GraphWidget::capture()
{
    // Gets the address of m_lastDir, so the dialog can start from the last folder and keep the new
    // one. An empty result means no file was chosen, and nothing is saved.
    const QString path =
        kes::askSavePath(this, &m_lastDir, QStringLiteral("graph"), QStringLiteral("png"),
                         tr("Save PNG File"), tr("PNG (*.png)"));
    if (path.isEmpty())
        return;
    // Passing true paints the canvas area black under the rendering. A failed write leaves any
    // existing file intact and shows the native path in a warning.
    if (!m_plot->saveImage(path, true))
        warnAbout(tr("The picture could not be saved to %1.").arg(QDir::toNativeSeparators(path)));
}

void GraphWidget::closeEvent(QCloseEvent *event)
{
    // The window lives until the main window goes; closing it only hides it.
    event->ignore();
    // The window is hidden first, then any running graph is stopped.
    hide();
    if (m_running)
        stop();
}

void GraphWidget::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first so the new size is in place before the symbols are re-evaluated
    // and the plot is redrawn.
    QWidget::resizeEvent(event);
    updateSymbols();
    m_plot->replot();
}

void GraphWidget::warnAbout(const QString &text)
{
    kes::warningBox(this, text);
}

// --- pointer and keys: handed to the navigation and the read-outs ------------------------------

bool GraphWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_navigation) // still being built
        return QWidget::eventFilter(watched, event);
    if (watched == m_plot->canvas())
        return m_navigation->canvasEvent(event) || QWidget::eventFilter(watched, event);
    // Axis events go to the navigation but are never consumed here; they always continue to the
    // axis widget.
    if (watched->objectName().startsWith(QLatin1String("QwtPlotAxis")))
        if (auto *widget = qobject_cast<QwtScaleWidget *>(watched))
            m_navigation->axisWidgetEvent(widget, event);
    return QWidget::eventFilter(watched, event);
}

void GraphWidget::wheelEvent(QWheelEvent *event)
{
    // The base handler is not called, so wheel events over the window are not passed on to the
    // parent.
    m_navigation->wheel(event);
}

void GraphWidget::mousePressEvent(QMouseEvent *event)
{
    // The readout hears of presses and releases anywhere in the window before the base class does.
    m_readout->windowPressed();
    QWidget::mousePressEvent(event);
}

void GraphWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_readout->windowReleased();
    QWidget::mouseReleaseEvent(event);
}

// --- logging -----------------------------------------------------------------------------------

void GraphWidget::onLogOpenFailed(const QString &path, const QString &reason)
{
    // Puts the native path and the failure reason on separate lines of one warning.
    warnAbout(
        tr("The log file %1 could not be opened.\n%2").arg(QDir::toNativeSeparators(path), reason));
}
