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
  std::FILE* f = open_read(dir.file("text.txt"));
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
  };
  for (const Case& c : cases) EXPECT_EQ(lines_read(c.bytes, c.passes, c.limit), c.lines) << c.name;
}

}  // namespace
