// Layouts of the results view and the results edit dialog, in dialog units.
#include "shell/resources/results_dialogs.h"

#include <vector>

#include "platform/ui/dialog.h"
#include "teletext/results.h"

namespace {

using ui::ControlKind;
using ui::ControlTemplate;

// Builds two dialog templates as lists of control descriptions and hands them to the window layer
// by name. Each builder appends its controls to a local vector and moves it into the template, so
// nothing is shared between the two. Captions carry the id -1 because nothing addresses them,
// while each field gets the id through which the dialog code fills or reads it. A caption sits 2
// units below the y it is given, which lines it up with the 12-unit field beside it.
void label(std::vector<ControlTemplate>& c, const char* text, int x, int y, int w) {
  c.emplace_back(ControlKind::StaticText, -1, text, ui::Rect{x, y + 2, w, 10});
}

// The announcement as read: share, company, this year's figures, the comment.
ui::DialogTemplate view_template() {
  std::vector<ControlTemplate> c;
  label(c, "Share", 8, 8, 44);
  c.emplace_back(ControlKind::ShadedText, resview::kShare, "", ui::Rect{54, 8, 70, 12});
  label(c, "Company", 8, 24, 44);
  c.emplace_back(ControlKind::ShadedText, resview::kCompany, "", ui::Rect{54, 24, 170, 12});
  const struct {
    const char* text;
    int id;
  } figures[] = {{"Turnover £m", resview::kTurnover},
                 {"Profit £m", resview::kProfit},
                 {"EPS p", resview::kEps},
                 {"Total div p", resview::kTotalDiv},
                 {"Interim div p", resview::kInterimDiv},
                 {"Final div p", resview::kDiv}};
  // The figures fill a grid two wide, row by row: i = 3 gives x = 120 and y = 58, and its field
  // ends at 224, level with the comment box below. The bound 6 must match the table above.
  for (int i = 0; i < 6; ++i) {
    const int x = 8 + (i % 2) * 112, y = 42 + (i / 2) * 16;
    label(c, figures[i].text, x, y, 50);
    c.emplace_back(ControlKind::ShadedText, figures[i].id, "", ui::Rect{x + 52, y, 52, 12}, ui::kRight);
  }
  label(c, "Comment", 8, 92, 44);
  c.emplace_back(ControlKind::MultiEdit, resview::kComment, "", ui::Rect{8, 106, 216, 28}, ui::kReadOnly);
  return ui::DialogTemplate("RESDISPLAY", "Results", 232, 142, std::move(c));
}

// Six years of figures, the two dividends, OK and Cancel.
ui::DialogTemplate edit_template() {
  using namespace resedit;
  std::vector<ControlTemplate> c;
  label(c, "Share", 8, 8, 30);
  c.emplace_back(ControlKind::Edit, kShare, "", ui::Rect{40, 8, 64, 12}, ui::kReadOnly);
  label(c, "Company", 112, 8, 36);
  c.emplace_back(ControlKind::Edit, kFullName, "", ui::Rect{150, 8, 110, 12}, ui::kReadOnly);
  const char* headings[] = {"Year", "Turnover £m", "Profit £m", "EPS p", "Div p"};
  const int columns[] = {kYear0, kTurnover0, kProfit0, kEps0, kDividend0};
  for (int col = 0; col < 5; ++col) {
    const int x = 8 + col * 52;
    label(c, headings[col], x, 26, 50);
    // Row k adds k to the first id of its column, so profit in row 3 is 131 + 3 = 134, at x = 112,
    // y = 82. The ids of a column must stay consecutive.
    for (int k = 0; k < kRows; ++k)
      c.emplace_back(ControlKind::Edit, columns[col] + k, "", ui::Rect{x, 40 + k * 14, 48, 12}, ui::kRight);
  }
  // Everything below the table hangs on this line: with six rows y is 130, the buttons start at
  // 152 and the dialog is 174 high.
  const int y = 40 + kRows * 14 + 6;
  label(c, "Interim div p", 8, y, 50);
  c.emplace_back(ControlKind::Edit, kInterimDiv, "", ui::Rect{60, y, 48, 12}, ui::kRight);
  label(c, "Final div p", 120, y, 50);
  c.emplace_back(ControlKind::Edit, kFinalDiv, "", ui::Rect{172, y, 48, 12}, ui::kRight);
  c.emplace_back(ControlKind::DefaultButton, kOk, "OK", ui::Rect{60, y + 22, 50, 14});
  c.emplace_back(ControlKind::PushButton, kCancel, "Cancel", ui::Rect{150, y + 22, 50, 14});
  return ui::DialogTemplate("RESULTS", "Results", 268, y + 44, std::move(c));
}

}  // namespace

void register_results_dialogs() {
  ui::register_dialog(view_template());
  ui::register_dialog(edit_template());
}
