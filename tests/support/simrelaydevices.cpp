/*
 * Builds the descriptions of the controller board and the Ethernet bridge: for each, a model
 * number and a short list of items with address, length and initial value.
 */
#include "support/simrelaydevices.h"

namespace kestest {

namespace {

SimItem item(const char *name, int address, int length, qint64 init)
{
    // Only name, address, length and init are set; every other SimItem field keeps its default.
    SimItem i;
    i.name = QString::fromLatin1(name);
    i.address = address;
    i.length = length;
    i.init = init;
    return i;
}

} // namespace

SimDescription simControllerBoardDescription()
{
    SimDescription d;
    d.name = QStringLiteral("SIM-BOARD");
    d.type = QStringLiteral("Nivero");
    d.modelNumber = 400;
    d.items = {item("Model Number", 0, 2, 400), item("Firmware Version", 6, 1, 12),
               item("ID", 7, 1, 200), item("Dump Size", 8, 2, 0),
               item("Baud Rate (Bus)", 12, 1, 1)};
    return d;
}

SimDescription simEthernetBridgeDescription()
{
    SimDescription d;
    d.name = QStringLiteral("SIM-BRIDGE");
    d.type = QStringLiteral("Vantrel");
    d.modelNumber = 1600;
    d.items = {item("Model Number", 0, 2, 1600),
               item("Firmware Version", 6, 1, 7),
               item("ID", 7, 1, 252),
               item("Baud Rate (Bus)", 8, 1, 1),
               item("Local IP", 20, 4, 0x0100007F),
               item("Local Port", 24, 2, 5000)};
    return d;
}

} // namespace kestest
