// The help commands open the program's own help at the right page.
#include "shell/help_window.h"
#include "main_window_fixture.h"
#include "shell/command_dispatch.h"

using HelpWindow = MainWindowTest;

TEST_F(HelpWindow, IndexShowsTheContentsAndUsingHelpItsOwnPage) {
  send_command(main_, 701);
  const ui::Window w = help_window();
  ASSERT_TRUE(ui::is_window(w));
  EXPECT_TRUE(ui::is_visible(w));
  const std::string contents = ui::get_item_text(w, kIdHelpText);
  EXPECT_NE(contents.find("THE MENUS"), std::string::npos);
  EXPECT_NE(contents.find("Load Teletext 2000 + 400"), std::string::npos);

  const char* dir = getenv("QUOTIX_BINARY_DIR");
  ui::automation::wait_idle();
  EXPECT_TRUE(ui::automation::capture_png(w, std::string(dir ? dir : ".") + "/help_window.png"));

  send_command(main_, 703);
  EXPECT_EQ(help_window(), w);  // the same window, at the other page
  EXPECT_NE(ui::get_item_text(w, kIdHelpText).find("USING HELP"), std::string::npos);

  // Its own buttons move between the pages and close it.
  ASSERT_TRUE(ui::automation::click(w, kIdHelpContents));
  EXPECT_EQ(ui::get_item_text(w, kIdHelpText), contents);
  ASSERT_TRUE(ui::automation::click(w, kIdHelpClose));
  ui::automation::wait_idle();
  EXPECT_EQ(help_window(), 0u);
  EXPECT_FALSE(ui::is_window(w));
}
