#pragma once

#include "support/simdescription.h"

namespace kestest {

// The devices through which the program reaches a bus, as the simulated bus plays them.

// A controller board (model 400, protocol 2.0): the bus rate code it relays at is its baud-rate
// item at address 12; its dump size is at address 8.
SimDescription simControllerBoardDescription();

// The Ethernet bridge (protocol 2.0, type "Vantrel"): the bus rate code at address 8, its local
// IP address and TCP port further up.
SimDescription simEthernetBridgeDescription();

} // namespace kestest
