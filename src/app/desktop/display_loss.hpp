#pragma once
// The X server going away under the window (it was stopped, the session ended, the connection
// broke): by default Xlib prints a line and exits the process from inside whatever call found
// out, so the store is never closed and the settings are never saved. Here it is a quit: the
// handlers mark the display lost and ask the game's loop to stop (as SIGTERM would), and the
// call that found out returns, so the frame loop ends at its next turn, the settings are saved
// and the store is closed as after any quit.
// Needs: SDL's video running, with the window made (its X display is asked of it).
// Gives: nothing under another video driver (Wayland, offscreen); under X11, the two Xlib
// handlers (the I/O error handler, and its exit handler that, returning, keeps the process).

#include <SDL.h>

namespace app {

// Installs the handlers when `window` is on an X11 display.
void watch_for_display_loss(SDL_Window* window);

// Whether the X server went away since.
bool display_lost();

}  // namespace app
