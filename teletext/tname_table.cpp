// The T-name table's block and its entries.
#include "teletext/tname_table.h"

#include <cstring>

#include "teletext/teletext_hooks.h"

// Holds the table as one block, with Tbuf to reach the entries and hTbuf to release them. SetTname
// stores nothing until alloc_Tbuf has succeeded, and free_Tbuf clears both pointers, so a later
// alloc_Tbuf takes a new block.
TName* Tbuf = nullptr;
MemHandle hTbuf = nullptr;

bool alloc_Tbuf() {
  if (Tbuf) return true;
  // alloc_buf alerts "Not enough memory" itself when it fails.
  Tbuf = static_cast<TName*>(alloc_buf(kTnameBlockSize, &hTbuf));
  return Tbuf != nullptr;
}

void free_Tbuf() {
  unalloc_buf(hTbuf);
  hTbuf = nullptr;
  Tbuf = nullptr;
}

void SetTname(int i, const char name[kNameSize], float price) {
  if (i < 0 || i >= kTnameEntries) {
    tt_alert("Attempt to Load too many shares");
    return;
  }
  if (!Tbuf) {
    tt_alert("Not enough memory");
    return;
  }
  std::memcpy(Tbuf[i].name, name, kNameSize);
  Tbuf[i].price = price;
  Tbuf[i].unused = 0;
}

bool GetTname(int i, char name[kNameSize], float* price) {
  if (!Tbuf || i < 0 || i >= kTnameEntries) return false;
  std::memcpy(name, Tbuf[i].name, kNameSize);
  // The price starts at byte 15 of a packed entry, and memcpy needs no alignment.
  std::memcpy(price, &Tbuf[i].price, sizeof(float));
  return true;
}
