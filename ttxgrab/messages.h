// The library's message boxes and beep, routed to the host's hook (standard error by default).
#pragma once

#include "ttxgrab/ttxgrab.h"

namespace ttxgrab {

// Caption of every message the library shows.
inline constexpr const char* kCaption = "TTXGRAB.DLL";

// An error message box with the caption "TTXGRAB.DLL".
void show_error(const char* text);
// The system's default beep.
void beep();

void set_message_hook(TtxMessageHook hook, void* context);

}  // namespace ttxgrab
