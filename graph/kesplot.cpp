#include "graph/kesplot.h"

#include "graph/kescurve.h"
#include "graph/kesglcanvas.h"
#include "graph/kesplotcanvas.h"

#include <qwt_panner.h>
#include <qwt_picker.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QSaveFile>
#include <QShowEvent>
#include <QTimer>

namespace {

// Platforms whose windows can carry a GL child; "offscreen" and "minimal" have none, and the
// GL canvas aborts there when it is created.
bool platformHasWindowGL()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
           platform == QLatin1String("windows") || platform == QLatin1String("cocoa");
}

} // namespace

bool KesPlot::openGLAvailable()
{
    if (qEnvironmentVariableIntValue("KES_GRAPH_RASTER") != 0 || !platformHasWindowGL())
        return false;
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current)
        context.doneCurrent();
    return current;
}

KesPlot::KesPlot(bool openGL, bool grid, QWidget *parent)
    : QwtPlot(parent)
    , m_wantsOpenGL(openGL)
{
    // A GL canvas is chosen only after the plot was first shown: probing GL loads the
    // display's GL driver, and a window built hidden at start-up should not pay for that (nor
    // keep the driver's allocations) until the user opens it.
    if (openGL)
        useCanvas(makeRasterCanvas());
    if (grid) {
        auto *g = new QwtPlotGrid;
        g->setPen(Qt::darkGray, 0, Qt::DotLine);
        g->attach(this);
        m_zeroLine = new QwtPlotMarker;
        m_zeroLine->setLineStyle(QwtPlotMarker::HLine);
        m_zeroLine->setLinePen(Qt::gray, 0, Qt::SolidLine);
        m_zeroLine->setYValue(0.0);
        m_zeroLine->attach(this);
    }
    axisWidget(xBottom)->setMinBorderDist(20, 20);
    canvas()->setCursor(Qt::ArrowCursor);
    styleCanvas();

    for (int j = 0; j < rightAxisCount; ++j) {
        RightAxis &axis = m_right[j];
        axis.widget = new QwtScaleWidget(QwtScaleDraw::RightScale, this);
        axis.widget->setObjectName(QStringLiteral("QwtPlotAxisYRight%1").arg(j));
        axis.widget->setFont(axisWidget(yLeft)->font());
        axis.widget->setMargin(2);
        axis.widget->hide();
        axis.engine = std::make_unique<QwtLinearScaleEngine>();
    }
    updateRightScales();
}

KesPlot::~KesPlot() = default;

QWidget *KesPlot::makeRasterCanvas()
{
    auto *raster = new KesPlotCanvas;
    raster->setContentsMargins(1, 1, 1, 1);
    return raster;
}

QWidget *KesPlot::makeGLCanvas()
{
    if (!openGLAvailable())
        return nullptr;
    auto *gl = new KesGLCanvas;
    gl->setContentsMargins(1, 1, 1, 1);
    if (!gl->isValid()) {
        delete gl;
        return nullptr;
    }
    return gl;
}

void KesPlot::onCanvasEntered()
{
    m_inside = true;
    emit canvasEntered();
}

void KesPlot::onCanvasLeaved()
{
    m_inside = false;
    emit canvasLeaved();
}

void KesPlot::styleCanvas()
{
    if (auto *raster = qobject_cast<QwtPlotCanvas *>(canvas()))
        raster->setPalette(QPalette(Qt::black));
    canvas()->setStyleSheet(QString());
    setCanvasBackground(QBrush(Qt::black));
}

void KesPlot::useCanvas(QWidget *canvas)
{
    if (auto *raster = qobject_cast<KesPlotCanvas *>(canvas)) {
        connect(raster, &KesPlotCanvas::entered, this, &KesPlot::onCanvasEntered);
        connect(raster, &KesPlotCanvas::leaved, this, &KesPlot::onCanvasLeaved);
    } else if (auto *gl = qobject_cast<KesGLCanvas *>(canvas)) {
        connect(gl, &KesGLCanvas::entered, this, &KesPlot::onCanvasEntered);
        connect(gl, &KesGLCanvas::leaved, this, &KesPlot::onCanvasLeaved);
    }
    setCanvas(canvas);
}

void KesPlot::installCanvasEventFilter(QObject *filter)
{
    noteCanvasAttachments();
    m_canvasFilters.append(filter);
    canvas()->installEventFilter(filter);
}

// Pickers, zoomers and panners are children of the canvas and filter its events; they are
// noted in the order they were made, between the filters installed through this class, so a
// new canvas can be given them in the same order.
void KesPlot::noteCanvasAttachments()
{
    for (QObject *child : canvas()->children()) {
        if (!qobject_cast<QwtPicker *>(child) && !qobject_cast<QwtPanner *>(child))
            continue;
        if (!m_canvasFilters.contains(child))
            m_canvasFilters.append(child);
    }
}

void KesPlot::replaceCanvas(QWidget *now)
{
    QWidget *old = canvas();
    noteCanvasAttachments();
    now->setObjectName(old->objectName());
    now->setCursor(old->cursor());
    now->setFocusPolicy(old->focusPolicy());
    now->setMouseTracking(old->hasMouseTracking());
    m_canvasFilters.removeAll(nullptr);
    for (const QPointer<QObject> &filter : qAsConst(m_canvasFilters)) {
        old->removeEventFilter(filter);
        if (filter->parent() == old) {
            if (filter->isWidgetType())
                static_cast<QWidget *>(filter.data())->setParent(now);
            else
                filter->setParent(now);
        }
    }
    m_inside = false;
    m_openGL = qobject_cast<KesGLCanvas *>(now) != nullptr;
    useCanvas(now); // deletes the old canvas
    styleCanvas();
    // The plot's own filter went on first; the others follow in their first order, so each
    // sees the canvas's events in the same turn as before.
    for (const QPointer<QObject> &filter : qAsConst(m_canvasFilters)) {
        if (auto *panner = qobject_cast<QwtPanner *>(filter.data()); panner && !panner->isEnabled())
            continue;
        if (auto *picker = qobject_cast<QwtPicker *>(filter.data()); picker && !picker->isEnabled())
            continue;
        now->installEventFilter(filter);
    }
    updateLayout();
    replot();
}

// Making the GL context and its first frames takes longer than building the whole window on a
// software-rendered display, and the raster canvas draws the same picture; so the window
// first appears on the raster canvas, and the GL canvas takes over once that was painted.
void KesPlot::showEvent(QShowEvent *event)
{
    if (m_wantsOpenGL && !m_canvasChosen) {
        m_canvasChosen = true;
        m_glAfterPaint = true;
    }
    QwtPlot::showEvent(event);
}

bool KesPlot::eventFilter(QObject *watched, QEvent *event)
{
    if (m_glAfterPaint && watched == canvas() && event->type() == QEvent::Paint) {
        m_glAfterPaint = false;
        QTimer::singleShot(0, this, &KesPlot::takeGLCanvas);
    }
    return QwtPlot::eventFilter(watched, event);
}

void KesPlot::takeGLCanvas()
{
    if (QWidget *gl = makeGLCanvas())
        replaceCanvas(gl);
}

// --- Y axes ------------------------------------------------------------------------------------

bool KesPlot::isValid(KesAxisId axis)
{
    return axis.side == KesAxisId::Left ? axis.index == 0
                                        : axis.index >= 0 && axis.index < rightAxisCount;
}

void KesPlot::setYAxisVisible(KesAxisId axis, bool visible)
{
    if (!isValid(axis))
        return;
    if (axis.side == KesAxisId::Left) {
        enableAxis(yLeft, visible);
        return;
    }
    RightAxis &r = m_right[axis.index];
    if (r.visible == visible)
        return;
    r.visible = visible;
    r.widget->setVisible(visible);
    updateLayout();
}

bool KesPlot::isYAxisVisible(KesAxisId axis) const
{
    if (!isValid(axis))
        return false;
    return axis.side == KesAxisId::Left ? axisEnabled(yLeft) : m_right[axis.index].visible;
}

QwtScaleWidget *KesPlot::yAxisWidget(KesAxisId axis) const
{
    if (!isValid(axis))
        return nullptr;
    return axis.side == KesAxisId::Left ? const_cast<QwtScaleWidget *>(axisWidget(yLeft))
                                        : m_right[axis.index].widget;
}

QwtScaleEngine *KesPlot::yAxisScaleEngine(KesAxisId axis) const
{
    if (!isValid(axis))
        return nullptr;
    return axis.side == KesAxisId::Left ? const_cast<QwtScaleEngine *>(axisScaleEngine(yLeft))
                                        : m_right[axis.index].engine.get();
}

void KesPlot::setYAxisScale(KesAxisId axis, double min, double max)
{
    if (!isValid(axis))
        return;
    if (axis.side == KesAxisId::Left) {
        setAxisScale(yLeft, min, max);
        return;
    }
    RightAxis &r = m_right[axis.index];
    r.autoScale = false;
    r.interval = QwtInterval(min, max);
    const QwtScaleDiv div =
        r.engine->divideScale(min, max, axisMaxMajor(yLeft), axisMaxMinor(yLeft));
    r.widget->setScaleDiv(div);
    if (autoReplot())
        replot();
}

void KesPlot::setYAxisAutoScale(KesAxisId axis, bool on)
{
    if (!isValid(axis))
        return;
    if (axis.side == KesAxisId::Left)
        setAxisAutoScale(yLeft, on);
    else
        m_right[axis.index].autoScale = on;
}

bool KesPlot::yAxisAutoScale(KesAxisId axis) const
{
    if (!isValid(axis))
        return false;
    return axis.side == KesAxisId::Left ? axisAutoScale(yLeft) : m_right[axis.index].autoScale;
}

QwtInterval KesPlot::yAxisInterval(KesAxisId axis) const
{
    if (!isValid(axis))
        return {};
    return axis.side == KesAxisId::Left ? axisInterval(yLeft) : m_right[axis.index].interval;
}

QwtScaleMap KesPlot::yAxisMap(KesAxisId axis) const
{
    if (axis.side == KesAxisId::Left || !isValid(axis))
        return canvasMap(yLeft);
    return rightAxisMap(axis.index, canvasMap(yRight));
}

QwtScaleMap KesPlot::rightAxisMap(int index, const QwtScaleMap &canvasYMap) const
{
    QwtScaleMap map = canvasYMap;
    if (index >= 0 && index < rightAxisCount)
        map.setScaleInterval(m_right[index].interval.minValue(),
                             m_right[index].interval.maxValue());
    return map;
}

void KesPlot::setYAxisTitle(KesAxisId axis, const QwtText &title)
{
    if (QwtScaleWidget *w = yAxisWidget(axis)) {
        w->setTitle(title);
        updateLayout();
    }
}

QwtText KesPlot::yAxisTitle(KesAxisId axis) const
{
    const QwtScaleWidget *w = yAxisWidget(axis);
    return w ? w->title() : QwtText();
}

KesAxisId KesPlot::axisOf(const QwtScaleWidget *widget) const
{
    for (int j = 0; j < rightAxisCount; ++j)
        if (widget && widget == m_right[j].widget)
            return KesAxisId::right(j);
    return KesAxisId::left();
}

// --- scales and layout -------------------------------------------------------------------------

void KesPlot::updateRightScales()
{
    const int maxMajor = axisMaxMajor(yLeft);
    const int maxMinor = axisMaxMinor(yLeft);
    QwtInterval bounds[rightAxisCount];
    for (QwtPlotItem *item : itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto *curve = dynamic_cast<const KesCurve *>(item);
        if (!curve || !curve->isVisible() || !curve->testItemAttribute(QwtPlotItem::AutoScale))
            continue;
        const int j = curve->axisNumber();
        if (j <= 0 || j >= rightAxisCount || curve->dataSize() == 0)
            continue;
        const QRectF rect = curve->boundingRect();
        bounds[j] |= QwtInterval(rect.top(), rect.bottom());
    }
    for (int j = 0; j < rightAxisCount; ++j) {
        RightAxis &r = m_right[j];
        if (!r.autoScale)
            continue;
        double min = r.interval.minValue();
        double max = r.interval.maxValue();
        double step = 0.0;
        // Without curves the axis keeps its range, as the left axis does; scaling the kept
        // range again would widen it by the margins on every replot.
        if (bounds[j].isValid()) {
            min = bounds[j].minValue();
            max = bounds[j].maxValue();
            r.engine->autoScale(maxMajor, min, max, step);
        }
        const QwtScaleDiv div = r.engine->divideScale(min, max, maxMajor, maxMinor, step);
        r.interval = div.interval();
        r.widget->setScaleDiv(div);
    }
}

int KesPlot::rightAxesWidth() const
{
    int width = 0;
    for (const RightAxis &r : m_right)
        if (r.visible)
            width += r.widget->sizeHint().width();
    return width;
}

void KesPlot::updateLayout()
{
    const int width = rightAxesWidth();
    const QMargins m = contentsMargins();
    if (m.right() != width)
        setContentsMargins(m.left(), m.top(), width, m.bottom());
    QwtPlot::updateLayout();
    placeRightAxes();
}

// The right-side axes stand side by side right of the canvas; their backbones span exactly
// the paint interval the library gives the canvas for its hidden right axis, which is the one
// the curves on them are drawn with.
void KesPlot::placeRightAxes()
{
    const QwtScaleMap map = canvasMap(yRight);
    const int top = canvas()->y() + qRound(map.p2());
    const int length = qRound(map.p1() - map.p2());
    int x = canvas()->geometry().right() + 1;
    for (RightAxis &r : m_right) {
        if (!r.visible)
            continue;
        int start = 0;
        int end = 0;
        r.widget->getBorderDistHint(start, end);
        const int border = qMax(start, end);
        r.widget->setBorderDist(border, border);
        const int width = r.widget->sizeHint().width();
        r.widget->setGeometry(x, top - border, width, length + 2 * border);
        x += width;
    }
}

void KesPlot::replot()
{
    const int before = rightAxesWidth();
    updateRightScales();
    if (rightAxesWidth() != before)
        updateLayout();
    QwtPlot::replot();
}

// --- pictures ------------------------------------------------------------------------------------

void KesPlot::renderTo(QPainter *painter, const QRectF &rect)
{
    QwtPlotRenderer renderer;
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, true);
    renderer.render(this, painter, rect);
    // The renderer knows the library's axes only; the right-side axes are painted where they
    // stand on screen, scaled to the target like the rest.
    const double sx = rect.width() / qMax(1, width());
    const double sy = rect.height() / qMax(1, height());
    for (const RightAxis &r : m_right) {
        if (!r.visible)
            continue;
        painter->save();
        painter->translate(rect.left() + r.widget->x() * sx, rect.top() + r.widget->y() * sy);
        painter->scale(sx, sy);
        r.widget->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter->restore();
    }
}

bool KesPlot::saveImage(const QString &path, bool canvasBlack)
{
    QImage image(width(), height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        if (canvasBlack)
            painter.fillRect(canvas()->geometry(), Qt::black);
        renderTo(&painter, QRectF(0, 0, width(), height()));
    }
    // Written whole or not at all: a failed write keeps an older picture of that name intact.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           image.save(&file, QFileInfo(path).suffix().toLatin1().constData()) && file.commit();
}
