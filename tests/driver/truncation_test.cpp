// The driver's own truncation of series before a start year or after an end
// year. Expected values by hand: a ring of a series holds its calendar year.
#include <gtest/gtest.h>

#include "driver/selection.h"

namespace {

struct Span {
  int first;
  int last;
};

struct TruncCase {
  const char* name;
  bool before;
  int Y;
  Span input;
  Span expected;
  int totals[2];  // first and last year in row NS+1 afterwards
  int kept;       // what the truncation returns: 0 when nothing is left to keep
};

const TruncCase CASES[] = {
    {"before 1900 cuts 1850-2000 to 1900-2000", true, 1900, {1850, 2000}, {1900, 2000}, {1900, 2000}, 1},
    {"after 1950 cuts 1850-2000 to 1850-1950", false, 1950, {1850, 2000}, {1850, 1950}, {1850, 1950}, 1},
    {"a series starting in the year is not changed", true, 1850, {1850, 2000}, {1850, 2000}, {1850, 2000}, 1},
    {"a series ending in the year is not changed", false, 2000, {1850, 2000}, {1850, 2000}, {1850, 2000}, 1},
    {"20 values left are enough", true, 1981, {1850, 2000}, {1981, 2000}, {1981, 2000}, 1},
    // Years beyond the series: the side that would be cut away changes
    // nothing; the side that would keep nothing leaves the store alone.
    {"before a year before the series changes nothing", true, -2147483647, {1850, 2000}, {1850, 2000},
     {1850, 2000}, 1},
    {"after a year past the series changes nothing", false, 2147483647, {1850, 2000}, {1850, 2000},
     {1850, 2000}, 1},
    {"before the year after the last one keeps nothing", true, 2001, {1850, 2000}, {1850, 2000}, {1850, 2000}, 0},
    {"before the largest year keeps nothing", true, 2147483647, {1850, 2000}, {1850, 2000}, {1850, 2000}, 0},
    {"after the year before the first one keeps nothing", false, 1849, {1850, 2000}, {1850, 2000}, {1850, 2000}, 0},
    {"after the smallest year keeps nothing", false, -2147483647, {1850, 2000}, {1850, 2000}, {1850, 2000}, 0},
};

TEST(TruncationTest, SeriesAreCutToTheYear) {
  for (const TruncCase& c : CASES) {
    SCOPED_TRACE(c.name);
    SeriesStorage storage;
    SeriesSet s = series_store(storage, 300, 3);
    const int n = c.input.last - c.input.first + 1;
    s.NS = 1;
    s.seriesid(1) = "TREE01A ";
    s.yeartable(1, 1) = c.input.first;
    s.yeartable(1, 2) = c.input.last;
    s.yeartable(1, 3) = n;
    s.yeartable(2, 1) = c.input.first;
    s.yeartable(2, 2) = c.input.last;
    s.yeartable(2, 3) = n;
    for (int j = 1; j <= n; ++j) s.ringwidths(j, 1) = static_cast<float>(c.input.first + j - 1);
    EXPECT_EQ(c.before ? truncate_before(s, c.Y) : truncate_after(s, c.Y), c.kept);
    const int m = c.expected.last - c.expected.first + 1;
    EXPECT_EQ(s.yeartable(1, 1), c.expected.first);
    EXPECT_EQ(s.yeartable(1, 2), c.expected.last);
    EXPECT_EQ(s.yeartable(1, 3), m);
    EXPECT_EQ(s.yeartable(2, 1), c.totals[0]);
    EXPECT_EQ(s.yeartable(2, 2), c.totals[1]);
    for (int j = 1; j <= m; ++j) ASSERT_EQ(s.ringwidths(j, 1), c.expected.first + j - 1) << "row " << j;
    for (int j = m + 1; j <= 300; ++j) ASSERT_EQ(s.ringwidths(j, 1), MISSING) << "row " << j;
  }
}

}  // namespace
