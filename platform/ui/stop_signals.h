// Requests to stop that come from outside the program: SIGTERM and SIGINT.
#pragma once

#include <functional>

namespace ui {

// Catches SIGTERM and SIGINT from now on. The handler itself only writes the signal's number to a
// pipe; the running message loop (the main one or any modal one) reads it and calls on_stop with
// the number on the user-interface thread, between two messages. Call once the QApplication
// exists; a later call replaces on_stop. False when the pipe or the handlers cannot be set up.
bool watch_stop_signals(std::function<void(int signal)> on_stop);

// Gives both signals back their default action and forgets on_stop.
void unwatch_stop_signals();

}  // namespace ui
