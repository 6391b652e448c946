/*
 * Builds the self-diagnosis assistant's window and runs its page flow and its closing. The
 * constructor moves the engine into its own thread, wires the port_ signals to the engine's slots
 * and the engine's answers back to this dialog, and sets up the plots, pictures, dial and gauge.
 * The Yes and No handlers look at the current page of the stack to decide what each button means
 * there. m_preparing allows one preparation at a time. Closing always goes through
 * finishThenClose: m_finishing then blocks further closing and test ends until the engine's finish
 * answer or the bound timer calls onFinished.
 */
#include "diagnosis/selfdiagnosisdialog.h"

#include "diagnosis/kesscaledraw.h"
#include "diagnosis/speedometer.h"
#include "ui_selfdiagnosisdialog.h"
#include "widgets/kesdial.h"
#include "widgets/waitingspinnerwidget.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_zoneitem.h>

namespace {

// The message boxes of the assistant look like the main window's.
const QString boxStyle =
    QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }");

// A thread that still runs when its owner goes is left to end on its own.
constexpr int threadWaitMs = 2000;

} // namespace

SelfDiagnosisDialog::SelfDiagnosisDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SelfDiagnosisDialog>())
    , m_engine(new KesSelfDiagnosis)
    , m_engineThread(new QThread(this))
    , m_positionDial(new KesDial(this))
    , m_velocityGauge(new SpeedoMeter(this))
    , m_spinner(new WaitingSpinnerWidget(this, true, true))
    , m_finishTimer(new QTimer(this))
{
    // The progress bar only appears on the two motion-test pages; showTestButtons shows it and
    // showSummary hides it again.
    m_ui->setupUi(this);
    m_ui->progressBar->hide();

    // The engine is created without a parent, which moveToThread needs. Deleting it through the
    // thread's finished signal destroys it in its own thread once the event loop has ended.
    m_engine->moveToThread(m_engineThread);
    connect(m_engineThread, &QThread::finished, m_engine, &QObject::deleteLater);
    m_engineThread->start(QThread::InheritPriority);
    // The engine lives in another thread, so these default connections deliver as queued calls.
    // Engine slots run in the worker thread, and the answers are handled in the GUI thread.
    connectEngine();

    // The plots start with a 0 to 100 y axis. The zones start at the 100 to 150 band from addZone
    // until startPositionTest and startVelocityTest set the model's values.
    m_positionPlot = buildPlot(m_ui->posGraphFrame, Qt::green, &m_positionCurve);
    m_cwZone = addZone(m_positionPlot, QColor(204, 0, 0));
    m_ccwZone = addZone(m_positionPlot, QColor(204, 0, 0));
    m_velocityPlot = buildPlot(m_ui->velGraphFrame, Qt::red, &m_velocityCurve);
    m_velocityZone = addZone(m_velocityPlot, Qt::darkGreen);

    showPicture(m_ui->ledImage, QStringLiteral(":image/image/img_led.png"));
    showPicture(m_ui->centerImage, QStringLiteral(":image/image/img_cali_12.png"));

    m_positionDial->setStyleSheet(QStringLiteral("background-color: #27272B; color: #FFFFFF;"));
    // Disabled so the user cannot turn it; it only shows the goal and present positions sent by
    // the engine.
    m_positionDial->setEnabled(false);
    m_ui->posDialLayout->addWidget(m_positionDial);

    // The 0 to 1 scale holds only until startVelocityTest sets the range and step from the model's
    // reference speed.
    m_velocityGauge->setScaleStepSize(10);
    m_velocityGauge->setScale(0, 1);
    m_velocityGauge->scaleDraw()->setPenWidth(2);
    m_velocityGauge->setReadOnly(true);
    m_velocityGauge->setLineWidth(4);
    m_velocityGauge->setFrameShadow(QwtDial::Sunken);
    m_ui->velFrameLayout->insertWidget(0, m_velocityGauge, 1);
    m_ui->velocityLcd->display(QStringLiteral("0.0"));

    m_spinner->useProgramLook();
    // The single-shot timer bounds the finish wait. Its timeout reaches onFinished exactly like
    // the engine's finish answer, so a silent engine cannot keep the dialog open.
    m_finishTimer->setSingleShot(true);
    connect(m_finishTimer, &QTimer::timeout, this, &SelfDiagnosisDialog::onFinished);
    m_ui->stackedWidget->setCurrentWidget(m_ui->startPage);
}

// Deleting a QThread that is still running aborts the program, so a thread that outlives the wait
// is handed off instead of being destroyed with the dialog.
SelfDiagnosisDialog::~SelfDiagnosisDialog()
{
    // A test still running ends at its next cycle; the finish that was asked for has run by
    // now unless its bound ran out.
    m_engine->requestStop();
    // requestInterruption only reaches code in the thread that checks for it. quit ends the event
    // loop once the slot that is running returns.
    m_engineThread->requestInterruption();
    m_engineThread->quit();
    if (!m_engineThread->wait(threadWaitMs)) {
        // With no parent, the dialog's child cleanup no longer deletes the running thread. When
        // the thread ends it deletes itself, and the engine goes through the constructor's
        // deleteLater.
        m_engineThread->setParent(nullptr);
        connect(m_engineThread, &QThread::finished, m_engineThread, &QObject::deleteLater);
    }
}

void SelfDiagnosisDialog::connectEngine()
{
    KesSelfDiagnosis *e = m_engine;
    connect(this, &SelfDiagnosisDialog::port_saveResult, e, &KesSelfDiagnosis::saveResult);
    connect(this, &SelfDiagnosisDialog::port_prepareTest, e, &KesSelfDiagnosis::prepareTest);
    connect(this, &SelfDiagnosisDialog::port_finishTest, e, &KesSelfDiagnosis::finishTest);
    connect(this, &SelfDiagnosisDialog::port_startLedTest, e, &KesSelfDiagnosis::startLedTest);
    connect(this, &SelfDiagnosisDialog::port_stopLedTest, e, &KesSelfDiagnosis::stopLedTest);
    connect(this, &SelfDiagnosisDialog::port_startCalibrationTest, e,
            &KesSelfDiagnosis::startCalibrationTest);
    connect(this, &SelfDiagnosisDialog::port_positionTest, e, &KesSelfDiagnosis::positionTest);
    connect(this, &SelfDiagnosisDialog::port_velocityTest, e, &KesSelfDiagnosis::velocityTest);

    // Both finish outcomes end in onFinished, so the dialog closes whether the engine reports
    // success or failure.
    connect(e, &KesSelfDiagnosis::prepare_failed, this, &SelfDiagnosisDialog::onPrepareFailed);
    connect(e, &KesSelfDiagnosis::prepare_succeed, this, &SelfDiagnosisDialog::onPrepareSucced);
    connect(e, &KesSelfDiagnosis::positionGoal, this, &SelfDiagnosisDialog::onPositionGoal);
    connect(e, &KesSelfDiagnosis::positionData, this, &SelfDiagnosisDialog::onPositionData);
    connect(e, &KesSelfDiagnosis::velocityData, this, &SelfDiagnosisDialog::onVelocityData);
    connect(e, &KesSelfDiagnosis::positionProgress, this, &SelfDiagnosisDialog::onPositionProgress);
    connect(e, &KesSelfDiagnosis::velocityProgress, this, &SelfDiagnosisDialog::onVelocityProgress);
    connect(e, &KesSelfDiagnosis::positionEnd, this, &SelfDiagnosisDialog::onPositionEnd);
    connect(e, &KesSelfDiagnosis::velocityEnd, this, &SelfDiagnosisDialog::onVelocityEnd);
    connect(e, &KesSelfDiagnosis::resultSaved, this, &SelfDiagnosisDialog::onResultSaved);
    connect(e, &KesSelfDiagnosis::finish_succeed, this, &SelfDiagnosisDialog::onFinished);
    connect(e, &KesSelfDiagnosis::finish_failed, this, &SelfDiagnosisDialog::onFinished);
}

// The x axis is hidden and starts at 0 to 10; appendSample moves it as samples arrive. The new
// curve is returned through the out-parameter so the caller can keep it with the plot.
QwtPlot *SelfDiagnosisDialog::buildPlot(QWidget *frame, const QColor &curveColor,
                                        QwtPlotCurve **curve)
{
    auto *plot = new QwtPlot(frame);
    plot->setCanvasBackground(QBrush(Qt::black));
    plot->setAxisScale(QwtPlot::xBottom, 0, 10);
    plot->setAxisScale(QwtPlot::yLeft, 0, 100);
    plot->enableAxis(QwtPlot::xBottom, false);
    auto *grid = new QwtPlotGrid;
    grid->setPen(QPen(Qt::gray, 0, Qt::DotLine));
    grid->attach(plot);
    *curve = new QwtPlotCurve(QString());
    (*curve)->setRenderHint(QwtPlotItem::RenderAntialiased);
    (*curve)->setPen(QPen(curveColor, 2, Qt::SolidLine));
    (*curve)->attach(plot);
    // The frame must already have a layout from the form.
    frame->layout()->addWidget(plot);
    return plot;
}

QwtPlotZoneItem *SelfDiagnosisDialog::addZone(QwtPlot *plot, const QColor &color)
{
    auto *zone = new QwtPlotZoneItem;
    // With horizontal orientation, the interval marks a band of y values across the whole width of
    // the plot.
    zone->setOrientation(Qt::Horizontal);
    zone->setPen(QPen(color, 0, Qt::SolidLine));
    zone->setBrush(QBrush(color));
    zone->setInterval(100, 150);
    zone->attach(plot);
    return zone;
}

void SelfDiagnosisDialog::showPicture(QGraphicsView *view, const QString &path)
{
    // The scene is parented to the dialog and freed with it. A 290 by 145 picture becomes 145 wide
    // and about half as high, because the aspect ratio is kept.
    auto *scene = new QGraphicsScene(this);
    const QPixmap picture =
        QPixmap(path).scaled(145, 145, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scene->addPixmap(picture);
    // The scene rect matches the pixmap, so the view does not scroll past the picture.
    scene->setSceneRect(picture.rect());
    view->setScene(scene);
}

void SelfDiagnosisDialog::setDurations(const KesSelfDiagnosis::Durations &durations)
{
    // This is a direct call into the engine object from the GUI thread, so it must happen while
    // the engine is idle, before exec.
    m_engine->setDurations(durations);
}

void SelfDiagnosisDialog::setDevice(kes::DeviceInfo *device, const kes::ModelInfo *model)
{
    m_device = device;
    m_model = model;
    // The engine always gets the pair, even if null. The labels and dial are filled only when both
    // are set, because prepareDial dereferences the model.
    m_engine->setDevice(device, model);
    if (!device || !model)
        return;
    const QString text = tr("Model Name : %1\nFirmware Version : %2")
                             .arg(device->modelName)
                             .arg(device->firmwareVersion);
    m_ui->deviceLabel->setText(text);
    m_ui->infoLabel->setText(text);
    prepareDial();
}

const kes::Item *SelfDiagnosisDialog::item(const char *name) const
{
    // Returns null when there is no model or the model has no item by that name.
    return m_model ? m_model->itemsByName.value(QLatin1String(name), nullptr) : nullptr;
}

// --- page flow -------------------------------------------------------------------------------

void SelfDiagnosisDialog::on_yesButton_clicked()
{
    QWidget *page = m_ui->stackedWidget->currentWidget();
    if (page == m_ui->startPage) {
        // One preparation at a time: a second one would dump the table already reset.
        if (m_preparing)
            return;
        // The flag is set before the emit and cleared only by onPrepareSucced or onPrepareFailed.
        // The disabled button and the flag together stop a double click from queuing two
        // preparations.
        m_preparing = true;
        m_ui->yesButton->setEnabled(false);
        emit port_prepareTest();
    } else if (page == m_ui->devicePage) {
        // Models without this item skip the hardware-error page.
        if (item("Hardware Error Status"))
            showHardwareErrorPage();
        else
            showTemperaturePage();
    } else if (page == m_ui->hwErrorStatusPage) {
        showTemperaturePage();
    } else if (page == m_ui->temperaturePage) {
        showVoltagePage();
    } else if (page == m_ui->voltagePage) {
        // The LED page appears only for models with an "LED" or "LED Red" item.
        if (hasLed())
            startLedCheck();
        else
            startCalibrationCheck();
    } else if (page == m_ui->ledPage) {
        // On the LED page, Yes means the LED looked right. The blinking is stopped before the
        // calibration check starts.
        emit port_stopLedTest();
        m_ledResult = true;
        // The verdict reaches the engine through a direct call, not a queued one.
        m_engine->setLedOk(true);
        startCalibrationCheck();
    } else if (page == m_ui->calibrationPage) {
        m_calibrationResult = true;
        m_engine->setCalibrationOk(true);
        enterPositionPage();
    } else if (page == m_ui->finishPage) {
        // On the summary page, Yes is the Save button; the dialog stays open after saving.
        saveResultFile();
    }
}

void SelfDiagnosisDialog::on_noButton_clicked()
{
    QWidget *page = m_ui->stackedWidget->currentWidget();
    // On the two question pages, No records a failure and the flow goes on. On the summary page it
    // is OK and accepts. On every other page, including the test pages where it reads Cancel, it
    // asks whether to cancel.
    if (page == m_ui->ledPage) {
        emit port_stopLedTest();
        m_ledResult = false;
        m_engine->setLedOk(false);
        startCalibrationCheck();
    } else if (page == m_ui->calibrationPage) {
        m_calibrationResult = false;
        m_engine->setCalibrationOk(false);
        enterPositionPage();
    } else if (page == m_ui->finishPage) {
        accept();
    } else {
        reject();
    }
}

void SelfDiagnosisDialog::onPrepareSucced()
{
    m_preparing = false;
    m_ui->yesButton->setEnabled(true);
    m_ui->stackedWidget->setCurrentWidget(m_ui->devicePage);
}

void SelfDiagnosisDialog::onPrepareFailed()
{
    m_preparing = false;
    m_ui->yesButton->setEnabled(true);
    // Preparation failed, so the assistant stays on the start page with Yes enabled again, and the
    // user can retry.
    QMessageBox box(QMessageBox::Warning, tr("Kestrix Quillon 2.0"), tr("Device is not prepared."),
                    QMessageBox::Ok, this);
    box.setStyleSheet(boxStyle);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void SelfDiagnosisDialog::showTestButtons()
{
    // Yes has no meaning while a motion test runs; showSummary shows it again and renames both
    // buttons.
    m_ui->yesButton->hide();
    m_ui->noButton->setText(tr("Cancel"));
    m_ui->progressBar->show();
}

void SelfDiagnosisDialog::enterPositionPage()
{
    showTestButtons();
    m_ui->stackedWidget->setCurrentWidget(m_ui->positionPage);
    // Without a model, the page is shown but no test is started.
    if (m_model)
        startPositionTest();
}

void SelfDiagnosisDialog::onPositionEnd(bool result)
{
    // After a cancel the engine is finishing: no further test.
    if (m_finishing)
        return;
    // The velocity test follows whatever the position verdict was.
    m_positionResult = result;
    showTestButtons();
    m_ui->stackedWidget->setCurrentWidget(m_ui->velocityPage);
    if (m_model)
        startVelocityTest();
}

void SelfDiagnosisDialog::onVelocityEnd(bool min_result, bool max_result)
{
    if (m_finishing)
        return;
    m_velocityMinResult = min_result;
    m_velocityMaxResult = max_result;
    showSummary();
}

void SelfDiagnosisDialog::startLedCheck()
{
    emit port_startLedTest();
    m_ui->stackedWidget->setCurrentWidget(m_ui->ledPage);
}

void SelfDiagnosisDialog::startCalibrationCheck()
{
    emit port_startCalibrationTest();
    m_ui->stackedWidget->setCurrentWidget(m_ui->calibrationPage);
}

// --- closing ---------------------------------------------------------------------------------

void SelfDiagnosisDialog::accept()
{
    // A close request that arrives while finishing is ignored. OK finishes with a reset, closes as
    // accepted, and waits at most 500 ms.
    if (m_finishing)
        return;
    finishThenClose(true, true, finishAfterOkMs);
}

void SelfDiagnosisDialog::reject()
{
    if (m_finishing)
        return;
    QMessageBox box(QMessageBox::Warning, tr("Kestrix Quillon 2.0"),
                    tr("Do you want to cancel the process?"), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setStyleSheet(boxStyle);
    box.setDefaultButton(QMessageBox::Yes);
    // Answering No leaves the running step untouched.
    if (box.exec() != QMessageBox::Yes)
        return;
    // requestStop is a direct call, so a running test ends at its next cycle. The queued finish
    // request can only run in the engine once the test's slot has returned.
    m_engine->requestStop();
    finishThenClose(false, false, finishAfterCancelMs);
}

void SelfDiagnosisDialog::finishThenClose(bool isReset, bool accepted, int boundMs)
{
    m_finishing = true;
    m_closeAccepted = accepted;
    m_spinner->start();
    // The timer and the engine's answer race. The first to arrive closes the dialog, and the
    // second finds m_finishing cleared and returns.
    m_finishTimer->start(boundMs);
    emit port_finishTest(isReset);
}

void SelfDiagnosisDialog::onFinished()
{
    if (!m_finishing)
        return;
    m_finishing = false;
    // Stopping the timer keeps a late timeout from arriving after the engine has already answered.
    m_finishTimer->stop();
    m_spinner->stop();
    // The base-class calls close the dialog directly; the overrides would start another finish.
    if (m_closeAccepted)
        QDialog::accept();
    else
        QDialog::reject();
}
