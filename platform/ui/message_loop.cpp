// The message queue, timers and the message loops (main and modal) with their idle notification.
//
// A loop iteration: Qt events (user input, repaints), then the queued messages, then the timers that
// are due. When anything taken from the queue was handled and nothing is left, a modal loop sends
// EnterIdle to its owner; then it waits. Under a fake clock the wait advances the clock to the next
// timer, so timer-paced work runs without real waiting.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/window.h"
#include "platform/ui/window_impl.h"

namespace ui {
namespace detail {
namespace {

struct Posted {
  Window w = 0;
  Msg msg = Msg::User;
  WParam wp = 0;
  LParam lp = 0;
  std::function<void()> task;  // set: an internal function instead of a message
};

struct TimerRec {
  Window w;
  int id;
  unsigned period;
  std::uint64_t due;  // on the unwrapped millisecond clock
};

std::deque<Posted> g_queue;
std::vector<TimerRec> g_timers;
std::uint64_t g_activity = 0;
bool g_quit = false;
int g_quit_code = 0;
bool g_escape = false;
std::function<bool(int, std::uint32_t)> g_char_hook;
QTimer* g_wake = nullptr;
Window g_menu_open = 0;                // the window whose menu bar has a menu open
std::vector<const LoopSpec*> g_modal;  // the running modal loops, innermost last

// The clock's 32-bit milliseconds, unwrapped so that timers survive the wrap after 49 days.
std::uint64_t now64() {
  static std::uint32_t last = 0;
  static std::uint64_t high = 0;
  const std::uint32_t now = platform::now_ms();
  if (now < last) high += 1ULL << 32;
  last = now;
  return high | now;
}

platform::FakeClock* fake_clock() {
  return dynamic_cast<platform::FakeClock*>(&platform::clock());
}

// Watches every key press of the application: Escape for take_escape(), characters for the hook,
// and user input as queue activity.
// User input for a window that a modal window keeps blocked is dropped; a click brings that modal
// window forward, as the title bar of a blocked window cannot become active.
bool blocked_input(QWidget* w, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
      break;
    case QEvent::Close:
      // The window manager's close request; the program's own closing is not input.
      if (!e->spontaneous()) return false;
      break;
    default:
      return false;
  }
  QWidget* modal = nullptr;
  if (!input_blocked_widget(w, &modal)) return false;
  if (e->type() == QEvent::MouseButtonPress && modal) {
    modal->raise();
    modal->activateWindow();
  }
  if (e->type() == QEvent::Close) e->ignore();
  return true;
}

class InputFilter : public QObject {
 public:
  InputFilter() : QObject(qApp) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o->isWidgetType() && blocked_input(static_cast<QWidget*>(o), e)) return true;
    switch (e->type()) {
      case QEvent::KeyPress: {
        if (!o->isWidgetType()) break;
        auto* k = static_cast<QKeyEvent*>(e);
        // A press the receiver ignores is offered to each parent in turn, and this filter sees
        // every offer: only the first one is the key press.
        auto* w = static_cast<QWidget*>(o);
        if (e == seen_ && seen_by_ && seen_by_ != w && w->isAncestorOf(seen_by_)) {
          seen_by_ = w;
          break;
        }
        seen_ = e;
        seen_by_ = w;
        note_activity();
        if (k->key() == Qt::Key_Escape) g_escape = true;
        std::uint32_t flags = 0;
        const int ch = char_of(k, &flags);
        if (ch && g_char_hook && g_char_hook(ch, flags)) return true;
        break;
      }
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        // A new key stroke: a later press at the same address is a new one.
        seen_ = nullptr;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        if (o->isWidgetType()) note_activity();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  const QEvent* seen_ = nullptr;  // the last key press offered, while it may still travel up
  QPointer<QWidget> seen_by_;     // its latest receiver
};

void ensure_setup() {
  static bool done = false;
  if (done || !qApp) return;
  done = true;
  qApp->installEventFilter(new InputFilter);
  g_wake = new QTimer(qApp);
  QObject::connect(qApp, &QObject::destroyed, [] { g_wake = nullptr; });
  g_wake->setSingleShot(true);
  g_wake->setTimerType(Qt::PreciseTimer);
  QObject::connect(g_wake, &QTimer::timeout, [] {});  // only wakes the waiting loop
}

void wake() {
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

bool next_due(std::uint64_t& due) {
  bool any = false;
  for (const TimerRec& t : g_timers) {
    if (!any || t.due < due) due = t.due;
    any = true;
  }
  return any;
}

void deliver_posted() {
  for (size_t n = g_queue.size(); n > 0 && !g_queue.empty(); --n) {
    Posted p = std::move(g_queue.front());
    g_queue.pop_front();
    note_activity();
    if (p.task)
      p.task();
    else
      send_message(p.w, p.msg, p.wp, p.lp);
  }
}

void deliver_due_timers() {
  const std::uint64_t now = now64();
  std::vector<std::pair<Window, int>> due;
  for (TimerRec& t : g_timers)
    if (t.due <= now) {
      t.due = now + t.period;  // no burst of catch-up ticks after a long slice
      due.emplace_back(t.w, t.id);
    }
  for (auto [w, id] : due) {
    bool still = false;
    for (const TimerRec& t : g_timers) still |= t.w == w && t.id == id;
    if (!still) continue;
    if (!is_window(w)) {
      kill_timer(w, id);
      continue;
    }
    note_activity();
    send_message(w, Msg::Timer, static_cast<WParam>(id), 0);
  }
}

// Waits for the next event or timer.
void wait_for_work(std::uint64_t deadline) {
  if (!g_queue.empty()) return;
  std::uint64_t due = 0;
  bool has_timer = next_due(due);
  if (deadline && (!has_timer || deadline < due)) {
    due = deadline;
    has_timer = true;
  }
  if (platform::FakeClock* fake = fake_clock()) {
    if (has_timer) {
      const std::uint64_t now = now64();
      if (due > now) fake->advance(due - now);
      return;
    }
  } else if (has_timer) {
    const std::uint64_t now = now64();
    if (g_wake) g_wake->start(static_cast<int>(due > now ? std::min<std::uint64_t>(due - now, 1u << 30) : 0));
  }
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

void note_activity() {
  ++g_activity;
}

void set_menu_open(Window w) {
  g_menu_open = w;
}

bool run_char_hook(int ch, std::uint32_t flags) {
  return g_char_hook && g_char_hook(ch, flags);
}

void set_escape() {
  g_escape = true;
}

void post_task(std::function<void()> task) {
  Posted p;
  p.task = std::move(task);
  g_queue.push_back(std::move(p));
  wake();
}

bool quit_pending() {
  return g_quit;
}

void run_loop(const LoopSpec& spec) {
  ensure_setup();
  struct ModalEntry {
    const LoopSpec* spec;
    explicit ModalEntry(const LoopSpec& s) : spec(s.close ? &s : nullptr) {
      if (spec) g_modal.push_back(spec);
    }
    ~ModalEntry() {
      if (spec) g_modal.erase(std::find(g_modal.begin(), g_modal.end(), spec));
    }
  } modal_entry(spec);
  // The first dry queue after opening counts as idle, as a dialog has just been shown.
  std::uint64_t seen = g_activity - 1;
  const std::uint64_t deadline = spec.run_ms ? now64() + spec.run_ms : 0;
  auto finished = [&] { return g_quit || (spec.done && spec.done()) || (deadline && now64() >= deadline); };
  while (!finished()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (finished()) break;
    deliver_posted();
    if (finished()) break;
    deliver_due_timers();
    if (finished()) break;
    if (g_activity != seen) {
      seen = g_activity;
      if (g_queue.empty() && spec.idle_owner && is_window(spec.idle_owner))
        send_message(spec.idle_owner, Msg::EnterIdle, static_cast<WParam>(spec.idle_source),
                     static_cast<LParam>(spec.idle_dialog));
      else if (g_queue.empty() && !spec.idle_owner && is_window(g_menu_open))
        // A menu of the menu bar is open over this loop: its window hears that the menu is idle.
        send_message(g_menu_open, Msg::EnterIdle, static_cast<WParam>(IdleSource::Menu), 0);
      continue;
    }
    wait_for_work(deadline);
  }
}

}  // namespace detail

using namespace detail;

bool post_message(Window w, Msg msg, WParam wp, LParam lp) {
  if (!is_window(w)) return false;
  Posted p;
  p.w = w;
  p.msg = msg;
  p.wp = wp;
  p.lp = lp;
  g_queue.push_back(std::move(p));
  wake();
  return true;
}

void post_quit(int code) {
  g_quit = true;
  g_quit_code = code;
  wake();
}

int run_message_loop() {
  LoopSpec spec;
  spec.done = [] { return false; };
  run_loop(spec);
  g_quit = false;
  return g_quit_code;
}

void run_for(unsigned ms) {
  LoopSpec spec;
  spec.run_ms = std::max(ms, 1u);
  run_loop(spec);
}

void process_pending() {
  ensure_setup();
  for (int round = 0; round < 1000; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (g_queue.empty()) break;
    deliver_posted();
  }
}

void process_pending_and_timers() {
  process_pending();
  deliver_due_timers();
}

int modal_depth() {
  return static_cast<int>(g_modal.size());
}

bool close_innermost_modal() {
  if (g_modal.empty()) return false;
  const std::function<void()> close = g_modal.back()->close;  // a copy: closing may end the loop
  note_activity();
  close();
  wake();
  return true;
}

void clear_escape() {
  g_escape = false;
}

bool take_escape() {
  const bool e = g_escape;
  g_escape = false;
  return e;
}

void set_char_hook(std::function<bool(int, std::uint32_t)> hook) {
  ensure_setup();
  g_char_hook = std::move(hook);
}

bool set_timer(Window w, int id, unsigned period_ms) {
  if (!is_window(w)) return false;
  ensure_setup();
  const unsigned period = std::max(period_ms, 1u);
  for (TimerRec& t : g_timers)
    if (t.w == w && t.id == id) {
      t.period = period;
      t.due = now64() + period;
      wake();
      return true;
    }
  g_timers.push_back({w, id, period, now64() + period});
  wake();
  return true;
}

bool kill_timer(Window w, int id) {
  for (size_t i = 0; i < g_timers.size(); ++i)
    if (g_timers[i].w == w && g_timers[i].id == id) {
      g_timers.erase(g_timers.begin() + static_cast<long>(i));
      return true;
    }
  return false;
}

}  // namespace ui
