// Message boxes and the beep: the host's hook when one is set, else a line on standard error.
#include "ttxgrab/messages.h"

#include <cstdio>

#include "ttxgrab/state.h"

namespace ttxgrab {
namespace {

void emit(int kind, const char* text, const char* caption) {
  if (g_ttx.message_hook) {
    g_ttx.message_hook(g_ttx.message_context, kind, text, caption);
    return;
  }
  if (kind == TTX_MESSAGE_BEEP) {
    std::fputs("\a", stderr);
  } else {
    std::fprintf(stderr, "%s: %s\n", caption, text);
  }
}

}  // namespace

void show_error(const char* text) {
  emit(TTX_MESSAGE_ERROR, text, kCaption);
}

void beep() {
  emit(TTX_MESSAGE_BEEP, nullptr, nullptr);
}

void set_message_hook(TtxMessageHook hook, void* context) {
  g_ttx.message_hook = hook;
  g_ttx.message_context = context;
}

}  // namespace ttxgrab
