// Share groups: finding a group by name and setting or clearing its membership bits.
//
// Group g (0..GrpCnt-1) is named Alarm->groupName[g]; a share slot belongs to it when bit g % 16
// of Alarm->groupBits[g / 16][slot] is set. Groups are kept with the alarm file.
#pragma once

// The index of the first defined group whose name is exactly name, or -1.
int FindGroup(const char* name);
// Sets the slot's bit for group g. A bad group or slot does nothing.
void SetGrpData(int g, int slot);
// Clears group g's bit in every slot below fullns. A bad group does nothing.
void ZeroGroup(int g);
