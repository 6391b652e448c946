#pragma once

#include "dormant/fftdata.h"
#include "dormant/plotaxisgestures.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <memory>

class KesMatrixPlot;
class KesZoomer;
class QwtPlotPanner;
class WaitingSpinnerWidget;

namespace Ui {
class SpectrogramDialog;
}

// "Spectrogram": how the spectrum of one graphed item changes over time, with time along the
// bottom, frequency up the left and the magnitude as colour (colour bar on the right). The
// owner clears the spectra, starts the spinner and runs the FFT worker's spectrogram; the
// spectra it sends arrive at onFftResult (the last 400 are kept, 300 time units apart) and
// display paints them when the worker is done. A rubber band zooms, the right button pans,
// Ctrl and the wheel zoom about the pointer, the wheel and a drag over the frequency axis zoom
// and shift it; Reset and Capture as in the FFT dialog. Closing only hides the dialog.
class SpectrogramDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int maxSpectra = 400;
    static constexpr qint64 timeStep = 300; // the worker's hop between windows

    explicit SpectrogramDialog(QWidget *parent = nullptr);
    ~SpectrogramDialog() override;

    // the graphed items offered; asks for spectra when the chosen one is no longer among them
    void setItems(const QStringList &items);
    // which graphed item the owner should analyse (-1 while none is offered)
    int currentIndex() const;
    // forgets the spectra and starts the times at 0 again
    void clearSpectra();
    void startSpinner();

    // parts of the view, for whoever inspects or renders it
    KesMatrixPlot *plot() const { return m_plot; }
    const QVector<kes::FftData> &spectra() const { return m_spectra; }
    const QVector<double> &matrixValues() const { return m_values; }
    bool isSpinning() const;
    QString captureFolder() const { return m_captureFolder; }

signals:
    // asks the owner for new spectra of the current item
    void update();

public slots:
    void onFftResult(const kes::FftData &result);
    void display();

private slots:
    void on_resetButton_clicked();
    void on_captureButton_clicked();
    void on_itemCombo_currentIndexChanged(int index);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setDefaultScales();
    void resetView();

    std::unique_ptr<Ui::SpectrogramDialog> m_ui;
    QString m_captureFolder;
    KesMatrixPlot *m_plot = nullptr;
    KesZoomer *m_zoomer = nullptr;
    QwtPlotPanner *m_panner = nullptr;
    QVector<kes::FftData> m_spectra;
    qint64 m_time = 0;
    QVector<double> m_values;
    WaitingSpinnerWidget *m_spinner = nullptr;
    PlotAxisGestures m_axisGestures;
};
