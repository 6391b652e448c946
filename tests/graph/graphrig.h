#pragma once

// A graph window on a hand-made protocol 2.0 model, fed with the connection's result signals as
// the transport sends them.

#include "app/testmodel.h"
#include "devmodel/constants.h"
#include "graph/graphwidget.h"

#include <QPushButton>

#include <memory>

namespace kestest {

constexpr quint16 tickAddress = 120;

// A protocol 2.0 model with a realtime tick and three present values.
struct Rig
{
    kestest::TestModel t;
    kes::DeviceInfo device;
    kes::Options options;
    kes::ModelRegistry registry;
    std::unique_ptr<GraphWidget> graph;

    explicit Rig(bool withTick = true)
    {
        t.model.name = QStringLiteral("B20");
        t.model.modelNumber = 2120;
        t.model.type = QStringLiteral("Kestrix2");
        if (withTick) {
            kes::Item *tick = t.add(QStringLiteral("Realtime Tick"), tickAddress, 2, 0);
            tick->max = QStringLiteral("32767");
        }
        t.add(QStringLiteral("Present Current"), 126, 2, 0);
        t.add(QStringLiteral("Present Velocity"), 128, 4, 0);
        t.add(QStringLiteral("Present Position"), 132, 4, 0);
        device.id = 3;
        device.modelNumber = 2120;
        device.protocolVersion = kes::Protocol::Version2;
        options.graph.interval = 20;
        graph = std::make_unique<GraphWidget>(&registry, &options);
        graph->setDevice(&t.model, &device);
    }
    void addItem(const QString &name, int yAxis, QColor color = Qt::yellow)
    {
        kes::GraphItem item;
        item.name = name;
        item.yAxis = yAxis;
        item.color = color;
        options.graph.items.append(item);
    }
    // A graph-read reply of the block from `address`: the tick and the position.
    void reply(int tick, qint64 transportTick = 0, int position = 0)
    {
        QByteArray block(16, '\0');
        block[0] = char(tick & 0xFF);
        block[1] = char((tick >> 8) & 0xFF);
        for (int b = 0; b < 4; ++b)
            block[12 + b] = char((position >> (8 * b)) & 0xFF);
        graph->onGraphReadCompleted(0, uchar(device.id), tickAddress, ushort(block.size()), block,
                                    0, transportTick);
    }
    // Files name their model by number; loading finds it in the registry.
    void registerModel() { registry.insert(t.model.modelNumber, t.model); }
    void connectAndStart()
    {
        graph->onKesStateChanged(1);
        graph->on_startButton_clicked();
    }
};

inline QPushButton *button(GraphWidget &g, const char *name)
{
    return g.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace kestest

using kestest::button;
using kestest::Rig;
using kestest::tickAddress;
