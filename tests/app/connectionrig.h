#pragma once

// Found-device records as the scan and the device tree hand them to the main window, and the
// simulated buses they sit on. The tree is built here the way the device tree files its rows
// (port, baud rate, model, device; each row below a port carries its record under the device
// role), so the main window's follow-ups can walk it.

#include "app/mainwindow.h"
#include "app/widgets/errorbutton.h"
#include "app/widgets/notifymessagebox.h"
#include "devmodel/deviceinfo.h"
#include "devmodel/tableitemmodel.h"
#include "discovery/devicelistwidget.h"
#include "support/modalanswerer.h"
#include "support/simbus.h"
#include "support/simptyendpoint.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStringList>

#include <memory>
#include <vector>

namespace kestest {

inline QString deviceDescription(const char *file)
{
    return QStringLiteral(KES_TEST_SOURCE_DIR "/resources/devices/") + QLatin1String(file);
}

// A found device as the scan reports it.
inline kes::DeviceInfo foundDevice(int connectionType, const QString &port, int baudrate, int id,
                                   quint16 modelNumber, const QString &protocol)
{
    kes::DeviceInfo d;
    d.connectionType = connectionType;
    d.portName = port;
    d.baudRate = baudrate;
    d.id = id;
    d.modelNumber = modelNumber;
    d.protocolVersion = protocol;
    return d;
}

class DeviceTreeRig
{
public:
    explicit DeviceTreeRig(const kes::ModelRegistry &registry)
        : m_registry(registry)
    {
    }
    ~DeviceTreeRig()
    {
        m_tree.clear();
        for (kes::DeviceInfo *r : m_records) {
            delete r->tableModel;
            delete r;
        }
    }

    // Files a device under its port, baud-rate and model rows and returns its record.
    kes::DeviceInfo *add(const kes::DeviceInfo &found)
    {
        QStandardItem *model = modelRow(found);
        auto *row = new QStandardItem(QStringLiteral("[ID:%1] %2")
                                          .arg(found.id, 3, 10, QLatin1Char('0'))
                                          .arg(modelName(found.modelNumber)));
        row->setData(found.id, DeviceListWidget::SortRole);
        model->appendRow(row);
        kes::DeviceInfo *record = makeRecord(found, row, false);
        return record;
    }

    // The group record of the model row a device was filed under; it stands for its first
    // member, as the device tree makes it on selection.
    kes::DeviceInfo *groupOf(const kes::DeviceInfo *member)
    {
        QStandardItem *model = member->treeItem->parent();
        auto *group = model->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
        const auto *first =
            model->child(0)->data(DeviceListWidget::DeviceRole).value<kes::DeviceInfo *>();
        group->id = first->id;
        group->protocolVersion = first->protocolVersion;
        group->connectionType = first->connectionType;
        return group;
    }

    QStandardItemModel &model() { return m_tree; }

private:
    QString modelName(quint16 number) const
    {
        return m_registry.contains(number) ? m_registry.value(number).name
                                           : QStringLiteral("Unknown");
    }

    QStandardItem *childWithKey(QStandardItem *parent, int key, const QString &text)
    {
        for (int i = 0; i < parent->rowCount(); ++i)
            if (parent->child(i)->data(DeviceListWidget::SortRole).toInt() == key)
                return parent->child(i);
        auto *row = new QStandardItem(text);
        row->setData(key, DeviceListWidget::SortRole);
        parent->appendRow(row);
        return row;
    }

    QStandardItem *modelRow(const kes::DeviceInfo &found)
    {
        QStandardItem *port = nullptr;
        for (int i = 0; i < m_tree.rowCount(); ++i)
            if (m_tree.item(i)->text() == found.portName)
                port = m_tree.item(i);
        if (!port) {
            port = new QStandardItem(found.portName);
            m_tree.appendRow(port);
        }
        QStandardItem *baud =
            childWithKey(port, found.baudRate, QStringLiteral("%1 bps").arg(found.baudRate));
        QStandardItem *model = childWithKey(baud, found.modelNumber, modelName(found.modelNumber));
        if (!model->data(DeviceListWidget::DeviceRole).isValid()) {
            makeRecord(found, model, true);
        }
        return model;
    }

    kes::DeviceInfo *makeRecord(const kes::DeviceInfo &found, QStandardItem *row, bool group)
    {
        auto *record = new kes::DeviceInfo(found);
        kes::completeFromRegistry(*record, m_registry);
        record->isGroup = group;
        record->treeItem = row;
        if (record->model)
            kes::buildTableModel(record, record->model);
        row->setData(QVariant::fromValue(record), DeviceListWidget::DeviceRole);
        m_records.push_back(record);
        return record;
    }

    const kes::ModelRegistry &m_registry;
    QStandardItemModel m_tree;
    std::vector<kes::DeviceInfo *> m_records;
};

// A simulated bus behind a pseudo-terminal.
struct PtyBus
{
    PtyBus()
        : bus(std::make_unique<SimBus>())
    {
    }
    SimDevice *add(const char *description, int id)
    {
        return bus->addDevice(deviceDescription(description), id);
    }
    void open() { line = std::make_unique<SimPtyEndpoint>(bus.get()); }
    QString port() const { return line->portName(); }
    // Instruction bytes of the protocol 2.0 packets the bus has seen, in order.
    QList<int> instructions2()
    {
        return line->withBus([](SimBus &b) {
            QList<int> out;
            for (const QByteArray &r : b.requests())
                if (r.size() > 7 && uchar(r[0]) == 0xFF && uchar(r[2]) == 0xFD)
                    out << uchar(r[7]);
            return out;
        });
    }
    // Protocol 2.0 requests of one instruction as "id:address:first data byte", in order.
    QStringList requests2(int instruction)
    {
        return line->withBus([instruction](SimBus &b) {
            QStringList out;
            for (const QByteArray &r : b.requests()) {
                if (r.size() < 10 || uchar(r[0]) != 0xFF || uchar(r[2]) != 0xFD ||
                    uchar(r[7]) != instruction)
                    continue;
                const int address = uchar(r[8]) | (uchar(r[9]) << 8);
                const int data = r.size() > 12 ? uchar(r[10]) : -1;
                out << QStringLiteral("%1:%2:%3").arg(uchar(r[4])).arg(address).arg(data);
            }
            return out;
        });
    }
    void clearRequests()
    {
        line->withBus([](SimBus &b) { b.clearRequests(); });
    }
    int requestCount()
    {
        return line->withBus([](SimBus &b) { return b.requests().size(); });
    }

    std::unique_ptr<SimBus> bus;
    std::unique_ptr<SimPtyEndpoint> line; // destroyed first
};

// Texts of the toasts over a window that are still showing.
inline QStringList toastTexts(const QWidget &w)
{
    QStringList texts;
    for (const NotifyMessageBox *toast : w.findChildren<NotifyMessageBox *>())
        texts << toast->text();
    return texts;
}

// Answers every message box with the button of this text (the first button when empty) and
// closes every other modal dialog; remembers what it saw.
struct Answers
{
    QStringList boxes;   // box text, then " | " and the informative text when there is one
    QStringList dialogs; // class names of the other modal dialogs
    std::unique_ptr<ModalAnswerer> answerer;

    explicit Answers(const QString &button = QString())
    {
        answerer = std::make_unique<ModalAnswerer>([this, button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                dialogs << QLatin1String(modal->metaObject()->className());
                modal->close();
                return;
            }
            boxes << (box->informativeText().isEmpty()
                          ? box->text()
                          : box->text() + QStringLiteral(" | ") + box->informativeText());
            for (QAbstractButton *b : box->buttons()) {
                if (button.isEmpty() || b->text().remove(QLatin1Char('&')) == button) {
                    b->click();
                    return;
                }
            }
            box->buttons().first()->click();
        });
    }
};

inline QList<ErrorButton *> errorButtons(const MainWindow &w)
{
    return w.statusBar()->findChildren<ErrorButton *>();
}

} // namespace kestest
