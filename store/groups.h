// Share groups: named share lists, their membership bits and the automatic "Teletext400" group.
//
// Group g (0..GrpCnt-1) is named Alarm->groupName[g]; a share slot belongs to it when bit g % 16
// of Alarm->groupBits[g / 16][slot] is set. Groups are kept with the alarm file. The main window's
// chooser lists group g as its entry 62 + g, so a group's index is its place in every list: the
// functions here keep the indexes and the chooser selection (findSelection) in step, and the
// shell updates the chooser's entries round them.
#pragma once

#include <string>
#include <vector>

constexpr int kFirstGroupCode = 62;    // findSelection (and the chooser entry) of group 0
constexpr int kMaxCreatedGroups = 62;  // groups the program creates (a file may bring up to 64)
constexpr int kGroupNameChars = 28;    // characters of a group name (the field holds 29 bytes)
constexpr const char* kTeletext400Group = "Teletext400";

// Group g's name (empty for a bad index or without the alarm block).
std::string group_name(int g);
// The index of the first defined group whose name is exactly name, or -1.
int FindGroup(const char* name);
// Sets the slot's bit for group g. A bad group or slot does nothing.
void SetGrpData(int g, int slot);
// Clears group g's bit in every slot below fullns. A bad group does nothing.
void ZeroGroup(int g);
// True when the slot belongs to group g (0..63).
bool IsInGroup(int g, int slot);

// The name a group gets from a typed text: at most its first 28 characters.
std::string group_name_from(const char* text);
// True when a (cut) name could name a new group: not empty, not "All", not beginning "===", not
// a sector's name and not the name of a group other than except (-1: any group). The chooser
// could never select a group of any other name.
bool group_name_usable(const std::string& name, int except = -1);

// Appends a group named by the text (cut at 28 characters) with no members. Returns 1, or 0 when
// refused: 62 or more groups exist, or the name is not usable. The new group is GrpCnt - 1.
int AddGrp(const char* name);
// Removes the group with that exact name: later groups move down one place with their members,
// and findSelection follows (the removed group's view becomes "All", a later group's moves down
// one). Returns the removed group's index, -1 when no group has the name.
int DelGrp(const char* name);
// Renames group g to the text (cut at 28 characters). 1 when renamed, 0 when g is not a group or
// the name is not usable (its own name is).
int RenameGrp(int g, const char* name);

// The first slot below fullns whose name equals name exactly, or -1.
int FindWhichShare(const char* name);
// Makes the named shares the members of group g: its bit is cleared below fullns, then set for
// the first slot of each name (names no share has are passed over). True when a bit changed.
bool save_group_members(int g, const std::vector<std::string>& members);
// save_group_members for the group named name; nothing changes when no group has the name.
bool SaveGroup(const char* name, const std::vector<std::string>& members);
// The names of the slots below fullns that belong to group g, in slot order (deleted shares
// keep their "?" names).
std::vector<std::string> GetGroup(int g);

// Refreshes the group "Teletext400": exactly the shares in use (slots below fullns, deleted ones
// left out) that have a price at time point np. Returns the group's index, or -1 (nothing
// changed) when no group has that name.
int CreateT400Grp();
