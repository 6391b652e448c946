#include "resources/kesresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initEmbeddedResources()
{
    Q_INIT_RESOURCE(kesresources);
    Q_INIT_RESOURCE(kesdecoded);
}

namespace kes {

void initResources()
{
    static const bool done = (initEmbeddedResources(), true);
    Q_UNUSED(done)
}

} // namespace kes
