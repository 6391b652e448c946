#pragma once

#include <QString>

class KesPlot;
class QWidget;

namespace kes {

// Saves a picture of the plot, canvas black, as the FFT and spectrogram dialogs do: the first
// time the save dialog starts in the "fft" folder of the application data folder (made when
// missing), later in the folder last saved to, which *folder keeps. A picture that cannot be
// written is reported in a warning box over parent. Returns the file written, or an empty text
// when the user cancelled or the write failed.
QString capturePlot(QWidget *parent, KesPlot *plot, QString *folder);

} // namespace kes
