// Pictures of the controller gain dialog and the limit dialog, filled from the shipped servo
// and drive descriptions, so their look can be checked without a device:
//     shot_gains <output folder> [catalogue.qm ...]
// Each .qm given is installed, so a language's texts can be checked before they are in the
// program's catalogues.

#include "devmodel/modelregistry.h"
#include "dormant/controllerdialog.h"
#include "dormant/limitdialog.h"
#include "shotkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSlider>
#include <QSpinBox>

namespace {

// Looks the item up by name in the model's item map; a name the description does not have gives
// nullptr, and the value is then skipped without any message.
void setValue(kes::ModelRegistry &registry, quint16 model, const char *item, qint32 value)
{
    if (kes::Item *it = registry[model].itemsByName.value(QString::fromLatin1(item), nullptr))
        it->value = value;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out = shot::start(app, argc, argv);
    kes::ModelRegistry registry;
    shot::loadShippedDevices(registry);
    // values a refresh would have stored
    for (const quint16 model : {quint16(2120), quint16(3130)}) {
        setValue(registry, model, "PWM Limit", 885);
        setValue(registry, model, "Current Limit", 1193);
        setValue(registry, model, "Velocity Limit", 300);
        setValue(registry, model, "Goal PWM", 885);
        setValue(registry, model, "Goal Current", 400);
        setValue(registry, model, "Profile Velocity", 100);
        setValue(registry, model, "Profile Acceleration", 20);
        setValue(registry, model, "Position P Gain", 800);
        setValue(registry, model, "Position D Gain", 40);
        setValue(registry, model, "Velocity P Gain", 100);
        setValue(registry, model, "Velocity I Gain", 1920);
        setValue(registry, model, "Min Position Limit", 1024);
        setValue(registry, model, "Max Position Limit", 3072);
    }
    // One default DeviceInfo is passed with every setDevice call below.
    kes::DeviceInfo device;

    ControllerDialog controller;
    controller.setDevice(&registry[2120], &device);
    controller.setEditEnabled(true);
    controller.show();
    // Each entry gives a model, the operating-mode name passed to setOperatingMode and the
    // picture's file; the number in each file name keeps the pictures in this order.
    const struct
    {
        quint16 model;
        const char *mode;
        const char *file;
    } modes[] = {{2120, "Current", "controller-1-current.png"},
                 {2120, "Velocity", "controller-2-velocity.png"},
                 {2120, "Position", "controller-3-position.png"},
                 {2120, "Current-based Position", "controller-4-current-position.png"},
                 {2120, "PWM", "controller-5-pwm.png"},
                 {3130, "Velocity", "controller-6-second-velocity.png"},
                 {3130, "Position", "controller-7-second-position.png"}};
    for (const auto &m : modes) {
        // setDevice is called again on every pass, because the entries switch between the two
        // models.
        controller.setDevice(&registry[m.model], &device);
        controller.setOperatingMode(QString::fromLatin1(m.mode));
        shot::save(controller, out.filePath(QString::fromLatin1(m.file)));
    }
    // Back on the first model in Position mode; 900 and 30.0 differ from the stored 800 and 100,
    // so the picture saved as marked has edited fields.
    controller.setDevice(&registry[2120], &device);
    controller.setOperatingMode(QStringLiteral("Position"));
    controller.findChild<QSpinBox *>(QStringLiteral("positionPGain"))->setValue(900);
    controller.findChild<QDoubleSpinBox *>(QStringLiteral("profileVelocity"))->setValue(30.0);
    shot::save(controller, out.filePath(QStringLiteral("controller-8-marked.png")));
    // Unchecking the box named actualCheck gives the picture saved as raw.
    controller.findChild<QCheckBox *>(QStringLiteral("actualCheck"))->setChecked(false);
    shot::save(controller, out.filePath(QStringLiteral("controller-9-raw.png")));

    LimitDialog limit;
    limit.setDevice(&registry[2120], &device);
    limit.setEditEnabled(true);
    // The first limit dialog is refreshed before it is shown, and again after the check box
    // changes, before the raw picture.
    limit.refresh();
    limit.show();
    shot::save(limit, out.filePath(QStringLiteral("limit-1-actual.png")));
    // 700 differs from the stored Current Limit of 1193.
    limit.findChild<QSlider *>(QStringLiteral("currentSlider"))->setValue(700);
    shot::save(limit, out.filePath(QStringLiteral("limit-2-marked.png")));
    limit.findChild<QCheckBox *>(QStringLiteral("actualCheck"))->setChecked(false);
    limit.refresh();
    shot::save(limit, out.filePath(QStringLiteral("limit-3-raw.png")));
    // The second limit dialog uses the other model and is shown without a refresh call.
    LimitDialog geared;
    geared.setDevice(&registry[3130], &device);
    geared.setEditEnabled(true);
    geared.show();
    shot::save(geared, out.filePath(QStringLiteral("limit-4-geared-drive.png")));
    // No event loop is entered: main returns as soon as the last picture is saved.
    return 0;
}
