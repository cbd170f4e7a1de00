// The chooser's filter of the display order: all shares, one sector or one group.
//
// Selection codes: 0 "All"; 1..60 the sectors of `sectors`; 61 the separator; 62 + g group g.
// The committed order (savedShareAt / savedPositionOf) is never changed here; the filtered view
// lives in shareAt / positionOf and ns.
#pragma once

#include "store/groups.h"  // kFirstGroupCode

constexpr int kSeparatorCode = 61;
constexpr const char* kSeparatorText = "==================";

// ns = fullns and the committed order in force.
void ResetOrder();
// Filters the display order by a chooser text and sets findSelection; returns the selection code.
// The separator ("===" ...) gives ns = 0, leaves the order alone and returns 0.
int SetSort(const char* text);
