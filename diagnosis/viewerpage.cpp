/*
 * Holds the helpers both viewers call. showIcon puts the scaled self-diagnosis picture into a
 * scene, loadDescriptions fills a model registry from the shipped and the external description
 * folders, and showTable switches a view over to a newly built control table.
 */
#include "diagnosis/viewerpage.h"

#include "devmodel/constants.h"
#include "devmodel/tableitemmodel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeView>

namespace kes::viewerpage {

void showIcon(QGraphicsView *view, QGraphicsScene *scene)
{
    const QPixmap icon = QPixmap(QStringLiteral(":image/image/ico_SelfDiag.png"))
                             .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scene->addPixmap(icon);
    scene->setSceneRect(icon.rect());
    view->setScene(scene);
}

void loadDescriptions(ModelRegistry &registry, Options *options)
{
    QStringList scratch;
    // Without options the item names go to a throwaway list, so the loaders always have a list to
    // fill.
    QStringList &tableItems = options ? options->control.tableItems : scratch;
    loadDevices(registry, QStringLiteral(":/device/xml/"), tableItems, false);
    loadDevices(registry, appDataPath + QStringLiteral("/externalXML"), tableItems, true);
}

void showTable(QTreeView *view, const ModelInfo *model, std::unique_ptr<DeviceInfo> &device)
{
    auto fresh = std::make_unique<DeviceInfo>();
    buildTableModel(fresh.get(), model);
    // The view is switched to the new model before the old one is deleted, so it never shows a
    // deleted model.
    view->setModel(fresh->tableModel);
    if (device)
        delete device->tableModel;
    device = std::move(fresh);

    view->setColumnWidth(0, 100);
    view->setColumnWidth(1, 150);
    view->resizeColumnToContents(1);
    QStandardItemModel *table = device->tableModel;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->index(row, 0).data(addressRole).toInt() == -1)
            view->setFirstColumnSpanned(row, QModelIndex(), true);
    }
}

} // namespace kes::viewerpage
