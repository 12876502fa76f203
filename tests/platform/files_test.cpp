// Reading the lines of a text file: line ends, a byte-order mark at the
// start of the file, and lines longer than a reader keeps.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/program.h"

namespace {

const std::string MARK = "\xEF\xBB\xBF";

// Every line of a file of the given bytes, read from its start `passes`
// times (the file started over with position 0 between passes), each line
// kept to `limit` characters.
std::vector<std::string> lines_read(const std::string& bytes, int passes = 1, std::size_t limit = LINE_CAP) {
  TempDir dir;
  dir.write("text.txt", bytes);
  TextFile* f = open_read(dir.file("text.txt"));
  std::vector<std::string> lines;
  for (int k = 0; k < passes; ++k) {
    line_back(f, 0);
    for (std::string line; read_line(f, line, limit);) lines.push_back(line);
  }
  close_file(f);
  return lines;
}

TEST(FilesTest, ReadLine) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    int passes;
    Lines lines;
    std::size_t limit = LINE_CAP;
  };
  const std::string longest(LINE_CAP, 'x');
  std::string wide(700, 'w');
  for (std::size_t k = 0; k < wide.size(); k += 7) wide[k] = static_cast<char>('a' + k % 26);
  const Case cases[] = {
      {"LF, CRLF and a lone CR end lines; the last may have no end", "a\nb\r\nc\rd", 1, {"a", "b", "c", "d"}},
      {"a byte-order mark at the start is dropped", MARK + "A1 1900\nB\n", 1, {"A1 1900", "B"}},
      {"and again when the file is started over", MARK + "A1\n", 2, {"A1", "A1"}},
      {"a mark before an empty first line", MARK + "\nB\n", 1, {"", "B"}},
      {"a file of the mark alone holds no line", MARK, 1, {}},
      {"a mark later in the file is text", "A\n" + MARK + "B\n", 1, {"A", MARK + "B"}},
      {"a first byte 0xEF of something else is text", "\xEF\xBB" "x\n\xEF\n", 1, {"\xEF\xBB" "x", "\xEF"}},
      {"the first characters of a long line are kept, the rest passed over", "abcdefgh\nxy\rabcdefgh\r\nz", 1,
       {"abcde", "xy", "abcde", "z"}, 5},
      {"a line without its end", "abcdefgh", 1, {"abcde"}, 5},
      {"at most LINE_CAP characters by default", longest + "yz\nB\n", 1, {longest, "B"}},
      {"lines far longer than a few hundred characters", wide + "\r\n" + wide + "\rB", 1, {wide, wide, "B"}},
      {"and a limit inside such a line", wide + "\r" + wide, 1, {wide.substr(0, 300), wide.substr(0, 300)}, 300},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_read(c.bytes, c.passes, c.limit), c.lines) << c.name;
}

// A carriage return and line feed read as one line end, and a lone carriage
// return as its own, wherever the stream's buffer (64 KiB for a file on
// disk) has to be filled again: between them, or just before or after.
TEST(FilesTest, LineEndsWhereTheStreamIsRefilled) {
  const std::size_t buffer = 64 * 1024;
  for (std::size_t n = buffer - 3; n <= buffer + 1; ++n) {
    const std::string first(n, 'x');
    EXPECT_EQ(lines_read(first + "\r\nB\rC"), (std::vector<std::string>{first, "B", "C"})) << n;
    EXPECT_EQ(lines_read(first + "\rB\n"), (std::vector<std::string>{first, "B"})) << n;
  }
}

// A mark taken between lines brings the reader back to the same line, after
// every kind of line end.
TEST(FilesTest, LineMarkAndBack) {
  TempDir dir;
  dir.write("text.txt", "first\r\nsecond\rthird\nfourth");
  TextFile* f = open_read(dir.file("text.txt"));
  std::string line;
  std::vector<std::string> lines;
  ASSERT_TRUE(read_line(f, line));
  const long second = line_mark(f);
  ASSERT_TRUE(read_line(f, line));
  const long third = line_mark(f);
  while (read_line(f, line)) lines.push_back(line);
  for (long mark : {third, second}) {
    line_back(f, mark);
    ASSERT_TRUE(read_line(f, line));
    lines.push_back(line);
  }
  close_file(f);
  EXPECT_EQ(second, 7);
  EXPECT_EQ(third, 14);
  EXPECT_EQ(lines, (std::vector<std::string>{"third", "fourth", "third", "second"}));
}

// A named pipe is read whole when it is opened, a byte-order mark at its
// start dropped, its writer's text running past what the pipe itself holds
// at a time: its lines can then be read again from the first, which the
// pipe itself cannot do.
TEST(FilesTest, NamedPipeIsReadWhole) {
  TempDir dir;
  const std::string wide(200000, 'w');
  PipeFeed feed(dir.file("pipe.txt"), MARK + "first\r\r\nsecond\r" + wide + "\nthird");
  TextFile* f = open_read(feed.path);
  ASSERT_NE(f, nullptr);
  std::vector<std::string> lines;
  for (int pass = 0; pass < 2; ++pass) {
    line_back(f, 0);
    for (std::string line; read_line(f, line);) lines.push_back(line);
  }
  close_file(f);
  const std::vector<std::string> once = {"first", "", "second", wide, "third"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(lines, twice);
}

}  // namespace
