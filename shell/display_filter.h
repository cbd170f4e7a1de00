// The chooser's filter of the display order: all shares, one sector or one group.
//
// Selection codes: 0 "All"; 1..60 the sectors of `sectors`; 61 the separator; 62 + g group g.
// The committed order (savedShareAt / savedPositionOf) is never changed here; the filtered view
// lives in shareAt / positionOf and ns.
#pragma once

constexpr int kSeparatorCode = 61;
constexpr int kFirstGroupCode = 62;
constexpr const char* kSeparatorText = "==================";

// True when the share slot belongs to group g (0..63).
bool in_group(int g, int slot);
// ns = fullns and the committed order in force.
void ResetOrder();
// Filters the display order by a chooser text and sets findSelection; returns the selection code.
// The separator ("===" ...) gives ns = 0, leaves the order alone and returns 0.
int SetSort(const char* text);
