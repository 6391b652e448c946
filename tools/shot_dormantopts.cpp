// Pictures of the option pages that the options dialog does not show yet (multi-device graph,
// dump, trigger, develop, gamepad, packet monitor, bridges, item visibility, serial line) and
// of the model chooser and the bridge endpoint dialog, filled with sample settings:
//     shot_dormantopts <output folder> [catalogue.qm ...]
// Each .qm given is installed, so a language's texts can be checked before they are in the
// program's catalogues.

#include "devmodel/constants.h"
#include "devmodel/modelnames.h"
#include "devmodel/modelregistry.h"
#include "devmodel/options.h"
#include "dormant/developoptionwidget.h"
#include "dormant/dumpoptionwidget.h"
#include "dormant/gamepadoptionwidget.h"
#include "dormant/modelselectdialog.h"
#include "dormant/multigraphoptionwidget.h"
#include "dormant/packetmonitoroptionwidget.h"
#include "dormant/portoptionwidget.h"
#include "dormant/tableoptionwidget.h"
#include "dormant/triggeroptionwidget.h"
#include "dormant/vantreldialog.h"
#include "dormant/vantreloptionwidget.h"
#include "shotkit.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTreeView>
#include <QTreeWidget>

namespace {

void save(QWidget &widget, const QString &path)
{
    // Shows the widget at its natural size and hands it to shot::save for the picture.
    widget.show();
    shot::save(widget, path);
}

void selectRow(QTreeView *view, int row)
{
    // Selects the whole row, replacing any earlier selection, so the picture shows one highlighted
    // row. The view must be non-null, so the object names used by main have to exist.
    view->selectionModel()->select(view->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

kes::Options sampleOptions(const kes::ModelRegistry &registry, const QStringList &itemNames)
{
    // Fills one Options with sample values for every page shown. main passes parts of it by
    // pointer, so all pages read the same data.
    kes::Options o;
    o.graph.itemNames = kes::graphItemNames;
    o.trigger.itemNames = kes::graphItemNames;
    o.graph.markerColor = QColor("#868482");
    o.graph.markerWidth = 1.5;
    o.graph.markerValue = 2048;
    o.multiGraph.items = {{QColor(kes::curveColors[0]), 1, "Present Position", 0},
                          {QColor(kes::curveColors[1]), 2, "Present Position", 0},
                          {QColor(kes::curveColors[2]), 1, "Present Current", 1}};
    o.multiGraph.fast = true;
    o.dump.current->checked = o.dump.position->checked = true;
    o.dump.goal->yAxis = 1;
    o.trigger.useStart = true;
    o.trigger.startItem = "Present Velocity";
    o.trigger.startValue = 120;
    o.trigger.startCondition = 1;
    const QStringList models = kes::modelNames(registry);
    // Monitor items name the second and third registered models, and value gives an empty name if
    // fewer exist. The loop below turns each name into its model number through the registry.
    o.packetMonitor.items = {
        {QColor(kes::curveColors[0]), 1, "Goal Position", 0, models.value(1), 0},
        {QColor(kes::curveColors[1]), 3, "Present Current", 2, models.value(2), 0}};
    for (kes::PacketMonitorItem &item : o.packetMonitor.items)
        item.modelNumber = kes::modelNumberOf(registry, item.modelName);
    o.scan.bridges = {{"192.168.0.200", 11000}, {"10.10.0.5", 4001}};
    o.control.tableItems = itemNames;
    // The first four item names are hidden, or fewer if the list is shorter.
    o.control.hiddenItems = itemNames.mid(0, 4);
    o.scan.port = {8, 2, 1, 1};
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir out = shot::start(app, argc, argv);
    kes::ModelRegistry registry;
    // Loads the shipped device definitions into the registry; the returned item names feed the
    // visibility page.
    const QStringList itemNames = shot::loadShippedDevices(registry);
    kes::Options options = sampleOptions(registry, itemNames);

    // Each page is built over the shared options, given a selected row where it has a list, and
    // saved under its own file name.
    MultiGraphOptionWidget multiGraph(&options);
    selectRow(multiGraph.findChild<QTreeView *>("readView"), 1);
    save(multiGraph, out.filePath("multigraph.png"));
    DumpOptionWidget dump(&options.dump);
    selectRow(dump.findChild<QTreeView *>("readView"), 3);
    save(dump, out.filePath("dump.png"));
    TriggerOptionWidget trigger(&options.trigger);
    save(trigger, out.filePath("trigger.png"));
    DevelopOptionWidget develop(&options);
    save(develop, out.filePath("develop.png"));
    GamepadOptionWidget gamepad(&options.gamepad.pollingRate);
    save(gamepad, out.filePath("gamepad.png"));
    PacketMonitorOptionWidget monitor(&options, &registry);
    selectRow(monitor.findChild<QTreeView *>("monitorView"), 0);
    save(monitor, out.filePath("packetmonitor.png"));
    VantrelOptionWidget bridges(&options.scan.bridges);
    selectRow(bridges.findChild<QTreeView *>("vantrelView"), 0);
    save(bridges, out.filePath("bridges.png"));
    TableOptionWidget table(&options.control);
    // Selects the second entry of showList, so the picture shows a selection.
    table.findChild<QListWidget *>("showList")->item(1)->setSelected(true);
    save(table, out.filePath("visibility.png"));
    PortOptionWidget port(&options.scan.port);
    save(port, out.filePath("serialline.png"));

    ModelSelectDialog chooser;
    auto *tree = chooser.findChild<QTreeWidget *>("treeWidget");
    tree->expandAll();
    // Expands every branch and makes the first child of the second top-level entry current, which
    // needs at least two top-level entries, the second with a child.
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    save(chooser, out.filePath("modelchooser.png"));
    VantrelDialog endpoint;
    endpoint.setAddress("192.168.0.200", 11000);
    save(endpoint, out.filePath("endpointdialog.png"));
    return 0;
}
