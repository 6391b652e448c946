/*
 * Registers the value records that travel through queued signals with Qt's meta-type system, each
 * under the exact text the signal signatures spell.
 */
#include "devmodel/metatypes.h"

#include "devmodel/deviceinfo.h"
#include "devmodel/options.h"

#include <QMetaType>

namespace kes {

void registerMetaTypes()
{
    qRegisterMetaType<kes::Protocol>("kes::Protocol");
    qRegisterMetaType<kes::DeviceInfo>("DeviceInfo");
    qRegisterMetaType<kes::DeviceInfo *>("DeviceInfo*");
    qRegisterMetaType<kes::MultiAgingOption>("MultiAgingOption");
    qRegisterMetaType<kes::MotionAgingOption>("MotionAgingOption");
    qRegisterMetaType<kes::ScanOption>("ScanOption");
    qRegisterMetaType<kes::MotorItem *>("MotorItem*");
    qRegisterMetaType<kes::Options>("Options");
    // The registered name differs from the C++ type name, so only a connection spelling that exact
    // text finds this registration.
    qRegisterMetaType<kes::GraphReadDatas>("KesGraphReadDatas");
}

} // namespace kes
