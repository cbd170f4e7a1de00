// The shell's main window for benchmarks whose jobs run in a progress dialog: its idle pump
// drives the job, and each idle notification is timed in wall time and in the thread's CPU time
// (which a busy shared machine's preemption does not inflate).
#pragma once

#include "platform/ui/window.h"

struct LongestIdle {
  double wall_ms = 0;
  double cpu_ms = 0;
};

// The window, made once (hidden; hwndMain is set to it).
ui::Window timed_main_window();
// The longest idle notification since the last reset.
LongestIdle longest_idle();
void reset_longest_idle();
