// Layouts of the corporate-action and date dialogs, in dialog units.
#include "shell/resources/history_dialogs.h"

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace {

using ui::ControlKind;
using ui::ControlTemplate;

// Builds the templates of seven dialogs for capital changes to a share and for thinning, inserting
// and deleting dated data, then hands them to the window layer. Four of them share one layout,
// which takes a list of Field entries and grows downwards with it; the other three have layouts of
// their own. Each builder fills a local control list from top to bottom and moves it into the
// finished template. What the user types is neither read nor checked here.
struct Field {
  const char* label;
  int id;
};

// Share name, one or two whole-number or amount fields, the date "before" which prices change
// with its scroll bar, a preview line, OK and Cancel.
ui::DialogTemplate action_template(const ActionControls& ids, const char* caption, std::vector<Field> fields,
                                   const char* date_label) {
  std::vector<ControlTemplate> c;
  c.emplace_back(ControlKind::StaticText, -1, "Share", ui::Rect{8, 8, 40, 10});
  c.emplace_back(ControlKind::StaticText, kIdActionShare, "", ui::Rect{52, 8, 100, 10});
  // Running top edge of the next row; everything below the fields hangs on it. Two fields take 24
  // and 40, which puts the date at 56, the preview at 86, the buttons at 102 and the height at
  // 124. With one field the height is 108.
  int y = 24;
  for (const Field& f : fields) {
    // Labels sit 2 units lower than their box so that the text lines up with the contents of the
    // box. They share the id -1, so a text that must change at run time needs an id of its own, as
    // the share name and preview have.
    c.emplace_back(ControlKind::StaticText, -1, f.label, ui::Rect{8, y + 2, 96, 10});
    c.emplace_back(ControlKind::Edit, f.id, "", ui::Rect{108, y, 56, 12}, ui::kRight);
    y += 16;
  }
  c.emplace_back(ControlKind::StaticText, -1, date_label, ui::Rect{8, y + 2, 96, 10});
  // Shaded text, not an edit: the date is picked with the bar below it. Ids are unique within one
  // dialog but not across them: 107 is this date in "SMULT" and Cancel in "SRIGHTS".
  c.emplace_back(ControlKind::ShadedText, ids.date, "", ui::Rect{108, y, 56, 12}, ui::kCentre);
  c.emplace_back(ControlKind::StaticText, -1, "(excluding date)", ui::Rect{8, y + 12, 96, 10});
  c.emplace_back(ControlKind::HScrollBar, ids.bar, "", ui::Rect{108, y + 14, 56, 10});
  y += 30;
  c.emplace_back(ControlKind::StaticText, kIdActionPreview, "", ui::Rect{8, y, 156, 10});
  y += 16;
  c.emplace_back(ControlKind::DefaultButton, ids.ok, "OK", ui::Rect{30, y, 50, 14});
  c.emplace_back(ControlKind::PushButton, ids.cancel, "Cancel", ui::Rect{92, y, 50, 14});
  // The 22 units cover the 14 of the buttons and a margin of 8. The list is moved away here, so
  // add controls before this line.
  return ui::DialogTemplate(ids.name, caption, 172, y + 22, std::move(c));
}

ui::DialogTemplate prune_template() {
  using namespace prune_ids;
  std::vector<ControlTemplate> c;
  struct Row {
    int separation;
    const char* middle;
    int span;  // 0: the row has no span
  } rows[] = {{kSeparation1, "days for last", kSpan1},
              {kSeparation2, "days for previous", kSpan2},
              {kSeparation3, "days for all previous data", 0}};
  int y = 10;
  for (const Row& r : rows) {
    c.emplace_back(ControlKind::StaticText, -1, "Separation of", ui::Rect{8, y + 2, 52, 10});
    c.emplace_back(ControlKind::Edit, r.separation, "", ui::Rect{62, y, 30, 12}, ui::kRight);
    // With a span box the text must end before x = 164: 96 + 66 = 162. The last row has no box and
    // gives its longer text 110 units.
    c.emplace_back(ControlKind::StaticText, -1, r.middle, ui::Rect{96, y + 2, r.span ? 66 : 110, 10});
    if (r.span) {
      c.emplace_back(ControlKind::Edit, r.span, "", ui::Rect{164, y, 30, 12}, ui::kRight);
      c.emplace_back(ControlKind::StaticText, -1, "days", ui::Rect{198, y + 2, 20, 10});
    }
    y += 18;
  }
  // Three rows from 10 in steps of 18 leave y at 64; the gap puts the buttons at 70 and makes the
  // dialog 92 high.
  y += 6;
  c.emplace_back(ControlKind::DefaultButton, kOk, "OK", ui::Rect{52, y, 50, 14});
  c.emplace_back(ControlKind::PushButton, kCancel, "Cancel", ui::Rect{122, y, 50, 14});
  return ui::DialogTemplate("PRUNE", "Data Pruning", 226, y + 22, std::move(c));
}

ui::DialogTemplate insert_template() {
  using namespace insdates_ids;
  std::vector<ControlTemplate> c;
  c.emplace_back(ControlKind::StaticText, -1, "Date (d/m/y)", ui::Rect{8, 10, 52, 10});
  c.emplace_back(ControlKind::Edit, kDate, "", ui::Rect{62, 8, 60, 12});
  c.emplace_back(ControlKind::DefaultButton, kOk, "OK", ui::Rect{8, 30, 50, 14});
  c.emplace_back(ControlKind::PushButton, kCancel, "Cancel", ui::Rect{72, 30, 50, 14});
  return ui::DialogTemplate("INSDATES", "Insert Data at Date", 130, 52, std::move(c));
}

ui::DialogTemplate delete_template() {
  using namespace deldates_ids;
  std::vector<ControlTemplate> c;
  // The ids are spelled out for each row because they follow no common step: the end date (108)
  // lies below the start date (109), while the end bar (111) lies above the start bar (110).
  const struct {
    const char* label;
    int date, bar, y;
  } rows[] = {{"From", kStartDate, kStartBar, 8}, {"To", kEndDate, kEndBar, 28}};
  for (const auto& r : rows) {
    c.emplace_back(ControlKind::StaticText, -1, r.label, ui::Rect{8, r.y + 2, 24, 10});
    c.emplace_back(ControlKind::ShadedText, r.date, "", ui::Rect{34, r.y, 56, 12}, ui::kCentre);
    c.emplace_back(ControlKind::HScrollBar, r.bar, "", ui::Rect{96, r.y + 1, 80, 10});
  }
  c.emplace_back(ControlKind::StaticText, -1, "(inclusive)", ui::Rect{34, 44, 60, 10});
  c.emplace_back(ControlKind::DefaultButton, kOk, "OK", ui::Rect{34, 58, 50, 14});
  c.emplace_back(ControlKind::PushButton, kCancel, "Cancel", ui::Rect{100, 58, 50, 14});
  return ui::DialogTemplate("DELDATES", "Delete Data between Dates", 184, 80, std::move(c));
}

}  // namespace

void register_history_dialogs() {
  ui::register_dialog(action_template(
      kScripControls, "Scrip",
      {{"No. of New Shares", kScripControls.first}, {"No. of existing shares", kScripControls.second}},
      "Ex Scrip Date"));
  ui::register_dialog(action_template(
      kRightsControls, "Rights Issue",
      {{"No. of New Shares", kRightsControls.first}, {"No. of existing shares", kRightsControls.second}},
      "Ex Rights Date before"));
  // This dialog and "SPART" have one input, and their second id is 0, so the list must hold a
  // single field.
  ui::register_dialog(action_template(kMultControls, "Multiplier", {{"Factor", kMultControls.first}},
                                      "Multiplier before Date"));
  ui::register_dialog(action_template(kPartControls, "Part Paid",
                                      {{"Part Payment Amount", kPartControls.first}},
                                      "Part Payment Date before"));
  ui::register_dialog(prune_template());
  ui::register_dialog(insert_template());
  ui::register_dialog(delete_template());
}
