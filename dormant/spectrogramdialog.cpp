/*
 * Collects spectra from the FFT worker into a sliding window and, on display, flattens them into a
 * row-major matrix for the matrix plot, with zoom, pan and axis gestures on top. onFftResult only
 * stores; nothing is drawn until display, which also stops the spinner, so the owner must call
 * display once the worker is done. The base scales follow the number of spectra, and both
 * resetView and setDefaultScales make the current scales the zoomer's base.
 */
#include "dormant/spectrogramdialog.h"

#include "ui_spectrogramdialog.h"

#include "dormant/kesmatrixplot.h"
#include "dormant/plotcapture.h"
#include "dormant/spectrumparts.h"
#include "graph/keszoomer.h"
#include "widgets/waitingspinnerwidget.h"

#include <qwt_plot_panner.h>
#include <qwt_scale_widget.h>

#include <QCloseEvent>
#include <QWheelEvent>

SpectrogramDialog::SpectrogramDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SpectrogramDialog>())
{
    m_ui->setupUi(this);
    // The flags are replaced, not added, so only these window hints apply.
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    m_plot = new KesMatrixPlot(false, false, this);
    m_ui->verticalLayout_3->addWidget(m_plot);

    m_zoomer = kes::addSpectrumZoomer(m_plot);

    // The panner drags the canvas with the right button, leaving the left button to the zoomer's
    // rubber band.
    m_panner = new QwtPlotPanner(m_plot->canvas());
    m_panner->setMouseButton(Qt::RightButton, Qt::NoModifier);
    m_panner->setAxisEnabled(QwtPlot::yRight, false); // the colour bar stays

    // Only the left axis widget is watched here, so the axis gestures act on the frequency axis
    // alone.
    m_plot->axisWidget(QwtPlot::yLeft)->installEventFilter(this);
    // Uses m_zoomer, so it must come after addSpectrumZoomer.
    setDefaultScales();

    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->setRoundness(70.0);
    m_spinner->setMinimumTrailOpacity(15.0);
    m_spinner->setTrailFadePercentage(70.0);
    m_spinner->setNumberOfLines(12);
    m_spinner->setLineLength(10);
    m_spinner->setLineWidth(5);
    m_spinner->setInnerRadius(10);
    m_spinner->setRevolutionsPerSecond(1.0);
    m_spinner->setColor(QColor(255, 255, 255, 255));
}

SpectrogramDialog::~SpectrogramDialog() = default;

// --- spectra -----------------------------------------------------------------------------------

void SpectrogramDialog::clearSpectra()
{
    // Restarting the clock means the next spectrum is stamped 0.
    m_time = 0;
    m_spectra.clear();
}

void SpectrogramDialog::startSpinner()
{
    m_spinner->start();
}

bool SpectrogramDialog::isSpinning() const
{
    return m_spinner->isSpinning();
}

void SpectrogramDialog::onFftResult(const kes::FftData &result)
{
    kes::FftData spectrum = result;
    // Example: the first three spectra after clearSpectra are stamped 0, 300 and 600, whatever
    // time the worker gave them.
    spectrum.time = m_time;
    m_time += timeStep;
    m_spectra.append(spectrum);
    // Dropping the oldest keeps at most 400 columns; the kept times are not renumbered, but
    // display places columns by position, not by time.
    if (m_spectra.size() > maxSpectra)
        m_spectra.removeFirst();
}

void SpectrogramDialog::display()
{
    // Stopped before the empty check, so an empty run also ends the spinner.
    m_spinner->stop();
    if (m_spectra.isEmpty()) {
        setDefaultScales();
        resetView();
        return;
    }
    // One row per frequency point, one column per spectrum in arrival order; a spectrum shorter
    // than the first paints its missing points as 0.
    const int columns = m_spectra.size();
    const QVector<QPointF> &first = m_spectra.first().points;
    const int rows = first.size();
    m_values.clear();
    // The value at row i, column j lands at i x columns + j; for example, 3 spectra of 512 points
    // give 1536 values, the first three being point 0 of each spectrum.
    m_values.reserve(rows * columns);
    for (int i = 0; i < rows; ++i) {
        for (const kes::FftData &spectrum : qAsConst(m_spectra))
            m_values.append(i < spectrum.points.size() ? spectrum.points[i].y() : 0.0);
    }
    const QwtInterval y =
        rows > 0 ? QwtInterval(first.first().x(), first.last().x()) : QwtInterval(0.0, 100.0);
    // The time span follows the column count; for example, 400 spectra span 0 to 120000.
    m_plot->setMatrix(m_values, columns, QwtInterval(0.0, double(columns * timeStep)), y);
    resetView();
}

// --- scales ------------------------------------------------------------------------------------

void SpectrogramDialog::setDefaultScales()
{
    m_plot->setAxisScale(QwtPlot::xBottom, 0.0, 1000.0);
    m_plot->setAxisScale(QwtPlot::yLeft, 0.0, 100.0);
    // Makes the scales just set the zoomer's base, so zoom level 0 returns to them.
    m_zoomer->setZoomBase(true);
}

void SpectrogramDialog::resetView()
{
    // Goes to the zoom base first, then overwrites the scales and makes them the new base, so the
    // zoom stack holds only this view.
    m_zoomer->zoom(0);
    if (m_spectra.isEmpty()) {
        setDefaultScales();
    } else {
        // Example: 250 spectra give a time axis of 0 to 75000.
        m_plot->setAxisScale(QwtPlot::xBottom, 0.0, double(m_spectra.size() * timeStep));
        m_plot->setAxisScale(QwtPlot::yLeft, 0.0, 100.0);
        m_zoomer->setZoomBase(true);
    }
    m_plot->replot();
}

void SpectrogramDialog::on_resetButton_clicked()
{
    resetView();
}

// --- items -------------------------------------------------------------------------------------

void SpectrogramDialog::setItems(const QStringList &items)
{
    // Signals were blocked while the box was refilled, so update is emitted here, once, when the
    // previous choice is gone.
    if (kes::offerSpectrumItems(m_ui->itemCombo, items))
        emit update();
}

int SpectrogramDialog::currentIndex() const
{
    return m_ui->itemCombo->currentIndex();
}

void SpectrogramDialog::on_itemCombo_currentIndexChanged(int index)
{
    // -1 means no item is chosen, so there is nothing to ask for.
    if (index >= 0)
        emit update();
}

// --- events ------------------------------------------------------------------------------------

void SpectrogramDialog::wheelEvent(QWheelEvent *event)
{
    // Accepted before the modifier check, so a plain wheel over the dialog is not passed on to the
    // parent either.
    event->accept();
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    const bool zoomIn = PlotAxisGestures::wheelStep(event) > 0;
    // The pointer in canvas coordinates, where the axes' maps measure, so that the value under
    // it stays where it is.
    const QPoint at = m_plot->canvas()->mapFrom(this, event->position().toPoint());
    const struct
    {
        int axis;
        int pixel;
    } axes[] = {{QwtPlot::yLeft, at.y()}, {QwtPlot::xBottom, at.x()}};
    for (const auto &a : axes) {
        // Example on a 0 to 100 scale with the pointer at 80: zooming in gives 5 to 95, where that
        // pixel now reads 77, so the shift of -3 yields 8 to 98 and 80 is back under the pointer.
        const double before = m_plot->canvasMap(a.axis).invTransform(a.pixel);
        const QwtInterval scale = PlotAxisGestures::zoomed(m_plot->axisInterval(a.axis), zoomIn);
        m_plot->setAxisScale(a.axis, scale.minValue(), scale.maxValue());
        // Without updateAxes the canvas map would still hold the old scale, and after would equal
        // before.
        m_plot->updateAxes();
        const double after = m_plot->canvasMap(a.axis).invTransform(a.pixel);
        const double shift = after - before;
        m_plot->setAxisScale(a.axis, scale.minValue() - shift, scale.maxValue() - shift);
    }
    m_plot->replot();
}

void SpectrogramDialog::closeEvent(QCloseEvent *event)
{
    // The dialog keeps its spectra, scales and folder until it is shown again.
    event->ignore();
    hide();
}

bool SpectrogramDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Every watched event goes to the gestures first and is then passed to the base filter, so the
    // axis widget still receives it.
    m_axisGestures.handle(m_plot, watched, event);
    return QDialog::eventFilter(watched, event);
}

void SpectrogramDialog::on_captureButton_clicked()
{
    // The returned path is not used; only the remembered folder matters here.
    kes::capturePlot(this, m_plot, &m_captureFolder);
}
