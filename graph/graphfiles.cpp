// The graph window's data files: Save writes the version-3 table of what is shown, Load reads
// any graph file back into the stopped graph.
#include "graph/graphwidget.h"

#include "app/widgets/datafiles.h"
#include "app/widgets/filenames.h"
#include "devmodel/boundedinput.h"
#include "graph/graphcsv.h"
#include "graph/kescurve.h"
#include "graph/keslegenditem.h"
#include "graph/kesplot.h"
#include "graph/keszoomer.h"

#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_widget.h>

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>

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
    // Written whole or not at all: a failure keeps an older file of that name intact.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        kes::writeGraphFile(out, m_items, m_samples, m_microseconds);
        out.flush();
        if (out.status() == QTextStream::Ok && file.commit())
            return true;
    }
    warnAbout(tr("The data could not be saved to %1.\n%2")
                  .arg(QDir::toNativeSeparators(path), file.errorString()));
    return false;
}

void GraphWidget::loadData()
{
    if (m_running)
        return;
    if (m_lastDir.isEmpty())
        m_lastDir = graphFolder();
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
    for (CurveSlot &s : m_slots) {
        s.curve->hide();
        s.curve->setSamples(s.live);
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
    for (CurveSlot &s : m_slots) {
        s.live.clear();
        s.history.clear();
    }
    detachCurves();
    std::fill(std::begin(m_axisHasZoomer), std::end(m_axisHasZoomer), false);
    m_items.clear();
    m_items.reserve(maxCurves + 1);
    m_samples.clear();
    m_curveCount = 0;
    hidePickerMarkers();
    m_referenceLine->hide();
    m_referenceLabel->hide();
    initAxes();
    m_plot->replot();
}

void GraphWidget::loadFile(const QString &path)
{
    if (m_running)
        return;
    m_lastDir = QFileInfo(path).absolutePath();
    clearGraph();
    QFile file(path);
    QString error;
    if (!kes::openBoundedFile(file, kes::maxGraphFileBytes, QIODevice::Text, &error)) {
        warnAbout(
            tr("The file %1 could not be opened.\n%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    QTextStream in(&file);
    kes::GraphFile read = kes::readGraphFile(in, *m_registry);
    file.close();

    m_options->graph.hasRealtimeTick = read.hasRealtimeTick;
    m_tickWrap = read.tickWrap;
    if (read.version == 2) {
        m_modelName = read.modelName;
        m_modelNumber = read.modelNumber;
    }
    for (const kes::GraphReadData &e : qAsConst(read.entries))
        m_items.append(e);
    const int curves = read.curveEntries.size();
    for (int k = 0; k < curves; ++k)
        setUpCurve(k, m_items[read.curveEntries[k]], read.curveTitles[k], read.version != 1);
    m_curveCount = curves;
    if (!read.complete)
        return;

    m_microseconds = read.microseconds;
    initAxes();
    for (int k = 0; k < curves; ++k) {
        m_slots[k].history = read.points[k];
        m_slots[k].live = read.points[k];
    }
    m_samples = std::move(read.samples);
    onRefreshTimer();
    resetZoom();
    m_picker->setEnabled(m_samples.size() > 0);
    for (int k = 0; k < curves; ++k)
        m_slots[k].curve->legendChanged();
}
