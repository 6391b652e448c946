// The contents of the assistant's pages: the checks, the two test pages and the summary.

#include "diagnosis/selfdiagnosisdialog.h"

#include "devmodel/constants.h"
#include "diagnosis/kesscaledraw.h"
#include "diagnosis/speedometer.h"
#include "ui_selfdiagnosisdialog.h"
#include "widgets/filenames.h"
#include "widgets/kesdial.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_zoneitem.h>

#include <cmath>
#include <limits>

namespace {

// Icon prefixes for rich-text labels: the hardware-error page uses them to mark each bit as passed
// or failed.
const QString passTag =
    QStringLiteral("<img src=\":/image/image/test_pass.png\" style=\"float:left\"/> ");
const QString failTag =
    QStringLiteral("<img src=\":/image/image/test_fail.png\" style=\"float:left\"/> ");

// The short names of the hardware-error bits 0 to 5; these lines are not translated.
const char *const errorNames[] = {"Input Voltage", "Motor Hall Sensor", "Overheating",
                                  "Motor Encoder", "Electrical Shock",  "Overload"};

// The plots keep the last samples only and scroll with the sample index.
constexpr int plotSamples = 100;

// Text that is not a number, such as a unit word, gives 0. The callers then show 0 values, and the
// position test gets no swing.
double numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

QString number(double value)
{
    // Six significant digits hide floating noise. For example, 0.1 times 113 prints as "11.3".
    return QString::number(value, 'g', 6);
}

} // namespace

void SelfDiagnosisDialog::prepareDial()
{
    KesDial *dial = m_positionDial;
    const int angle = int(m_model->angleRange);
    // Types 1 and 2 take the model's own limits. The range is set only when they differ, which
    // avoids an empty range.
    if (m_model->minMaxType == 1 || m_model->minMaxType == 2) {
        dial->setAngleRange(angle);
        dial->setMinLimit(m_model->positionMin);
        dial->setMaxLimit(m_model->positionMax);
        if (m_model->positionMin != m_model->positionMax)
            dial->setRange(m_model->positionMin, m_model->positionMax);
    } else if (m_model->minMaxType == 3) {
        // Type 3 spreads the span by the gear ratio, denominator over numerator, with integer
        // division. Resolution 4096, numerator 1 and denominator 3 give 12288, so the dial runs
        // from -6144 to 6144.
        quint64 span = quint64(qint64(m_model->resolution));
        const kes::Item *num = item("Gear Ratio Numerator");
        if (num && num->init != 0) {
            const kes::Item *den = item("Gear Ratio Denominator");
            const quint64 d = den ? quint64(qint64(den->init)) : 0;
            span = d * quint64(qint64(m_model->resolution)) / quint64(qint64(num->init));
        }
        // A span of 0, which comes from a nonzero numerator with no denominator item, leaves the
        // dial as it was. Any other type also leaves the dial untouched.
        if (span != 0) {
            const int half = int(span / 2);
            dial->setAngleRange(angle);
            dial->setMinLimit(-half);
            dial->setMaxLimit(half);
            dial->setRange(-half, half);
        }
    }
}

void SelfDiagnosisDialog::showHardwareErrorPage()
{
    // Only reached when the model has this item, because on_yesButton_clicked checks for it first.
    const kes::Item *status = item("Hardware Error Status");
    QLabel *labels[] = {m_ui->errorLabel_0, m_ui->errorLabel_1, m_ui->errorLabel_2,
                        m_ui->errorLabel_3, m_ui->errorLabel_4, m_ui->errorLabel_5};
    // An entry the label list lacks counts as a bit with a meaning.
    const QStringList entries = status->label().split(QLatin1Char(':'));
    // Bit k of the low byte marks error k. A value of 0x05 shows Input Voltage and Overheating as
    // failed and the other four as passed.
    const int bits = status->value & 0xFF;
    for (int k = 0; k < 6; ++k) {
        if (entries.value(k).trimmed() == QLatin1String("-"))
            labels[k]->hide();
        const QString tag = (bits & (1 << k)) ? failTag : passTag;
        labels[k]->setText(tag + QLatin1String(errorNames[k]));
    }
    m_ui->stackedWidget->setCurrentWidget(m_ui->hwErrorStatusPage);
}

void SelfDiagnosisDialog::showTemperaturePage()
{
    if (const kes::Item *t = item("Present Temperature")) {
        const double s = numberOf(t->scale());
        const kes::Diagnosis &d = m_model->diagnosis;
        // The shown value is the raw value times the scale, cut to an int. Raw 75 with scale 0.5
        // shows 37. The slider stays in raw units, like the model's limits.
        m_temperature = int(s * t->value);
        const QString withUnit = QStringLiteral("%1 [%2]");
        m_ui->temperatureLabel->setText(withUnit.arg(m_temperature).arg(t->unit()));
        m_ui->temperatureMinLabel->setText(withUnit.arg(number(s * d.temperatureMin), t->unit()));
        m_ui->temperatureMaxLabel->setText(withUnit.arg(number(s * d.temperatureMax), t->unit()));
        m_ui->temperatureSlider->setRange(d.temperatureMin, d.temperatureMax);
        m_ui->temperatureSlider->setValue(t->value);
    }
    m_ui->stackedWidget->setCurrentWidget(m_ui->temperaturePage);
}

void SelfDiagnosisDialog::showVoltagePage()
{
    if (const kes::Item *v = item("Present Input Voltage")) {
        const double s = numberOf(v->scale());
        const kes::Diagnosis &d = m_model->diagnosis;
        m_ui->voltageText->setText(tr("The recommended voltage for this product is %1V.")
                                       .arg(number(s * d.voltageRecommended)));
        // Raw 120 with scale 0.1 gives 12, shown as "12".
        m_voltage = s * v->value;
        const QString withUnit = QStringLiteral("%1 [%2]");
        m_ui->voltageLabel->setText(withUnit.arg(number(m_voltage), v->unit()));
        m_ui->voltageMinLabel->setText(withUnit.arg(number(s * d.voltageMin), v->unit()));
        m_ui->voltageMaxLabel->setText(withUnit.arg(number(s * d.voltageMax), v->unit()));
        m_ui->voltageSlider->setRange(d.voltageMin, d.voltageMax);
        m_ui->voltageSlider->setValue(v->value);
    }
    m_ui->stackedWidget->setCurrentWidget(m_ui->voltagePage);
}

// --- motion tests ----------------------------------------------------------------------------

void SelfDiagnosisDialog::startPositionTest()
{
    // The engine reports progress as increments, which onPositionProgress adds up against this
    // nominal length.
    m_ui->progressBar->setRange(0, m_engine->positionNominalMs());
    m_ui->progressBar->setValue(0);
    // The position-limit names are tried first, then the angle-limit names.
    const kes::Item *lowItem = item("Min Position Limit");
    if (!lowItem)
        lowItem = item("CW Angle Limit");
    const kes::Item *highItem = item("Max Position Limit");
    if (!highItem)
        highItem = item("CCW Angle Limit");
    // The items' init values are used, not the present values.
    const double low = lowItem ? lowItem->init : 0.0;
    const double high = highItem ? highItem->init : 0.0;
    const double center = (low + high) * 0.5;
    double cw = 0.0;
    double ccw = 0.0;
    if (lowItem || highItem) {
        // 90 degrees in raw units; without a usable scale the test swings nowhere and every
        // goal is the centre.
        const double s = numberOf((highItem ? highItem : lowItem)->scale());
        // For scale 0.088 and limits 0 to 4095: quarter is 90 / 0.088, about 1022.7, so step is
        // 1022 and the centre is 2047.5. The goals become ccw 3069.5 and cw 1025.5, which are
        // emitted as 2047, 1025 and 3069.
        const double quarter = s != 0.0 ? 90.0 / s : 0.0;
        // A quarter that is infinite, NaN or too large for an int gives step 0 rather than an
        // out-of-range conversion.
        const int step = std::isfinite(quarter) && std::fabs(quarter) < 1e9 ? int(quarter) : 0;
        ccw = center + step;
        cw = center - step;
    }
    // Each red zone marks the accepted band of plus or minus the threshold around its goal.
    const double t = m_model->diagnosis.positionThreshold;
    m_cwZone->setInterval(cw - t, cw + t);
    m_ccwZone->setInterval(ccw - t, ccw + t);
    m_positionPlot->setAxisScale(QwtPlot::yLeft, low, high);
    m_positionPlot->replot();
    m_positionDial->setPosition(int(center));
    emit port_positionTest(int(center), int(cw), int(ccw));
}

void SelfDiagnosisDialog::startVelocityTest()
{
    m_ui->progressBar->setRange(0, m_engine->velocityNominalMs());
    m_ui->progressBar->setValue(0);
    const double r = m_model->diagnosis.velocityRpm;
    // The band is 10 % of the reference, capped at 50. For r 60: band 6, zone 54 to 66, top 84,
    // step 5. For r 1000: band 50, top 1200, step 50.
    const double band = std::min(0.1 * r, 50.0);
    const double lower = r - band;
    const double upper = r + band;
    const double top = r <= 100 ? r * 1.4 : r * 1.2;
    const double step = top < 100 ? 5 : top < 200 ? 10 : top < 400 ? 20 : 50;
    m_velocityGauge->setScaleStepSize(step);
    m_velocityGauge->setScale(0, top);
    // The gauge's scale draw is the KesScaleDraw that the SpeedoMeter constructor installs, so the
    // cast holds.
    auto *scale = static_cast<KesScaleDraw *>(m_velocityGauge->scaleDraw());
    scale->bandMin = lower;
    scale->bandMax = upper;
    m_velocityGauge->update();
    m_velocityZone->setInterval(lower, upper);
    m_velocityPlot->setAxisScale(QwtPlot::yLeft, 0, top);
    m_velocityPlot->replot();
    emit port_velocityTest();
}

void SelfDiagnosisDialog::onPositionGoal(int goal)
{
    m_positionDial->setPosition(goal);
}

void SelfDiagnosisDialog::appendSample(QwtPlot *plot, QwtPlotCurve *curve,
                                       QVector<QPointF> &samples, int &count, double value)
{
    // x is a running count, not time. Past 100 points the oldest point is dropped and the axis
    // follows the last 100: the 101st sample at count 100 gives an axis of 0 to 100, and the next
    // one gives 1 to 101.
    samples.append(QPointF(count, value));
    if (samples.size() > plotSamples) {
        samples.removeFirst();
        plot->setAxisScale(QwtPlot::xBottom, count - plotSamples, count);
    } else {
        plot->setAxisScale(QwtPlot::xBottom, 0, std::max(10, int(samples.size())));
    }
    curve->setSamples(samples);
    plot->replot();
    ++count;
}

void SelfDiagnosisDialog::onPositionData(int value)
{
    m_positionDial->setPresentPosition(value);
    m_positionDial->update();
    appendSample(m_positionPlot, m_positionCurve, m_positionSamples, m_positionSampleCount, value);
}

void SelfDiagnosisDialog::onVelocityData(double value)
{
    m_ui->velocityLcd->display(QString::asprintf("%.01f", value));
    m_velocityGauge->setValue(value);
    if (m_model) {
        const double r = m_model->diagnosis.velocityRpm;
        // For r 60, values above 66 turn red and values above 54 turn green; 54 and below keep the
        // default color.
        m_ui->velocityLcd->setStyleSheet(value > 1.1 * r   ? QStringLiteral("color:red;")
                                         : value > 0.9 * r ? QStringLiteral("color:green;")
                                                           : QString());
    }
    appendSample(m_velocityPlot, m_velocityCurve, m_velocitySamples, m_velocitySampleCount, value);
}

void SelfDiagnosisDialog::onPositionProgress(int progress)
{
    // QProgressBar ignores a value outside its range, so once the increments add up past the
    // nominal length the bar stays where it was.
    m_ui->progressBar->setValue(m_ui->progressBar->value() + progress);
}

void SelfDiagnosisDialog::onVelocityProgress(int progress)
{
    m_ui->progressBar->setValue(m_ui->progressBar->value() + progress);
}

// --- summary and result file -----------------------------------------------------------------

void SelfDiagnosisDialog::showSummary()
{
    m_ui->resultLabel_0->setText(tr("Device Temperature : %1 [°C]").arg(m_temperature));
    m_ui->resultLabel_1->setText(tr("Input Voltage : %1 [V]").arg(number(m_voltage)));
    if (hasLed())
        m_ui->resultLabel_2->setText(
            m_ledResult
                ? tr("<img src=\":/image/image/test_pass.png\" style=\"float:left\"/> LED is OK.")
                : tr("<img src=\":/image/image/test_fail.png\" style=\"float:left\"/> LED is not "
                     "OK."));
    else
        m_ui->resultLabel_2->hide();
    m_ui->resultLabel_3->setText(
        m_calibrationResult
            ? tr("<img src=\":/image/image/test_pass.png\" style=\"float:left\"/> Calibration is "
                 "OK.")
            : tr("<img src=\":/image/image/test_fail.png\" style=\"float:left\"/> Calibration is "
                 "not OK."));
    const kes::Diagnosis &d = m_model->diagnosis;
    m_ui->resultLabel_4->setText(
        (m_positionResult ? tr("<img src=\":/image/image/test_pass.png\" style=\"float:left\"/> "
                               "Position Accuracy is OK.(Threshold is under %1)")
                          : tr("<img src=\":/image/image/test_fail.png\" style=\"float:left\"/> "
                               "Position Accuracy is not OK.(Threshold is not under %1)"))
            .arg(d.positionThreshold));
    QString velocity;
    // A speed below specification wins over the other two cases. m_velocityMaxResult true means
    // the speed did not go over.
    if (!m_velocityMinResult)
        velocity = tr("<img src=\":/image/image/test_fail.png\" style=\"float:left\"/> Velocity "
                      "is below specification.(Reference: %1 [rev/min])");
    else if (m_velocityMaxResult)
        velocity = tr("<img src=\":/image/image/test_pass.png\" style=\"float:left\"/> Velocity "
                      "is OK.(Reference: %1 [rev/min])");
    else
        velocity = tr("<img src=\":/image/image/test_fail.png\" style=\"float:left\"/> Velocity "
                      "is over specification.(Reference: %1 [rev/min])");
    m_ui->resultLabel_5->setText(velocity.arg(number(d.velocityRpm)));
    // From here on, Yes saves the result file and No, now OK, accepts the dialog.
    m_ui->yesButton->setText(tr("Save"));
    m_ui->yesButton->show();
    m_ui->noButton->setText(tr("OK"));
    m_ui->noButton->show();
    m_ui->progressBar->hide();
    m_ui->stackedWidget->setCurrentWidget(m_ui->finishPage);
}

void SelfDiagnosisDialog::saveResultFile()
{
    if (m_saveFolder.isEmpty()) {
        // The default folder is created parent first, because QDir::mkdir does not create missing
        // parents.
        m_saveFolder = kes::appDataPath + QStringLiteral("/dat");
        if (!QDir(m_saveFolder).exists()) {
            QDir().mkdir(kes::appDataPath);
            QDir().mkdir(m_saveFolder);
        }
    }
    // The proposed name has the form folder/model_yyyyMMdd_HHmmss.dat.
    const QString proposed =
        QStringLiteral("%1/%2_%3.dat")
            .arg(m_saveFolder, m_device ? m_device->modelName : QString(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString path =
        kes::askSaveFileName(this, tr("Save DAT File"), proposed, tr("DAT (*.dat)"));
    if (path.isEmpty())
        return;
    // The chosen folder is kept for the next save; the main window reads it back through lastDir.
    m_saveFolder = QFileInfo(path).absolutePath();
    // The engine writes the file in its thread and answers through resultSaved.
    emit port_saveResult(path);
}

void SelfDiagnosisDialog::onResultSaved(const QString &path, bool ok, const QString &error)
{
    // Success is silent; only a failure is reported.
    if (ok)
        return;
    // The file is the only copy of the control table from before the reset.
    QMessageBox box(QMessageBox::Warning, tr("Kestrix Quillon 2.0"),
                    tr("The result file could not be saved:\n%1\n%2").arg(path, error),
                    QMessageBox::Ok, this);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.exec();
}
