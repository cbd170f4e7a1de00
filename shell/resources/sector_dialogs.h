// The templates of the sector names dialog "SECTOREDIT", the group dialog "SECTGROUP" and the
// sector bar chart "BARGRAPH" (both bar charts), with their control ids.
#pragma once

namespace secedit {
constexpr int kList = 101, kName = 102, kChange = 105, kOk = 1, kCancel = 2;
}  // namespace secedit

namespace secgroup {
constexpr int kName = 102, kAdd = 103, kDelete = 104, kChange = 105;
constexpr int kMembers = 803, kGroups = 804, kAllShares = 905;
constexpr int kAddTo = 902, kRemove = 808, kOk = 1, kCancel = 2;
}  // namespace secgroup

namespace bargraph {
constexpr int kRows = 30;
constexpr int kBar0 = 113;    // bar of row r: kBar0 + r
constexpr int kLabel0 = 300;  // label of row r
constexpr int kValue0 = 340;  // the value at the end of row r's bar
constexpr int kOrigin = 501;  // where getsize and putsize measure from
constexpr int kScale = 1141;  // the scale strip
constexpr int kPageBar = 1153;
constexpr int kYield = 109, kPE = 110, kSort = 111, kOk = 107, kPrint = 108;
}  // namespace bargraph

// Registers the three templates with the window layer.
void register_sector_dialogs();
