#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelregistry.h"
#include "devmodel/options.h"

#include <memory>

class QGraphicsScene;
class QGraphicsView;
class QTreeView;

// What the self-diagnosis result viewer and the control-table file viewer share: their title
// icon, the descriptions they read files with, and the control table they show a file in.
namespace kes::viewerpage {

// The self-diagnosis icon, drawn in the title's view through scene.
void showIcon(QGraphicsView *view, QGraphicsScene *scene);

// The shipped and the user's external descriptions; their items are listed in the options'
// table items when options are given.
void loadDescriptions(ModelRegistry &registry, Options *options);

// Shows a fresh control table of model in view, in place of the one of device, whose table
// model is deleted; the rows of a category span the columns. The values are the model's.
void showTable(QTreeView *view, const ModelInfo *model, std::unique_ptr<DeviceInfo> &device);

} // namespace kes::viewerpage
