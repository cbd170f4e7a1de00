// The charts through the real program: "&Graphs" opens the share list, a name opens the chart
// chosen from its menu, and the chart's controls work as a user drives them; the pictures of
// docs/charts.md come from here.
#include <cmath>
#include <cstdlib>

#include "shrmgr_run.h"
#include "store/averages.h"

namespace {

constexpr int kDays = 120;

// 120 weekdays from Monday 2/1/95; the sample shares swing around a slow trend, each its own way,
// so that the averages cross and the point and figure chart reverses.
float swinging_price(int s, int t) {
  const double base = 150.0 + 25.0 * s, swing = 18.0 + 3.0 * (s % 4);
  return static_cast<float>(std::lround(10.0 * (base + 0.25 * t + swing * std::sin((t + 7.0 * s) / 9.0))) /
                            10.0);
}

class ChartRun : public ShrmgrRun {
 protected:
  // The store with its sector and market averages, as a saved store carries them.
  void write_chart_store() {
    write_store(weekdays(kDays), swinging_price);
    edit_saved_store([] {
      bAvg = 0;
      pavg();
    });
  }
  static std::string shots() {
    const char* env = std::getenv("QUOTIX_SCREENSHOT_DIR");
    return env ? env : "";
  }
  std::string shot(const char* name) const { return (shots().empty() ? dir_ : shots()) + "/" + name; }
};

TEST_F(ChartRun, GraphsListOpensEachChartAndItsControlsWork) {
  write_chart_store();
  const std::vector<DayNumber> days = weekdays(kDays);
  const std::string pdf = dir_ + "/chart.pdf";
  setenv("QUOTIX_PRINT_PDF", pdf.c_str(), 1);
  // The zoom box from x 150 to 400 of the plot: the first days on or after those under its edges.
  const int32_t first = serial_day(days.front()), span = serial_day(days.back()) - first;
  auto day_under = [&](int x) {
    const int32_t day = first + (x - 30) * span / 500;
    for (int t = 0; t < kDays; ++t)
      if (serial_day(days[t]) >= day) return t;
    return kDays - 1;
  };
  const std::string zoom_start = date_text(days[day_under(150)]), zoom_end = date_text(days[day_under(400)]);
  const std::string script =
      "expect-enabled 300\n"
      "dialog SLIST\n"
      "  expect 111 Graph of Shares\n"
      // Line Graph of ALPHA: Log, the range bars, a zoom box, Zoom Out, Print.
      "  dialog SGRAPH\n"
      "    wait-idle\n"
      "    expect 123 Line Graph\n"
      "    expect 128 ALPHA\n"
      "    expect 130 " +
      date_text(days.front()) +
      "\n"
      "    capture " +
      shot("chart-line.png") +
      "\n"
      "    click 136\n"
      "    wait-idle\n"
      "    expect-checked 136 1\n"
      "    expect-checked 122 0\n"
      "    click 122\n"
      "    scroll 129 line-down\n"
      "    scroll 132 line-up\n"
      "    wait-idle\n"
      "    expect 130 " +
      date_text(days[1]) +
      "\n"
      "    expect 131 " +
      date_text(days[kDays - 2]) +
      "\n"
      "    click 137\n"
      "    wait-idle\n"
      "    answer ok\n"
      "    click 120\n"
      "    expect-box Draw a box with the mouse round the area to be enlarged\n"
      "    mouse 1141 down 150 40\n"
      "    mouse 1141 move 300 120 held\n"
      "    mouse 1141 move 400 220 held\n"
      "    capture " +
      shot("chart-zoom-box.png") +
      "\n"
      "    mouse 1141 up 400 220\n"
      "    wait-idle\n"
      "    expect 130 " +
      zoom_start +
      "\n"
      "    expect 131 " +
      zoom_end +
      "\n"
      "    click 137\n"
      "    wait-idle\n"
      "    expect 131 " +
      date_text(days.back()) +
      "\n"
      "    scroll 133 line-down\n"
      "    wait-idle\n"
      "    expect 128 BRAVO\n"
      "    click 135\n"
      "    click 134\n"
      "  end\n"
      "  popup 1001\n"
      "  click 113\n"
      // A comparison of CHARLIE with DELTA and ECHO through the comparison list.
      "  dialog SGRAPH\n"
      "    wait-idle\n"
      "    expect 123 Comparison\n"
      "    dialog SLIST\n"
      "      expect 111 Choose Comparison share\n"
      "      click 116\n"
      "    end\n"
      "    answer ok\n"
      "    click 139\n"
      "    expect-box Choose the share you want to add to the comparison\n"
      "    dialog SLIST\n"
      "      click 117\n"
      "    end\n"
      "    answer ok\n"
      "    click 139\n"
      "    wait-idle\n"
      "    capture " +
      shot("chart-compare.png") +
      "\n"
      "    click 134\n"
      "  end\n"
      "  popup 1004\n"
      "  click 115\n"
      "  dialog SGRAPH\n"
      "    wait-idle\n"
      "    expect 123 Stop Loss\n"
      "    expect 140 % Loss\n"
      "    expect 138 15\n"
      "    scroll 124 page-down\n"
      "    wait-idle\n"
      "    expect 138 20\n"
      "    capture " +
      shot("chart-stop-loss.png") +
      "\n"
      "    click 134\n"
      "  end\n"
      "  popup 1005\n"
      "  click 114\n"
      "  dialog SGRAPH\n"
      "    wait-idle\n"
      "    expect 123 Moving Avg\n"
      "    expect 138 30\n"
      "    scroll 124 page-up\n"
      "    scroll 124 page-up\n"
      "    scroll 124 page-up\n"
      "    wait-idle\n"
      "    expect 138 15\n"
      "    capture " +
      shot("chart-moving-average.png") +
      "\n"
      "    click 134\n"
      "  end\n"
      "  popup 1003\n"
      "  click 113\n"
      "  dialog SGRAPH\n"
      "    wait-idle\n"
      "    expect 123 Point && Figure\n"
      "    expect 138 8\n"
      "    capture " +
      shot("chart-point-figure.png") +
      "\n"
      "    click 134\n"
      "  end\n"
      "  popup 1002\n"
      "  click 114\n"
      "  click 2\n"
      "end\n"
      "menu 300\n"
      "expect-boxes 3\n";
  const int status = run({}, script);
  unsetenv("QUOTIX_PRINT_PDF");
  ASSERT_EQ(status, 0) << err_;
  for (const char* png : {"chart-line.png", "chart-zoom-box.png", "chart-compare.png", "chart-stop-loss.png",
                          "chart-moving-average.png", "chart-point-figure.png"}) {
    struct stat st;
    EXPECT_EQ(stat(shot(png).c_str(), &st), 0) << png;
    EXPECT_GT(st.st_size, 5000) << png;
  }
  // The printed chart is of the share shown when Print was clicked.
  ASSERT_TRUE(exists("chart.pdf"));
  const std::string text_file = dir_ + "/chart.txt";
  ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text_file + "'").c_str()), 0);
  const std::string text = get("chart.txt");
  EXPECT_NE(text.find("Print out of BRAVO"), std::string::npos) << text;
  EXPECT_NE(text.find("All Share Average"), std::string::npos) << text;
  EXPECT_NE(text.find("Banks"), std::string::npos) << text;
  // docs/print_chart.png: the printed page's upper part, where the chart is.
  if (!shots().empty()) {
    EXPECT_EQ(std::system(("pdftoppm -png -singlefile -r 72 -x 0 -y 0 -W 595 -H 420 '" + pdf + "' '" + shots() +
                           "/print_chart'")
                              .c_str()),
              0);
  }
}

}  // namespace
