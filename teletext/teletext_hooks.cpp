// Calls the window side's hooks, falling back to standard error.
#include "teletext/teletext_hooks.h"

#include <cstdio>

// Gives teletext code plain functions that forward to the hooks in this one shared object. Each
// call tests its hook afresh, so a hook may be set or cleared between calls.
TeletextHooks teletext_hooks;

void tt_alert(const char* text) {
  if (teletext_hooks.alert)
    teletext_hooks.alert(text);
  else
    std::fprintf(stderr, "Quotix: %s\n", text);
}

int tt_q_alert(const char* text) {
  if (teletext_hooks.q_alert) return teletext_hooks.q_alert(text);
  std::fprintf(stderr, "Quotix: %s (No)\n", text);
  return 0;
}

void tt_write_win(const char* text) {
  if (teletext_hooks.write_win)
    teletext_hooks.write_win(text);
  else
    std::fputs(text, stderr);
}

void tt_write_status(const char* text) {
  if (teletext_hooks.write_status)
    teletext_hooks.write_status(text);
  else
    std::fprintf(stderr, "%s\n", text);
}

// Nothing is printed here without a hook: a control's text is simply dropped, as it is for dialog
// 0.
void tt_set_text(DialogHandle dialog, int id, const char* text) {
  if (dialog != 0 && teletext_hooks.set_text) teletext_hooks.set_text(dialog, id, text);
}
