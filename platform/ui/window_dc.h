// Drawing on windows: the backing surface of a window, dialog or drawing area, and a DC on it.
//
// What is drawn stays until drawn over: a window repaints from its surface. Drawing inside the Paint
// message shows when the procedure returns; drawing at any other time shows when the DC ends.
#pragma once

#include <memory>

#include "platform/ui/dc.h"
#include "platform/ui/surface.h"
#include "platform/ui/window.h"

namespace ui {

// The surface of a window, dialog or drawing-area control (nullptr for other controls and unknown
// windows). It follows the client size, keeping what was drawn.
Surface* surface_of(Window w);
// A DC on that surface; the drawing shows when it is destroyed (or flushed). nullptr when none.
std::unique_ptr<DC> get_dc(Window w);

}  // namespace ui
