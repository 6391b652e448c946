/*
 * Registers each type that the program's signals, queued connections and variants carry with Qt's
 * meta-type system, under the spelling the signals use. Everything happens in one function, which
 * has to run before any queued connection carrying one of these types delivers.
 */
#include "app/programmetatypes.h"

#include "comm/kescomm.h"
#include "comm/kesprotocol.h"
#include "comm/multigraphread.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/options.h"
#include "dormant/fftdata.h"
#include "firmware/kesfirmware.h"
#include "graph/graphdata.h"

#include <QPointF>
#include <QVector>

// Declared here so that the registration below can name it under its own alias, "VectorPoint".
Q_DECLARE_METATYPE(QVector<QPointF>)

namespace kes {

void registerProgramMetaTypes()
{
    // Each string is an alias that queued connections look the type up by, so it has to match the
    // spelling of the signal's argument; registering one spelling does not cover another.
    qRegisterMetaType<kes::Protocol>("kes::Protocol");
    qRegisterMetaType<kes::DeviceInfo>("DeviceInfo");
    // A pointer type is registered on its own; only the pointer value travels through the
    // connection.
    qRegisterMetaType<kes::DeviceInfo *>("DeviceInfo*");
    qRegisterMetaType<kes::MultiAgingOption>("MultiAgingOption");
    qRegisterMetaType<kes::MotionAgingOption>("MotionAgingOption");
    qRegisterMetaType<kes::MultiGraphReadResults>("MultiGraphReadResults");
    qRegisterMetaType<kes::MultiGraphReadParams>("MultiGraphReadParams");
    qRegisterMetaType<KesComm::State>("KesCommState");
    qRegisterMetaType<KesComm::AgingDatas>("KesCommAgingDatas");
    qRegisterMetaType<KesComm::MultiAgingParams>("KesCommMultiAgingParams");
    qRegisterMetaType<KesComm::CalibrationParam>("KesCommCalibrationParam");
    qRegisterMetaType<KesComm::DumpType>("KesCommDumpType");
    qRegisterMetaType<kes::ScanOption>("ScanOption");
    qRegisterMetaType<KesFirmware::UpdateParam>("FirmwareUpdateParam");
    qRegisterMetaType<kes::MotorItem *>("MotorItem*");
    qRegisterMetaType<kes::FftData>("KesFftData");
    qRegisterMetaType<QVector<QPointF>>("VectorPoint");
    qRegisterMetaType<kes::GraphDatas>("KesGraphDatas");
    qRegisterMetaType<KesProtocol::PacketItem>("PacketItem");
    qRegisterMetaType<kes::Options>("Options");
    qRegisterMetaType<kes::GraphReadDatas>("KesGraphReadDatas");
}

} // namespace kes
