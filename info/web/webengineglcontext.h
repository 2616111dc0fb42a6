#pragma once

// The OpenGL context through which the web engine's pages reach the window.
// The engine makes it as the application object is made, whether or not a
// page is ever shown: a driver is loaded, its threads start, and the end of
// the process joins them. Where the window does not compose web pages (the
// engine cannot start its sandbox here, or the platform has no windows), it
// is held back until a web screen is first made. Where the window composes
// them, it is made before the window's first paint as ever: the window's own
// context, made then, must share with it, and one made later could not be
// shared without a new native window (its place and surface lost).
namespace WebEngineGlContext {

// Before the application object: holds the engine's context back unless the
// window of this process (its platform and arguments) composes web pages.
// True when it is held back.
bool holdBackUnlessComposed(int argc, char **argv);
// Before a web view or a window that composes web pages is made: makes the
// context held back (once; nothing when none is).
void ensureMade();

} // namespace WebEngineGlContext
