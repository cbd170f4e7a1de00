// The sequence reader: section markers, group breaks, page lines and the special pages.
#include "teletext/page_sequence.h"

#include <cstring>
#include <string>

#include "platform/sys/file_util.h"
#include "state/download_state.h"
#include "state/read_ini.h"
#include "state/run_state.h"
#include "store/share_store.h"
#include "store/time_points.h"
#include "teletext/front_end.h"
#include "teletext/price_page.h"
#include "teletext/text_lines.h"

namespace {

constexpr int kResultsLoop = 15;  // sub-pages collected of a results page
constexpr int kFirstPage = 100;
constexpr int kLastPage = 899;

// Reader state of the download in progress.
bool seq_skip = false;         // load kind 0 inside a Teletext 2000 section
bool results_section = false;  // load kind 3: the results section has begun
bool seq_stopped = false;      // reading has ended ("*4" of load kind 1, a count above 49, no room)

LoadKind kind() {
  return static_cast<LoadKind>(MinState);
}

bool group_pending() {
  return CurrentGrab[0] > 0;
}

// Finds or adds the time point of TwoDate as the destination of price columns. When all time
// points are in use reading ends: prices of the section would have nowhere to go.
bool set_load_index() {
  LoadIndex = static_cast<int16_t>(CheckAddDate(1));
  if (LoadIndex >= 0) return true;
  LoadIndex = kLoadIndexUnset;
  tt_alert(kTooManyDatesText);
  download_end_reason = DownloadEnd::kStoreFull;
  seq_stopped = true;
  return false;
}

// Before a page is requested: the first page after a "*4" line leaves the Teletext 2000
// section (also after a search-text line, which would otherwise leave bT2000 set for the whole
// Teletext 400 section), and a sequence without markers gets its destination here.
bool prepare_destination() {
  if (bDone4 && bCh) {
    bT2000 = 0;
    TwoDate = teletext400_date();
    if (!set_load_index()) return false;
  }
  bCh = 0;
  if (LoadIndex == kLoadIndexUnset) {
    TwoDate = bT2000 ? ClosestDay(-1) : teletext400_date();
    if (!set_load_index()) return false;
  }
  return true;
}

void passed_over(const char* line) {
  std::string text = "Sequence line passed over: ";
  text.append(line, std::strcspn(line, "\r\n"));
  text += "\r\n";
  tt_write_win(text.c_str());
}

bool channel_ok(int channel) {
  return channel >= 1 && channel <= kFormatRows;
}
bool page_ok(int page) {
  return page >= kFirstPage && page <= kLastPage;
}

// Reads numeric fields first..first+n-1 of a comma-separated text.
bool int_fields(const char* fields, int first, int n, int* out) {
  char field[kTextLineSize];
  for (int i = 0; i < n; ++i) {
    StrInLine(fields, field, first + i);
    if (!int_field(field, &out[i])) return false;
  }
  return true;
}

// The fields common to every slot.
void fill_slot(int slot, int channel, int page, int count, int16_t ref) {
  loop[slot] = static_cast<int16_t>(count);
  Ref[slot] = ref;
  cha = static_cast<int16_t>(channel);
  pag[slot] = static_cast<int16_t>(page);
  chans[slot] = static_cast<int16_t>(channel);
  bAutoSub[slot] = 0;
}

void copy_seastr(const char* text, size_t len) {
  if (len > kSeaStrSize - 1) len = kSeaStrSize - 1;
  std::memcpy(seastr, text, len);
  seastr[len] = '\0';
}

// The page line's channel, page and count; 0 when usable, else why not.
enum class PageLine { kOk, kBadFields, kCountTooLarge };
PageLine parse_page_line(const char* line, int v[3]) {
  if (!int_fields(line, 1, 3, v)) return PageLine::kBadFields;
  if (v[2] > kMaxLoop) return PageLine::kCountTooLarge;
  if (!channel_ok(v[0]) || !page_ok(v[1]) || v[2] < 1) return PageLine::kBadFields;
  return PageLine::kOk;
}

}  // namespace

DayNumber ClosestDay(int direction) {
  DayNumber today = Gettime();
  if (direction != -1) return today;
  switch (weekday_of(today)) {
    case 0:  // Monday: the Friday before
      return PreviousDay(today, -3);
    case 6:  // Sunday
      return PreviousDay(today, -2);
    default:
      return PreviousDay(today, -1);
  }
}

DayNumber teletext400_date() {
  return GetClock() < 9 ? ClosestDay(-1) : Gettime();
}

void CheckSeq() {
  bT2000 = 0;
  FILE* f = platform::open_file("SHARES.SEQ", "r");
  if (!f) {
    tt_alert("Cannot find SHARES.SEQ");
    return;
  }
  char line[kTextLineSize];
  while (gettline(f, line)) {
    if (line[0] != '*') continue;
    if (line[1] == '2') bT2000 = 1;
    break;
  }
  if (kind() == LoadKind::k400) bT2000 = 0;
  std::fclose(f);
}

void begin_sequence() {
  seq_skip = false;
  results_section = false;
  seq_stopped = false;
  LoadIndex = kLoadIndexUnset;
  lastchan = 0;
  CurrentGrab[0] = 0;
  bCh = 0;
}

bool SpecialTele(const char* fields) {
  int v[4];  // channel, page, sub-page, skip
  char name[kTextLineSize];
  StrInLine(fields, name, 1);
  const char* text = fields;
  for (int i = 0; i < 5 && text; ++i) {
    text = std::strchr(text, ',');
    if (text) ++text;
  }
  if (!int_fields(fields, 2, 4, v) || !channel_ok(v[0]) || !page_ok(v[1]) || v[2] < -1 || v[3] < 0 ||
      v[3] > kRowChars)
    return false;
  if (!prepare_destination()) return false;
  const int slot = CurrentGrab[0];
  fill_slot(slot, v[0], v[1], 1, static_cast<int16_t>(first_share_named(name)));
  subpag = static_cast<int16_t>(v[2]);
  miss_len = static_cast<int16_t>(v[3]);
  if (text)
    copy_seastr(text, std::strlen(text));
  else
    seastr[0] = '\0';
  lastchan = static_cast<int16_t>(v[0]);
  req_telepage(hGrab[slot], v[0], v[1], v[2]);
  ++CurrentGrab[0];
  return true;
}

bool SpecialTeleInside(const char* fields) {
  int v[3];  // channel, page, sub-page
  char base[kTextLineSize];
  StrInLine(fields, base, 1);
  if (!int_fields(fields, 2, 3, v) || !channel_ok(v[0]) || !page_ok(v[1]) || v[2] < -1) return false;
  if (teletext_hooks.drop_pending_messages) teletext_hooks.drop_pending_messages();
  const int slot = CurrentGrab[0];
  fill_slot(slot, v[0], v[1], 1, kRefPositionFile);
  std::string file = std::string(base) + ".pag";
  copy_seastr(file.c_str(), file.size());
  subpag = static_cast<int16_t>(v[2]);
  req_telepage(hGrab[slot], v[0], v[1], v[2]);
  ++CurrentGrab[0];
  TimCnt = 0;
  return true;
}

bool ResultTele(const char* fields) {
  int v[2];  // channel, page
  if (!int_fields(fields, 1, 2, v) || !channel_ok(v[0]) || !page_ok(v[1])) return false;
  const int slot = CurrentGrab[0];
  fill_slot(slot, v[0], v[1], kResultsLoop, kRefColumns);
  subpag = -1;
  lastchan = static_cast<int16_t>(v[0]);
  req_telepage(hGrab[slot], v[0], v[1], -1);
  ++CurrentGrab[0];
  return true;
}

int count_sequence_pages(FILE* f) {
  if (f == nullptr) return 0;
  const long start = std::ftell(f);
  int pages = 0;
  bool skip = false, results = false;
  char line[kTextLineSize];
  while (gettline(f, line)) {
    if (kind() == LoadKind::kResults) {
      if (std::strncmp(line, "#R", 2) == 0) results = true;
      if (results && line[0] == '%') ++pages;
      continue;
    }
    if (std::strncmp(line, "*2", 2) == 0 && kind() == LoadKind::k400) skip = true;
    if (std::strncmp(line, "*4", 2) == 0) {
      if (kind() == LoadKind::k2000) break;
      skip = false;
    }
    if (skip || is_comment_line(line)) continue;
    int v[3];
    if (line[0] == '$' || line[0] == '@' || parse_page_line(line, v) == PageLine::kOk) ++pages;
  }
  if (start >= 0) std::fseek(f, start, SEEK_SET);
  return pages;
}

bool read_next_page_into(FILE* f, int slot, int channel) {
  if (f == nullptr || seq_stopped || seq_skip || kind() == LoadKind::kResults) return false;
  const long start = std::ftell(f);
  if (start < 0) return false;
  char line[kTextLineSize];
  bool next_is_page = false;
  while (gettline(f, line)) {
    if (is_comment_line(line)) continue;
    int v[3];
    next_is_page =
        line[0] >= '0' && line[0] <= '9' && parse_page_line(line, v) == PageLine::kOk && v[0] == channel;
    break;
  }
  std::fseek(f, start, SEEK_SET);
  if (!next_is_page) return false;
  // The reader fills slot CurrentGrab[0]; the group being polled has none being formed.
  const int16_t forming = CurrentGrab[0];
  CurrentGrab[0] = static_cast<int16_t>(slot);
  lastchan = static_cast<int16_t>(channel);
  const int r = read_a_line(0, f);
  CurrentGrab[0] = forming;
  return r == kSeqLine;
}

int read_a_line(DialogHandle /*dialog*/, FILE* f) {
  if (seq_stopped || f == nullptr) return kSeqEnd;
  char line[kTextLineSize];
  for (;;) {
    const long start = std::ftell(f);
    // Leaves the line for the next group; without a position the line is used up.
    auto read_again = [&] {
      if (start >= 0) std::fseek(f, start, SEEK_SET);
      return kSeqGroupEnd;
    };
    if (!gettline(f, line)) return kSeqEnd;
    if (seq_skip && std::strncmp(line, "*4", 2) != 0) continue;
    if (kind() == LoadKind::kResults && !results_section) {
      if (std::strncmp(line, "#R", 2) == 0) results_section = true;
      continue;
    }
    if (is_comment_line(line)) continue;
    // A line that fills a slot waits for the next group when this one is full.
    const bool fills_slot =
        std::strchr("*#[", line[0]) == nullptr && (line[0] != '%' || kind() == LoadKind::kResults);
    if (fills_slot && CurrentGrab[0] >= kGrabSlots) return read_again();

    switch (line[0]) {
      case '*':
        if (line[1] == '2') {
          if (kind() == LoadKind::k400) {
            seq_skip = true;
            continue;
          }
          if (group_pending()) return read_again();  // the pending pages keep their own date
          bT2000 = 1;
          TwoDate = ClosestDay(-1);
          if (!set_load_index()) return kSeqEnd;
          continue;
        }
        if (line[1] == '4') {
          seq_skip = false;
          if (kind() == LoadKind::k2000) {
            seq_stopped = true;
            return kSeqEnd;
          }
          if (group_pending()) return read_again();
          TwoDate = teletext400_date();
          if (!set_load_index()) return kSeqEnd;
          bDone4 = 1;
          bCh = 1;
          continue;
        }
        return kSeqLine;
      case '#':
        State = static_cast<int16_t>(PumpState::kDownloadWait);  // the group break
        TimCnt = 0;
        bBreak = 1;
        return kSeqGroupEnd;
      case '$': {
        int channel = 0;
        char field[kTextLineSize];
        StrInLine(line + 1, field, 2);
        if (int_field(field, &channel) && group_pending() && channel != lastchan) return read_again();
        if (!SpecialTele(line + 1)) {
          if (seq_stopped) return kSeqEnd;
          passed_over(line);
          continue;
        }
        return kSeqLine;
      }
      case '%':
        if (kind() == LoadKind::kResults && !ResultTele(line + 1)) {
          passed_over(line);
          continue;
        }
        return kSeqLine;
      case '@':
        if (!SpecialTeleInside(line + 1)) {
          passed_over(line);
          continue;
        }
        return chans[CurrentGrab[0] - 1] != lastchan ? kSeqSpecialEnd : kSeqLine;
      case '[':
        if (kind() == LoadKind::kResults) {
          bResults = 1;
          bIgnore = 0;
        }
        return kSeqLine;
      default:
        break;
    }

    int v[3];  // channel, page, count
    PageLine parsed = parse_page_line(line, v);
    if (parsed == PageLine::kCountTooLarge) {
      tt_alert("Loop variable must be less than 49");
      seq_stopped = true;
      return kSeqEnd;
    }
    if (parsed == PageLine::kBadFields) {
      passed_over(line);
      continue;
    }
    if (group_pending() && v[0] != lastchan) return read_again();
    if (!prepare_destination()) return kSeqEnd;
    const int slot = CurrentGrab[0];
    fill_slot(slot, v[0], v[1], v[2], kRefColumns);
    bAutoSub[slot] = std::strstr(line, "Adjust") != nullptr ? 1 : 0;
    lastchan = static_cast<int16_t>(v[0]);
    req_telepage(hGrab[slot], v[0], v[1], -1);
    ++CurrentGrab[0];
    return kSeqLine;
  }
}
