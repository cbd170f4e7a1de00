// Start-up platform choice: offscreen exactly when there is no display and no platform chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui/platform_init.h"

namespace {

// Keeps an environment variable's value and restores it at the end of the scope.
class SavedEnv {
 public:
  explicit SavedEnv(const char* name) : name_(name) {
    const char* v = std::getenv(name);
    had_ = v != nullptr;
    if (had_) value_ = v;
  }
  ~SavedEnv() {
    if (had_)
      setenv(name_, value_.c_str(), 1);
    else
      unsetenv(name_);
  }
  void set(const char* v) {
    if (v)
      setenv(name_, v, 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string value_;
};

TEST(UiPlatformInit, OffscreenOnlyWithoutADisplayOrAChosenPlatform) {
  struct Case {
    const char* name;
    const char* display;
    const char* wayland;
    const char* platform;
    const char* want_platform;  // nullptr: still unset
  };
  const Case cases[] = {
      {"no display", nullptr, nullptr, nullptr, "offscreen"},
      {"empty display", "", nullptr, nullptr, "offscreen"},
      {"X display", ":0", nullptr, nullptr, nullptr},
      {"Wayland display", nullptr, "wayland-0", nullptr, nullptr},
      {"platform chosen", nullptr, nullptr, "xcb", "xcb"},
  };
  SavedEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), platform("QT_QPA_PLATFORM"),
      runtime("XDG_RUNTIME_DIR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display.set(c.display);
    wayland.set(c.wayland);
    platform.set(c.platform);
    runtime.set(nullptr);
    const bool offscreen = ui::init_platform();
    const char* got = std::getenv("QT_QPA_PLATFORM");
    if (c.want_platform) {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(std::string(got), c.want_platform);
    } else {
      EXPECT_EQ(got, nullptr);
    }
    EXPECT_EQ(offscreen, c.want_platform && std::string(c.want_platform) == "offscreen");
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);  // Qt refuses to start without one
  }
}

}  // namespace
