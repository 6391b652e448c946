#include "devmodel/metatypes.h"

#include "devmodel/options.h"

#include <QMetaType>

namespace kes {

void registerMetaTypes()
{
    qRegisterMetaType<kes::MultiAgingOption>("MultiAgingOption");
    qRegisterMetaType<kes::MotionAgingOption>("MotionAgingOption");
    qRegisterMetaType<kes::ScanOption>("ScanOption");
    qRegisterMetaType<kes::Options>("Options");
}

} // namespace kes
