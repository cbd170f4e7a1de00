// Which windows a running modal window keeps from user input.
//
// A modal dialog, message box or file dialog disables its owner's top-level window for as long as
// it runs, and nothing else: two dialogs owned by the same window both take input, and a box
// owned by a dialog blocks that dialog but not its siblings. A click on a blocked window brings
// the modal window that blocks it to the front instead. Program calls (send_message, automation)
// are never blocked; only what the user does with mouse, keyboard and the window frame.
#pragma once

#include "platform/ui/window.h"

namespace ui {

// True while a modal window owned by w's top-level window runs.
bool input_blocked(Window w);
// The most recently opened modal window that still runs (a dialog; 0 when none or when the
// newest is a message box or file dialog).
Window innermost_dialog();

// Moves the top-level window w beside anchor, so that neither covers the other: to the right of
// anchor, else to its left, else anchor moves aside to make room; within the screen's available
// area. Both must be top-level windows.
bool place_beside(Window w, Window anchor);

}  // namespace ui
