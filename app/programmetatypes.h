#pragma once

namespace kes {

// Registers the types the program's queued connections and variants carry, by the names its
// signals use; called once before the main window is built.
void registerProgramMetaTypes();

} // namespace kes
