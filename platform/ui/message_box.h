// Message boxes: information, warning, stop and question boxes with a caption, returning the answer.
//
// Every box passes the automation seam first (automation.h): it is recorded, and a queued answer or
// the unattended policy answers it without showing anything.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace ui {

enum class BoxIcon { None, Information, Exclamation, Stop, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct BoxStyle {
  BoxIcon icon = BoxIcon::Information;
  BoxButtons buttons = BoxButtons::Ok;
};

// Shows a modal box owned by owner (0: none) and returns the answer. Escape or closing answers
// Cancel, or No when the box has no Cancel; an Ok box always answers Ok.
BoxAnswer message_box(Window owner, const std::string& text, const std::string& caption, BoxStyle style = {});

// A short beep (the program's signal for a refused entry). Recorded by automation as a beep count.
void beep();

}  // namespace ui
