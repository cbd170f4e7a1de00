// Line and field readers of the sequence and position files stay in their buffers.
#include "teletext/text_lines.h"

#include <string>
#include <vector>

#include "teletext_fixture.h"

namespace {

// Checks how lines and comma-separated fields are read from text: gettline, StrInLine and
// int_field. The fixture writes given bytes to a file, reads them back with gettline until it
// fails and returns the lines; warnings raised on the way are looked up in alerts. The field tests
// need no file and call their functions directly.
class TextLinesTest : public TeletextTest {
 protected:
  // All lines gettline gives for a file's bytes.
  std::vector<std::string> lines_of(const std::string& bytes, size_t size = kTextLineSize) {
    put("f.txt", bytes);
    FILE* f = std::fopen("f.txt", "rb");
    std::vector<std::string> out;
    // Eight extra marked bytes follow the size passed on, and a terminator written one place too
    // far would overwrite the first of them.
    std::vector<char> buf(size + 8, '#');
    while (gettline(f, buf.data(), size)) {
      out.push_back(buf.data());
      EXPECT_EQ(buf[size], '#') << "wrote past the buffer";
    }
    // A failed read must also leave an empty string, not the last line; an empty file ends here at
    // once.
    EXPECT_STREQ(buf.data(), "");
    std::fclose(f);
    return out;
  }
};

TEST_F(TextLinesTest, ReadsLinesWithTheirLineFeedAndTheLastOneWithout) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"lines with line feeds", "1,221,4\n*2\n", {"1,221,4\n", "*2\n"}},
      {"last line without line feed", "1,221,4\n1,222,3", {"1,221,4\n", "1,222,3"}},
      {"carriage returns kept", "a\r\nb\r\n", {"a\r\n", "b\r\n"}},
      {"zero byte ends a line", std::string("ab\0cd\n", 6), {"ab", "cd\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lines_of(c.bytes), c.lines);
  }
  EXPECT_TRUE(alerts.empty());
}

TEST_F(TextLinesTest, CutsALongLineAndPassesOverItsRest) {
  std::string long_line = "1,221,4," + std::string(150, 'x') + "\n";
  std::vector<std::string> lines = lines_of(long_line + "1,222,3\n");
  ASSERT_EQ(lines.size(), 2u);
  // The kept part is 99 characters; the rest up to the line feed is dropped, so 1,222,3 is still
  // read as a line of its own.
  EXPECT_EQ(lines[0], long_line.substr(0, 99));
  EXPECT_EQ(lines[1], "1,222,3\n");
  EXPECT_EQ(alerts, std::vector<std::string>{"Could not find end of line character"});

  // A line that just fits is not cut.
  alerts.clear();
  std::string fits = std::string(98, 'y') + "\n";
  EXPECT_EQ(lines_of(fits), std::vector<std::string>{fits});
  EXPECT_TRUE(alerts.empty());
}

TEST(StrInLine, CopiesTheNthFieldOrNothing) {
  struct Case {
    const char* line;
    int n;
    size_t size;
    const char* field;
  };
  // Fields count from 1; field 0 and one past the last give an empty text. The last field keeps
  // the line end, and the size includes the terminator, so 5 leaves Long.
  const Case cases[] = {
      {"BP,12,30\r\n", 1, 100, "BP"},     {"BP,12,30\r\n", 2, 100, "12"},
      {"BP,12,30\r\n", 3, 100, "30\r\n"}, {"BP,12,30\r\n", 4, 100, ""},
      {"BP,12,30", 0, 100, ""},           {",,x", 2, 100, ""},
      {"LongName,1", 1, 5, "Long"},       {"", 1, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " field " + std::to_string(c.n));
    char out[100];
    std::memset(out, '#', sizeof out);
    StrInLine(c.line, out, c.n, c.size);
    EXPECT_STREQ(out, c.field);
  }
}

TEST(IntField, ReadsADecimalAsPercentDOrRefuses) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{"12", true, 12},       {" -1", true, -1},      {"49 Adjust", true, 49},
                        {"30\r\n", true, 30},   {"", false, 0},         {"abc", false, 0},
                        {"-", false, 0},        {"99999999", false, 0}, {"+7", true, 7},
                        {"32767", true, 32767}, {"32768", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int v = -99;
    EXPECT_EQ(int_field(c.text, &v), c.ok);
    // A refused text must leave the caller's value as it was, here -99.
    EXPECT_EQ(v, c.ok ? c.value : -99);
  }
}

}  // namespace
