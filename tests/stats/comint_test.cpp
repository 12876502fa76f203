// The optimum common interval and its boxed console report. The expected
// intervals are hand computations, checked against a search over every
// pair of years (the product of years and covering series).
#include "stats/comint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "tests/stats/views.h"

namespace {

// The last year is first + length - 1, so {1950, 100} runs to 2049.
struct Series {
  const char* id;
  int first, length;
};

// Splits the rows into the parallel arrays comint takes and returns the console text it wrote. The
// ids are passed as a pointer to the vector's storage, so that vector has to stay unchanged until
// the call ends.
std::string report(const std::vector<Series>& list) {
  std::vector<int> first, length;
  std::vector<std::string> ids;
  for (const Series& s : list) {
    first.push_back(s.first);
    length.push_back(s.length);
    ids.push_back(s.id);
  }
  const int n = static_cast<int>(list.size());
  CapturedConsole con;
  comint(3000, view(first), Vec<std::string>{ids.data(), n}, view(length), n);
  return con.out.str();
}

// The report's texts start with a blank of their own, so 19 blanks here put their asterisks under
// the box line, which starts after 20.
const std::string IND(19, ' ');
const std::string STARS = std::string(20, ' ') + std::string(42, '*');

// The documented example, line by line: three candidates give 100 values
// each (1900-1999 alone, 1950-2049 alone, 1950-1999 with both); the first
// visited, with the latest end, wins.
TEST(ComintTest, ReportOfTwoOverlappingSeries) {
  const std::string expected = "\n" + STARS + "\n" +
                               IND + " **  Time span of chronology:  1900 to 2049\n" +
                               IND + " **  length =               :           150\n" +
                               IND + " **  Number of series in chronology:      2\n" +
                               IND + " **  Optimum common interval:  1950 to 2049\n" +
                               IND + " **  Number of years included:          100\n" +
                               IND + " **  Number of Series included:           1\n" +
                               IND + " **  Number of rings:                   100\n" +
                               IND + " **  Length of longest Series:          100\n" +
                               IND + " **  Length of shortest Series:         100\n" +
                               STARS + "\n";
  const std::string got = report({{"OLD", 1900, 100}, {"NEW", 1950, 100}});
  EXPECT_EQ(got, expected);
  std::istringstream lines(got);
  std::string line;
  // The report opens with a newline, so this drops an empty line that would fail the width check;
  // a boxed line has 20 blanks and 42 characters.
  std::getline(lines, line);
  while (std::getline(lines, line)) EXPECT_EQ(line.size(), 62u) << line;
}

// rings is years times count (61 x 3 = 183), while longest and shortest range over the whole
// input, including series that do not cover the interval.
struct IntervalCase {
  const char* name;
  std::vector<Series> series;
  const char* interval;  // the report's lines 5 to 10, numbers only
  int years, count, rings, longest, shortest;
};

// In the last case B, C and D cover 1860-1920. B and D alone give 81 x 2 = 162 over 1850-1930, and
// adding E gives 40 x 4 = 160, both below 183. In the second case year 0 counts: -50 + 120 - 1 =
// 69.
const IntervalCase CASES[] = {
    {"a single series is its own interval", {{"ONLY", 1700, 250}}, " 1700 to 1949", 250, 1, 250, 250, 250},
    {"series with the same years are all included",
     {{"S1", -50, 120}, {"S2", -50, 120}, {"S3", -50, 120}},
     "  -50 to   69", 120, 3, 360, 120, 120},
    {"three of five series over 1860-1920",
     {{"A", 1800, 100}, {"B", 1850, 100}, {"C", 1860, 61}, {"D", 1840, 91}, {"E", 1880, 40}},
     " 1860 to 1920", 61, 3, 183, 100, 40},
};

TEST(ComintTest, OptimumIntervals) {
  for (const IntervalCase& c : CASES) {
    const std::string got = report(c.series);
    // The closing newline stops a number from matching as the start of a longer one.
    auto has = [&](const std::string& text, const std::string& numbers) {
      EXPECT_NE(got.find(IND + text + numbers + "\n"), std::string::npos) << c.name << ": " << text << numbers;
    };
    has(" **  Optimum common interval: ", c.interval);
    // Each field width makes up for its label's length: 31 + 12, 36 + 7 and 32 + 11 all give 43
    // characters after the indent.
    has(" **  Number of years included: ", fmt_i(c.years, 12));
    has(" **  Number of Series included:     ", fmt_i(c.count, 7));
    has(" **  Number of rings:               ", fmt_i(c.rings, 7));
    has(" **  Length of longest Series: ", fmt_i(c.longest, 12));
    has(" **  Length of shortest Series: ", fmt_i(c.shortest, 11));
  }
}

// Both extremes occur twice, and the count of 1 shows that values beyond it are not read: 4, not
// 9.
TEST(ComintTest, MinimumAndMaximum) {
  std::vector<int> v = {4, -2, 9, -2, 9, 0};
  EXPECT_EQ(minimum(view(v), 6), -2);
  EXPECT_EQ(maximum(view(v), 6), 9);
  EXPECT_EQ(maximum(view(v), 1), 4);
}

// The statement runs in a child process, whose stderr is matched, so the console is redirected
// inside it.
TEST(ComintTest, MoreSeriesThanItsStorageEndTheRun) {
  std::vector<int> first(6001, 1900), length(6001, 10);
  std::vector<std::string> ids(6001, "X");
  EXPECT_EXIT(
      {
        console_to_stderr();
        comint(6001, view(first), Vec<std::string>{ids.data(), 6001}, view(length), 6001);
      },
      testing::ExitedWithCode(1),
      "\n                    >> file contains more than program limit of6000 series\n too many series for subroutine Commint");
}

}  // namespace
