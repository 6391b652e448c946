#pragma once

class QWidget;

namespace kes {

// Has the system commit, in one request, the memory of the backing store a top-level `window`
// is about to be painted into (sized first to the window, as its first paint sizes it). That
// paint writes every pixel of the store; left to it, each page of the store's memory is
// committed by a fault of its own as painting first touches it, which on a virtual machine
// costs about as much as painting the window. Does nothing, and returns false, for a widget
// that is no window, a window not yet made or of no size, a platform whose backing store is
// not an image made when it is sized, a window drawn at a scale (the image it is drawn through
// is made when painting begins), or a system without such a request; returns true once the
// memory is committed.
bool commitBackingStore(QWidget *window);

// Commits `window`'s backing store as above when its window is next exposed, just before the
// paint that exposure asks for: the store is then made when that paint would make it, not
// earlier (an X server is asked for the store's memory and answers only once it has done what
// the program asked of it before, such as making the window), and its memory is committed
// before that paint writes it. Does nothing for a widget that is no window or not yet made.
void commitBackingStoreWhenExposed(QWidget *window);

} // namespace kes
