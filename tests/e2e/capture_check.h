// Reads a working folder's "SLDATA.DAT" back and compares its prices with a broadcast manifest.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/broadcast_manifest.h"

struct CaptureCheck {
  std::string date;                       // the date of the latest time point, yyyy-mm-dd ("" when none)
  int time_point = -1;                    // np
  int time_points = 0;                    // np + 1
  int shares = 0;                         // shares in the store
  int priced = 0;                         // of them, with a price at the latest time point
  int prices_checked = 0;                 // broadcast prices of requested pages compared with the store
  int pages_sent = 0, subpages_sent = 0;  // requested pages on air, and their priced sub-pages
  int pages_read = 0, subpages_read = 0;  // of them, those whose every price is in the store
  std::vector<std::string> mismatches;    // "NAME 4/451/2 2026-12-21: broadcast 123.50, stored 0.00"
};

// Channel and page (0x100-0x8FF) of every price page the sequence file requests: the "c,p,n"
// lines and the "@file,c,p,x" position-file lines. Empty when the file cannot be read.
std::set<std::pair<int, int>> requested_pages(const std::string& sequence_path);

// The fewest broadcast cycles in which the sequence's pages can all come: a group of up to four
// pages on one channel (as the download requests them) needs as many cycles as its page with the
// most sub-pages, one sub-page coming each time the page comes round. 0 when unreadable.
int sequence_cycles(const std::string& sequence_path);

// Loads folder/SLDATA.DAT into the store (which it allocates and frees) and fills *out; with a
// manifest, every broadcast price of a requested page is looked up by name at the time point of
// its price date. False with *error when the file cannot be loaded.
bool check_capture(const std::string& folder, const sim::BroadcastManifest* manifest,
                   const std::set<std::pair<int, int>>& requested, CaptureCheck* out, std::string* error);

// Writes folder/SLDATA.DAT and alarm.dat: a store that knows every demo share by the name its
// pages show, in its sector, with no prices yet. False when either file cannot be written.
bool write_demo_store(const std::string& folder);
