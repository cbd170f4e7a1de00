// "autoread.log" is created when missing and appended to, byte for byte.
#include "shell/log_file.h"

#include "support/scratch_dir.h"

namespace {

using LogFileTest = quotix_test::ScratchDirTest;

TEST_F(LogFileTest, CreatesThenAppendsTextUnchanged) {
  EXPECT_EQ(LogWrite("Auto Load on 4/7/95\r\n"), 1);
  EXPECT_EQ(LogWrite("Correct no of shares is 40\r\n"), 1);
  EXPECT_EQ(LogWrite(""), 1);
  EXPECT_EQ(get("autoread.log"), "Auto Load on 4/7/95\r\nCorrect no of shares is 40\r\n");
}

TEST_F(LogFileTest, AppendsToAnExistingLogWhateverItsCase) {
  put("AUTOREAD.LOG", "earlier run\r\n");
  EXPECT_EQ(LogWrite("this run\r\n"), 1);
  EXPECT_EQ(get("AUTOREAD.LOG"), "earlier run\r\nthis run\r\n");
}

TEST_F(LogFileTest, AnUnwritableLogIsReported) {
  ASSERT_EQ(mkdir("autoread.log", 0755), 0);  // a folder where the log should be
  EXPECT_EQ(LogWrite("lost\r\n"), 0);
}

}  // namespace
