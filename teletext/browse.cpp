// The browse table, the sub-page indicator and the appending of captured pages.
#include "teletext/browse.h"

#include <cstdio>
#include <cstring>

#include "teletext/front_end.h"
#include "teletext/recording_file.h"
#include "teletext/tele_state.h"
#include "teletext/teletext_hooks.h"

namespace {

constexpr int kMaxSubPages = 15;  // an indicator above "n/15" is not one
bool g_subpage_set = false;       // the sub-pages of TelePag are being collected
// Indexed by the sub-page number itself, hence the one extra entry.
bool g_received[kMaxSubPages + 1] = {};
bool g_failure_told = false;  // a failed append was reported in this browse

// Headers come with their parity bit (bit 7), which is not part of the character.
bool is_digit(uint8_t c) {
  c &= 0x7F;
  return c >= '0' && c <= '9';
}

// Only meaningful for a byte that is_digit accepts.
int digit(uint8_t c) {
  return (c & 0x7F) - '0';
}

// The first "/" in bytes from..to, or -1.
int find_indicator(const uint8_t* page, int from, int to) {
  for (int i = from; i <= to; ++i)
    if ((page[i] & 0x7F) == '/') return i;
  return -1;
}

// A two-character number as "%d" reads it, control bytes counting as spaces.
int two_digits(const uint8_t* at) {
  // A space before "3" and a space after it both read as 3, and "12" as 12; a letter in first
  // place gives -1.
  char text[3];
  for (int k = 0; k < 2; ++k) {
    const uint8_t c = at[k] & 0x7F;
    text[k] = c < 0x20 ? ' ' : static_cast<char>(c);
  }
  text[2] = 0;
  int v = -1;
  return std::sscanf(text, "%d", &v) == 1 ? v : -1;
}

// The sub-code as the number it is written as: its hexadecimal digits read as decimal ones.
int subcode_number(int subcode) {
  // Subcode 0x12 gives 2 * 1 + 1 * 10 = 12, which can then be compared with the decimal number in
  // the page's indicator.
  int n = 0, scale = 1;
  for (int v = subcode; v > 0; v >>= 4, scale *= 10) n += (v & 0xF) * scale;
  return n;
}

void mark(int page, BrowseMark m) {
  if (page >= 0 && page < static_cast<int>(browse_table.size())) browse_table[page] = m;
}

}  // namespace

int FindPagPos(const uint8_t* text) {
  // The last start column is 27, so bytes up to 29 are read. The result lies in 0..999 or is -1.
  for (int c = 10; c <= 27; ++c)
    if (is_digit(text[c]) && is_digit(text[c + 1]) && is_digit(text[c + 2]))
      return digit(text[c]) * 100 + digit(text[c + 1]) * 10 + digit(text[c + 2]);
  return -1;
}

bool GetSubPag(const uint8_t* page, int* current, int* total) {
  int i = find_indicator(page, 70, 164);
  // The second range is searched only when the first has no "/" at all; a "/" there without proper
  // digits beside it ends in false.
  if (i < 0) i = find_indicator(page, 832, 911);
  if (i < 0) return false;
  const auto one_to_nine = [](uint8_t c) { return is_digit(c) && digit(c) >= 1; };
  if (!one_to_nine(page[i - 1]) || !one_to_nine(page[i + 1])) return false;
  // For "12/14" the two bytes before the "/" give 12 and the two after it 14. The outputs are
  // written only once both numbers are good.
  const int cur = two_digits(page + i - 2), tot = two_digits(page + i + 1);
  if (cur < 0 || tot < 0) return false;
  *current = cur;
  *total = tot;
  return true;
}

void CreateBrowse(int first_page) {
  // One entry for each number FindPagPos can return, so BrowseFind needs no upper bound check. A
  // filled table is also what makes browsing() true.
  browse_table.assign(1000, kNotSeen);
  MinPag = TelePag = static_cast<int16_t>(first_page);
  browse_wait = 0;
  g_subpage_set = false;
  g_failure_told = false;
}

void DestroyBrowse() {
  browse_table.clear();
  browse_table.shrink_to_fit();
  g_subpage_set = false;
}

bool browsing() {
  return !browse_table.empty();
}

void BrowseFind(const uint8_t* top_line) {
  const int p = FindPagPos(top_line);
  // Only an unseen page changes, so a later header cannot make a taken page due again.
  if (p >= 0 && browsing() && browse_table[p] == kNotSeen) browse_table[p] = kSeen;
}

int FindNextBr() {
  if (!browsing()) return -1;
  // Each search starts again at MinPag, so a low page whose header came late is still found.
  for (int p = MinPag < 0 ? 0 : MinPag; p <= kLastPage; ++p)
    if (browse_table[p] == kSeen) {
      // Taken as soon as it is chosen, before it arrives, so a page that never comes is not chosen
      // twice.
      browse_table[p] = kTaken;
      return p;
    }
  return -1;
}

int browse_fallback() {
  // With MinPag 100, a valid first link of 120 is used, while a link of 90 leads to page 101.
  if (valid_page(FastLinks[0]) && FastLinks[0] > MinPag) return FastLinks[0];
  return valid_page(MinPag + 1) ? MinPag + 1 : kFirstPage;
}

void browse_next(TtxHandle instance) {
  const int next = FindNextBr();
  TelePag = static_cast<int16_t>(next >= 0 ? next : browse_fallback());
  req_telepage(instance, TeleChans, TelePag, -1);
}

void BrowseSave(TtxHandle instance) {
  int current = 0, total = 0;
  bool appended = false;
  if (GetSubPag(TPage.text, &current, &total)) {
    // A capture whose indicator and sub-code disagree is dropped without a new request, and the
    // sub-pages collected so far stay marked.
    if (total < 1 || total > kMaxSubPages || current < 0 || current > total ||
        subcode_number(ttx.READSUBCODE(instance)) != current)
      return;
    // The first accepted sub-page of a page clears the marks left by the page before.
    if (!g_subpage_set) {
      std::memset(g_received, 0, sizeof g_received);
      g_subpage_set = true;
    }
    if (!g_received[current]) {
      SaveTeleDem();
      mark(TelePag, kTaken);
      appended = true;
    }
    g_received[current] = true;
    // With a total of 3 and sub-pages 1 and 3 received, 2 is missing: the same page is asked for
    // again and the collection stays open.
    for (int s = 1; s <= total; ++s)
      if (!g_received[s]) {
        req_telepage(instance, TeleChans, TelePag, -1);
        return;
      }
  }
  g_subpage_set = false;
  // A page without an indicator is appended here; a sub-page appended above must not go in twice.
  if (!appended) SaveTeleDem();
  mark(TelePag, kTaken);
  browse_next(instance);
}

bool SaveTeleDem() {
  std::string why;
  const std::string name = recording_name(TeleChans);
  if (append_image(name, TPage.text, &why)) return true;
  // Later failures still return false but stay silent until CreateBrowse clears the flag.
  if (!g_failure_told) {
    g_failure_told = true;
    char text[256];
    std::snprintf(text, sizeof text, "Page %d was not recorded: %s could not grow (%s)\r\n", TelePag,
                  name.c_str(), why.c_str());
    tt_write_win(text);
  }
  return false;
}
