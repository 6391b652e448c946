#pragma once

#include "devmodel/modelinfo.h"

#include <QString>
#include <QStringList>

namespace kes {

// The names of every registered model, sorted ascending by case-sensitive text (a name held
// by two models is listed twice).
QStringList modelNames(const ModelRegistry &registry);
// The number of the first model, in ascending model-number order, named exactly name; 0 when
// none is.
quint16 modelNumberOf(const ModelRegistry &registry, const QString &name);

} // namespace kes
