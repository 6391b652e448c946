/*
 * Looks up models by name: a sorted list of every name, and a linear search from a name back to
 * its number.
 */
#include "devmodel/modelnames.h"

#include <algorithm>

namespace kes {

QStringList modelNames(const ModelRegistry &registry)
{
    QStringList names;
    for (const ModelInfo &model : registry)
        names.append(model.name);
    std::sort(names.begin(), names.end());
    return names;
}

quint16 modelNumberOf(const ModelRegistry &registry, const QString &name)
{
    // QMap iterates in ascending key order, so the lowest matching number wins; a name no model
    // has falls through to 0.
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        if (it.value().name == name)
            return it.key();
    }
    return 0;
}

} // namespace kes
