// The decadal formats: reading and writing one series a call. Expected
// lines and values are worked out by hand from the column layouts (values
// x 0.01, x 0.1 for thousandths, in single precision).
#include "series/trrw.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "tests/support/program.h"

namespace {

// Catches console output for the life of the object. The destructor binds the standard streams
// again, since in and out are destroyed with it.
struct Console {
  std::istringstream in;
  std::ostringstream out;
  Console() { console_bind(in, out); }
  ~Console() { console_bind(std::cin, std::cout); }
};

// Buffers for one reader or writer and its arguments.
struct Series {
  std::vector<float> values = std::vector<float>(MAXYEARS, -1.0f);
  std::vector<int> depth = std::vector<int>(MAXYEARS, -1);
  // Filled with x so that a title the reader fails to set can't pass for a blank one.
  std::vector<std::string> titles = std::vector<std::string>(3, std::string(100, 'x'));
  TrrwArgs a;
  // The arguments point into this object's own vectors. Those must not be resized, and a copied
  // Series would still point at the buffers of the original.
  Series() {
    a.values = Vec<float>{values.data(), MAXYEARS};
    a.depth = Vec<int>{depth.data(), MAXYEARS};
    a.titles = Vec<std::string>{titles.data(), 3};
  }
  // Copies into the existing buffer instead of assigning the vector, which could move its storage
  // away from under the arguments. v must not be longer than MAXYEARS. The depths are left at -1,
  // and index tests fill them in themselves.
  void set(const std::vector<float>& v, int firstyear, const std::string& id, const std::string& tag) {
    std::copy(v.begin(), v.end(), values.begin());
    a.n = static_cast<int>(v.size());
    a.firstyear = firstyear;
    a.id = id;
    a.tag = tag;
  }
};

// Writes one series with the mode and returns the file's lines.
std::vector<std::string> written(Series& s, const char* mode) {
  TempDir dir;
  s.a.unit = open_write(dir.file("out.txt"));
  trrw(s.a, mode);
  // Closing comes before reading back, because written text may still be in the stream's buffer.
  close_file(s.a.unit);
  return lines_of(dir.read("out.txt"));
}

// A file with the text and a reader over it, its call counter at 0.
struct ReadFile {
  TempDir dir;
  Series s;
  explicit ReadFile(const std::string& text) {
    dir.write("in.txt", text);
    s.a.in = open_read(dir.file("in.txt"));
  }
  ~ReadFile() { close_file(s.a.in); }
  TrrwArgs& next(const char* mode) {
    trrw(s.a, mode);
    return s.a;
  }
};

std::string pad(const std::string& s, std::size_t n) {
  std::string t = s;
  t.resize(n, ' ');
  return t;
}

// The count line of a self-describing block: count in columns 3-10, first
// year in 13-20, layout in 23-30; "n  " keeps it from being the title line.
std::string count_line(int n, int year, const std::string& layout) {
  return "n " + fmt_i(n, 8) + "  " + fmt_i(year, 8) + "  " + pad(layout, 8) + "\n";
}

TEST(Trrw, WritesRingWidthLines) {
  struct Case {
    const char* name;
    std::vector<float> values;
    int firstyear;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"999 written as 1000, no tags on short lines",
       {1.0f, 0.9994f, 2.5f},
       1899,
       {"TST01A  1899  1000", "TST01A  1900  1000  2500 -9999"}},
      {"a full line carries the tag, the marker on a line of its own",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       1900,
       {"TST01A  1900  1000  2000  3000  4000  5000  6000  7000  8000  9000 10000  stdraw",
        "TST01A  1910 -9999"}},
      {"a marker in field 10 makes the line full",
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       1900,
       {"TST01A  1900  1000  2000  3000  4000  5000  6000  7000  8000  9000 -9999  stdraw"}},
      {"a value rounding to -9999 stays; halves round away from zero",
       {-9.999f, 0.0625f, -0.0625f},
       1905,
       {"TST01A  1905 -9999    63   -63 -9999"}},
      {"too wide a value or year is asterisks", {1000.0f}, 10001, {"TST01A  ********** -9999"}},
      {"the widest value that fits", {999.999f, 1000.0f}, 1900, {"TST01A  1900999999****** -9999"}},
      {"a negative value fills its field with the sign, one more digit is asterisks",
       {-99.999f, -100.0f, 0.0f},
       1900,
       {"TST01A  1900-99999******     0 -9999"}},
      {"year -1000: 6-character identifier", {1.0f}, -1000, {"TST01A -1000  1000 -9999"}},
      {"year -1500: 7-character identifier, 5-column year", {1.0f}, -1500, {"TST01A -1500  1000 -9999"}},
      {"year -10005: 6-column year", {1.0f}, -10005, {"TST01A-10005  1000 -9999"}},
  };
  for (const Case& c : cases) {
    Series s;
    s.set(c.values, c.firstyear, "TST01A  ", "stdraw");
    EXPECT_EQ(written(s, "mw"), c.lines) << c.name;
    EXPECT_EQ(s.a.title, std::string(100, ' ')) << c.name;
  }
}

// A count of 0 writes no line at all, not even the end marker.
TEST(Trrw, WritesNothingForAnEmptySeries) {
  Series s;
  s.set({}, 1900, "TST01A  ", "stdraw");
  EXPECT_TRUE(written(s, "mw").empty());
  EXPECT_TRUE(written(s, "iw").empty());
}

TEST(Trrw, WritesIndexLines) {
  // A position without a value: 9990 in four columns and the depth 0 in three.
  const std::string empty = "9990  0";
  struct Case {
    const char* name;
    int firstyear, n;
    std::vector<int> depth;
    std::vector<std::string> lines;
  };
  // The value 0.5 in thousandths followed by a depth of one digit, 7 columns in all.
  auto filled = [](int k) { return " 500  " + std::to_string(k); };
  // Empty positions after the last value mark the end. A series ending in 1909 fills its decade to
  // the last position, so an empty decade is added. One ending in 1914 has five empty positions on
  // its line and needs no more. A first depth of 0 makes the writer put 1 for the whole series, so
  // the 5s don't appear.
  const Case cases[] = {
      {"1901-1909: a full line, then an empty decade",
       1901,
       9,
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {"tst1a 1901" + empty + filled(1) + filled(2) + filled(3) + filled(4) + filled(5) +
            filled(6) + filled(7) + filled(8) + filled(9) + "  crnstd",
        "tst1a 1910" + [&] {
          std::string s;
          for (int k = 0; k < 10; ++k) s += empty;
          return s;
        }() + "  crnstd"}},
      {"1903-1914: no extra line; depths 1 when the first is 0",
       1903,
       12,
       {0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
       {"tst1a 1903" + empty + empty + empty + filled(1) + filled(1) + filled(1) + filled(1) + filled(1) +
            filled(1) + filled(1) + "  crnstd",
        "tst1a 1910" + filled(1) + filled(1) + filled(1) + filled(1) + filled(1) + empty + empty + empty +
            empty + empty + "  crnstd"}},
  };
  for (const Case& c : cases) {
    Series s;
    s.set(std::vector<float>(static_cast<std::size_t>(c.n), 0.5f), c.firstyear, "tst1a", "crnstd");
    std::copy(c.depth.begin(), c.depth.end(), s.depth.begin());
    EXPECT_EQ(written(s, "iw"), c.lines) << c.name;
  }
}

// Fields too wide are asterisks, a negative value keeps its sign, and the
// identifier is cut to its 6 columns.
TEST(Trrw, WritesTooWideIndexFieldsAsAsterisks) {
  Series s;
  // 12.0 is 12000 thousandths, too wide for four columns, and the depth 1000 is too wide for
  // three, which gives seven asterisks. -500 and 9999 fit exactly. The series starts in 1905, so
  // five empty positions come first, and the one left after 1909 minus one value closes the line.
  s.set({12.0f, -0.5f, 9.999f, 0.0f}, 1905, "tst1abcd", "crnstd");
  std::copy_n(std::vector<int>{1000, 999, -5, 0}.begin(), 4, s.depth.begin());
  const std::string empty = "9990  0";
  EXPECT_EQ(written(s, "iw"), std::vector<std::string>{"tst1ab1905" + empty + empty + empty + empty + empty +
                                                       "*******" + "-500999" + "9999 -5" + "   0  0" + empty +
                                                       "  crnstd"});
}

TEST(Trrw, IndexSeriesReadsBackAsWritten) {
  Series s;
  std::vector<float> v;
  // The extra 0.0004 tests rounding: the first value is 100.4 thousandths, written as 100 and read
  // back as 0.1.
  for (int k = 1; k <= 12; ++k) v.push_back(0.1f * static_cast<float>(k) + 0.0004f);
  s.set(v, 1903, "abcdef", "crnstd");
  for (int k = 0; k < 12; ++k) s.depth[static_cast<std::size_t>(k)] = 20 + k;
  std::string text;
  for (const std::string& l : written(s, "iw")) text += l + "\n";
  ReadFile f(text);
  Console console;
  TrrwArgs& a = f.next("ir");
  // The identifier has 6 columns in the index format and comes back blank-padded to 8.
  EXPECT_EQ(a.id, "abcdef  ");
  EXPECT_EQ(a.firstyear, 1903);
  ASSERT_EQ(a.n, 12);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_FLOAT_EQ(a.values(k), static_cast<float>(100 * k) * 0.001f) << k;
    // Depths were stored from index 0 as 20 + k. Counting from 1 here, that is 19 + k.
    EXPECT_EQ(a.depth(k), 19 + k);
  }
  EXPECT_EQ(f.next("ir").n, -999);
  EXPECT_EQ(a.state, -999);
}

TEST(Trrw, ReadsRingWidthSeries) {
  struct Case {
    const char* name;
    std::string text;
    std::string id;
    int firstyear;
    std::vector<float> values;
  };
  const Case cases[] = {
      {"hundredths end with 999",
       "TST01A  1905   120   130   140   150   160\nTST01A  1910   170   999\n",
       "TST01A  ",
       1905,
       {120 * 0.01f, 130 * 0.01f, 140 * 0.01f, 150 * 0.01f, 160 * 0.01f, 170 * 0.01f}},
      {"thousandths end with -9999: two single-precision steps",
       "TST01A  1905   120   130   140   150   160\nTST01A  1910   170 -9999\n",
       "TST01A  ",
       1905,
       {120 * 0.01f * 0.1f, 130 * 0.01f * 0.1f, 140 * 0.01f * 0.1f, 150 * 0.01f * 0.1f, 160 * 0.01f * 0.1f,
        170 * 0.01f * 0.1f}},
      {"lone CR and CRLF line ends, blanks inside fields",
       "TST01A  1905   120   1 3   140   150   160\rTST01A  1910   170   999\r\n",
       "TST01A  ",
       1905,
       {120 * 0.01f, 13 * 0.01f, 140 * 0.01f, 150 * 0.01f, 160 * 0.01f, 170 * 0.01f}},
      {"a '-' in column 8: 7-character identifier, year in columns 8-12",
       "ABCDEFG-1500   100   999\n",
       "ABCDEFG ",
       -1500,
       {100 * 0.01f}},
      {"a '-' in column 7: 6-character identifier, year in columns 7-12",
       "ABCDEF-10003   100   200   999\n",
       "ABCDEF  ",
       -10003,
       {100 * 0.01f, 200 * 0.01f}},
      {"negative years: -13 starts at position 8 of its decade",
       "NEG     -13   100   200   300\nNEG     -10   400   999\n",
       "NEG     ",
       -13,
       {100 * 0.01f, 200 * 0.01f, 300 * 0.01f, 400 * 0.01f}},
      {"a 999 with a value after it on its line is a ring",
       "TST01A  1905   120   999   140   150   160\nTST01A  1910   170 -9999\n",
       "TST01A  ",
       1905,
       {120 * 0.01f * 0.1f, 999 * 0.01f * 0.1f, 140 * 0.01f * 0.1f, 150 * 0.01f * 0.1f, 160 * 0.01f * 0.1f,
        170 * 0.01f * 0.1f}},
      {"a 0 after a 999 is a value, blanks are none",
       "TST01A  1905   120   999     0   150   160\nTST01A  1910   170   999         999\n",
       "TST01A  ",
       1905,
       {120 * 0.01f, 999 * 0.01f, 0.0f, 150 * 0.01f, 160 * 0.01f, 170 * 0.01f}},
      {"a 999 filling its line, the next line going on from the next year, is a ring",
       "TST01A  1905   120   130   140   150   999\nTST01A  1910   170   999\n",
       "TST01A  ",
       1905,
       {120 * 0.01f, 130 * 0.01f, 140 * 0.01f, 150 * 0.01f, 999 * 0.01f, 170 * 0.01f}},
      {"999s padding a line end the series at the first",
       "TST01A  1905   120   130   999   999   999\n",
       "TST01A  ",
       1905,
       {120 * 0.01f, 130 * 0.01f}},
      {"later lines' identifiers and years are ignored",
       "AAA     1908   100   200\nBBB     2000   300   999\n",
       "AAA     ",
       1908,
       {100 * 0.01f, 200 * 0.01f, 300 * 0.01f}},
  };
  for (const Case& c : cases) {
    ReadFile f(c.text);
    Console console;
    TrrwArgs& a = f.next("mr");
    EXPECT_EQ(a.id, c.id) << c.name;
    EXPECT_EQ(a.firstyear, c.firstyear) << c.name;
    ASSERT_EQ(a.n, static_cast<int>(c.values.size())) << c.name;
    for (int k = 1; k <= a.n; ++k) EXPECT_EQ(a.values(k), c.values[static_cast<std::size_t>(k - 1)]) << c.name;
    EXPECT_EQ(a.state, 1) << c.name;
    EXPECT_EQ(f.next("mr").n, -999) << c.name;
    EXPECT_EQ(a.state, -999) << c.name;
    EXPECT_EQ(a.firstyear, c.firstyear) << c.name;
  }
}

// A 999 in the last field of a line is the end marker unless the next line
// goes on with the same series from the next year; that line is then read
// as the next series, or is the end of the file.
TEST(Trrw, A999FillingItsLineEndsTheSeriesBeforeAnotherLine) {
  const std::string first = "TST01A  1905   120   130   140   150   999\n";
  struct Case {
    const char* name;
    std::string next;
    int n;  // of the second call
  };
  const Case cases[] = {
      {"another identifier", "TST01B  1910   170   999\n", 1},
      {"the same identifier from another year", "TST01A  1920   170   999\n", 1},
      {"the end of the file", "", -999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadFile f(first + c.next);
    Console console;
    ASSERT_EQ(f.next("mr").n, 4);
    EXPECT_EQ(f.s.a.values(4), 150 * 0.01f);
    EXPECT_EQ(f.next("mr").n, c.n);
  }
}

// A "-" of the identifier where a widened year field would begin leaves
// that year unreadable: the line is read in the normal layout.
TEST(Trrw, HyphenatedIdentifiersReadInTheNormalLayout) {
  struct Case {
    const char* mode;
    std::string text;
    std::string id;
    int firstyear;
    float first;  // the first value
  };
  const Case cases[] = {
      {"mr", "10ALAN-A1905   120   999\n", "10ALAN-A", 1905, 120 * 0.01f},
      {"mr", "NCFL06-N 905   120   999\n", "NCFL06-N", 905, 120 * 0.01f},
      {"ir", "NCFL-N1900 500  39990  0\n", "NCFL-N  ", 1900, 500 * 0.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ReadFile f(c.text);
    Console console;
    TrrwArgs& a = f.next(c.mode);
    EXPECT_EQ(a.id, c.id);
    EXPECT_EQ(a.firstyear, c.firstyear);
    ASSERT_EQ(a.n, 1);
    EXPECT_EQ(a.values(1), c.first);
    EXPECT_EQ(console.out.str(), "");
  }
}

TEST(Trrw, HeaderLinesAreShownAndTheFirstThreeKept) {
  // The empty line after the first title is passed over, so "Second line of text" becomes title 2.
  // The fourth line is shown on the console but has no place among the three titles.
  ReadFile f(
      "Site one: a long walk\n\nSecond line of text\nThird line of text\nFourth line of text\n"
      "TST01A  1905   120   999\n"
      "\n"
      "TST01B  1905   130   999\n");
  Console console;
  TrrwArgs& a = f.next("mr");
  ASSERT_EQ(a.n, 1);
  EXPECT_EQ(a.titles(1), pad("Site one: a long walk", 100));
  EXPECT_EQ(a.titles(2), pad("Second line of text", 100));
  EXPECT_EQ(a.titles(3), pad("Third line of text", 100));
  EXPECT_EQ(a.title, pad("Site one: a long walk", 100));
  EXPECT_EQ(console.out.str(), "\n title of data:\n " + pad("Site one: a long walk", 100) + "\n " + pad("Second line of text", 100) +
                                   "\n " + pad("Third line of text", 100) + "\n " + pad("Fourth line of text", 100) + "\n");
  // The blank line between series is passed over, not counted as a header.
  console.out.str("");
  EXPECT_EQ(f.next("mr").id, "TST01B  ");
  // title belongs to the latest call and is blank when no header came before the series. The three
  // titles stay as the first series left them.
  EXPECT_EQ(a.title, std::string(100, ' '));
  EXPECT_EQ(a.titles(1), pad("Site one: a long walk", 100));
  EXPECT_EQ(console.out.str(), "");
}

TEST(Trrw, EchoesHeaderLinesToASecondFile) {
  TempDir dir;
  ReadFile f("Site one: a long walk\nSecond line of text\nTST01A  1905   120   999\n");
  // Set before the first read, as the header lines are echoed while they are read.
  f.s.a.echounit = open_write(dir.file("echo.txt"));
  Console console;
  f.next("mr");
  // Closed before the check so that the echoed lines are in the file.
  close_file(f.s.a.echounit);
  EXPECT_EQ(lines_of(dir.read("echo.txt")),
            (std::vector<std::string>{"", "         title of data:", " " + pad("Site one: a long walk", 100),
                                      " " + pad("Second line of text", 100)}));
}

TEST(Trrw, ReadFailures) {
  Console console;
  {
    // The end of the file inside a series drops it.
    ReadFile f("TST01A  1905   120   130\n");
    // Without an end marker the two values can't be told from a broken series, so the result is
    // the same as at the end of the file.
    EXPECT_EQ(f.next("mr").n, -999);
    EXPECT_EQ(f.s.a.state, -999);
  }
  {
    // More than 25 header lines: the 26th is consumed, no values.
    std::string text;
    for (int k = 1; k <= 26; ++k) text += "header line " + std::to_string(k) + "\n";
    ReadFile f(text + "TST01A  1905   120   999\n");
    // A count of 0 with state 1 means a failed read, not the end. As the 26th line is used up, the
    // next call starts at the series and reads it.
    EXPECT_EQ(f.next("mr").n, 0);
    EXPECT_EQ(f.s.a.state, 1);
    EXPECT_EQ(f.next("mr").n, 1);
  }
  {
    // More values than the series may hold.
    ReadFile f("TST01A  1905   120   130   140   999\n");
    // Three values meet room for two: the count is 0, and the state still differs from the end of
    // the file.
    f.s.a.capacity = 2;
    EXPECT_EQ(f.next("mr").n, 0);
    EXPECT_NE(f.s.a.state, -999);
  }
  {
    // An index line that starts with an empty position ends at once.
    ReadFile f("tst1a 19009990  0 500  1\n");
    // The empty position for 1900 ends the series although a value follows it for 1901.
    EXPECT_EQ(f.next("ir").n, 0);
  }
  {
    // Letters in a value field make a header line.
    ReadFile f("TST01A  1905   120   1X0   999\nTST01A  1905   120   999\n");
    // 1X0 is no number, so the first line becomes title 1 and the second line is the series.
    EXPECT_EQ(f.next("mr").n, 1);
    EXPECT_EQ(f.s.a.titles(1).substr(0, 24), "TST01A  1905   120   1X0");
  }
}

TEST(Trrw, ReadsSelfDescribingBlocks) {
  Console console;
  // Puts the # in column 80, behind a title padded to 79 characters.
  std::string hash = pad("Block title", 79) + "#";
  // The line "n  Count" holds no count and is passed over. The layout (5F6.2) cuts the values into
  // fields of six: "   250" has no decimal point, so its last two digits are decimals and it reads
  // as 2.5, while -3.5E1 keeps its own point and gives -35. An ordinary decadal series follows the
  // block.
  ReadFile f(hash + "\n" + "n  Count\n" + count_line(5, 1950, "(5F6.2)") +
             "  1.25   250-3.5E1  4.00    .5\n" + "TST01A  1905   120   999\n");
  TrrwArgs& a = f.next("mr");
  // A block has no identifier of its own. The first 8 characters of its title are used.
  EXPECT_EQ(a.id, "Block ti");
  EXPECT_EQ(a.title, pad(hash, 100));
  EXPECT_EQ(a.firstyear, 1950);
  ASSERT_EQ(a.n, 5);
  const float expected[] = {1.25f, 2.5f, -35.0f, 4.0f, 0.5f};
  for (int k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(a.values(k), expected[k - 1]);
  EXPECT_EQ(f.next("mr").n, 1);
}

TEST(Trrw, BlockFailures) {
  struct Case {
    const char* name;
    std::string text;
    int n;
    const char* message;
    int capacity = MAXYEARS;
  };
  std::string hash = pad("T", 79) + "#\n";
  // A block not read in full gives no values (n = 0), so that the loader
  // fails rather than keep values of an earlier series.
  const Case cases[] = {
      {"no count line before the end", hash + "n  no count here\n", -999, ""},
      {"a value that is not a number", hash + count_line(3, 1950, "(3F5.1)") + "  1.0  abc  3.0\n", 0,
       ">> sbr datar:  error reading data\n"},
      {"the file ends inside the values", hash + count_line(3, 1950, "(F5.1)") + "  1.0\n", 0,
       ">> sbr datar:  unexpected end reading data\n"},
      {"a layout without a field", hash + count_line(3, 1950, "(5X)") + "  1.0\n", 0,
       ">> sbr datar:  error reading data\n"},
      {"more values than the series may hold", hash + count_line(3, 1950, "(3F5.1)") + "  1.0  2.0  3.0\n", 0, "",
       2},
  };
  for (const Case& c : cases) {
    ReadFile f(c.text);
    f.s.a.capacity = c.capacity;
    Console console;
    EXPECT_EQ(f.next("mr").n, c.n) << c.name;
    EXPECT_NE(f.s.a.state, -999) << c.name;
    EXPECT_EQ(console.out.str(), c.message) << c.name;
  }
}

}  // namespace

namespace {

// Every series of a real file read with "mr", written with "mw" and read
// again: the same identifiers, years and values (hundredths become
// thousandths: v x 0.01 against 10v x 0.01 x 0.1, equal to a few units in
// the last place).
TEST(Trrw, RingWidthRoundTrip) {
  TempDir dir;
  dir.copy_data("co021.rwl");
  Console console;
  TextFile* in = open_read(dir.file("co021.rwl"));
  std::FILE* out = open_write(dir.file("copy.rwl"));
  struct Kept {
    std::string id;
    int firstyear;
    std::vector<float> values;
  };
  std::vector<Kept> kept;
  Series s;
  s.a.in = in;
  for (trrw(s.a, "mr"); s.a.state != -999; trrw(s.a, "mr")) {
    ASSERT_GT(s.a.n, 0);
    kept.push_back({s.a.id, s.a.firstyear, std::vector<float>(s.values.begin(), s.values.begin() + s.a.n)});
    TrrwArgs w = s.a;
    w.unit = out;
    w.tag = "copy  ";
    trrw(w, "mw");
  }
  close_file(in);
  close_file(out);
  ASSERT_EQ(kept.size(), 35u);
  Series r;
  r.a.in = open_read(dir.file("copy.rwl"));
  for (const Kept& k : kept) {
    trrw(r.a, "mr");
    ASSERT_EQ(r.a.n, static_cast<int>(k.values.size()));
    EXPECT_EQ(r.a.id, k.id);
    EXPECT_EQ(r.a.firstyear, k.firstyear);
    for (int i = 1; i <= r.a.n; ++i) ASSERT_FLOAT_EQ(r.a.values(i), k.values[static_cast<std::size_t>(i - 1)]);
  }
  trrw(r.a, "mr");
  EXPECT_EQ(r.a.state, -999);
  close_file(r.a.in);
  // Full lines carry the tag.
  EXPECT_EQ(lines_of(dir.read("copy.rwl"))[0].substr(72), "  copy  ");
}

}  // namespace

namespace {

// Long negative years shorten the index identifier; written and read back.
TEST(Trrw, IndexLinesOfLongNegativeYears) {
  struct Case {
    int firstyear;
    std::vector<std::string> starts;  // identifier and year of each line written
    const char* id;                   // as read back
  };
  // Identifier and year share 10 columns, so ABCDEF is cut to the room the year leaves. The three
  // values from -10003 end at -10001, the last position of their decade, and an empty decade from
  // -10000 is added to mark the end.
  const Case cases[] = {
      {-1500, {"ABCDE-1500"}, "ABCDE   "},
      {-10003, {"ABCD-10003", "ABCD-10000"}, "ABCD    "},
      {-1000, {"ABCD -1000"}, "ABCD    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstyear);
    Series s;
    s.set({1.0f, 2.0f, 3.0f}, c.firstyear, "ABCDEF", "crnstd");
    std::vector<std::string> lines = written(s, "iw");
    ASSERT_EQ(lines.size(), c.starts.size());
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].substr(0, 10), c.starts[k]);
      // 10 columns of identifier and year, ten positions of 7, and the tag behind two blanks: 10 +
      // 70 + 8 = 88.
      EXPECT_EQ(lines[k].size(), 88u);
      text += lines[k] + "\n";
    }
    ReadFile f(text);
    Console console;
    TrrwArgs& a = f.next("ir");
    // The shortened identifier is what comes back. The characters cut off in writing are lost.
    EXPECT_EQ(a.id, c.id);
    EXPECT_EQ(a.firstyear, c.firstyear);
    ASSERT_EQ(a.n, 3);
    EXPECT_FLOAT_EQ(a.values(3), 3.0f);
  }
}

}  // namespace
