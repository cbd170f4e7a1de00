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

// One group of the download as the program forms it from the sequence: up to four pages of one
// channel, ended by a "#" or "*" line, a fifth page or another channel.
struct SequenceGroup {
  int channel = 0;
  std::vector<std::pair<int, int>> pages;  // page (0x100-0x8FF) and its count (1 or less: any sub-page)
};
// The price download's groups; empty when the file cannot be read.
std::vector<SequenceGroup> sequence_groups(const std::string& sequence_path);

// An estimate of the broadcast cycles the sequence's pages need: a group needs as many cycles
// as its page with the most sub-pages, one sub-page coming each time the page comes round (it
// leaves out where each page stands in its rotation and the adverts). 0 when unreadable.
int sequence_cycles(const std::string& sequence_path);

// What the broadcast allowed each group of a download, from a simulator's record of what went
// on air and of the host's commands (times on the simulator's clock, ms).
struct GroupMinimum {
  double requested_ms = 0;  // the program asked for the group (its tune, or its first request)
  double ready_ms = 0;      // the tuner had settled: 0.8 s later after a channel change
  double complete_ms = 0;   // every requested sub-page had gone on air since ready_ms, and the
                            // adapter's 0.5 s capture wait after the last one was over
};
struct BroadcastMinimum {
  bool ok = false;
  std::string why;  // when not ok
  std::vector<GroupMinimum> groups;
  double first_request_ms = 0;  // the download's first adapter command for its pages
  double last_command_ms = 0;   // the host's last adapter command
  double groups_ms = 0;         // the groups' least time: the sum of complete - requested
};
// Each group counts from when the program asked for it, so the time between groups (reading
// the last page, starting the next group) and any time lost inside a group is the program's.
// Adapter commands before from_ms (the simulator's clock) belong to an earlier program on the
// same adapter, such as a first run's download, and are passed over.
BroadcastMinimum broadcast_minimum(const std::vector<SequenceGroup>& groups, const sim::BroadcastManifest& m,
                                   double from_ms = 0);

// Loads folder/SLDATA.DAT into the store (which it allocates and frees) and fills *out; with a
// manifest, every broadcast price of a requested page is looked up by name at the time point of
// its price date. False with *error when the file cannot be loaded.
bool check_capture(const std::string& folder, const sim::BroadcastManifest* manifest,
                   const std::set<std::pair<int, int>>& requested, CaptureCheck* out, std::string* error);

// Places every demo share in the store just set up (InitData) by the name its pages show, in its
// sector, in display order; sets the share counts. Answers the number of shares.
int place_demo_shares();

// Writes folder/SLDATA.DAT and alarm.dat: a store that knows every demo share by the name its
// pages show, in its sector, with no prices yet. False when either file cannot be written.
bool write_demo_store(const std::string& folder);
