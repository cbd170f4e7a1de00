// Start-up of the window layer: the Qt platform choice made before the QApplication exists.
#pragma once

namespace ui {

// Call first in main(), before constructing the QApplication. With neither DISPLAY nor WAYLAND_DISPLAY
// set (cron, CI) and no QT_QPA_PLATFORM chosen, selects Qt's offscreen platform; makes sure Qt has a
// private runtime folder. Returns true when the offscreen platform is in use.
bool init_platform();

// Call right after constructing the QApplication, which takes the user's locale for the C library:
// numbers in files, reports and dialog fields are written and read with a decimal point whatever
// the desktop's language (a decimal comma would break every real in the data files).
void keep_c_numeric_locale();

// True when running on the offscreen platform (no user can see or answer anything).
bool is_offscreen();

}  // namespace ui
