// The library's message boxes and beep, routed to the host's hook (standard error by default).
#pragma once

#include <cstdint>

#include "ttxgrab/ttxgrab.h"

namespace ttxgrab {

// Caption of every message the library shows.
inline constexpr const char* kCaption = "TTXGRAB.DLL";

// An error message box with the caption "TTXGRAB.DLL".
void show_error(const char* text);
// The system's default beep.
void beep();

void set_message_hook(TtxMessageHook hook, void* context);

// How often a wait for the adapter lets the host run (the promise to the host is 20 ms).
constexpr uint32_t kYieldEveryMs = 10;
// Calls the host's yield hook when kYieldEveryMs have passed since it last ran. Re-entry is
// refused: a wait inside the hook does not call it again.
void let_others_run();
void set_yield_hook(TtxYieldHook hook, void* context);

}  // namespace ttxgrab
