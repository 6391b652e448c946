#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "graph/graphdata.h"
#include "graph/graphnavigation.h"
#include "graph/graphreadout.h"
#include "graph/graphrecorder.h"

#include <QByteArray>
#include <QPolygonF>
#include <QRect>
#include <QTimer>
#include <QWidget>

class DeviceConnection;
class KesCurve;
class KesLegendItem;
class KesPlot;
class KesTimeScaleDraw;
class KesZoomer;
class QPushButton;
class QSettings;
class QwtPlotMarker;

// The real-time graph window, a top-level window of its own: up to ten control-table items of
// the connected device plotted against time, each on the left axis or one of ten right-side
// axes. Samples come from the blocks the connection already reads (the refresh, or in speed
// mode the graph reads); the main window turns startGraph/stopGraph into those requests.
// What is recorded (samples, statistics, files, the log) belongs to its GraphRecorder; the
// window draws it, and its GraphNavigation and GraphReadout answer the pointer and keys on the
// plot. Closing it only hides it.
class GraphWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxCurves = GraphRecorder::maxCurves;
    static constexpr qint64 liveWindow = GraphRecorder::liveWindow;

    GraphWidget(const kes::ModelRegistry *registry, kes::Options *options,
                QWidget *parent = nullptr);
    ~GraphWidget() override;

    // device binding
    void setDevice(kes::ModelInfo *model, kes::DeviceInfo *device);
    void clearDevice();
    bool isRunning() const { return m_running; }
    // The connection whose state, refresh and graph reads the graph follows.
    void setConnection(DeviceConnection *connection);

    // window state, group "graph" of the settings store
    void readSettings(QSettings &settings, const QRect &available);
    void writeSettings(QSettings &settings) const;
    QString lastDir() const { return m_lastDir; }

    // what is plotted
    KesPlot *plot() const { return m_plot; }
    const kes::GraphDatas &samples() const { return m_recorder->samples(); }
    const kes::GraphReadDatas &entries() const { return m_recorder->entries(); }
    int curveCount() const { return m_recorder->curveCount(); }
    KesCurve *curve(int slot) const { return m_slots[slot].curve; }
    const QPolygonF &livePoints(int slot) const { return m_recorder->livePoints(slot); }
    const QPolygonF &historyPoints(int slot) const { return m_recorder->historyPoints(slot); }
    KesZoomer *zoomer(int slot) const { return m_zoomers[slot]; }
    KesTimeScaleDraw *timeDraw() const { return m_timeDraw; }
    qint64 span() const { return m_navigation->span(); }

    // files: the version-3 table of what is shown, and any graph file read back
    bool saveFile(const QString &path);
    void loadFile(const QString &path);

    // navigation, positions in window coordinates
    void zoomInAt(int x, int y) { m_navigation->zoomInAt(x, y); }
    void zoomOutAt(int x, int y) { m_navigation->zoomOutAt(x, y); }

    // read-outs
    QwtPlotMarker *pickerLabel() const { return m_readout->pickerLabel(); }
    QwtPlotMarker *referenceLabel() const { return m_readout->referenceLabel(); }
    bool isPickerEnabled() const { return m_readout->isPickerEnabled(); }

public slots:
    void on_startButton_clicked();
    void resetZoom();
    void capture();
    void saveData();
    void loadData();
    void onKesStateChanged(int state);
    void onKesConnectionSucceed();
    void onKesConnectionFailed();
    void onKesDisconnected();
    void onUpdateCompleted(int result, uchar id, ushort length, QByteArray block, uchar error,
                           qlonglong tick);
    void onGraphReadCompleted(int result, uchar id, ushort address, ushort length, QByteArray block,
                              uchar error, qlonglong tick);
    void onRefreshTimer();
    void onZoomed(const QRectF &rect);
    void onLoggingTimer() { m_recorder->writeLogRow(); }
    // the read-outs'
    void onPickerMoved(const QPoint &pos) { m_readout->onPickerMoved(pos); }
    void onDelayTimer() { m_readout->onDelayTimer(); }
    void onCanvasLeaved() { m_readout->onCanvasLeaved(); }
    void onLegendEntered(int line_index, int y_axis_index)
    {
        m_readout->onLegendEntered(line_index, y_axis_index);
    }
    void onLegendLeaved(int, int) { m_readout->onLegendLeaved(); }

signals:
    void startGraph();
    void stopGraph();
    void readHwErrorStatus();
    void showMessage(QString message);
    void updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                           int id);
    // what the recorder sends to the file logger in its thread
    void log_start(QString path);
    void log_stop();
    void log_log(QString text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // the canvas's and the Y axes' events go to the navigation and the read-outs
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct CurveSlot
    {
        KesCurve *curve = nullptr;
        kes::GraphReadData *entry = nullptr; // in the recorder's entries
    };

    // construction
    void buildForm();
    void buildPlot();
    void retranslate();
    // start and stop
    void start();
    void stop();
    // The curve of slot k for an entry. With axis titles off (the oldest files) the tool tip
    // lists the names only and no axis title is set.
    void setUpCurve(int k, kes::GraphReadData &entry, const QString &title, bool axisTitles = true);
    void setRunningLook(bool running);
    // sampling
    bool accepts(uchar id) const;
    bool isPacketError(uchar error) const;
    // axes and markers
    void initAxes();
    void setTimeAxis(qint64 min, qint64 max);
    void updateSymbols();
    // files
    void clearGraph();
    void detachCurves();
    void warnAbout(const QString &text);
    void onLogOpenFailed(const QString &path, const QString &reason);

    const kes::ModelRegistry *m_registry;
    kes::Options *m_options;
    kes::ModelInfo *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    DeviceConnection *m_connection = nullptr;

    // form
    QPushButton *m_startButton = nullptr;
    QPushButton *m_zoomResetButton = nullptr;
    QPushButton *m_captureButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_loadButton = nullptr;

    // plot scene
    KesPlot *m_plot = nullptr;
    KesTimeScaleDraw *m_timeDraw = nullptr;
    KesLegendItem *m_legendItem = nullptr;
    KesZoomer *m_zoomers[maxCurves] = {};
    bool m_axisHasZoomer[maxCurves] = {};
    GraphReadout *m_readout = nullptr;
    GraphNavigation *m_navigation = nullptr;

    // what is recorded, and the curves that draw it
    GraphRecorder *m_recorder = nullptr;
    CurveSlot m_slots[maxCurves];
    bool m_running = false;
    int m_lastState = 0;

    QTimer m_refreshTimer;
    QString m_lastDir;
};
