#pragma once
// SIGINT and SIGTERM as a quit: the game's loops end at their next turn, so that the store is
// closed and the settings are saved, instead of the default action killing the program
// wherever it is. The handlers go in first thing in main, before any start-up work: a stop
// asked for in the first milliseconds (while the content is found and the folders are made)
// is kept and honoured by the first frame loop.

namespace app {

// Installs the handlers (with SA_RESTART: reads and writes under way carry on).
void catch_stop_signals();

// For the commands that keep no progress (scenario, autoplay, the tools): the default actions
// again; a stop that came already ends the program now, as it would have.
void release_stop_signals();

// Whether SIGINT or SIGTERM came since catch_stop_signals().
bool stop_requested();

// As a signal would: the game's loops end at their next turn (the X server going away).
void request_stop();

}  // namespace app
