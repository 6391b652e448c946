/*
 * Runs one error-history fetch by resolving the three item addresses, asking the transport, and
 * ending through completed() with either the transport's result or a time-out. The single-shot
 * timer is the fetch's only state: it is active exactly while an answer is awaited.
 */
#include "dormant/errorhistoryfetch.h"

#include "devmodel/itemnames.h"

ErrorHistoryFetch::ErrorHistoryFetch(int timeoutMs, QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &ErrorHistoryFetch::onTimeout);
}

bool ErrorHistoryFetch::start(quint8 id, const kes::ModelInfo &model)
{
    const kes::Item *count = model.itemsByName.value(kes::itemErrorHistoryCount, nullptr);
    const kes::Item *index = model.itemsByName.value(kes::itemErrorHistoryIndex, nullptr);
    const kes::Item *data = model.itemsByName.value(kes::itemErrorHistoryData1, nullptr);
    if (!count || !index || !data) {
        emit completed(noHistoryItems, QStringList());
        return false;
    }
    m_timer.start();
    emit request(id, count->address, index->address, data->address);
    return true;
}

void ErrorHistoryFetch::onGetErrorHistoryCompleted(int result, const QStringList &error_list)
{
    // Stopping the timer keeps a time-out from reporting a second end after an answer.
    m_timer.stop();
    emit completed(result, error_list);
}

void ErrorHistoryFetch::onTimeout()
{
    emit completed(timedOut, QStringList());
}
