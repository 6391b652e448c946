#pragma once

// The program's start-up around its application object, shared by main() and the start-up
// benchmark so that both start the same way.
namespace kes {

// Application attributes that must be set before the application object exists.
void prepareApplication();

// What the application object gets right after it exists: quitting with the last window,
// embedded resources and fonts, style, window icon and the gamepad manager.
void setUpApplication();

} // namespace kes
