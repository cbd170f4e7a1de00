// The sector bar charts driven through their controls from the main window's commands,
// offscreen: bars, labels, pages, the scale strip and a sector's share chart.
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "charts/primitives.h"
#include "platform/ui/print.h"
#include "platform/ui/window_dc.h"
#include "sector_fixture.h"
#include "shell/dialog_helpers.h"
#include "shell/resources/sector_dialogs.h"
#include "support/pdf_tools.h"
#include "support/scratch_dir.h"

namespace au = ui::automation;

namespace {

// --- the bar charts

class BarChartTest : public SectorDialogTest {
 protected:
  // Shares in sectors with PE and yield figures from their results records.
  struct Share {
    // Not owned: the string must live until shares() has returned.
    const char* name;
    int sector;
    // An eps of 5 gives a PE ratio of 20 and an eps of 0 gives 0; a dividend of 8 gives a yield of
    // 10.
    float eps, dividend;  // on a price of 100
  };
  // fill creates the shares first, calling back for each one's sector. The figures go into the
  // first results year afterwards, through a copy, so that the year's other fields stay as fill
  // left them.
  void shares(const std::vector<Share>& list) {
    std::vector<std::string> names;
    for (const Share& s : list) names.push_back(s.name);
    fill(names, [&list](int i) { return list[static_cast<size_t>(i)].sector; });
    for (size_t i = 0; i < list.size(); ++i) {
      ResultsYear y = rmb[i].years[0];
      y.eps = list[i].eps;
      y.dividend = list[i].dividend;
      rmb[i].years[0] = y;
    }
  }
  // The bar of row r: its left edge and width relative to the scale strip's left edge.
  static std::pair<int, int> bar(ui::Window dlg, int r) {
    ui::Rect b, s;
    getsize(dlg, bargraph::kBar0 + r, b);
    getsize(dlg, bargraph::kScale, s);
    // A hidden bar counts as width 0, because its control may still have the size of an earlier
    // page or chart.
    return {b.x - s.x, ui::is_visible(ui::item(dlg, bargraph::kBar0 + r)) ? b.w : 0};
  }
  static bool shown(ui::Window dlg, int id) { return ui::is_visible(ui::item(dlg, id)); }
  // Counts exact matches only, so other message boxes do not disturb the result.
  static int boxes_saying(const std::string& text) {
    int n = 0;
    for (const auto& b : au::boxes()) n += b.text == text;
    return n;
  }
};

TEST_F(BarChartTest, SectorChartByPeRatioAndYield) {
  std::snprintf(sectors[0], kSectorNameSize, "Banks");
  std::snprintf(sectors[1], kSectorNameSize, "Oils");
  // The blank name is what hides the label of row 2, checked below.
  sectors[2][0] = '\0';
  // Banks: PE 20 and 0 (no earnings) -> 10; Oils: PE 4 -> 4; yields 10, 0 -> 5 and 2.5.
  shares({{"ALPHA", 0, 5, 8}, {"BRAVO", 0, 0, 0}, {"CHARLIE", 1, 25, 2}});
  au::on_dialog("BARGRAPH", [](ui::Window dlg) {
    EXPECT_EQ(ui::get_text(dlg), "All Sectors");
    EXPECT_TRUE(ui::is_checked(ui::item(dlg, bargraph::kPE)));
    EXPECT_EQ(au::text(dlg, bargraph::kLabel0), "Banks");
    EXPECT_FALSE(shown(dlg, bargraph::kLabel0 + 2)) << "a sector without a name";
    // The longest bar takes the full 280 pixels and the others are scaled to it.
    EXPECT_EQ(bar(dlg, 0), std::make_pair(0, 280));
    EXPECT_EQ(bar(dlg, 1), std::make_pair(0, 112));  // trunc(4 x 280 / 10)
    // Each value at its bar's end.
    EXPECT_EQ(au::text(dlg, bargraph::kValue0), "10.0");
    EXPECT_EQ(au::text(dlg, bargraph::kValue0 + 1), "4.0");
    ui::Rect value, scale;
    getsize(dlg, bargraph::kValue0 + 1, value);
    getsize(dlg, bargraph::kScale, scale);
    // The number begins three pixels after the bar's end, at 112 from the strip's left edge.
    EXPECT_EQ(value.x, scale.x + 112 + 3);
    EXPECT_FALSE(shown(dlg, bargraph::kValue0 + 2)) << "an empty sector shows no value";
    EXPECT_TRUE(ui::is_enabled(ui::item(dlg, bargraph::kPrint)));
    // The bars are coloured, apart from the grey labels.
    const QImage shot = ui::frame_of(dlg)->grab().toImage();
    const ui::Rect b = ui::window_rect(ui::item(dlg, bargraph::kBar0));
    const QColor face = shot.pixelColor(b.x + b.w / 2, b.y + b.h / 2);
    EXPECT_GT(face.blue(), face.red() + 60) << face.name().toStdString();
    // The scale of 0 .. 10: h = 1, so a tick every 5, at x = 5 x 28.
    const ui::Surface* strip = ui::surface_of(ui::item(dlg, bargraph::kScale));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->pixel(140, 6), ui::rgb(128, 128, 128));
    EXPECT_EQ(strip->pixel(280, 6), ui::rgb(128, 128, 128)) << "the tick of 10 where the bar of 10 ends";
    EXPECT_EQ(strip->pixel(100, 6), ui::kWhite);

    // Changing the kind scales afresh: Banks' average yield of 5 is now the largest and takes the
    // full 280.
    au::click(dlg, bargraph::kYield);
    EXPECT_TRUE(ui::is_checked(ui::item(dlg, bargraph::kYield)));
    EXPECT_EQ(bar(dlg, 0).second, 280);
    EXPECT_EQ(bar(dlg, 1).second, 140);  // 2.5 of 5
    au::click(dlg, bargraph::kOk);
  });
  ASSERT_TRUE(au::menu_command(main_, 400));
  // Proves that the handler ran. If the dialog had not opened, none of the checks inside the
  // handler would have been made and the test could still pass.
  EXPECT_EQ(au::pending_dialog_actions(), 0);
  EXPECT_FLOAT_EQ(d->peRatio[0], 20.0f);
  EXPECT_FLOAT_EQ(d->yieldPct[0], 10.0f);
  // BRAVO counts although it has no earnings, which is why the average PE of Banks is 10 and not
  // 20.
  EXPECT_EQ(oth->sectorCount[0], 2);
}

TEST_F(BarChartTest, PrintDrawsThePageOfBarsInProportion) {
  quotix_test::ScratchDir scratch(quotix_test::ScratchDir::kStay, "quotix-bars");
  const std::string pdf = scratch.file("bars.pdf");
  // Sends the print job to a file that the test can read back. The path is cleared after the
  // dialog has closed, so that later printing does not go there.
  ui::set_print_pdf_path(pdf);
  std::snprintf(sectors[0], kSectorNameSize, "Banks");
  std::snprintf(sectors[1], kSectorNameSize, "Oils");
  // Average PE ratios 10 and 4.
  shares({{"ALPHA", 0, 5, 8}, {"BRAVO", 0, 0, 0}, {"CHARLIE", 1, 25, 2}});
  au::on_dialog("BARGRAPH", [](ui::Window dlg) {
    au::click(dlg, bargraph::kPrint);
    au::click(dlg, bargraph::kOk);
  });
  ASSERT_TRUE(au::menu_command(main_, 400));
  ui::set_print_pdf_path("");
  EXPECT_TRUE(au::boxes().empty());
  EXPECT_EQ(bPrinting, 0);
  ASSERT_EQ(quotix_test::pdf_page_count(pdf), 1);
  const std::string text = quotix_test::pdf_layout_text(pdf);
  // The title, the kind, both sector names and both values must be found as text in the page.
  for (const char* t : {"Print out of All Sectors", "PE Ratio", "Banks", "Oils", "10.0", "4.0"})
    EXPECT_NE(text.find(t), std::string::npos) << t << " in:\n" << text;

  // The bars' lengths on the rendered page: Oils' is 4 / 10 of Banks'.
  const quotix_test::GreyPage page = quotix_test::render_pdf_page(pdf, 1, 150, scratch.file("bars"));
  ASSERT_TRUE(page.ok());
  // Rows are found by their bars: runs of dark pixels longer than a word, left to right.
  std::vector<int> runs;
  // Searches the upper half of the page from the top and stops once two bars are found.
  for (int y = 0; y < page.height / 2 && runs.size() < 2; ++y) {
    int longest = 0;
    for (int x = 0, run = 0; x < page.width; ++x) {
      // Counts neighbouring pixels darker than 160 and starts again at each lighter one, so
      // longest is the widest unbroken dark stretch in the row.
      run = page.at(x, y) < 160 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    // A run must exceed a twentieth of the page width, which leaves out the lettering. It must
    // also differ from the last bar by more than 5 pixels, so that the same bar is not taken
    // twice.
    if (longest > page.width / 20 && (runs.empty() || std::abs(longest - runs.back()) > 5)) {
      runs.push_back(longest);
      y += 10;  // past this bar
    }
  }
  ASSERT_EQ(runs.size(), 2u);
  // 112 of 280 is 0.4; the margin allows for rounding to whole pixels on the rendered page.
  EXPECT_NEAR(double(runs[1]) / runs[0], 112.0 / 280, 0.02) << runs[0] << " " << runs[1];
}

TEST_F(BarChartTest, TheSecondSectorPageAndTheYieldCommand) {
  // A page has 30 rows, so sectors 30 and 59 are the first and last of the second page. Their
  // equal dividends give equal yields, hence two full bars.
  shares({{"ALPHA", 30, 5, 8}, {"BRAVO", 59, 10, 8}});
  au::on_dialog("BARGRAPH", [](ui::Window dlg) {
    EXPECT_TRUE(ui::is_checked(ui::item(dlg, bargraph::kYield)));
    EXPECT_TRUE(shown(dlg, bargraph::kPageBar));
    // Sector 0 is empty here. Row 0 therefore has no bar on the first page and a full one on the
    // second, which tells the pages apart.
    EXPECT_EQ(bar(dlg, 0).second, 0);
    au::scroll(dlg, bargraph::kPageBar, ui::ScrollCode::LineDown);
    EXPECT_EQ(bar(dlg, 0).second, 280) << "sector 30";
    EXPECT_EQ(bar(dlg, 29).second, 280) << "sector 59";
    EXPECT_TRUE(shown(dlg, bargraph::kLabel0));
    EXPECT_TRUE(shown(dlg, bargraph::kLabel0 + 29)) << "sector 59 has its label";
    au::scroll(dlg, bargraph::kPageBar, ui::ScrollCode::Top);
    EXPECT_EQ(bar(dlg, 0).second, 0) << "sector 0 again";
    const ui::Window page_bar = ui::item(dlg, bargraph::kPageBar);
    int lo = 0, hi = 0;
    ui::scroll_range(page_bar, lo, hi);
    // Moves to the end of the bar's own range, so the test does not depend on how that range is
    // chosen.
    au::scroll(dlg, bargraph::kPageBar, ui::ScrollCode::ThumbPosition, hi);
    EXPECT_EQ(bar(dlg, 0).second, 280) << "the thumb dragged to the end";
    EXPECT_EQ(ui::scroll_pos(page_bar), hi);
    au::click(dlg, bargraph::kOk);
  });
  ASSERT_TRUE(au::menu_command(main_, 401));
  EXPECT_EQ(au::pending_dialog_actions(), 0);
}

TEST_F(BarChartTest, SortOrdersTheBarsByValueAndTheClicksFollow) {
  std::snprintf(sectors[0], kSectorNameSize, "Banks");
  std::snprintf(sectors[1], kSectorNameSize, "Oils");
  std::snprintf(sectors[2], kSectorNameSize, "Drinks");
  // PE averages: Banks 10, Oils 25, Drinks 16.25 (CHARLIE 12.5, DELTA 20).
  shares(
      {{"ALPHA", 0, 10, 0}, {"BRAVO", 1, 4, 0}, {"CHARLIE", 2, 8, 0}, {"DELTA", 2, 5, 0}, {"ECHO", 1, 4, 0}});
  std::vector<std::string> order;
  au::on_dialog("BARGRAPH", [&](ui::Window dlg) {
    EXPECT_FALSE(ui::is_checked(ui::item(dlg, bargraph::kSort)));
    EXPECT_EQ(au::text(dlg, bargraph::kLabel0), "Banks");
    au::click(dlg, bargraph::kSort);
    for (int r = 0; r < 3; ++r) order.push_back(au::text(dlg, bargraph::kLabel0 + r));
    EXPECT_EQ(bar(dlg, 0).second, 280);
    // A sector's share chart uses the same template name as the sector chart, so its handler is
    // queued only once the first dialog is open.
    au::on_dialog("BARGRAPH", [&](ui::Window chart) {
      EXPECT_EQ(ui::get_text(chart), "Drinks") << "the bar clicked, not sector 0";
      EXPECT_TRUE(ui::is_checked(ui::item(chart, bargraph::kSort))) << "the choice carries over";
      EXPECT_EQ(au::text(chart, bargraph::kLabel0), "DELTA");
      au::click(chart, bargraph::kSort);
      EXPECT_EQ(au::text(chart, bargraph::kLabel0), "CHARLIE") << "the display order again";
      EXPECT_EQ(au::text(chart, bargraph::kLabel0 + 1), "DELTA");
      au::click(chart, bargraph::kOk);
    });
    // Sorted, row 1 is Drinks, which is sector 2. In display order row 1 would be Oils, so a click
    // that ignored the sorting would open the wrong chart.
    au::click(dlg, bargraph::kBar0 + 1);
    // The sort was switched off in the share chart, yet this dialog was still sorted: one click
    // here brings Banks back to the top.
    au::click(dlg, bargraph::kSort);
    EXPECT_EQ(au::text(dlg, bargraph::kLabel0), "Banks");
    au::click(dlg, bargraph::kOk);
  });
  ASSERT_TRUE(au::menu_command(main_, 400));
  EXPECT_EQ(au::pending_dialog_actions(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"Oils", "Drinks", "Banks"}));
}

TEST_F(BarChartTest, ABadSectorIsReportedOncePerOpening) {
  // Sector 70 is outside the range, and the share is reported by name and value.
  shares({{"ALPHA", 0, 5, 8}, {"ODD", 70, 5, 8}});
  const std::string message = "Error in sector index for ODD value 70";
  au::on_dialog("BARGRAPH", [&](ui::Window dlg) {
    // Each change of kind makes the dialog work out and paint its bars again, and waiting for idle
    // lets a late message box appear. The message must still come only once.
    for (int kind : {401, 400, 401}) {
      ui::send_message(dlg, kBarKindMessage, static_cast<ui::WParam>(kind));
      ui::invalidate(dlg);
      ui::frame_of(dlg)->grab();
      au::wait_idle();
    }
    EXPECT_EQ(boxes_saying(message), 1);
    au::click(dlg, bargraph::kOk);
  });
  ASSERT_TRUE(au::menu_command(main_, 400));
  EXPECT_EQ(boxes_saying(message), 1);
  // Only ALPHA is counted; the share with the bad sector is not added to sector 0.
  EXPECT_EQ(oth->sectorCount[0], 1);
}

TEST_F(BarChartTest, ASectorsShareChartPagesAndItsShareChoices) {
  struct Case {
    int shares;
    bool second_page;
  };
  // Thirty shares just fill a page, and the thirty-first brings in the page bar and a second page
  // with a single row.
  for (const Case& c : {Case{30, false}, Case{31, true}}) {
    SCOPED_TRACE(c.shares);
    std::vector<Share> list;
    std::vector<std::string> names;
    // All names are stored before the next loop takes pointers to them, because a growing vector
    // moves its strings and would leave earlier pointers dangling.
    for (int i = 0; i < c.shares; ++i) names.push_back("SH" + std::to_string(i));
    for (int i = 0; i < c.shares; ++i) list.push_back({names[i].c_str(), 3, static_cast<float>(i + 1), 0});
    // A share of another sector, which must not appear in the chart: the second page would
    // otherwise show a second row.
    list.push_back({"OTHER", 4, 1, 0});
    shares(list);
    std::snprintf(sectors[3], kSectorNameSize, "Drinks");
    std::string edited;
    au::on_dialog("BARGRAPH", [&](ui::Window dlg) {
      au::on_dialog("BARGRAPH", [&](ui::Window chart) {
        EXPECT_EQ(ui::get_text(chart), "Drinks");
        EXPECT_TRUE(ui::is_checked(ui::item(chart, bargraph::kPE)));
        EXPECT_EQ(shown(chart, bargraph::kPageBar), c.second_page);
        // PE 100 / (i + 1): the first share's bar is the longest.
        EXPECT_EQ(au::text(chart, bargraph::kLabel0), "SH0");
        EXPECT_EQ(bar(chart, 0), std::make_pair(0, 280));
        // The second share has an eps of 2, so a PE of 50 against the first's 100, and half the
        // full width.
        EXPECT_EQ(bar(chart, 1).second, 140);
        if (c.second_page) {
          au::scroll(chart, bargraph::kPageBar, ui::ScrollCode::LineDown);
          EXPECT_EQ(au::text(chart, bargraph::kLabel0), "SH30");
          EXPECT_FALSE(shown(chart, bargraph::kLabel0 + 1));
          EXPECT_EQ(bar(chart, 1).second, 0);
        }
        au::on_dialog("SEDIT", [&](ui::Window edit) {
          edited = au::text(edit, 102);
          au::click(edit, 2);
        });
        // Queued before the click, since the click opens the popup menu and waits for a choice.
        au::queue_popup_choice(1020);
        // Row 0 is SH0 on the first page but SH30 on the second, so the share that opens shows
        // whether the click takes the page into account.
        au::click(chart, bargraph::kBar0);
        EXPECT_EQ(ui::get_text(chart), "Drinks");
        au::click(chart, bargraph::kOk);
      });
      au::click(dlg, bargraph::kLabel0 + 3);
      au::click(dlg, bargraph::kOk);
    });
    ASSERT_TRUE(au::menu_command(main_, 400));
    EXPECT_EQ(au::pending_dialog_actions(), 0);
    EXPECT_EQ(edited, c.second_page ? "SH30" : "SH0");
    // The second case needs an empty store, or its shares would be added after those of the first.
    free_store();
    ASSERT_TRUE(alloc_store());
    InitData();
  }
}

TEST_F(BarChartTest, ChartChoicesAreGreyedWithoutTheChartWindow) {
  shares({{"ALPHA", 0, 5, 8}});
  au::on_dialog("BARGRAPH", [](ui::Window dlg) {
    au::on_dialog("BARGRAPH", [](ui::Window chart) {
      // The first of the chart choices checked below; the popup must open for their state to be
      // set. The dialog then still closes normally with OK.
      au::queue_popup_choice(1001);
      au::click(chart, bargraph::kLabel0);
      au::click(chart, bargraph::kOk);
    });
    au::click(dlg, bargraph::kBar0);
    au::click(dlg, bargraph::kOk);
  });
  ASSERT_TRUE(au::menu_command(main_, 400));
  // The grey flags stay in the shared menu template, so they can be read after the dialogs have
  // closed.
  const ui::MenuTemplate* m = ui::find_menu("sectch");
  ASSERT_NE(m, nullptr);
  for (const ui::MenuItem& it : m->items[0].items)
    if (it.id >= 1001 && it.id <= 1005) {
      EXPECT_TRUE(it.flags & ui::kGrayed) << it.id;
    }
}

}  // namespace
