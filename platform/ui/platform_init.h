// Start-up of the window layer: the Qt platform choice made before the QApplication exists.
#pragma once

namespace ui {

// Call first in main(), before constructing the QApplication. With neither DISPLAY nor WAYLAND_DISPLAY
// set (cron, CI) and no QT_QPA_PLATFORM chosen, selects Qt's offscreen platform; makes sure Qt has a
// private runtime folder. Returns true when the offscreen platform is in use.
bool init_platform();

// True when running on the offscreen platform (no user can see or answer anything).
bool is_offscreen();

}  // namespace ui
