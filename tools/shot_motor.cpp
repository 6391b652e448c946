// Pictures of the motor set-up assistant's pages and of the error-history dialog, filled
// from the shipped motor-controller drive, so their look can be checked without a drive:
//     shot_motor <output folder> [catalogue.qm ...]
// Each .qm given (a file, or a catalogue of the program such as :/lang/quillon_ko.qm) is
// installed, so a language's texts can be checked before they are in the program's catalogues.

#include "devmodel/modelregistry.h"
#include "dormant/dcerrorhistorydialog.h"
#include "dormant/dcsettingsdialog.h"
#include "dormant/motorlist.h"
#include "shotkit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace {

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out = shot::start(app, argc, argv);
    kes::ModelRegistry registry;
    shot::loadShippedDevices(registry);
    const kes::ModelInfo *drive = &registry[4140];

    QVector<kes::MotorItem> motors = kes::readMotorList(kes::motorCatalogueFile());
    motors.append({kes::userMotorMaker, QStringLiteral("bench motor"), QStringLiteral("BLDC"), 4000,
                   2500, 120, 900, 40, 35000, 4});
    DCSettingsDialog settings(drive, motors);
    settings.show();
    shot::save(settings, out.filePath(QStringLiteral("assistant-1-motor.png")));
    auto *next = settings.findChild<QPushButton *>(QStringLiteral("nextButton"));
    next->click();
    settings.findChild<QComboBox *>(QStringLiteral("type1Combo"))->setCurrentIndex(2);
    settings.findChild<QComboBox *>(QStringLiteral("mode1Combo"))->setCurrentIndex(1);
    shot::save(settings, out.filePath(QStringLiteral("assistant-2-feedback.png")));
    next->click();
    shot::save(settings, out.filePath(QStringLiteral("assistant-3-gear.png")));
    next->click();
    shot::save(settings, out.filePath(QStringLiteral("assistant-4-overload.png")));
    next->click();
    settings.findChild<QComboBox *>(QStringLiteral("digitalOutput1ModeCombo"))->setCurrentIndex(1);
    shot::save(settings, out.filePath(QStringLiteral("assistant-5-output.png")));

    DcErrorHistoryDialog busy(drive);
    busy.show();
    shot::save(busy, out.filePath(QStringLiteral("error-history-busy.png")));
    DcErrorHistoryDialog history(drive);
    history.show();
    history.onGetErrorHistoryCompleted(0, {QStringLiteral("8976"), QStringLiteral("4464"),
                                           QStringLiteral("999"), QStringLiteral("65281"),
                                           QStringLiteral("0")});
    shot::save(history, out.filePath(QStringLiteral("error-history.png")));
    return 0;
}
