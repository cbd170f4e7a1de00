// Share slots: adding, deleting and copying shares, their results records, the hand-entry day and
// the max/min of one share.
//
// A share lives in one slot of every per-share array (0..2399). Slots are never removed: a
// deleted share keeps its slot and data with '?' as its name's first byte, and a later addition
// reuses the first such slot once all 2400 are taken. The display order (shareAt / positionOf)
// is kept apart: callers place a new share with FindEnd before InsertShare.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "store/dates.h"

// Where InsertShare reports a reused slot ("Adding share at position %d\r\n"); the shell points
// it at its text window. Null: stderr.
inline void (*share_slots_log)(const char* text) = nullptr;

// Appends slot fullns (the slot the next InsertShare fills) after the last used display
// position and rebuilds positionOf from shareAt. Returns that position (callers keep it in nns).
int FindEnd();

// Adds a share named name (at most 14 characters) and gives it price at the time point of
// TwoDate (no price when TwoDate is 0 or has no room). Takes slot fullns, or once all 2400 slots
// are in use the first deleted slot (reported through share_slots_log); a display entry made by
// FindEnd for the missing slot is pointed at the reused one. The share starts in sector 59 with
// no max/min, PE, yield, indication, alarm levels, alarm flags or group memberships, and a fresh
// results record. Returns 1, or 0 after "Cannot add any more shares" when no slot is free.
int InsertShare(const char* name, float price);
// InsertShare, answering the slot it filled or -1.
int insert_share_slot(const char* name, float price);

// Deletes a share: '?' replaces the name's first character, which is kept in byte 11; the share
// leaves the display order (later positions move down one, the last becomes -1). Prices,
// attributes and the results record stay. Slots outside 0..fullns-1 are ignored.
void DeleteShare(int slot);

// Copies name, max, min, PE, yield, sector and the prices at 0..np from slot from to slot to,
// and points every portfolio holding of from at to. Bad slots do nothing.
void copysh(int to, int from);

// Gives a share its results record: the record whose slookup entry is slot (below fullns), else
// record slot. The record gets the name (at most 20 characters) and the empty state. Returns
// the record's index, -1 for a bad slot.
int NewResult(int slot, const char* name);
// The results record of a share: the index whose slookup entry is slot; when none, record slot
// is given to the share (NewResult) if it belongs to no share in use. -1 when the share has no
// record and none can be given (record slot is another share's).
int share_results_record(int slot);
// The results record of every slot (kSlots entries): the first record below fullns whose slookup
// entry names the slot, -1 for none. One pass, for loops over every share.
std::vector<int> results_records_by_slot();

// Recorded maximum and minimum of one share: both start at its price at np; every time point
// from..to raises the maximum, and lowers the minimum only with a price above 0.1.
void MaxMinCalc(int slot, int from, int to);

// The time point a hand entry of today's prices goes into, with its questions:
// - today already has a time point: ask "Overwriting data for today \nContinue?" (No: -1);
// - all 250 time points in use: with auto_oldest ask "Time Data Full\nDo you want to remove the
//   oldest Data" and on Yes drop time point 0 for every row (No: -1); without it tell
//   "Delete some of the \nDates using the Edit \nmenu function" and answer -1;
// - otherwise a new time point with today's date (time point 0 of an empty store).
// The chosen time point's share prices (slots 0..2399) are cleared. Nothing changes on -1.
int open_hand_entry_day(DayNumber today, bool auto_oldest, const std::function<bool(const char*)>& ask,
                        const std::function<void(const char*)>& tell);

constexpr const char* kOverwriteTodayText = "Overwriting data for today \nContinue?";
constexpr const char* kTimeDataFullText = "Time Data Full\nDo you want to remove the oldest Data";
