/*
 * Gathers every control of the simplified device panel as a public pointer, so the panel's code
 * can reach each one by its field. Each pointer starts null, and setupUi(panel) and
 * retranslateUi(panel) are the entry points that work on the panel. The status table is one
 * StatusRow of four labels per Row value, and the error buttons are a fixed array, so code can
 * walk both by index. The four private builders each take the panel and return one part of it as a
 * widget.
 */
#pragma once

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGraphicsView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QWidget;

// The controls of the simplified device panel, built in code: a title, a row of device
// actions, the picture column with its error strips, the status table with the goal editor,
// and the settings column. Object names are those the panel's slots are connected by.
class EasyWidgetForm
{
public:
    // one row of the status table
    struct StatusRow
    {
        QLabel *name = nullptr;
        QLabel *value = nullptr;
        QLabel *unit = nullptr;
        // The switchable fourth column: the status code fills it with limits, or with the raw
        // value in decimal or hexadecimal, as modeButton cycles.
        QLabel *fourth = nullptr;
    };
    // These values index rows in this order. RowCount is 7, the number of rows and not a row
    // itself, and the status code asserts that it equals EasyReadings::RowCount.
    enum Row { Position, Velocity, Current, Pwm, Load, Temperature, Voltage, RowCount };

    void setupUi(QWidget *panel);
    void retranslateUi(QWidget *panel);

    QLabel *title = nullptr;
    QPushButton *resetButton = nullptr;
    QPushButton *rebootButton = nullptr;
    QPushButton *limitButton = nullptr;
    QPushButton *controllerButton = nullptr;
    QPushButton *knowbaseButton = nullptr;

    QGraphicsView *productView = nullptr;
    QFrame *errorFrame = nullptr;
    // Eight entries, the same count that the hardware-error loops of the status code run over.
    std::array<QPushButton *, 8> errorButtons{};
    QFrame *errorCodeFrame = nullptr;
    QPushButton *ecButton_1 = nullptr;
    QPushButton *ecButton_2 = nullptr;
    QPushButton *ecClearButton = nullptr;

    QLabel *positionLabel_2 = nullptr;
    QLabel *positionLabel_3 = nullptr;
    QPushButton *modeButton = nullptr;
    // Indexed by Row; applyRowVisibility shows or hides an entry's four labels together.
    std::array<StatusRow, RowCount> rows{};

    QLabel *modeLabel = nullptr;
    QComboBox *modeCombo = nullptr;
    QStackedWidget *kesStack = nullptr;
    QWidget *dialPage = nullptr;
    QWidget *padPage = nullptr;
    QWidget *sliderPage = nullptr;
    QPushButton *ccwButton = nullptr;
    QPushButton *centerButton = nullptr;
    QPushButton *cwButton = nullptr;
    QFrame *dialFrame = nullptr;
    QFrame *padFrame = nullptr;
    QSlider *dataSlider = nullptr;
    QPushButton *downButton = nullptr;
    QPushButton *upButton = nullptr;
    QDoubleSpinBox *dataSpin = nullptr;
    QCheckBox *actualCheck = nullptr;
    QLabel *torqueLabel = nullptr;
    QHBoxLayout *torqueRow = nullptr;
    QLabel *ledLabel = nullptr;
    QHBoxLayout *ledRow = nullptr;

    QLabel *label = nullptr;
    QSpinBox *idSpin = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *baudrateCombo = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *protocolCombo = nullptr;
    QLabel *label_5 = nullptr;
    QSpinBox *returnDelaySpin = nullptr;
    QLabel *label_4 = nullptr;
    QCheckBox *torqueStartupCheck = nullptr;
    QCheckBox *torqueGoalCheck = nullptr;
    QCheckBox *reverseCheck = nullptr;
    QPushButton *saveButton = nullptr;

private:
    QWidget *buildPictureColumn(QWidget *panel);
    QWidget *buildCentre(QWidget *panel);
    QWidget *buildGoalEditor(QWidget *panel);
    QWidget *buildSettings(QWidget *panel);
};
