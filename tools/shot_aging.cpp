// Pictures of the three aging sequence editors, filled with small sequences, so their look can
// be checked without opening them from a window:
//     shot_aging <output folder> [catalogue.qm ...]
// Each .qm given is installed, so a language's texts can be checked before they are in the
// program's catalogues.

#include "dormant/agingoptionwidget.h"
#include "dormant/motionagingoptionwidget.h"
#include "dormant/multiagingoptionwidget.h"
#include "shotkit.h"

#include <QApplication>
#include <QDir>

namespace {

void save(QWidget &widget, const QString &path)
{
    widget.resize(620, 640);
    widget.show();
    shot::save(widget, path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out = shot::start(app, argc, argv);

    kes::AgingOption single{
        0, 20, 10, {{0, 500, 200}, {2048, 800, 300}, {4095, 500, 500}, {1024, 300, 0}}};
    AgingOptionWidget singlePage(&single);
    save(singlePage, out.filePath(QStringLiteral("aging-single.png")));

    kes::MultiAgingOption multi{
        0,    30, 100, 3, {1, 2, 3}, {{500, 200, {0, 1024, 2048}}, {800, 0, {4095, 3072, 2048}}},
        true, 100};
    MultiAgingOptionWidget multiPage(&multi);
    save(multiPage, out.filePath(QStringLiteral("aging-multi.png")));

    kes::MotionAgingOption motion;
    motion.degreesOfFreedom = 2;
    motion.ids = {1, 2};
    motion.motions = {{{1000, 2000}, {30, 50}, {20, 40}, 500}, {{3000, 0}, {60, 60}, {10, 10}, 0}};
    MotionAgingOptionWidget motionPage(&motion);
    save(motionPage, out.filePath(QStringLiteral("aging-motion.png")));

    kes::MotionAgingOption fresh;
    MotionAgingOptionWidget freshPage(&fresh);
    save(freshPage, out.filePath(QStringLiteral("aging-motion-default.png")));
    return 0;
}
