// "Time.dat" keeps the whole date text, year 2000 and later too, and still reads 8-byte files.
#include "shell/time_file.h"

#include "scratch_dir.h"

namespace {

using TimeFileTest = ScratchDirTest;

TEST_F(TimeFileTest, WritesTheWholeTextAndItsTerminator) {
  struct Case {
    const char* text;
  };
  // The last two texts have 9 and 10 characters and would not fit the old 8 bytes. Their years
  // count from 1900, so 100 is 2000.
  const Case cases[] = {{"4/7/95"}, {"12/12/95"}, {"12/12/100"}, {"31/12/127"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(write_time_text(c.text));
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
  // The length 8 is passed because the bytes contain a zero, which would otherwise end the string.
  // The literal is split so that "\0" and "5" are not read as one octal escape.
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
  // The scratch folder is still empty here; a missing file gives an empty text, the same as an
  // empty file.
  EXPECT_EQ(read_time_text(), "");
  put("TIME.DAT", std::string("1/3/100\0", 8));
  EXPECT_EQ(read_time_text(), "1/3/100");
  ASSERT_TRUE(write_time_text("2/3/100"));
  EXPECT_EQ(get("TIME.DAT"), std::string("2/3/100\0", 8));  // replaced under its own name
}

}  // namespace
