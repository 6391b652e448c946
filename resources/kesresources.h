#pragma once

namespace kes {

// Makes the program's embedded pictures, fonts and translation catalogues reachable under
// ":/image", ":/font" and ":/lang". They live in a static library, so the linker keeps them
// only when something calls this; safe to call more than once.
void initResources();

} // namespace kes
