#pragma once

#include <functional>

class QObject;

// The program's start-up around its application object, shared by main() and the start-up
// benchmark so that both start the same way.
namespace kes {

// Application attributes that must be set before the application object exists.
void prepareApplication();

// What the application object gets right after it exists: quitting with the last window,
// embedded resources and fonts, style and window icon; the gamepad manager follows once the
// first window is on screen.
void setUpApplication();

// Registers the fonts embedded in the program (part of setUpApplication; for tools that set up
// only some of what the program does).
void registerEmbeddedFonts();

// Runs `step` on the turn of the event loop after the next window of the program has been
// exposed, so that work nothing on the first frame needs waits until that frame is drawn.
// Nothing runs when `context` is destroyed before.
void afterFirstFrame(QObject *context, std::function<void()> step);

} // namespace kes
