// Layouts of the analysis results and the analysis formula dialogs, in dialog units.
#include "shell/resources/analysis_dialogs.h"

#include <vector>

#include "platform/ui/dialog.h"

namespace {

using ui::ControlKind;
using ui::ControlTemplate;

// Builds the templates of the analysis results and of the formula dialog and registers them. The
// results are two tables of the same shape, so one loop lays out both halves from a small table of
// titles and first ids. Values and names start empty and are reached by id later. The formula
// dialog is placed by hand, with its fractions drawn from text lines and thin rules.
ui::DialogTemplate results_template() {
  std::vector<ControlTemplate> c;
  auto text = [&c](int id, const char* t, int x, int y, int w, std::uint32_t style = 0) {
    c.emplace_back(ControlKind::StaticText, id, t, ui::Rect{x, y, w, 10}, style);
  };
  text(sanal::kKind, "", 6, 6, 110);
  text(-1, "From", 124, 6, 22);
  text(sanal::kFrom, "", 148, 6, 44);
  text(-1, "Until", 200, 6, 22);
  text(sanal::kUntil, "", 224, 6, 44);
  constexpr int kHalf = 164, kTop = 38, kRowH = 13;
  // The first id of each block; row i uses the first id plus i. Each block therefore needs kRows
  // consecutive ids that no other control in the dialog uses.
  const struct {
    const char* title;
    int column, name0, value0, price0;
  } sides[] = {
      {"Best Ten", sanal::kTopColumn, sanal::kTopName0, sanal::kTopValue0, sanal::kTopPrice0},
      {"Worst Ten", sanal::kBottomColumn, sanal::kBottomName0, sanal::kBottomValue0, sanal::kBottomPrice0}};
  for (int k = 0; k < 2; ++k) {
    // The halves start at 6 and 170. Each box is 158 wide, which leaves 6 units between them.
    const int x = 6 + k * kHalf;
    // The height counts ten rows, as bar_y below does, so both have to change together with kRows.
    // The box ends at 172, below the last row, which starts at 155 and ends at 167.
    c.emplace_back(ControlKind::GroupBox, -1, sides[k].title,
                   ui::Rect{x, 18, kHalf - 6, kTop + 10 * kRowH - 14});
    text(-1, "Share", x + 6, 28, 60);
    text(sides[k].column, "Value", x + 70, 28, 40, ui::kRight);
    text(-1, "Price", x + 112, 28, 40, ui::kRight);
    for (int i = 0; i < sanal::kRows; ++i) {
      const int y = kTop + i * kRowH;
      // The share's name is a button, so a click on it arrives as a command whose id tells the
      // row.
      c.emplace_back(ControlKind::PushButton, sides[k].name0 + i, "", ui::Rect{x + 6, y, 60, 12});
      text(sides[k].value0 + i, "", x + 70, y + 2, 40, ui::kRight);
      text(sides[k].price0 + i, "", x + 112, y + 2, 40, ui::kRight);
    }
  }
  // Comes to 178, 6 units below the boxes. The bar spans both halves and ends at 328 like the
  // right-hand box.
  const int bar_y = kTop + 10 * kRowH + 10;
  c.emplace_back(ControlKind::HScrollBar, sanal::kDeltaBar, "", ui::Rect{6, bar_y, 2 * kHalf - 6, 10});
  const int y = bar_y + 16;
  c.emplace_back(ControlKind::DefaultButton, sanal::kOk, "OK", ui::Rect{6, y, 50, 14});
  c.emplace_back(ControlKind::PushButton, sanal::kPrint, "Print", ui::Rect{62, y, 50, 14});
  return ui::DialogTemplate("SANALYSE", "Share Analysis", 2 * kHalf + 6, y + 20, std::move(c));
}

ui::DialogTemplate formula_template() {
  std::vector<ControlTemplate> c;
  auto text = [&c](int id, const char* t, int x, int y, int w, std::uint32_t style = 0) {
    c.emplace_back(ControlKind::StaticText, id, t, ui::Rect{x, y, w, 10}, style);
  };
  // A shaded text one unit high serves as the line of a fraction.
  auto rule = [&c](int x, int y, int w) {
    c.emplace_back(ControlKind::ShadedText, -1, "", ui::Rect{x, y, w, 1});
  };
  text(-1, "Weighting Factor", 6, 8, 70);
  c.emplace_back(ControlKind::Edit, sform::kWeight, "", ui::Rect{80, 6, 40, 12}, ui::kRight);
  text(-1, "Time runs from", 6, 26, 70);
  text(sform::kFrom, "", 80, 26, 50);
  c.emplace_back(ControlKind::HScrollBar, sform::kFromBar, "", ui::Rect{134, 26, 110, 10});
  text(-1, "Until", 6, 42, 70);
  text(sform::kUntil, "", 80, 42, 50);
  c.emplace_back(ControlKind::HScrollBar, sform::kUntilBar, "", ui::Rect{134, 42, 110, 10});
  text(-1, "The formulae currently used are as follows:", 6, 62, 238);
  text(-1, "Formula used for Current Analysis", 6, 78, 238);
  // The formulas are plain text with no link to the calculation, so a change to the calculation
  // has to be repeated here by hand. Numerator, rule and denominator share x and width, which
  // keeps them centred on each other.
  text(-1, "(Price - Last Price)*(1+(Time-Start)*Weight)", 20, 92, 210, ui::kCentre);
  rule(20, 103, 210);
  text(-1, "Price", 20, 106, 210, ui::kCentre);
  text(-1, "Formula used for Prediction Analysis", 6, 124, 238);
  // One centred string carries both numerators and the sign between them; its blanks spread them
  // over the two rules below. The rules leave a gap from 120 to 130, around the string's centre at
  // 125, so the blanks matter to the layout.
  text(-1, "d (price)       *  1-(price-min)", 20, 138, 210, ui::kCentre);
  rule(20, 149, 100);
  rule(130, 149, 100);
  text(-1, "dt", 20, 152, 100, ui::kCentre);
  text(-1, "max-min", 130, 152, 100, ui::kCentre);
  c.emplace_back(ControlKind::DefaultButton, sform::kOk, "OK", ui::Rect{100, 172, 50, 14});
  return ui::DialogTemplate("SFORMULA", "Share Analysis Formula", 250, 192, std::move(c));
}

}  // namespace

void register_analysis_dialogs() {
  ui::register_dialog(results_template());
  ui::register_dialog(formula_template());
}
