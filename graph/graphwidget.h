#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "graph/graphdata.h"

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
class Logging;
class QPushButton;
class QSettings;
class QThread;
class QwtPlotMarker;
class QwtPlotPicker;
class QwtScaleWidget;
struct KesAxisId;

// The real-time graph window, a top-level window of its own: up to ten control-table items of
// the connected device plotted against time, each on the left axis or one of ten right-side
// axes. Samples come from the blocks the connection already reads (the refresh, or in speed
// mode the graph reads); the main window turns startGraph/stopGraph into those requests.
// Closing it only hides it.
class GraphWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxCurves = 10;
    static constexpr qint64 liveWindow = 10000; // time units the running curves show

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
    const kes::GraphDatas &samples() const { return m_samples; }
    const kes::GraphReadDatas &entries() const { return m_items; }
    int curveCount() const { return m_curveCount; }
    KesCurve *curve(int slot) const { return m_slots[slot].curve; }
    const QPolygonF &livePoints(int slot) const { return m_slots[slot].live; }
    const QPolygonF &historyPoints(int slot) const { return m_slots[slot].history; }
    KesZoomer *zoomer(int slot) const { return m_zoomers[slot]; }
    KesTimeScaleDraw *timeDraw() const { return m_timeDraw; }
    qint64 span() const { return m_span; }

    // files: the version-3 table of what is shown, and any graph file read back
    bool saveFile(const QString &path);
    void loadFile(const QString &path);

    // navigation, positions in window coordinates
    void zoomInAt(int x, int y);
    void zoomOutAt(int x, int y);

    // read-outs
    QwtPlotMarker *pickerLabel() const { return m_pickerLabel; }
    QwtPlotMarker *referenceLabel() const { return m_referenceLabel; }
    bool isPickerEnabled() const;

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
    void onLoggingTimer();
    void onPickerMoved(const QPoint &pos);
    void onDelayTimer();
    void onCanvasLeaved();
    void onLegendEntered(int line_index, int y_axis_index);
    void onLegendLeaved(int line_index, int y_axis_index);

signals:
    void startGraph();
    void stopGraph();
    void readHwErrorStatus();
    void showMessage(QString message);
    void updateErrorStatus(int error, const kes::Item *error_item, const kes::Item *ec_item,
                           int id);
    // to the file logger in its thread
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct CurveSlot
    {
        KesCurve *curve = nullptr;
        QPolygonF live;
        QPolygonF history;
        kes::GraphReadData *entry = nullptr;
    };

    // construction
    void buildForm();
    void buildPlot();
    void startLogger();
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
    void sampleItems(qint64 tick);
    void decodeInto(const QByteArray &block, int start);
    void addSample(kes::GraphData sample, qint64 tick);
    void resetStatistics();
    // axes and markers
    void initAxes();
    void setTimeAxis(qint64 min, qint64 max);
    void updateSymbols();
    // files
    void clearGraph();
    void detachCurves();
    void warnAbout(const QString &text);
    // navigation
    void zoomAt(int x, int y, double factor);
    void shiftYAxis(KesAxisId axis, double by);
    void shiftTimeAxis(double by);
    bool canvasEvent(QEvent *event);
    void axisWidgetEvent(QwtScaleWidget *widget, QEvent *event);
    static int wheelSteps(const QWheelEvent *event);
    // read-outs
    int nearestSample(double x) const;
    void updateReadout();
    void showReadout(const kes::GraphData &sample, const QPoint &pos);
    void showPickerMarkers();
    void hidePickerMarkers();
    void pinReference(const QPoint &pos);
    int curveValue(const kes::GraphData &sample, int k) const;
    QString timeUnit() const;
    void placeLabel(QwtPlotMarker *label, double time, const QPoint &pos, const QString &html);
    bool legendHover(const QPoint &pos);
    bool insideLegend(const QPoint &pos) const;
    void toggleLegendEntriesAt(const QPoint &pos);
    QRect legendRect(const KesCurve *curve) const;
    // logging
    void startLogging();
    void stopLogging();
    void onLoggerOpenFailed(const QString &path, const QString &reason);
    QString graphFolder();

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
    QwtPlotPicker *m_picker = nullptr;
    QwtPlotMarker *m_pickerLine = nullptr;
    QwtPlotMarker *m_pickerLabel = nullptr;
    QwtPlotMarker *m_referenceLine = nullptr;
    QwtPlotMarker *m_referenceLabel = nullptr;

    // samples
    kes::GraphDatas m_samples;
    kes::GraphReadDatas m_items;
    CurveSlot m_slots[maxCurves];
    int m_curveCount = -1;
    qint64 m_lastTick = 0;
    qint64 m_tickWrap = 0;
    qint64 m_tickTotal = 0;
    bool m_running = false;
    bool m_microseconds = false;
    qint64 m_span = liveWindow;
    QString m_modelName;
    quint16 m_modelNumber = 0;
    int m_lastState = 0;

    // per-entry statistics since start or the last log row
    int m_min[11];
    int m_max[11];
    double m_sum[11];
    int m_count = 0;

    // pointer state of the read-outs and navigation
    QPoint m_lastPointer;
    bool m_hovering = false;
    bool m_panning = false;
    QPoint m_panPoint;
    bool m_axisDragging = false;
    QPoint m_axisDragPoint;
    QVector<int> m_referenceValues;

    QTimer m_refreshTimer;
    QTimer m_delayTimer;
    QTimer m_legendReplotTimer;
    QTimer m_loggingTimer;
    QString m_lastDir;
    QString m_logPath;
    Logging *m_logger = nullptr;
    QThread *m_loggerThread = nullptr;
};
