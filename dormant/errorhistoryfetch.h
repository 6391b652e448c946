#pragma once

#include "devmodel/modelinfo.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

// The opener's side of an error-history fetch. The transport answers only when the whole
// history was read; a failed read or write leaves it silent. So the fetch is started here with
// the addresses of the drive's error-history items, and it always ends: with the transport's
// answer, or after the time-out with a non-zero result, so the waiting dialog never stays
// covered by its spinner.
class ErrorHistoryFetch : public QObject
{
    Q_OBJECT

public:
    // non-zero results of completed()
    static constexpr int timedOut = -1;
    static constexpr int noHistoryItems = -2;

    explicit ErrorHistoryFetch(int timeoutMs = 10000, QObject *parent = nullptr);

    // Emits request() for device id with the addresses of model's "Error History Count",
    // "Error History Index" and "Error History Data 1" items and starts the time-out. A model
    // without them ends the fetch at once with noHistoryItems; returns whether it asked.
    bool start(quint8 id, const kes::ModelInfo &model);
    bool isWaiting() const { return m_timer.isActive(); }

signals:
    // for the transport's error-history operation
    void request(quint8 id, quint16 countAddress, quint16 indexAddress, quint16 dataAddress);
    // for the dialog's slot of the same parameters
    void completed(int result, const QStringList &error_list);

public slots:
    // the transport's answer; one that comes after the time-out is still passed on
    void onGetErrorHistoryCompleted(int result, const QStringList &error_list);

private:
    void onTimeout();

    QTimer m_timer;
};
