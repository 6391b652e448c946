/*
 * Shows one FFT spectrum as a magnitude-over-frequency curve, with a read-out that follows the
 * pointer: a vertical line at the nearest spectrum point and a rich-text label with its frequency
 * and magnitude. display() keeps the points and fits the axes to them, and reset returns to that
 * fit, or to fixed default scales when there are no points. Pointer moves are throttled by a
 * single-shot timer, and the markers hide while a mouse button is held or the pointer leaves the
 * canvas. Closing only hides the dialog, so the spectrum survives until the next showing.
 */
#include "dormant/fftdialog.h"

#include "ui_fftdialog.h"

#include "dormant/plotcapture.h"
#include "dormant/spectrumparts.h"
#include "graph/kescurve.h"
#include "graph/kesplot.h"
#include "graph/keszoomer.h"

#include <qwt_picker_machine.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QCloseEvent>

#include <algorithm>

namespace {

constexpr int markerDelayMs = 20; // the markers follow the pointer at most this often

// The label is a table on a translucent black background; in labelRow, %1 is the name's colour, %2
// the name and %3 the value.
const char labelHead[] = "<html><head><style type='text/css'>table { background-color:rgba(0,0,0, "
                         "0.7); }</style></head><body><table>";
const char labelRow[] = "<tr><td align='left'><span style='color:%1;'>%2</span></td>"
                        "<td align='right'><span style='color:white;'>%3</span></td></tr>";
const char labelTail[] = "</table></body></html>";

} // namespace

FftDialog::FftDialog(bool logFrequency, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::FftDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Single-shot, so each move restarts throttling only through onPickerMoved.
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setInterval(markerDelayMs);
    connect(&m_delayTimer, &QTimer::timeout, this, &FftDialog::onDelayTimer);
    setUpPlot(logFrequency);
    setDefaultScales();
}

FftDialog::~FftDialog() = default;

void FftDialog::setUpPlot(bool logFrequency)
{
    m_plot = new KesPlot(true, true, this);
    connect(m_plot, &KesPlot::canvasLeaved, this, &FftDialog::onCanvasLeaved);

    m_zoomer = kes::addSpectrumZoomer(m_plot);

    QwtText title(tr("Frequency [Hz]"));
    title.setFont(QFont(QStringLiteral("Roboto"), 8));
    m_plot->setAxisTitle(QwtPlot::xBottom, title);
    // The default frequency axis starts at 0.001 rather than 0, which a logarithmic axis cannot
    // show.
    if (logFrequency)
        m_plot->setAxisScaleEngine(QwtPlot::xBottom, new QwtLogScaleEngine(10));
    m_plot->axisScaleEngine(QwtPlot::xBottom)->setMargins(10, 10);
    m_plot->axisScaleEngine(QwtPlot::yLeft)->setMargins(10, 10);

    // a spectrum has more points than the canvas has pixel columns: the curve draws a few per
    // column, so the pointer's read-out replots quickly
    m_curve = new KesCurve;
    m_curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    m_curve->setYAxis(QwtPlot::yLeft);
    m_curve->setPen(Qt::green, 2, Qt::SolidLine);
    m_curve->attach(m_plot);
    m_ui->verticalLayout_3->addWidget(m_plot);

    m_lineMarker = new QwtPlotMarker;
    m_lineMarker->setLineStyle(QwtPlotMarker::VLine);
    m_lineMarker->setLinePen(Qt::lightGray, 2, Qt::SolidLine);
    m_lineMarker->hide();
    m_lineMarker->attach(m_plot);
    m_labelMarker = new QwtPlotMarker;
    m_labelMarker->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    m_labelMarker->setSpacing(5);
    m_labelMarker->hide();
    m_labelMarker->attach(m_plot);

    m_picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::NoRubberBand,
                                 QwtPicker::AlwaysOff, m_plot->canvas());
    // The tracker machine reports pointer moves without a button press. The arrow keys are
    // unmapped so that they do not move the picker.
    m_picker->setStateMachine(new QwtPickerTrackerMachine);
    m_picker->initKeyPattern();
    for (auto code : {QwtEventPattern::KeyUp, QwtEventPattern::KeyDown, QwtEventPattern::KeyLeft,
                      QwtEventPattern::KeyRight})
        m_picker->setKeyPattern(code, Qt::Key_unknown);
    connect(m_picker, qOverload<const QPoint &>(&QwtPicker::moved), this,
            &FftDialog::onPickerMoved);

    m_panner = new QwtPlotPanner(m_plot->canvas());
    m_panner->setMouseButton(Qt::RightButton, Qt::NoModifier);

    // The y axis's events reach eventFilter, which hands them to the axis gestures.
    m_plot->axisWidget(QwtPlot::yLeft)->installEventFilter(this);
}

// --- scales ------------------------------------------------------------------------------------

void FftDialog::setDefaultScales()
{
    m_plot->setAxisScale(QwtPlot::xBottom, 0.001, 100.0);
    m_plot->setAxisScale(QwtPlot::yLeft, 0.0, 1.0);
    // The current scales become the zoom base, so that zoom(0) returns to them.
    m_zoomer->setZoomBase(true);
    m_plot->replot();
}

void FftDialog::fitToData()
{
    // Needs a non-empty m_points, since first() and last() bound the x range. The y axis runs to
    // 5% above the peak and at least to 0.001, so an all-zero spectrum still gets a range; a peak
    // of 2.0 gives a top of 2.1.
    const double top = m_curve->maxYValue();
    m_plot->setAxisScale(QwtPlot::xBottom, m_points.first().x(), m_points.last().x());
    m_plot->setAxisScale(QwtPlot::yLeft, 0.0, std::max(1.05 * top, 0.001));
    m_zoomer->setZoomBase(true);
    m_plot->replot();
}

void FftDialog::display(const QVector<QPointF> &points)
{
    // An empty spectrum is ignored, and the previous one stays on screen.
    if (points.isEmpty())
        return;
    m_points = points;
    m_curve->setSamples(m_points);
    fitToData();
}

void FftDialog::on_resetButton_clicked()
{
    // The zoom stack returns to its base first; the scales are then set again, and they become the
    // new base.
    m_zoomer->zoom(0);
    if (m_points.isEmpty())
        setDefaultScales();
    else
        fitToData();
}

// --- items -------------------------------------------------------------------------------------

void FftDialog::setItems(const QStringList &items)
{
    // A new spectrum is requested only when offerSpectrumItems reports true.
    if (kes::offerSpectrumItems(m_ui->itemCombo, items))
        emit update(false);
}

int FftDialog::currentIndex() const
{
    return m_ui->itemCombo->currentIndex();
}

void FftDialog::on_itemCombo_currentIndexChanged(int index)
{
    // An index of -1 comes from an emptied combo and requests nothing.
    if (index >= 0)
        emit update(false);
}

// --- pointer read-out ----------------------------------------------------------------------------

int FftDialog::nearestPoint(const QVector<QPointF> &points, double frequency)
{
    // Points must rise in frequency, as upper_bound assumes. A frequency outside the first and
    // last points gives -1, and the negated test also rejects NaN.
    if (points.isEmpty() || !(frequency >= points.first().x() && frequency <= points.last().x()))
        return -1;
    const auto later = std::upper_bound(points.cbegin(), points.cend(), frequency,
                                        [](double f, const QPointF &p) { return f < p.x(); });
    // Only a frequency equal to the last point's frequency reaches the end of the range.
    if (later == points.cend())
        return points.size() - 1;
    const int after = int(later - points.cbegin());
    if (after == 0)
        return 0;
    const int before = after - 1;
    // Picks the closer neighbour, and a tie goes to the later point. For points at 1, 2 and 4 Hz
    // and a frequency of 3.2, the point after is 4 and the one before is 2; 1.2 is not less than
    // 0.8, so index 2 is chosen.
    return frequency - points[before].x() < points[after].x() - frequency ? before : after;
}

void FftDialog::onPickerMoved(const QPoint &pos)
{
    // The pointer position is always stored, but trackPointer runs at most once per markerDelayMs.
    // When the timer fires, onDelayTimer tracks the last stored position, so the final move of a
    // burst is not lost.
    if (m_points.size() < 2)
        return;
    m_pointer = pos;
    if (m_delayTimer.isActive())
        return;
    trackPointer();
    m_delayTimer.start();
}

void FftDialog::onDelayTimer()
{
    if (!m_points.isEmpty())
        trackPointer();
}

void FftDialog::onCanvasLeaved()
{
    hideMarkers();
}

void FftDialog::showMarkersIfInside()
{
    if (m_plot->isInside())
        showMarkers();
}

void FftDialog::refreshMarkers()
{
    if (!m_points.isEmpty())
        trackPointer();
}

void FftDialog::trackPointer()
{
    // Turns the pointer's pixel column into a frequency through the canvas map of the bottom axis.
    const double frequency = m_plot->canvasMap(QwtPlot::xBottom).invTransform(m_pointer.x());
    const int nearest = nearestPoint(m_points, frequency);
    if (nearest < 0) {
        hideMarkers();
        return;
    }
    placeMarkers(m_points[nearest], m_pointer);
}

void FftDialog::placeMarkers(const QPointF &point, const QPoint &pointer)
{
    m_lineMarker->setXValue(point.x());

    const QString html =
        QLatin1String(labelHead) +
        QString::fromLatin1(labelRow).arg(QStringLiteral("white"), tr("Frequency [Hz]"),
                                          QString::asprintf("%.02f", point.x())) +
        QString::fromLatin1(labelRow).arg(QStringLiteral("green"), tr("Magnitude"),
                                          QString::asprintf("%.02f", point.y())) +
        QLatin1String(labelTail);
    const QwtText label(html, QwtText::RichText);
    m_labelMarker->setLabel(label);
    // The label sits at the point's frequency but at the pointer's height.
    m_labelMarker->setValue(point.x(), m_plot->canvasMap(QwtPlot::yLeft).invTransform(pointer.y()));

    const QSizeF size = label.textSize(m_plot->canvas()->font());
    Qt::Alignment alignment;
    // The label goes right of the pointer when it fits between the pointer and the canvas's right
    // edge, otherwise left. With a width of 600, a pointer x of 500 and a label 150 wide, only 100
    // remains, so it is placed to the left.
    alignment |=
        size.width() <= m_plot->canvas()->width() - pointer.x() ? Qt::AlignRight : Qt::AlignLeft;
    // Above the pointer when the label's height fits between the pointer and the top, otherwise
    // below.
    alignment |= size.height() <= pointer.y() ? Qt::AlignTop : Qt::AlignBottom;
    m_labelMarker->setLabelAlignment(alignment);

    if (m_plot->isInside())
        showMarkers();
}

void FftDialog::showMarkers()
{
    m_lineMarker->show();
    m_labelMarker->show();
    m_plot->replot();
}

void FftDialog::hideMarkers()
{
    m_lineMarker->hide();
    m_labelMarker->hide();
    m_plot->replot();
}

// --- events ------------------------------------------------------------------------------------

void FftDialog::mousePressEvent(QMouseEvent *event)
{
    // The read-out is switched off while a button is held, for example during a right-button pan,
    // and release turns it back on only when the pointer is inside the canvas.
    m_picker->setEnabled(false);
    hideMarkers();
    QDialog::mousePressEvent(event);
}

void FftDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_picker->setEnabled(true);
    showMarkersIfInside();
    QDialog::mouseReleaseEvent(event);
}

void FftDialog::closeEvent(QCloseEvent *event)
{
    // The dialog keeps its spectrum, scales and folder until it is shown again.
    event->ignore();
    hide();
}

bool FftDialog::eventFilter(QObject *watched, QEvent *event)
{
    m_axisGestures.handle(m_plot, watched, event);
    return QDialog::eventFilter(watched, event);
}

void FftDialog::on_captureButton_clicked()
{
    kes::capturePlot(this, m_plot, &m_captureFolder);
}
