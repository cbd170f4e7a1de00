// Reads a captured store back and checks its prices against what the simulator broadcast.
#include "capture_check.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <tuple>

#include "files/alarm_file.h"
#include "files/data_file.h"
#include "platform/sys/file_util.h"
#include "sim/demo_market.h"
#include "sim/packet_builder.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Gives the same zero-padded text as the sim::Date overload below, so that check_capture can look
// a broadcast price's date up among the store's dates by string.
std::string ymd(DayNumber date) {
  int day = 0, month = 0, year = 0;
  rdmy(date, &day, &month, &year);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year + 1900, month, day);  // rdmy: years since 1900
  return buf;
}

std::string ymd(const sim::Date& d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

// Stored names are compared as the page shows them: trailing blanks dropped.
std::string trimmed(const char* s) {
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

// Takes page lines of both forms, "1,221,3" and "@name,1,221,3". The page digits are read as
// hexadecimal, so "221" becomes 0x221, the form in which the manifest holds its pages. A page
// listed twice is kept once, and a file that cannot be opened gives an empty set.
std::set<std::pair<int, int>> requested_pages(const std::string& sequence_path) {
  std::set<std::pair<int, int>> pages;
  std::ifstream in(sequence_path);
  std::string line;
  while (std::getline(in, line)) {
    int channel = 0;
    char page[8] = {0};
    char name[64] = {0};
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
      if (std::sscanf(line.c_str(), "%d,%3[0-9]", &channel, page) == 2)
        pages.insert({channel, static_cast<int>(std::strtol(page, nullptr, 16))});
    } else if (!line.empty() && line[0] == '@') {
      if (std::sscanf(line.c_str(), "@%63[^,],%d,%3[0-9]", name, &channel, page) == 3)
        pages.insert({channel, static_cast<int>(std::strtol(page, nullptr, 16))});
    }
  }
  return pages;
}

// Keeps the order of the file, which broadcast_minimum relies on to match groups with events.
// Unlike requested_pages, a line here needs its sub-page count to be taken as a page.
std::vector<SequenceGroup> sequence_groups(const std::string& sequence_path) {
  std::vector<SequenceGroup> groups;
  std::ifstream in(sequence_path);
  std::string line;
  SequenceGroup group;
  // Empty groups are dropped, so several separator lines in a row do no harm.
  auto end_group = [&] {
    if (!group.pages.empty()) groups.push_back(group);
    group = SequenceGroup();
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int channel = 0, count = 0;
    char page[8] = {0};
    char name[64] = {0};
    bool is_page = false;
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
      is_page = std::sscanf(line.c_str(), "%d,%3[0-9],%d", &channel, page, &count) == 3;
    } else if (!line.empty() && line[0] == '@') {
      is_page = std::sscanf(line.c_str(), "@%63[^,],%d,%3[0-9],%d", name, &channel, page, &count) == 4;
    } else if (!line.empty() && (line[0] == '#' || line[0] == '*' || line[0] == '[' || line[0] == '%')) {
      end_group();
      if (line[0] == '[' || line[0] == '%') break;  // the results section is another download
    }
    if (!is_page) continue;
    // A fifth page or a page of another channel closes the group before it is added: five pages of
    // channel 1 in a row become a group of four and a group of one.
    if (group.pages.size() == 4 || (!group.pages.empty() && channel != group.channel)) end_group();
    group.channel = channel;
    group.pages.push_back({static_cast<int>(std::strtol(page, nullptr, 16)), count});
  }
  // The last group may have no separator after it. After a break the group is already empty, so
  // nothing is added twice.
  end_group();
  return groups;
}

// The pages of a group are collected together, so a group costs its longest count, and at least
// one cycle. Counts 3 and 1 in one group and 0 in the next give 3 + 1 = 4.
int sequence_cycles(const std::string& sequence_path) {
  int total = 0;
  for (const SequenceGroup& g : sequence_groups(sequence_path)) {
    int longest = 0;
    for (const auto& page : g.pages) longest = std::max(longest, std::max(page.second, 1));
    total += longest;
  }
  return total;
}

namespace {

constexpr double kSettleMs = 800;       // the adapter library's tuner settle after a channel change
constexpr double kCaptureWaitMs = 500;  // and its wait between a page's arrival and its reading

// The host events carry decimal page numbers and the groups hexadecimal ones: 221 becomes 2 << 8 |
// 2 << 4 | 1 = 0x221.
int hex_of_decimal(int page) {
  return page / 100 << 8 | page / 10 % 10 << 4 | page % 10;
}

bool in_group(const SequenceGroup& g, int hex_page) {
  for (const auto& p : g.pages)
    if (p.first == hex_page) return true;
  return false;
}

}  // namespace

// Walks the groups and the host events forward together: finds where each group starts, then when
// the last sub-page it needs first aired. Both records must be in time order, because the first
// match is taken as the earliest. On failure ok is not set, why holds the reason, and the groups
// worked out so far remain in the result.
BroadcastMinimum broadcast_minimum(const std::vector<SequenceGroup>& groups, const sim::BroadcastManifest& m,
                                   double from_ms) {
  BroadcastMinimum out;
  size_t next_event = 0;
  while (next_event < m.host.size() && m.host[next_event].ms < from_ms) ++next_event;
  const SequenceGroup* previous = nullptr;
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const SequenceGroup& g = groups[gi];
    const bool change = previous == nullptr || previous->channel != g.channel;
    // The group's start: its tune after a channel change, else its first request of a page the
    // group before did not have (that group's pages are asked for again until it is complete).
    size_t e = next_event;
    for (; e < m.host.size(); ++e) {
      const sim::ManifestHostEvent& h = m.host[e];
      if (change && h.what == "tune" && h.value == g.channel) break;
      if (!change && h.what == "request" && in_group(g, hex_of_decimal(h.value)) &&
          !in_group(*previous, hex_of_decimal(h.value)))
        break;
    }
    if (e == m.host.size()) {
      out.why = "the simulator's record has no request for group " + std::to_string(gi + 1);
      return out;
    }
    // The next group is searched for after this event, so one event cannot start two groups.
    next_event = e + 1;
    GroupMinimum gm;
    gm.requested_ms = m.host[e].ms;
    gm.ready_ms = gm.requested_ms + (change ? kSettleMs : 0);
    double last = gm.ready_ms;
    for (const auto& [page, count] : g.pages) {
      // The sub-codes the slot needs: any one for a count of 1 or less, else 1 to count.
      std::vector<int> wanted;
      for (int n = 1; n <= count; ++n) wanted.push_back(sim::subcode_of_subpage(n));
      // The -1 stands for any sub-code in the test below. It also replaces the empty list that a
      // count of 0 leaves, which would otherwise wait for no airing at all.
      if (count <= 1) wanted = {-1};
      for (int subcode : wanted) {
        const sim::ManifestAiring* first = nullptr;
        for (const sim::ManifestAiring& a : m.airings) {
          if (a.channel != g.channel || a.page != page || a.ms < gm.ready_ms) continue;
          if (subcode >= 0 && a.subcode != subcode) continue;
          first = &a;
          break;
        }
        if (first == nullptr) {
          char text[120];
          std::snprintf(text, sizeof text, "the simulator's record ends before page %03X of group %zu came",
                        page, gi + 1);
          out.why = text;
          return out;
        }
        // The pages are awaited side by side, so the latest first airing decides, not the sum.
        // Tuned at 1000 ms, a group is ready at 1800; first airings at 2500 and 4200 complete it
        // at 4700, which adds 3700 to groups_ms.
        last = std::max(last, first->ms);
      }
    }
    gm.complete_ms = last + kCaptureWaitMs;
    out.groups_ms += gm.complete_ms - gm.requested_ms;
    out.groups.push_back(gm);
    previous = &g;
  }
  // Must come before front() and back(), which are undefined on an empty vector.
  if (out.groups.empty()) {
    out.why = "the sequence has no price pages";
    return out;
  }
  out.first_request_ms = out.groups.front().requested_ms;
  // Used when the host record has no "last" event; otherwise the final such event replaces it.
  out.last_command_ms = out.groups.back().complete_ms;
  for (const sim::ManifestHostEvent& h : m.host)
    if (h.what == "last") out.last_command_ms = h.ms;
  out.ok = true;
  return out;
}

// Returns true when the store could be read, even if prices differ: those are reported in
// out->mismatches. Without a manifest only the date and the share counts are filled in. It changes
// the process's working directory and uses the global store while it runs, so nothing else may
// depend on either meanwhile.
bool check_capture(const std::string& folder, const sim::BroadcastManifest* manifest,
                   const std::set<std::pair<int, int>>& requested, CaptureCheck* out, std::string* error) {
  *out = CaptureCheck();
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr || chdir(folder.c_str()) != 0) {
    *error = "cannot enter " + folder;
    return false;
  }
  bool ok = false;
  if (!platform::file_exists("SLDATA.DAT")) {
    *error = "no SLDATA.DAT in " + folder;
  } else if (!alloc_store()) {
    *error = "not enough memory for the store";
  } else {
    InitData();
    // np is checked before it serves as an index into the dates and prices below.
    if (pbin(files::kLoadV5) != 0 || !np_in_range()) {
      *error = "SLDATA.DAT in " + folder + " cannot be read";
    } else {
      ok = true;
      out->time_point = np;
      // np is the index of the newest time point, counted from 0.
      out->time_points = np + 1;
      out->date = d->dates[np] ? ymd(d->dates[np]) : "";
      std::map<std::string, int> slot_of;
      for (int i = 0; i < fullns && i < kSlots; ++i) {
        if (!share_in_use(i)) continue;
        ++out->shares;
        if (get_pr(i, np) != 0.0f) ++out->priced;
        // emplace keeps the first slot when two shares have the same trimmed name.
        slot_of.emplace(trimmed(d2->shareName[i]), i);
      }
      // If a date occurs twice, the later time point wins.
      std::map<std::string, int> point_of;
      for (int t = 0; t <= np; ++t)
        if (d->dates[t]) point_of[ymd(d->dates[t])] = t;
      if (manifest != nullptr) {
        // Per requested page and sub-page: whether every price on it was captured.
        std::map<std::tuple<int, int, int>, bool> sub_ok;
        for (const sim::ManifestPrice& p : manifest->prices) {
          if (requested.count({p.channel, p.page}) == 0) continue;
          ++out->prices_checked;
          const auto key = std::make_tuple(p.channel, p.page, p.subpage);
          // A sub-page starts as good and one wrong price marks it bad; the count test keeps later
          // prices from resetting it.
          if (sub_ok.count(key) == 0) sub_ok[key] = true;
          const std::string when = ymd(p.price_date);
          const auto slot = slot_of.find(p.name);
          const auto point = point_of.find(when);
          // A missing share or date reads as 0, the value of a price not captured, and so shows up
          // as a mismatch against any real price.
          const float stored =
              slot != slot_of.end() && point != point_of.end() ? get_pr(slot->second, point->second) : 0.0f;
          if (std::fabs(stored - p.price) > 0.001) {
            sub_ok[key] = false;
            char line[160];
            std::snprintf(line, sizeof line, "%s %d/%03X/%d %s: broadcast %.2f, stored %s", p.name.c_str(),
                          p.channel, p.page, p.subpage, when.c_str(), p.price,
                          slot == slot_of.end()     ? "no such share"
                          : point == point_of.end() ? "no time point for that date"
                                                    : std::to_string(stored).c_str());
            out->mismatches.push_back(line);
          }
        }
        // A page counts as read only if all its sub-pages do: with two good and one bad,
        // subpages_read grows by 2 of 3 and pages_read not at all.
        std::map<std::pair<int, int>, bool> page_ok;
        for (const auto& [key, good] : sub_ok) {
          const auto page = std::make_pair(std::get<0>(key), std::get<1>(key));
          if (page_ok.count(page) == 0) page_ok[page] = true;
          page_ok[page] = page_ok[page] && good;
          ++out->subpages_sent;
          if (good) ++out->subpages_read;
        }
        for (const auto& [page, good] : page_ok) {
          ++out->pages_sent;
          if (good) ++out->pages_read;
        }
      }
    }
    free_store();
  }
  // The ok test keeps an earlier, more useful error message from being overwritten.
  if (chdir(cwd) != 0 && ok) {
    *error = "cannot return to " + std::string(cwd);
    ok = false;
  }
  return ok;
}

// Needs a store that is allocated and initialised; saving it is left to the caller.
int place_demo_shares() {
  const auto& shares = sim::demo_shares();
  const int n = static_cast<int>(shares.size());
  for (int i = 0; i < n; ++i) {
    std::snprintf(d2->shareName[i], kNameSize, "%s", shares[i].name.c_str());
    d->sector[i] = static_cast<int16_t>(shares[i].sector);
  }
  ns = fullns = nns = static_cast<int16_t>(n);
  // Share i stands at position i, so the two tables are inverses of each other, and slots without
  // a share hold -1 in both.
  for (int i = 0; i < kSlots; ++i) {
    const int16_t v = static_cast<int16_t>(i < n ? i : -1);
    Alarm->shareAt[i] = Alarm->savedShareAt[i] = v;
    Alarm->positionOf[i] = Alarm->savedPositionOf[i] = v;
  }
  return n;
}

bool write_demo_store(const std::string& folder) {
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd) || chdir(folder.c_str()) != 0) return false;
  bool ok = alloc_store();
  if (ok) {
    InitData();
    place_demo_shares();
    ok = pout(files::kSaveV5) == 0 && AlarmOut() == 0;
    free_store();
  }
  // The directory is restored first, even when saving failed.
  return chdir(cwd) == 0 && ok;
}
