#include "comm/kescomm.h"

#include <QTimer>

// The timed test roads (aging, multi-device aging, motion aging, dump read, error history).
// Nothing in the program starts them yet; their requests are accepted and do nothing until the
// roads themselves are built. The stop slots already behave as they must, because the
// transports stop aging whenever a port closes or disappears.

void KesComm::startAging(uchar, ushort, ushort, int, KesComm::AgingDatas, KesComm::AgingDatas) {}

void KesComm::stopAging()
{
    m_agingTimer->stop();
    m_testRunning.store(false);
    emit agingStopped();
}

void KesComm::startMultiAging(KesComm::MultiAgingParams, kes::MultiAgingOption) {}

void KesComm::stopMultiAging()
{
    m_multiAgingTimer->stop();
    m_testRunning.store(false);
    emit multiAgingStopped(0);
}

void KesComm::startMotionAging(kes::MotionAgingOption) {}

void KesComm::stopMotionAging()
{
    m_motionAgingTimer->stop();
    m_testRunning.store(false);
    emit motionAgingStopped(0);
}

void KesComm::getErrorHistory(uchar, ushort, ushort, ushort) {}

void KesComm::dumpRead(KesComm::DumpType) {}

void KesComm::onAgingTimer() {}

void KesComm::onMultiAgingTimer() {}

void KesComm::onMotionAgingTimer() {}
