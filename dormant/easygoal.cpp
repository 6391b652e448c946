/*
 * Works out, without widgets, how a device's goal is edited in each operating mode. modeRows maps
 * a mode name to its goal item's name, its control page and whether the multi-turn range applies.
 * chooseMode finds that item in the bound model and caches its scale and step. The other methods
 * convert between raw values and the numbers the editor shows, which are scaled only while Actual
 * is on. setUpPositions derives the dial limits, the slider range and the three preset positions
 * from the model.
 */
#include "dormant/easygoal.h"

#include "devmodel/itemvalue.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "dormant/engineeringunits.h"

namespace {

// Sliders hold ints; a wider multi-turn range is shown at half resolution.
constexpr qint64 sliderLimit = 1000000000;

struct ModeRow
{
    const char *mode;
    const char *goal;
    EasyGoal::Page page;
    bool extended;
};
// A mode missing from this table gets no page. Its entries agree with isDialMode, isPadMode and
// isSliderMode.
const ModeRow modeRows[] = {
    {"Joint", "Goal Position", EasyGoal::Page::Dial, false},
    {"Position", "Goal Position", EasyGoal::Page::Dial, false},
    {"Current", "Goal Current", EasyGoal::Page::Pad, false},
    {"Velocity", "Goal Velocity", EasyGoal::Page::Pad, false},
    {"PWM", "Goal PWM", EasyGoal::Page::Pad, false},
    {"Wheel", "Moving Speed", EasyGoal::Page::Pad, false},
    {"Multiturn", "Goal Position", EasyGoal::Page::Slider, true},
    {"Extended Position", "Goal Position", EasyGoal::Page::Slider, true},
    {"Current-based Position", "Goal Position", EasyGoal::Page::Slider, true},
};

} // namespace

bool EasyGoal::isPadMode(const QString &mode)
{
    return mode == QLatin1String("Current") || mode == QLatin1String("Velocity") ||
           mode == QLatin1String("PWM") || mode == QLatin1String("Wheel");
}

bool EasyGoal::isDialMode(const QString &mode)
{
    return mode == QLatin1String("Joint") || mode == QLatin1String("Position");
}

bool EasyGoal::isSliderMode(const QString &mode)
{
    return mode == QLatin1String("Multiturn") || mode == QLatin1String("Extended Position") ||
           mode == QLatin1String("Current-based Position");
}

// Only a different non-null model drops the goal item; passing null keeps it while m_model becomes
// null.
void EasyGoal::setModel(const kes::ModelInfo *model)
{
    if (model && model != m_model)
        m_goalItem = nullptr;
    m_model = model;
}

void EasyGoal::clear()
{
    m_model = nullptr;
    m_goalItem = nullptr;
}

const kes::Item *EasyGoal::modelItem(const QString &name) const
{
    return m_model ? m_model->itemsByName.value(name, nullptr) : nullptr;
}

std::optional<EasyGoal::Page> EasyGoal::chooseMode(const QString &mode)
{
    std::optional<Page> page;
    // Reset before the search, so an unknown mode never keeps the multi-turn range of the previous
    // one.
    m_extendedRange = false;
    for (const ModeRow &row : modeRows) {
        if (mode != QLatin1String(row.mode))
            continue;
        page = row.page;
        m_extendedRange = row.extended;
        // A known mode whose goal item the model lacks sets the item to null, and scale and step
        // then stay as they were.
        m_goalItem = modelItem(QLatin1String(row.goal));
        break;
    }
    if (m_goalItem) {
        // a Scale that reads as 0 shows and writes raw units
        m_scale = kes::usableFactor(kes::currentScale(m_goalItem, m_model));
        // The step is at least 1: a scale of 0.229 gives 0.2519, so the step is 1, while a scale
        // of 2 gives a step of 2.2.
        m_step = m_scale * 1.1 > 1.0 ? m_scale * 1.1 : 1.0;
    }
    return page;
}

double EasyGoal::goalScale() const
{
    return m_actual ? m_scale : 1.0;
}

double EasyGoal::step() const
{
    return m_actual ? m_step : 1.0;
}

// Example: with Actual on and scale 0.229, a shown 90 divides to about 393.0 before
// kes::truncatedRaw yields the raw value.
qint32 EasyGoal::rawGoal(double shown) const
{
    return kes::truncatedRaw(shown / goalScale());
}

EasyGoal::EditorRange EasyGoal::editorRange(const kes::Item *item) const
{
    EditorRange range;
    const double scale = goalScale();
    const QString unit = kes::currentUnit(item, m_model);
    range.suffix = m_actual && !unit.isEmpty() ? QStringLiteral(" [%1]").arg(unit) : QString();
    // One decimal only when shown values are scaled by something other than 1.
    range.decimals = m_actual && m_scale != 1.0 ? 1 : 0;
    // Multi-turn modes use the model's multi-turn limits instead of the item's own. Both the
    // limits and the unit need a bound model.
    const double low = m_extendedRange ? m_model->multiturnMin : kes::currentMinimum(item, m_model);
    const double high =
        m_extendedRange ? m_model->multiturnMax : kes::currentMaximum(item, m_model);
    range.minimum = scale * low;
    range.maximum = scale * high;
    return range;
}

EasyGoal::PositionSetUp EasyGoal::setUpPositions(const kes::ControlOption &options, bool withSlider)
{
    PositionSetUp s;
    if (!m_model)
        return s;
    qint64 low = 0;
    qint64 high = 0;
    // minMaxType 1 or 2 takes the model's position limits, and 3 derives a symmetric range from
    // resolution and gear ratio. Any other type leaves low and high at 0 and the dial unset.
    if (m_model->minMaxType == 1 || m_model->minMaxType == 2) {
        low = m_model->positionMin;
        high = m_model->positionMax;
        s.dial = withSlider;
        s.dialRange = low != high;
    } else if (m_model->minMaxType == 3) {
        qint64 r = m_model->resolution;
        const kes::Item *numerator = modelItem(QStringLiteral("Gear Ratio Numerator"));
        const kes::Item *denominator = modelItem(QStringLiteral("Gear Ratio Denominator"));
        // A missing denominator counts as 1. Example: resolution 4096 with numerator 4 and
        // denominator 1 gives r 1024, so the range is -512 to 512. With only a denominator of 3, r
        // is 12288; a numerator of 0 keeps r at the resolution.
        const qint64 d = denominator ? denominator->init : 1;
        if (numerator && numerator->init != 0)
            r = r * d / numerator->init;
        else if (!numerator && denominator)
            r = r * d;
        if (r != 0) {
            high = r / 2;
            low = -high;
            s.dial = withSlider;
            s.dialRange = r > 1;
        }
    }
    s.angleRange = int(m_model->angleRange);
    s.low = int(low);
    s.high = int(high);

    if (const kes::Item *goal = modelItem(QStringLiteral("Goal Position"))) {
        // a Scale that reads as 0 takes the angles as raw steps
        const double scale = kes::usableFactor(goal->scale().toDouble());
        // Example: low 0 and high 4095 give centre 2047, moved to 2048. A non-zero centre also
        // moves the ccw preset one step up and the cw preset one step down, while a symmetric
        // range centres on 0 with no offsets.
        qint64 centre = (low + high) / 2;
        if (centre != 0)
            centre += 1;
        qint64 ccw = centre + qint64(kes::truncatedRaw(options.ccw / scale));
        qint64 cw = centre + qint64(kes::truncatedRaw(options.cw / scale));
        if (centre != 0) {
            ccw += 1;
            cw -= 1;
        }
        m_centerPreset = int(centre);
        m_ccwPreset = int(ccw);
        m_cwPreset = int(cw);
        s.presets = true;
    }

    if (!withSlider)
        return s;
    qint64 sliderLow = m_model->multiturnMin;
    qint64 sliderHigh = m_model->multiturnMax;
    m_sliderDivisor = 1;
    // Example: a multi-turn maximum of 2147483647 exceeds the limit, so both ends are halved to
    // fit an int slider and the divisor becomes 2. The divisor is only ever 1 or 2.
    if (sliderLow < -sliderLimit || sliderHigh > sliderLimit) {
        m_sliderDivisor = 2;
        sliderLow /= 2;
        sliderHigh /= 2;
    }
    s.slider = true;
    s.sliderLow = int(sliderLow);
    s.sliderHigh = int(sliderHigh);
    return s;
}
