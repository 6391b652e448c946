#pragma once

#include <QStringList>

class KesZoomer;
class QComboBox;
class QwtPlot;

// Parts the FFT and spectrogram dialogs build alike.
namespace kes {

// A zoomer on the plot's canvas that zooms into the rectangle dragged with the left button;
// the other buttons are left to the panner and the read-out.
KesZoomer *addSpectrumZoomer(QwtPlot *plot);

// Offers items in the item box, keeping its choice when it is still offered. True when it is
// not and items is not empty: the box shows another item, so the owner is to be asked for its
// spectrum (with nothing offered there is no item to ask about, the owner would analyse -1).
bool offerSpectrumItems(QComboBox *box, const QStringList &items);

} // namespace kes
