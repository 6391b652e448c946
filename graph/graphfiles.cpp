// The graph window's data files: Save writes the version-3 table of what is shown, Load reads
// any graph file back into the stopped graph. The recorder reads and writes them; the window
// asks for the file and rebuilds the curves.
#include "graph/graphwidget.h"

#include "graph/kescurve.h"
#include "graph/keslegenditem.h"
#include "graph/kesplot.h"
#include "graph/keszoomer.h"
#include "widgets/datafiles.h"
#include "widgets/filenames.h"

#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_widget.h>

#include <QDir>
#include <QFileInfo>

void GraphWidget::saveData()
{
    const QString path =
        kes::askSavePath(this, &m_lastDir, QStringLiteral("graph"), QStringLiteral("csv"),
                         tr("Save CSV File"), tr("CSV (*.csv)"));
    if (!path.isEmpty())
        saveFile(path);
}

bool GraphWidget::saveFile(const QString &path)
{
    QString error;
    if (m_recorder->saveFile(path, &error))
        return true;
    warnAbout(
        tr("The data could not be saved to %1.\n%2").arg(QDir::toNativeSeparators(path), error));
    return false;
}

void GraphWidget::loadData()
{
    if (m_running)
        return;
    if (m_lastDir.isEmpty())
        m_lastDir = kes::dataFolder(QStringLiteral("graph"));
    const QString path = kes::askOpenFileName(this, tr("Open File"), m_lastDir, tr("CSV (*.csv)"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    loadFile(path);
}

// Zoom back to the base, every curve hidden and off its axis with what it holds shown, and no
// axis but the left one.
void GraphWidget::detachCurves()
{
    for (KesZoomer *z : m_zoomers) {
        z->zoom(0);
        z->setZoomBase(false);
    }
    for (int k = 0; k < maxCurves; ++k) {
        CurveSlot &s = m_slots[k];
        s.curve->hide();
        s.curve->setSamples(m_recorder->livePoints(k));
        s.curve->setSymbol(nullptr);
        s.curve->setIndex(-1);
        s.curve->setAxisNumber(0);
        s.curve->detach();
        s.entry = nullptr;
    }
    for (int j = 0; j < KesPlot::rightAxisCount; ++j) {
        m_plot->setYAxisVisible(KesAxisId::right(j), false);
        m_plot->yAxisWidget(KesAxisId::right(j))->setToolTip(QString());
        m_plot->setYAxisTitle(KesAxisId::right(j), QwtText());
    }
    m_plot->yAxisWidget(KesAxisId::left())->setToolTip(QString());
    m_plot->setYAxisTitle(KesAxisId::left(), QwtText());
}

void GraphWidget::clearGraph()
{
    m_recorder->clear();
    detachCurves();
    std::fill(std::begin(m_axisHasZoomer), std::end(m_axisHasZoomer), false);
    m_readout->clear();
    initAxes();
    m_plot->replot();
}

void GraphWidget::loadFile(const QString &path)
{
    if (m_running)
        return;
    m_lastDir = QFileInfo(path).absolutePath();
    clearGraph();
    GraphRecorder::FileCurves read;
    QString error;
    if (!m_recorder->loadFile(path, *m_registry, &read, &error)) {
        warnAbout(
            tr("The file %1 could not be opened.\n%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    const int curves = read.entries.size();
    for (int k = 0; k < curves; ++k)
        setUpCurve(k, m_recorder->entry(read.entries[k]), read.titles[k], read.version != 1);
    if (!read.complete)
        return;

    initAxes();
    onRefreshTimer();
    resetZoom();
    m_readout->setRunning(false); // a file read back is inspected as a stopped run
    for (int k = 0; k < curves; ++k)
        m_slots[k].curve->legendChanged();
}
