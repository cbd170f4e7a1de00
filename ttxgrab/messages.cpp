// Message boxes and the beep: the host's hook when one is set, else a line on standard error;
// the host's yield hook during waits for the adapter.
#include "ttxgrab/messages.h"

#include <cstdio>

#include "platform/sys/clock.h"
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

void let_others_run() {
  TtxState& g = g_ttx;
  if (!g.yield_hook || g.yielding) return;
  const uint32_t now = platform::now_ms();
  if (now - g.last_yield_ms < kYieldEveryMs) return;
  // The host may call back in: marked busy, the adapter is left alone until the wait is over.
  g.yielding = true;
  const bool was_busy = g.busy;
  g.busy = true;
  g.yield_hook(g.yield_context);
  g.busy = was_busy;
  g.yielding = false;
  g.last_yield_ms = platform::now_ms();
}

void set_yield_hook(TtxYieldHook hook, void* context) {
  g_ttx.yield_hook = hook;
  g_ttx.yield_context = context;
}

}  // namespace ttxgrab
