#include "firmware/firmwarepage.h"

#include "comm/workerthread.h"
#include "firmware/kesfirmware.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QThread>

namespace kes::firmwarepage {

namespace {
constexpr int kStopWaitMs = 2000;
} // namespace

QList<QLabel *> addBadges(QBoxLayout *layout, QWidget *page,
                          const QList<QPair<QString, QString>> &badges)
{
    auto *row = new QHBoxLayout;
    QList<QLabel *> labels;
    for (const auto &badge : badges) {
        auto *label = new QLabel(badge.second, page);
        label->setObjectName(badge.first);
        label->setMargin(3);
        label->setStyleSheet(QStringLiteral("QLabel { font: bold 14px; color: white; "
                                            "background-color: #FF4081; border-radius: 2px; }"));
        row->addWidget(label);
        labels << label;
    }
    row->addStretch();
    layout->addLayout(row);
    return labels;
}

QString versionText(int version)
{
    return version > 0 ? QStringLiteral("V%1").arg(version) : QStringLiteral("-");
}

void showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("MainWindow", "Kestrix Quillon 2.0"), text,
                    QMessageBox::Ok, parent);
    box.setStyleSheet(
        QStringLiteral("QWidget { font: 14px; } QLabel#qt_msgbox_label { margin-right: 10px; }"));
    box.exec();
}

KesFirmware *startEngine(QObject *owner, QThread **thread)
{
    // Requests carry it by value into the engine's thread.
    qRegisterMetaType<KesFirmware::UpdateParam>();
    *thread = new QThread(owner);
    auto *engine = new KesFirmware;
    engine->moveToThread(*thread);
    QObject::connect(*thread, &QThread::finished, engine, &QObject::deleteLater);
    (*thread)->start(QThread::InheritPriority);
    return engine;
}

void stopEngine(QThread *thread, KesFirmware *engine, QObject *owner)
{
    if (!thread)
        return;
    // The engine lives until its thread finishes, which only the quit below allows, so it can
    // still be told here; a result it sends from now on reaches nobody.
    if (engine) {
        engine->requestCancel();
        QObject::disconnect(engine, nullptr, owner, nullptr);
    }
    if (kes::stopWorkerThread(thread, kStopWaitMs))
        return;
    thread->setParent(nullptr);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // It may have finished between the wait and the connection.
    if (thread->isFinished())
        thread->deleteLater();
}

} // namespace kes::firmwarepage
