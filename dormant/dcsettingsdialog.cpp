/*
 * Runs the motor set-up assistant as five pages in one stacked widget, stepped by Previous and
 * Next; the last Next copies the form into the results, rebuilds the motor list and accepts. Two
 * parallel tables tie the form to the control table. m_resultControls matches resultItemNames()
 * index for index and is read by collectResults. m_described names the controls whose labels,
 * ranges and initial values come from the description and which Load sets from the values last
 * read. Throughout, a combo box stands for its entry index and a spin box for its value, and
 * by-name slots switch the detail pages whenever the encoder types, commutation mode or first
 * output mode change, including during filling and loading.
 */
#include "dormant/dcsettingsdialog.h"

#include "devmodel/itemnames.h"
#include "devmodel/modelregistry.h"
#include "dormant/motorlist.h"

#include "ui_dcsettingsdialog.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace {

// A Min or Max text naming another item, or anything but a plain decimal, counts as 0.
int plainNumber(const QString &text)
{
    // Compiled once; only an optional minus and digits pass, so "-10" gives -10 while "+5" or " 5"
    // give 0.
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+$"));
    if (!plain.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    // A plain number too large for int fails toInt and also counts as 0.
    return ok ? value : 0;
}

int controlValue(const QWidget *control)
{
    // Every control handed here must be a combo box or a spin box; anything that is not a combo
    // box is treated as a spin box.
    if (auto *box = qobject_cast<const QComboBox *>(control))
        return box->currentIndex();
    return static_cast<const QSpinBox *>(control)->value();
}

void setControlValue(QWidget *control, int value)
{
    // A value past the last entry, such as 3 in a box of three entries, clears the selection
    // instead of keeping the old one; a spin box clamps the value to its range.
    if (auto *box = qobject_cast<QComboBox *>(control))
        box->setCurrentIndex(value < box->count() ? value : -1);
    else
        static_cast<QSpinBox *>(control)->setValue(value);
}

} // namespace

DCSettingsDialog::DCSettingsDialog(const kes::ModelInfo *model,
                                   const QVector<kes::MotorItem> &motors, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::DCSettingsDialog>())
    , m_model(model)
    , m_motors(motors)
    , m_results(resultCount, 0)
{
    kes::registerMotorItemType();
    // The generated setupUi also connects the on_ slots by name, so from here on filling or
    // setting a combo box runs its slot.
    m_ui->setupUi(this);
    m_ui->stackedWidget->setCurrentWidget(m_ui->motorPage);
    // The assistant opens on the motor page, which has no page before it.
    m_ui->prevButton->setEnabled(false);

    // gear numerator and denominator
    m_results[37] = 1;
    m_results[38] = 1;

    const Ui::DCSettingsDialog &u = *m_ui;
    // Must list 46 controls in exactly the order of resultItemNames, because collectResults pairs
    // them by position; a control added to the form needs an entry in both lists at the same
    // index.
    m_resultControls = {u.typeCombo,
                        u.polePairSpin,
                        u.maxSpeedSpin,
                        u.ratedCurrentSpin,
                        u.inductanceSpin,
                        u.resistanceSpin,
                        u.inertiaSpin,
                        u.torqueConstantSpin,
                        u.type1Combo,
                        u.direction1Combo,
                        u.powerUpTime1Spin,
                        u.incResolution1Spin,
                        u.absDataRate1Combo,
                        u.absSpecialBits1Spin,
                        u.absSturnBits1Spin,
                        u.absMturnBits1Spin,
                        u.absDataType1Combo,
                        u.absSturnLsbNumber1Spin,
                        u.absMturnMsbNumber1Spin,
                        u.absCountMode1Combo,
                        u.mode1Combo,
                        u.modeDirection1Combo,
                        u.angleCurrent1Spin,
                        u.angleTime1Spin,
                        u.angleOffset1Spin,
                        u.type2Combo,
                        u.direction2Combo,
                        u.powerUpTime2Spin,
                        u.incResolution2Spin,
                        u.absDataRate2Combo,
                        u.absSpecialBits2Spin,
                        u.absSturnBits2Spin,
                        u.absMturnBits2Spin,
                        u.absDataType2Combo,
                        u.absSturnLsbNumber2Spin,
                        u.absMturnMsbNumber2Spin,
                        u.absCountMode2Combo,
                        u.numeratorSpin,
                        u.denominatorSpin,
                        u.peakCurrentRateSpin,
                        u.peakCurrentTimeSpin,
                        u.digitalOutput1ModeCombo,
                        u.digitalOutput2ModeCombo,
                        u.digitalOutput3ModeCombo,
                        u.brakeOnTimeSpin,
                        u.brakeOffTimeSpin};
    // The first encoder's type comes before its commutation mode, since the Commutation fill reads
    // type1Combo's index. The second encoder's controls and the motor page are absent, so this
    // list neither fills nor loads them.
    m_described = {{kes::itemEncoder1Type, u.type1Combo, Fill::Names},
                   {kes::itemEncoder1Direction, u.direction1Combo, Fill::Names},
                   {kes::itemEncoder1PowerUpTime, u.powerUpTime1Spin, Fill::Range},
                   {kes::itemIncEncoder1Resolution, u.incResolution1Spin, Fill::Range},
                   {kes::itemAbsEncoder1DataRate, u.absDataRate1Combo, Fill::Names},
                   {kes::itemAbsEncoder1SpecialBits, u.absSpecialBits1Spin, Fill::Range},
                   {kes::itemAbsEncoder1STurnBits, u.absSturnBits1Spin, Fill::Range},
                   {kes::itemAbsEncoder1MTurnBits, u.absMturnBits1Spin, Fill::Range},
                   {kes::itemAbsEncoder1DataType, u.absDataType1Combo, Fill::Names},
                   {kes::itemAbsEncoder1STurnLsbNumber, u.absSturnLsbNumber1Spin, Fill::Range},
                   {kes::itemAbsEncoder1MTurnMsbNumber, u.absMturnMsbNumber1Spin, Fill::Range},
                   {kes::itemAbsEncoder1CountMode, u.absCountMode1Combo, Fill::Names},
                   {kes::itemCommutationMode, u.mode1Combo, Fill::Commutation},
                   {kes::itemCommutationDirection, u.modeDirection1Combo, Fill::Names},
                   {kes::itemElectricalAngleCurrent, u.angleCurrent1Spin, Fill::Range},
                   {kes::itemElectricalAngleTime, u.angleTime1Spin, Fill::Range},
                   {kes::itemElectricalAngleOffset, u.angleOffset1Spin, Fill::Range},
                   {kes::itemGearReductionNumerator, u.numeratorSpin, Fill::Range},
                   {kes::itemGearReductionDenominator, u.denominatorSpin, Fill::Range},
                   {kes::itemPeakCurrentRate, u.peakCurrentRateSpin, Fill::Range},
                   {kes::itemPeakCurrentTime, u.peakCurrentTimeSpin, Fill::Range},
                   {kes::itemDigitalOutput1Mode, u.digitalOutput1ModeCombo, Fill::Names},
                   {kes::itemDigitalOutput2Mode, u.digitalOutput2ModeCombo, Fill::Names},
                   {kes::itemDigitalOutput3Mode, u.digitalOutput3ModeCombo, Fill::Names},
                   {kes::itemBrakeOnTime, u.brakeOnTimeSpin, Fill::Range},
                   {kes::itemBrakeOffTime, u.brakeOffTimeSpin, Fill::Range}};

    buildMotorTree();
    // The blank detail pages are set first; filling type1Combo then moves detail1Stack to the page
    // for its initial type, while detail2Stack keeps the blank page until type2Combo changes.
    m_ui->detail1Stack->setCurrentWidget(m_ui->detail1Page);
    m_ui->detail2Stack->setCurrentWidget(m_ui->detail2Page);
    fillFromDescription();
}

DCSettingsDialog::~DCSettingsDialog() = default;

const QStringList &DCSettingsDialog::resultItemNames()
{
    static const QStringList names{kes::itemMotorType,
                                   kes::itemMotorPolePair,
                                   kes::itemMotorMaxSpeed,
                                   kes::itemMotorRatedCurrent,
                                   kes::itemMotorInductance,
                                   kes::itemMotorResistance,
                                   kes::itemMotorInertia,
                                   kes::itemMotorTorqueConstant,
                                   kes::itemEncoder1Type,
                                   kes::itemEncoder1Direction,
                                   kes::itemEncoder1PowerUpTime,
                                   kes::itemIncEncoder1Resolution,
                                   kes::itemAbsEncoder1DataRate,
                                   kes::itemAbsEncoder1SpecialBits,
                                   kes::itemAbsEncoder1STurnBits,
                                   kes::itemAbsEncoder1MTurnBits,
                                   kes::itemAbsEncoder1DataType,
                                   kes::itemAbsEncoder1STurnLsbNumber,
                                   kes::itemAbsEncoder1MTurnMsbNumber,
                                   kes::itemAbsEncoder1CountMode,
                                   kes::itemCommutationMode,
                                   kes::itemCommutationDirection,
                                   kes::itemElectricalAngleCurrent,
                                   kes::itemElectricalAngleTime,
                                   kes::itemElectricalAngleOffset,
                                   kes::itemEncoder2Type,
                                   kes::itemEncoder2Direction,
                                   kes::itemEncoder2PowerUpTime,
                                   kes::itemIncEncoder2Resolution,
                                   kes::itemAbsEncoder2DataRate,
                                   kes::itemAbsEncoder2SpecialBits,
                                   kes::itemAbsEncoder2STurnBits,
                                   kes::itemAbsEncoder2MTurnBits,
                                   kes::itemAbsEncoder2DataType,
                                   kes::itemAbsEncoder2STurnLsbNumber,
                                   kes::itemAbsEncoder2MTurnMsbNumber,
                                   kes::itemAbsEncoder2CountMode,
                                   kes::itemGearReductionNumerator,
                                   kes::itemGearReductionDenominator,
                                   kes::itemPeakCurrentRate,
                                   kes::itemPeakCurrentTime,
                                   kes::itemDigitalOutput1Mode,
                                   kes::itemDigitalOutput2Mode,
                                   kes::itemDigitalOutput3Mode,
                                   kes::itemBrakeOnTime,
                                   kes::itemBrakeOffTime};
    return names;
}

const kes::Item *DCSettingsDialog::item(const QString &name) const
{
    // Null with no model and for a name the description lacks, so callers skip such items.
    return m_model ? m_model->itemsByName.value(name, nullptr) : nullptr;
}

// The form's slots are connected, so filling the encoder type, the commutation mode and the
// first output switches their detail pages as a user's choice would.
void DCSettingsDialog::fillFromDescription()
{
    for (const DescribedControl &described : qAsConst(m_described)) {
        const kes::Item *it = item(described.itemName);
        if (!it)
            continue;
        switch (described.fill) {
        case Fill::Names: {
            auto *box = static_cast<QComboBox *>(described.control);
            // Labels are appended to any entries the form already holds, and init is used directly
            // as the entry index.
            box->addItems(kes::itemLabels(*it));
            setControlValue(box, it->init);
            break;
        }
        case Fill::Range: {
            auto *spin = static_cast<QSpinBox *>(described.control);
            // A bound that names another item becomes 0, so min "0" with a max naming an item
            // gives the range 0 to 0; setValue then clamps init into the range.
            spin->setRange(plainNumber(it->min), plainNumber(it->max));
            spin->setValue(it->init);
            break;
        }
        case Fill::Commutation:
            // Rebuilds the list for the encoder type already filled above, then selects init; init
            // 2 with an encoder type below 2 leaves only two entries and so no selection.
            fillCommutationModes(m_ui->type1Combo->currentIndex());
            setControlValue(m_ui->mode1Combo, it->init);
            break;
        }
    }
}

// Offset commutation needs an absolute encoder (entries 2 and up).
void DCSettingsDialog::fillCommutationModes(int encoderType)
{
    // Clearing and refilling emit the index changes that send mode1Stack back to the Hall page, so
    // every rebuild discards the earlier commutation choice.
    m_ui->mode1Combo->clear();
    m_ui->mode1Combo->addItems({QStringLiteral("Hall"), QStringLiteral("Search")});
    if (encoderType >= 2)
        m_ui->mode1Combo->addItem(QStringLiteral("Offset"));
}

void DCSettingsDialog::on_type1Combo_currentIndexChanged(int index)
{
    // Entry 1 shows the incremental page, 2 and up the absolute page, 0 and -1 (an empty box) the
    // blank page.
    if (index == 1)
        m_ui->detail1Stack->setCurrentWidget(m_ui->detail1IncPage);
    else if (index >= 2)
        m_ui->detail1Stack->setCurrentWidget(m_ui->detail1AbsPage);
    else
        m_ui->detail1Stack->setCurrentWidget(m_ui->detail1Page);
    // Changing the encoder type rebuilds the commutation list, which resets the commutation mode
    // to Hall.
    fillCommutationModes(index);
}

void DCSettingsDialog::on_type2Combo_currentIndexChanged(int index)
{
    if (index == 1)
        m_ui->detail2Stack->setCurrentWidget(m_ui->detail2IncPage);
    else if (index >= 2)
        m_ui->detail2Stack->setCurrentWidget(m_ui->detail2AbsPage);
    else
        m_ui->detail2Stack->setCurrentWidget(m_ui->detail2Page);
}

void DCSettingsDialog::on_mode1Combo_currentIndexChanged(int index)
{
    // Index 0 or -1 shows Hall, 1 Search and 2 Offset, matching the entries fillCommutationModes
    // adds.
    if (index == 1)
        m_ui->mode1Stack->setCurrentWidget(m_ui->mode1SearchPage);
    else if (index >= 2)
        m_ui->mode1Stack->setCurrentWidget(m_ui->mode1OffsetPage);
    else
        m_ui->mode1Stack->setCurrentWidget(m_ui->mode1HallPage);
}

void DCSettingsDialog::on_digitalOutput1ModeCombo_currentIndexChanged(int index)
{
    // Only the first two modes have output pages; any other entry leaves the page shown last.
    if (index == 0 || index == 1)
        m_ui->outputStack->setCurrentIndex(index);
}

void DCSettingsDialog::on_nextButton_clicked()
{
    QWidget *page = m_ui->stackedWidget->currentWidget();
    // Load is offered only on the motor page, so leaving it hides the button and enables Previous.
    if (page == m_ui->motorPage) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->encoder1Page);
        m_ui->prevButton->setEnabled(true);
        m_ui->nextButton->setEnabled(true);
        m_ui->loadButton->hide();
    } else if (page == m_ui->encoder1Page) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->gearPage);
    } else if (page == m_ui->gearPage) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->overloadPage);
    } else if (page == m_ui->overloadPage) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->outputPage);
        m_ui->nextButton->setText(tr("OK"));
    } else if (page == m_ui->outputPage) {
        // Results are copied and the motor list rebuilt before accept, so both are current when
        // exec returns to the opener.
        collectResults();
        rebuildMotorList();
        accept();
    }
}

void DCSettingsDialog::on_prevButton_clicked()
{
    QWidget *page = m_ui->stackedWidget->currentWidget();
    if (page == m_ui->encoder1Page) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->motorPage);
        m_ui->prevButton->setEnabled(false);
        m_ui->nextButton->setEnabled(true);
        // Returning to the motor page brings Load back and disables Previous again.
        m_ui->loadButton->show();
    } else if (page == m_ui->gearPage) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->encoder1Page);
    } else if (page == m_ui->overloadPage) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->gearPage);
    } else if (page == m_ui->outputPage) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->overloadPage);
        m_ui->nextButton->setText(tr("Next"));
    }
}

void DCSettingsDialog::collectResults()
{
    // Overwrites every result, the preset gear values included, from the control at the same
    // index.
    for (int i = 0; i < resultCount; ++i)
        m_results[i] = controlValue(m_resultControls.at(i));
}

void DCSettingsDialog::on_loadButton_clicked()
{
    // Without a description there are no read values to load.
    if (!m_model)
        return;
    // The motor controls stay under blockMotorControls for the whole load and are released only at
    // the end, whether or not a motor type item exists.
    blockMotorControls(true);
    loadMotorValues();
    const kes::Item *type = item(kes::itemMotorType);
    if (type) {
        // The read value becomes an entry index by subtracting the numeric min: min "1" with value
        // 3 picks the label at index 2. An index outside the labels gives an empty name and no
        // tree selection.
        const QString typeName = kes::itemLabels(*type).value(type->value - plainNumber(type->min));
        if (!typeName.isEmpty())
            selectMatchingMotor(typeName);
    }
    // the encoder type's own slot has already rebuilt the commutation list for the new type
    for (const DescribedControl &described : qAsConst(m_described)) {
        if (const kes::Item *it = item(described.itemName))
            setControlValue(described.control, it->value);
    }
    blockMotorControls(false);
}

// The drive's motor values go into results 1 to 8 and onto the motor page.
void DCSettingsDialog::loadMotorValues()
{
    const QList<QWidget *> controls = motorControls();
    const QStringList &names = resultItemNames();
    // The first eight results are the motor values, and motorControls is read by the same
    // positions; an item the description lacks leaves both the result and its control as they
    // were.
    for (int i = 0; i < 8; ++i) {
        if (const kes::Item *it = item(names.at(i))) {
            m_results[i] = it->value;
            setControlValue(controls.at(i), it->value);
        }
    }
}

// A catalogue motor whose values are the drive's is selected in the tree; matching uses the
// list as it was given, so edits in the tree do not count.
void DCSettingsDialog::selectMatchingMotor(const QString &typeName)
{
    for (const kes::MotorItem &motor : qAsConst(m_motors)) {
        // Type and all seven motor numbers must equal the results just loaded; the first catalogue
        // entry that matches decides, even when it is then not found in the tree.
        if (motor.type != typeName || motor.maxSpeed != m_results[2] ||
            motor.ratedCurrent != m_results[3] || motor.inductance != m_results[4] ||
            motor.resistance != m_results[5] || motor.inertia != m_results[6] ||
            motor.torqueConstant != m_results[7] || motor.polePair != m_results[1])
            continue;
        // Looked up without creating the maker row; a missing maker ends the search.
        QStandardItem *maker = makerNode(motor.manufacturer, false);
        if (!maker)
            return;
        for (int row = 0; row < maker->rowCount(); ++row) {
            QStandardItem *child = maker->child(row);
            if (child->data(motorRole).value<kes::MotorItem>() == motor) {
                // Makes the matching row current and the only selected row.
                m_ui->motorView->selectionModel()->setCurrentIndex(
                    child->index(),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return;
            }
        }
        return;
    }
}

// Also reached by Escape; Yes is the default button, so Enter gives up the assistant, while No
// returns to the page shown with every value kept.
void DCSettingsDialog::reject()
{
    QMessageBox box(QMessageBox::Warning, tr("Kestrix Quillon 2.0"),
                    tr("Do you want to cancel the process?"), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::Yes)
        QDialog::reject();
}
