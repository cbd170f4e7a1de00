// What a drawing pass leaves for its window besides the drawing: control texts, messages and
// whether the window is to end.
//
// The charts draw on device contexts only; the window applies the texts at once and shows the
// messages after the paint that ran the pass has returned, so a pass's messages come once however
// often the window is exposed.
#pragma once

#include <map>
#include <string>
#include <vector>

// Controls of the chart window that the passes write.
namespace sgraph {
constexpr int kZoomIn = 120;
constexpr int kLogLin = 121;
constexpr int kLin = 122;
constexpr int kTitle = 123;  // group box: its caption is the kind's title
constexpr int kDeltaBar = 124;
constexpr int kName = 128;
constexpr int kStartBar = 129;
constexpr int kStartDate = 130;
constexpr int kEndDate = 131;
constexpr int kEndBar = 132;
constexpr int kShareBar = 133;
constexpr int kOk = 134;
constexpr int kPrint = 135;
constexpr int kLog = 136;
constexpr int kZoomOut = 137;
constexpr int kDelta = 138;
constexpr int kCompare = 139;
constexpr int kCourse = 140;  // group box of the value and its bar
constexpr int kKey = 143;     // drawing area of the key
constexpr int kChart = 1141;  // drawing area of the chart
}  // namespace sgraph

struct ChartOutput {
  std::map<int, std::string> texts;   // control id -> text
  std::vector<std::string> messages;  // in order
  bool no_data = false;  // the chart cannot be drawn: the window ends ("Cannot Draw Graph without data")
};
