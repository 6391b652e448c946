/*
 * Sets up the parts both spectrum dialogs share: a rubber-band zoomer, and refilling the item box
 * without firing its change signals.
 */
#include "dormant/spectrumparts.h"

#include "graph/kesplot.h"
#include "graph/keszoomer.h"

#include <qwt_plot.h>

#include <QComboBox>
#include <QPen>
#include <QSignalBlocker>

namespace kes {

KesZoomer *addSpectrumZoomer(QwtPlot *plot)
{
    auto *zoomer = new KesZoomer(plot->canvas());
    // The bottom axis and the left axis are zoomed together.
    zoomer->setAxes(QwtPlot::xBottom, KesAxisId::left());
    zoomer->setTrackerMode(QwtPicker::AlwaysOff);
    // Unbinding these patterns takes the other mouse selections away from the zoomer, leaving it
    // only the first pattern.
    for (auto code : {QwtEventPattern::MouseSelect2, QwtEventPattern::MouseSelect3,
                      QwtEventPattern::MouseSelect4, QwtEventPattern::MouseSelect5,
                      QwtEventPattern::MouseSelect6})
        zoomer->setMousePattern(code, Qt::NoButton);
    zoomer->setRubberBand(QwtPicker::RectRubberBand);
    zoomer->setRubberBandPen(QPen(Qt::darkGreen, 3, Qt::SolidLine));
    return zoomer;
}

bool offerSpectrumItems(QComboBox *box, const QStringList &items)
{
    // Blocking keeps clear and addItems from emitting index changes in the middle of the refill.
    const QSignalBlocker block(box);
    const QString current = box->currentText();
    box->clear();
    box->addItems(items);
    // When current is no longer listed, the box keeps the first item that addItems chose.
    box->setCurrentText(current);
    return !items.isEmpty() && !items.contains(current);
}

} // namespace kes
