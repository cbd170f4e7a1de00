// The T-name table: the names and prices seen on price pages in the last download.
//
// One block of 50000 bytes, entry i at byte 20 x i (at most 2500 entries), allocated once by
// the first download and kept for the life of the program; share list maintenance maps its
// names onto stored shares.
#pragma once

#include <cstdint>

#include "store/share_store.h"

constexpr int kTnameBlockSize = 50000;
constexpr int kTnameEntries = 2500;
constexpr int kFormatDigitByte = 12;  // the name record's page-format digit

#pragma pack(push, 1)
// One entry: bytes 0-14 the name record (the name cut to 9 characters, byte 12 the format digit
// '0' + cha, so format 10 is ':'), bytes 15-18 the price, byte 19 unused.
struct TName {
  char name[kNameSize];
  float price;
  uint8_t unused;
};
#pragma pack(pop)
static_assert(sizeof(TName) == 20, "entry i lies at byte 20 x i");

extern TName* Tbuf;  // the table, null until alloc_Tbuf succeeds
extern MemHandle hTbuf;

// Allocates the table when it is not yet allocated; "Not enough memory" and false on failure.
bool alloc_Tbuf();
// Frees the table (shut-down, tests).
void free_Tbuf();

// Writes entry i: the 15-byte name record and the price. "Attempt to Load too many shares" for
// an entry beyond the table, "Not enough memory" when there is no table; nothing is written then.
void SetTname(int i, const char name[kNameSize], float price);
// Reads entry i into name (15 bytes) and price; false (outputs untouched) for a bad entry.
bool GetTname(int i, char name[kNameSize], float* price);
