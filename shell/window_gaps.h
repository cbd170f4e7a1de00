// How long the window went unserviced during each download, for the capture benchmark.
//
// With the environment variable QUOTIX_WINDOW_GAPS=FILE, the longest time between two ticks of
// the main window's timer while the download dialog was open is appended to FILE in ms, one line
// a download. Without it nothing is measured.
#pragma once

// The download dialog opens and closes.
void window_gaps_begin();
void window_gaps_end();
// Timer 1 ticked.
void window_gaps_tick();
