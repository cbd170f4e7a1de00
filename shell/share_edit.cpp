// The share edit dialog: its fields, the yield and PE recomputation, the lock between number of
// shares and value, and its two scroll bars.
#include "shell/share_edit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/resources/share_dialogs.h"
#include "shell/results_dialogs.h"
#include "shell/share_list.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/timer_tick.h"
#include "store/prices.h"
#include "store/share_slots.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace {

// Edits one share at a time, with all dialog state held in the single object g. EDITPROC turns the
// opening mode into a slot and fills the lists, then write_edit draws the store's values and
// remembers each text it drew. read_edit compares the fields with those texts and stores the ones
// that differ, so it has to run before anything redraws the dialog or moves it to another share or
// time point. Closing goes through close_edit, which also gives back the slot of a new share that
// never got a name.
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Upper limit for page when the share bar moves the list behind. share_list.cpp has its own
// constant of the same name and value, and its show() sends a higher page back to 1, so change
// both together.
constexpr int kMaxPage = 81;
constexpr float kMaxAlarmPence = 3276.7f;  // alarm levels are 16-bit tenths of a penny

// There is one instance, so only one edit dialog can be open at a time. InitDialog resets it, and
// it outlives end_dialog, which lets the OK branch still read g.mode after closing.
struct EditState {
  int mode = 0;
  int slot = -1;
  int pos = -1;                      // display position of the share
  int first = 0;                     // first of the six time points shown
  int rec = -1;                      // results record, -1 when the share has none
  int new_slot = -1;                 // mode 600: the slot added for the new share
  bool new_fresh = false;            // that slot was a new one at the end (not a reused deleted one)
  std::map<int, std::string> shown;  // field texts as drawn
};
EditState g;

// The length is bounded by kNameSize, so a name that fills its array without a terminating zero is
// still read within the array.
std::string name_of(int slot) {
  return std::string(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize));
}

// Fields that read_edit tests with edited() must be drawn through here: the remembered text is
// what tells a typed field from an untouched one.
void put(ui::Window dlg, int id, const std::string& text) {
  ui::set_item_text(dlg, id, text);
  g.shown[id] = text;
}
void put_real(ui::Window dlg, int id, double v) {
  put(dlg, id, real_text(v));
}
// A field that was never drawn counts as edited. The comparison is on text, so retyping the same
// digits stores nothing, while 5 changed to 5.0 does count.
bool edited(ui::Window dlg, int id) {
  auto it = g.shown.find(id);
  return it == g.shown.end() || ui::get_item_text(dlg, id) != it->second;
}

// The price the market value is reckoned at: the latest complete day.
float value_price() {
  // With bTele400DL set and np at 120 the price of time point 119 is used, otherwise that of 120.
  // At np 0 there is no earlier point, so np itself serves.
  const int t = bTele400DL && np > 0 ? np - 1 : np;
  return get_prices(g.slot, t);
}

// List entries run from 0 while stored months run from 1, so month 3 selects entry 2, "Mar". A
// month outside 1..12 selects January.
void select_month(ui::Window dlg, int id, int month) {
  ui::list_select(ui::item(dlg, id), month >= 1 && month <= 12 ? month - 1 : 0);
}

// Exactly one of the two fields can be typed in, and read_edit looks at the same bLock to decide
// which of them to store.
void set_lock_fields(ui::Window dlg) {
  ui::set_read_only(ui::item(dlg, sedit::kValue), bLock == 0);
  ui::set_read_only(ui::item(dlg, sedit::kNumShares), bLock != 0);
  ui::set_check(ui::item(dlg, sedit::kLock), bLock != 0);
}

// Leaves room for six points ending at np: with np 120 the last start is 115, showing 115 to 120.
// With np 5 or less the only start is 0.
int max_first() {
  return np > 5 ? np - 5 : 0;
}

// The ranges must equal those that time_bar and share_bar pass to scroll(). A share without a
// display position is shown at 0.
void place_bars(ui::Window dlg) {
  check_scroll(dlg, ui::item(dlg, sedit::kTimeBar), 0, max_first(), g.first);
  check_scroll(dlg, ui::item(dlg, sedit::kShareBar), 0, ns > 0 ? ns - 1 : 0, g.pos < 0 ? 0 : g.pos);
}

// The sector the typed text names: the share's own when it matches, else the first match, -1.
int typed_sector(const char* text) {
  // The share's own sector is tried first because an abbreviation, or a name used by several
  // sectors, can match more than one. Without this, an untouched field could move the share to the
  // first sector that matches.
  const int own = d->sector[g.slot];
  if (own >= 0 && own < kSectors && scomp(text, sectors[own]) == 0) return own;
  for (int s = 0; s < kSectors; ++s)
    if (scomp(text, sectors[s]) == 0) return s;
  return -1;
}

void offer_sector_help() {
  std::string names = "Sectors:\n";
  for (int s = 0; s < kSectors; ++s) {
    const std::string n(sectors[s], strnlen(sectors[s], kSectorNameSize));
    // A run of neighbouring sectors called UNKNOWN is listed once. Comparing 8 characters takes in
    // the terminating zero, so a longer name that merely begins with UNKNOWN does not count as
    // one.
    if (n == "UNKNOWN" && s > 0 && std::strncmp(sectors[s - 1], "UNKNOWN", 8) == 0) continue;
    // The line break depends on the sector's number, not on how many names were written, so lines
    // get shorter where repeats were skipped.
    names += n + (s % 3 == 2 ? "\n" : ", ");
  }
  alert(names);
}

// Ends the dialog for every outcome. An unnamed new share must be removed before the dialog ends,
// because the list behind may draw itself again straight afterwards.
void close_edit(ui::Window dlg, int result) {
  // A new share left without OK gives its slot back.
  if (result != 1 && g.new_slot >= 0 && d2->shareName[g.new_slot][0] == '\0') {
    // A slot appended at the end can be undone by lowering the count, but only while it is still
    // the last one. Its display positions are cleared first, so that no position points past the
    // new count.
    if (g.new_fresh && g.new_slot == fullns - 1) {
      for (int i = 0; i < kSlots; ++i)
        if (Alarm->shareAt[i] == g.new_slot) Alarm->shareAt[i] = -1;
      Alarm->positionOf[g.new_slot] = -1;
      fullns = static_cast<int16_t>(fullns - 1);
      ns = fullns;
    } else {
      // A reused slot lies among other shares, and lowering the count would cut off the last of
      // them, so this one is marked deleted instead.
      DeleteShare(g.new_slot);
    }
  }
  g.new_slot = -1;
  if (!ui::is_window(hDlg_List)) StartTim();  // the list behind keeps it stopped
  ui::end_dialog(dlg, result);
}

// Tracking and end messages are skipped, so the fields are stored and redrawn once per move and
// not all the while the thumb is dragged.
void time_bar(ui::Window dlg, ui::ScrollCode code, int thumb) {
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  // Must run while g.first still has its old value: read_edit matches price row i to time point
  // g.first + i, and a new start would put the typed prices on other days.
  read_edit(dlg, 0);
  int value = g.first;
  lastpage = value;
  if (scroll(code, ui::item(dlg, sedit::kTimeBar), thumb, 0, max_first(), 5, &value)) g.first = value;
  write_edit(dlg);
}

// Moves through the shares in display order, which Alarm->shareAt maps to slots. The fields are
// stored for the old share before g.slot changes.
void share_bar(ui::Window dlg, ui::ScrollCode code, int thumb) {
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  read_edit(dlg, 0);
  int value = g.pos < 0 ? 0 : g.pos;
  lastpage = value;
  if (!scroll(code, ui::item(dlg, sedit::kShareBar), thumb, 0, ns > 0 ? ns - 1 : 0, 1, &value)) return;
  const int slot = value >= 0 && value < kSlots ? Alarm->shareAt[value] : -1;
  // A position without a share leaves the dialog on the present one, with g.pos and g.slot still
  // in step.
  if (slot < 0) return;
  g.pos = value;
  g.slot = slot;
  // Positions 0 to kRows - 1 are on page 1 and position kRows opens page 2. The list behind is
  // redrawn only when the page really changes.
  int new_page = value / slist::kRows + 1;
  if (new_page > kMaxPage) new_page = kMaxPage;
  if (new_page != page) {
    page = static_cast<int16_t>(new_page);
    if (ui::is_window(hDlg_List)) write_plist(hDlg_List);
  }
  write_edit(dlg);
}

}  // namespace

// Typed "ban" matches "BANKS", while "ba" is too short and "banksy" too long. Null or empty text
// never matches.
int scomp(const char* typed, const char* name) {
  if (typed == nullptr || name == nullptr) return 1;
  const size_t n = std::strlen(typed);
  if (n < 3 || n > std::strlen(name)) return 1;
  for (size_t i = 0; i < n; ++i) {
    int a = static_cast<unsigned char>(typed[i]), b = static_cast<unsigned char>(name[i]);
    // Adding 32 to codes below 92 turns capitals into small letters: B is 66 and becomes 98, the
    // code of b. Digits and spaces are shifted too, but equally on both sides.
    if (a < 92) a += 32;
    if (b < 92) b += 32;
    if (a != b) return 1;
  }
  return 0;
}

// out keeps its value when no month matches, so callers load it with the stored month first. The
// match is exact: "Mar" is entry 2 and gives 3.
void FNcdstr(ui::Window dlg, int list, uint8_t* out) {
  char text[16] = {};
  FNcstr(dlg, list, text, sizeof text);
  for (int m = 0; m < 12; ++m)
    if (std::strcmp(text, kMonths[m]) == 0) {
      *out = static_cast<uint8_t>(m + 1);
      return;
    }
}

// Drawing also changes the store: yield, PE and some results fields are brought up to date here.
// For a share with a results record, a typed yield or PE therefore lasts only until the next
// drawing.
bool write_edit(ui::Window dlg) {
  g.shown.clear();
  const int slot = g.slot;
  if (slot < 0 || slot >= kSlots || d == nullptr) return true;
  // An empty name normally means that the slot holds no share. The slot just added for a new share
  // is the one exception, and it gets a blank form instead of the refusal below.
  const bool fresh = g.mode == 600 && slot == g.new_slot && d2->shareName[slot][0] == '\0';
  if (!fresh && (d2->shareName[slot][0] == '\0' || d2->shareName[slot][0] == '?')) {
    alert("Sorry Cannot List/Edit No data");
    return false;
  }
  place_bars(dlg);
  for (int i = 0; i < sedit::kDays; ++i) {
    const int t = g.first + i;
    // Rows past np have no day behind them, so they are left blank and read-only. With np 3 the
    // last two of the six rows are like this.
    const bool shown = np_in_range() && t <= np && !store_is_empty();
    put(dlg, sedit::kDate0 + i, shown ? date_field_text(d->dates[t]) : std::string());
    const float p = shown && !fresh ? get_prices(slot, t) : 0.0f;
    put(dlg, sedit::kPrice0 + i, shown && !fresh ? real_text(p) : std::string());
    ui::set_read_only(ui::item(dlg, sedit::kPrice0 + i), !shown);
  }
  if (fresh) {
    for (int id : {sedit::kName, sedit::kFullName, sedit::kMax, sedit::kMin, sedit::kPE, sedit::kYield,
                   sedit::kHiAlarm, sedit::kLoAlarm, sedit::kNumShares, sedit::kValue, sedit::kComment})
      put(dlg, id, "");
    for (int id : {sedit::kYearEnd, sedit::kInterim, sedit::kFinal}) select_month(dlg, id, 1);
    cputs(dlg, sedit::kSector, "UNKNOWN");
    g.shown[sedit::kSector] = ui::get_item_text(dlg, sedit::kSector);
    set_lock_fields(dlg);
    return true;
  }
  CheckTele400DL();
  g.rec = share_results_record(slot);
  const float p = get_prices(slot, np);
  if (g.rec >= 0) {
    ResultsRecord& r = rmb[g.rec];
    const float dividend = r.years[0].dividend;
    // A dividend of 8 at a price of 200 gives 8 * 100 / 80 = 10, and 10 / 200 * 100 = 5 percent. A
    // zero price gives 0 instead of a division by zero.
    d->yieldPct[slot] = p != 0.0f ? (dividend * 100.0f / 80.0f) / p * 100.0f : 0.0f;
    const float eps = r.years[0].eps;
    // Price 200 with earnings of 16 gives a PE of 12.5. Zero, negative, tiny or huge earnings give
    // 0.
    if (eps >= 0.0001f && eps <= 1e10f) {
      d->peRatio[slot] = p / eps;
    } else {
      d->peRatio[slot] = 0.0f;
      // Tiny and huge earnings are also cleared in the record itself, whereas a negative figure, a
      // loss, stays there.
      if ((eps > 0.0f && eps < 0.0001f) || eps > 1e10f) r.years[0].eps = 0.0f;
    }
    const int32_t shares = r.numShares;
    // A negative number of shares is turned positive in the record, so the fields below show and
    // multiply a positive number.
    if (shares < 0) r.numShares = -shares;
  }
  put(dlg, sedit::kName, name_of(slot));
  const ResultsRecord* r = g.rec >= 0 ? &rmb[g.rec] : nullptr;
  put(dlg, sedit::kFullName, r ? std::string(r->fullName, strnlen(r->fullName, sizeof r->fullName)) : "");
  const ui::Window sector = ui::item(dlg, sedit::kSector);
  const int own = d->sector[slot];
  ui::list_select(sector, own >= 0 && own < kSectors ? own : -1);
  if (own >= 0 && own < kSectors)
    ui::set_item_text(dlg, sedit::kSector, std::string(sectors[own], strnlen(sectors[own], kSectorNameSize)));
  g.shown[sedit::kSector] = ui::get_item_text(dlg, sedit::kSector);
  put_real(dlg, sedit::kMax, d->maxPrice[slot]);
  put_real(dlg, sedit::kMin, d->minPrice[slot]);
  put_real(dlg, sedit::kPE, d->peRatio[slot]);
  put_real(dlg, sedit::kYield, d->yieldPct[slot]);
  put_real(dlg, sedit::kHiAlarm, Alarm->hiAlarm[slot] / 10.0);
  put_real(dlg, sedit::kLoAlarm, Alarm->loAlarm[slot] / 10.0);
  if (r) {
    const int32_t shares = r->numShares;
    put(dlg, sedit::kNumShares, std::to_string(shares));
    // A price of 250 and 2000 shares give 250 * 2000 / 100000 = 5. read_edit uses the same factor
    // the other way round, so the two must change together.
    put_real(dlg, sedit::kValue, static_cast<double>(value_price()) * shares / 100000.0);
    select_month(dlg, sedit::kYearEnd, r->yearEndMonth);
    select_month(dlg, sedit::kInterim, r->interimMonth);
    select_month(dlg, sedit::kFinal, r->finalMonth);
    put(dlg, sedit::kComment, std::string(r->notes, strnlen(r->notes, sizeof r->notes)));
  } else {
    for (int id : {sedit::kNumShares, sedit::kValue, sedit::kComment}) put(dlg, id, "");
  }
  set_lock_fields(dlg);
  return true;
}

// Returns true when there is nothing to store, so that OK can still close the dialog. Only the two
// checks for OK return false.
bool read_edit(ui::Window dlg, int command) {
  const int slot = g.slot;
  if (slot < 0 || slot >= kSlots || d == nullptr) return true;
  const bool fresh = g.mode == 600 && slot == g.new_slot && d2->shareName[slot][0] == '\0';
  if (!fresh && (d2->shareName[slot][0] == '\0' || d2->shareName[slot][0] == '?')) return true;
  bool changed = false;
  // An untouched field is skipped because its text is a rounded form of the stored number, and
  // reading it back would lose digits.
  auto real_field = [&](int id, float* target) {
    if (!edited(dlg, id)) return;
    *target = FNval(dlg, id);
    changed = true;
  };
  real_field(sedit::kMax, &d->maxPrice[slot]);
  real_field(sedit::kMin, &d->minPrice[slot]);
  real_field(sedit::kPE, &d->peRatio[slot]);
  const std::string sector_text = ui::get_item_text(dlg, sedit::kSector);
  const int sector = typed_sector(sector_text.c_str());
  if (sector >= 0 && sector != d->sector[slot]) {
    d->sector[slot] = static_cast<int16_t>(sector);
    changed = true;
  }
  ResultsRecord* r = g.rec >= 0 ? &rmb[g.rec] : nullptr;
  // write_edit finishes a new share's form before it looks for a results record, so the record is
  // fetched here, ahead of the company fields.
  if (fresh && r == nullptr) {
    g.rec = share_results_record(slot);
    r = g.rec >= 0 ? &rmb[g.rec] : nullptr;
  }
  if (r) {
    uint8_t ye = r->yearEndMonth, in = r->interimMonth, fi = r->finalMonth;
    FNcdstr(dlg, sedit::kYearEnd, &ye);
    FNcdstr(dlg, sedit::kInterim, &in);
    FNcdstr(dlg, sedit::kFinal, &fi);
    if (ye != r->yearEndMonth || in != r->interimMonth || fi != r->finalMonth) changed = true;
    r->yearEndMonth = ye;
    r->interimMonth = in;
    r->finalMonth = fi;
  }
  // The buffer starts as zeros and takes at most kNameSize - 1 characters, so the stored name is
  // always terminated and nothing of a longer old name remains behind it.
  if (edited(dlg, sedit::kName)) {
    char name[kNameSize] = {};
    const std::string t = ui::get_item_text(dlg, sedit::kName);
    std::strncpy(name, t.c_str(), kNameSize - 1);
    std::memcpy(d2->shareName[slot], name, kNameSize);
    changed = true;
  }
  if (r) {
    // An empty full name is filled from the short name, which is why the short name has to be
    // stored first.
    if (edited(dlg, sedit::kFullName) || r->fullName[0] == '\0') {
      const std::string t = ui::get_item_text(dlg, sedit::kFullName);
      std::memset(r->fullName, 0, sizeof r->fullName);
      std::strncpy(r->fullName, t.empty() ? d2->shareName[slot] : t.c_str(), sizeof r->fullName - 1);
      changed = true;
    }
    if (bLock == 0 && edited(dlg, sedit::kNumShares)) {
      r->numShares =
          static_cast<int32_t>(std::strtol(ui::get_item_text(dlg, sedit::kNumShares).c_str(), nullptr, 10));
      changed = true;
    } else if (bLock != 0 && edited(dlg, sedit::kValue)) {
      // The reverse of the value shown: 5 / 250 * 100000 = 2000 shares, with any fraction cut off.
      // Without a price the number becomes 0.
      const float v = FNval(dlg, sedit::kValue), p = value_price();
      r->numShares = p > 0.0f ? static_cast<int32_t>(v / p * 100000.0f) : 0;
      changed = true;
    }
    if (edited(dlg, sedit::kComment)) {
      FNstr(dlg, sedit::kComment, r->notes, sizeof r->notes);
      changed = true;
    }
  }
  if (command == sedit::kOk) {
    const std::string name = ui::get_item_text(dlg, sedit::kName);
    if (name.empty() || name[0] == ' ') {
      alert("You must put in at least \nthe new Share name");
      return false;
    }
    // Before this refusal the fields above are already stored, while yield, alarms and prices are
    // not. g.shown is not refreshed, so the typed fields still count as edited at the next
    // attempt.
    if (sector < 0) {
      char q[128];
      std::snprintf(q, sizeof q, "Sector %s not recognised. Try just 1st 3 letters only. Do you want Help?",
                    sector_text.c_str());
      if (q_alert(q) == 1) offer_sector_help();
      return false;
    }
  }
  real_field(sedit::kYield, &d->yieldPct[slot]);
  // A level between two tenths is kept on the far side for the price: a high level rounds up and
  // a low one down, so that a price equal to the level typed (56.25) reaches neither.
  auto alarm_field = [&](int id, int16_t* target, bool high) {
    if (!edited(dlg, id)) return;
    float v = FNval(dlg, id);
    // Written as a negated test so that a value that is not a number also becomes 0.
    if (!(v > 0.0f)) v = 0.0f;
    if (v > kMaxAlarmPence) v = kMaxAlarmPence;
    const double tenths = static_cast<double>(v) * 10.0;
    // Typed 56.25 is 562.5 tenths: as a high level it becomes 563, as a low one 562. The 0.001
    // absorbs float error: 56.3 is held slightly below its value and would otherwise drop to 562
    // as a low level.
    const double level = high ? std::ceil(tenths - 0.001) : std::floor(tenths + 0.001);
    *target = static_cast<int16_t>(level > 32767.0 ? 32767.0 : level);
    changed = true;
  };
  alarm_field(sedit::kHiAlarm, &Alarm->hiAlarm[slot], true);
  alarm_field(sedit::kLoAlarm, &Alarm->loAlarm[slot], false);
  for (int i = 0; i < sedit::kDays; ++i) {
    const int t = g.first + i;
    if (!np_in_range() || t > np || store_is_empty() || !edited(dlg, sedit::kPrice0 + i)) continue;
    const float v = FNval(dlg, sedit::kPrice0 + i);
    // Must come before set_prices, while the old price can still be read. Comparing the clamped
    // value means that text which ends up as the same stored price does not reset bAvg.
    if (clamp_price(v) != get_prices(slot, t)) bAvg = 0;
    set_prices(slot, t, v);
    changed = true;
  }
  if (changed) data_changed = 1;
  // The texts just stored become the new basis for comparison, so the next call stores only what
  // is typed after this one.
  for (auto& [id, text] : g.shown) text = ui::get_item_text(dlg, id);
  if (command == sedit::kReCalc) {
    // The typed prices have to be in the store before this runs. The redraw then replaces the
    // field texts with the stored figures.
    MaxMinCalc(slot, tbot, ttop);
    write_edit(dlg);
  }
  return true;
}

ui::LParam EDITPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      // The cast to 16 bits keeps the sign, so a share number of -1 arrives as -1 and not as
      // 65535.
      const int arg = static_cast<int16_t>(ui::low_word(static_cast<std::uintptr_t>(lp)));
      g = EditState();
      g.mode = static_cast<int>(ui::high_word(static_cast<std::uintptr_t>(lp)));
      g.first = max_first();
      if (g.mode == 400) {
        g.slot = arg;
        g.pos = arg >= 0 && arg < kSlots ? Alarm->positionOf[arg] : -1;
        if (g.pos >= 0) page = static_cast<int16_t>(g.pos / slist::kRows + 1);
      } else if (g.mode == 501) {  // a share slot, from the analysis results
        g.slot = arg;
        g.pos = arg >= 0 && arg < kSlots ? Alarm->positionOf[arg] : -1;
      } else if (g.mode == 600) {
        nns = static_cast<int16_t>(FindEnd());
        const int16_t old_fullns = fullns;
        TwoDate = d->dates[np_in_range() ? np : 0];
        g.new_slot = insert_share_slot("", 0.0f);
        if (g.new_slot < 0) {
          close_edit(dlg, 0);
          return 1;
        }
        // A changed count means the slot was appended, an unchanged one that a deleted slot was
        // taken over. close_edit needs this to choose how to give the slot back.
        g.new_fresh = fullns != old_fullns;
        g.slot = g.new_slot;
        g.pos = Alarm->positionOf[g.slot];
        if (g.pos >= 0) page = static_cast<int16_t>(g.pos / slist::kRows + 1);
      } else {
        // Here the argument is a name button's control number, so both slot and position depend on
        // the page the list is showing.
        g.slot = FNposition(arg);
        g.pos = (page - 1) * slist::kRows + (arg - slist::kName0);
      }
      const ui::Window sector = ui::item(dlg, sedit::kSector);
      // The sectors are added in number order because write_edit selects a sector by its number.
      // All lists must be filled before write_edit runs.
      for (int s = 0; s < kSectors; ++s)
        ui::list_add(sector, std::string(sectors[s], strnlen(sectors[s], kSectorNameSize)));
      for (int id : {sedit::kYearEnd, sedit::kInterim, sedit::kFinal})
        for (const char* m : kMonths) ui::list_add(ui::item(dlg, id), m);
      if (shell_hooks.init_graph == nullptr) DisableControl(dlg, sedit::kGraph);
      if (!write_edit(dlg)) close_edit(dlg, 0);
      return 1;
    }
    case ui::Msg::Command: {
      const int id = ui::command_id(wp);
      switch (id) {
        case sedit::kOk:
          if (!read_edit(dlg, sedit::kOk)) return 1;
          // Cleared before closing, so that close_edit treats the new share as kept.
          g.new_slot = -1;
          close_edit(dlg, 1);
          if (g.mode != 501 && ui::is_window(hDlg_List)) {
            write_plist(hDlg_List);
            ui::set_focus(hDlg_List);
          }
          return 1;
        case sedit::kReCalc:
          read_edit(dlg, sedit::kReCalc);
          return 1;
        case sedit::kLock:
          if (ui::command_code(wp) == ui::Notify::Clicked) {
            // Only the setting changes here. The number or the value is stored by the next
            // read_edit, under the lock then in force, and bLock keeps its state for later
            // dialogs.
            bLock = ui::is_checked(ui::item(dlg, sedit::kLock)) ? 1 : 0;
            set_lock_fields(dlg);
          }
          return 1;
        case sedit::kCancel:
          // Drops only what was typed since the last read_edit: fields stored by a scroll bar, a
          // recalculation or the results button stay stored.
          close_edit(dlg, 2);
          return 1;
        case sedit::kResult:
          // The fields typed so far are kept, and the yield and PE shown again from the
          // results as the dialog left them.
          read_edit(dlg, 0);
          init_results(dlg, g.slot);
          write_edit(dlg);
          return 1;
        case sedit::kGraph: {
          const int kind = popup_menu(dlg, "sgrafch");
          // Any other answer from the menu draws nothing.
          if (kind >= 1001 && kind <= 1005 && shell_hooks.init_graph && share_in_use(g.slot))
            shell_hooks.init_graph(dlg, kind, g.slot);
          return 1;
        }
        default:
          return 0;
      }
    }
    case ui::Msg::HScroll:
    case ui::Msg::VScroll: {
      const auto code = static_cast<ui::ScrollCode>(ui::low_word(wp));
      const int thumb = static_cast<int>(ui::high_word(wp));
      if (static_cast<ui::Window>(lp) == ui::item(dlg, sedit::kTimeBar)) time_bar(dlg, code, thumb);
      if (static_cast<ui::Window>(lp) == ui::item(dlg, sedit::kShareBar)) share_bar(dlg, code, thumb);
      return 1;
    }
    case ui::Msg::Close:
      close_edit(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

// The timer is stopped before the dialog opens, and close_edit starts it again unless a share list
// is still open.
int init_edit(ui::Window w, int control_or_share, int mode) {
  if (d == nullptr || d2 == nullptr || Alarm == nullptr) return 0;
  StopTim();
  const ui::LParam r = ui::dialog_box("SEDIT", w, EDITPROC, ui::make_lparam(control_or_share, mode));
  return r < 0 ? 0 : static_cast<int>(r);
}
