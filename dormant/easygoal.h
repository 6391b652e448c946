#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kes {
struct ControlOption;
struct Item;
struct ModelInfo;
} // namespace kes

// The goal editor of the simplified device panel without its widgets: which goal item and
// which control (dial, joypad or slider) an operating mode uses, the units the numeric editor
// works in (raw or, with Actual, the item's), and the ranges and preset positions of the dial
// and the slider. The model must outlive its use.
class EasyGoal
{
public:
    enum class Page { Dial, Pad, Slider };

    static bool isPadMode(const QString &mode);
    static bool isDialMode(const QString &mode);
    static bool isSliderMode(const QString &mode);

    // A new model drops the goal item: one of the previous model would write to the wrong
    // address.
    void setModel(const kes::ModelInfo *model);
    void clear();

    // The operating mode changed: the page of its control, none for a mode the editor does not
    // know (the goal item then stays).
    std::optional<Page> chooseMode(const QString &mode);
    const kes::Item *goalItem() const { return m_goalItem; }

    // units of the numeric editor
    void setActual(bool actual) { m_actual = actual; }
    bool isActual() const { return m_actual; }
    double goalScale() const;
    // one click of a step button
    double step() const;
    // the raw value for a number the editor shows
    qint32 rawGoal(double shown) const;
    struct EditorRange
    {
        QString suffix;
        int decimals = 0;
        double minimum = 0;
        double maximum = 0;
    };
    EditorRange editorRange(const kes::Item *item) const;

    // The dial's range and limits from the model, the three preset positions and, with
    // `withSlider`, the slider's range; what the controls take.
    struct PositionSetUp
    {
        bool dial = false; // the dial takes angle range and limits
        int angleRange = 0;
        int low = 0;
        int high = 0;
        bool dialRange = false; // and its range
        bool presets = false;   // the presets changed
        bool slider = false;
        int sliderLow = 0;
        int sliderHigh = 0;
    };
    PositionSetUp setUpPositions(const kes::ControlOption &options, bool withSlider);
    // counter-clockwise, centre, clockwise
    std::array<int, 3> presets() const { return {m_ccwPreset, m_centerPreset, m_cwPreset}; }
    // Sliders hold ints: a wider multi-turn range is shown at this fraction.
    int sliderDivisor() const { return m_sliderDivisor; }

private:
    const kes::Item *modelItem(const QString &name) const;

    const kes::ModelInfo *m_model = nullptr;
    const kes::Item *m_goalItem = nullptr;
    bool m_actual = true;
    double m_scale = 1.0;
    double m_step = 1.0;
    bool m_extendedRange = false;
    int m_sliderDivisor = 1;
    int m_ccwPreset = 0;
    int m_centerPreset = 0;
    int m_cwPreset = 0;
};
