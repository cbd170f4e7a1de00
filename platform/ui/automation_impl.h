// Internals of the automation seam that the message boxes, menus and file dialogs consult.
#pragma once

#include <string>

#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace ui::detail {

// Records a box; true with the answer when the queue, the policy or the headless default answers it.
// Otherwise the caller shows the box and reports the user's answer with box_answered().
bool box_answer(const std::string& caption, const std::string& text, BoxStyle style, BoxAnswer& answer);
void box_answered(BoxAnswer answer);
// A queued pop-up choice (0 = cancel); false when none is queued.
bool popup_answer(int& id);
// A queued file dialog answer ("" = cancel); false when none is queued.
bool file_answer(std::string& path);
void count_beep();
void note_cursor(Cursor c);
// True when nobody can answer what is shown: the offscreen platform with headless answers on.
bool headless();

}  // namespace ui::detail
