#include "devmodel/modelregistry.h"

namespace kes {

void loadDevices(ModelRegistry &, const QString &, QStringList &, bool) {}

QStringList labelList(const Item &)
{
    return {};
}

QString scaledLabel(const QString &entry, const QString &, int)
{
    return entry;
}

} // namespace kes
