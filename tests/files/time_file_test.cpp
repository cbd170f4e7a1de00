// "Time.dat" keeps the whole date text, year 2000 and later too, and still reads 8-byte files.
#include "files/time_file.h"

#include "platform/sys/clock.h"
#include "store/share_store.h"
#include "support/scratch_dir.h"

namespace {

using TimeFileTest = quotix_test::ScratchDirTest;

// Each text is checked twice, as raw bytes and through the reader. Years count from 1900, so
// "12/12/100" is 12 December 2000: nine characters and a terminator make ten bytes, two more than
// an old 8-byte file holds.
TEST_F(TimeFileTest, WritesTheWholeTextAndItsTerminator) {
  struct Case {
    const char* text;
  };
  const Case cases[] = {{"4/7/95"}, {"12/12/95"}, {"12/12/100"}, {"31/12/127"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(write_time_text(c.text));
    // Adding '\0' to a std::string appends a real byte, so a missing terminator fails on length
    // alone.
    EXPECT_EQ(get("Time.dat"), std::string(c.text) + '\0');
    EXPECT_EQ(read_time_text(), c.text);
  }
}

TEST_F(TimeFileTest, ReadsTextUpToTheFirstZeroByteOrTheEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;
  };
  // The explicit length 8 keeps the bytes behind the embedded zero, and the literal is split
  // because "\0" directly followed by "5" would be read as one octal escape.
  const Case cases[] = {
      {"old file, short date and leftovers",
       std::string("4/7/95\0"
                   "5",
                   8),
       "4/7/95"},
      {"old file, 8 characters, no terminator", "12/12/95", "12/12/95"},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("Time.dat", c.bytes);
    EXPECT_EQ(read_time_text(), c.text);
  }
}

TEST_F(TimeFileTest, FindsTheFileInAnyCaseAndAMissingFileReadsEmpty) {
  EXPECT_EQ(read_time_text(), "");
  put("TIME.DAT", std::string("1/3/100\0", 8));
  EXPECT_EQ(read_time_text(), "1/3/100");
  ASSERT_TRUE(write_time_text("2/3/100"));
  EXPECT_EQ(get("TIME.DAT"), std::string("2/3/100\0", 8));  // replaced under its own name
}

TEST_F(TimeFileTest, SaveDateWritesTheLaterOfTodayAndTheBroadcastDate) {
  platform::ScopedFakeClock clock;
  clock->set_local_time(2000, 12, 12);
  ASSERT_EQ(SaveDate(), 1);  // no store: today
  EXPECT_EQ(get("Time.dat"), std::string("12/12/100\0", 10));
  EXPECT_EQ(read_last_save_date(), rdat(12, 12, 100));

  ASSERT_TRUE(alloc_store());
  InitData();
  d->teletextDate = rdat(13, 12, 100);  // the broadcast is a day ahead of the PC
  EXPECT_EQ(SaveDate(), 1);
  EXPECT_EQ(read_last_save_date(), rdat(13, 12, 100));
  // The file already holds the 13th, yet the 12th replaces it: the date saved before plays no part
  // in the choice.
  d->teletextDate = rdat(11, 12, 100);  // behind: today wins
  EXPECT_EQ(SaveDate(), 1);
  EXPECT_EQ(read_last_save_date(), rdat(12, 12, 100));
  // The store is global, and the first half of this test needs it to be absent.
  free_store();
}

TEST_F(TimeFileTest, OldEightByteFilesGiveTheirDate) {
  // Eight characters fill the old format completely, so the end of the file has to end the text.
  put("Time.dat", "12/12/95");
  EXPECT_EQ(read_last_save_date(), rdat(12, 12, 95));
  put("Time.dat", std::string("4/7/95\0\x7f", 8));
  EXPECT_EQ(read_last_save_date(), rdat(4, 7, 95));
  ASSERT_EQ(unlink("Time.dat"), 0);
  EXPECT_EQ(read_last_save_date(), 0);
}

}  // namespace
