// Selection of series in the store: which series are kept, how they are
// packed, what the freed columns and the totals row hold, and the console
// report. Expected values are worked out by hand from the series' years.
#include "series/censor.h"

#include <gtest/gtest.h>

#include "platform/console.h"

#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

// Runs the selections on a small store and compares the whole result with one worked out by hand.
// A list of these records serves twice: Store turns it into columns before the selection, and the
// same kind of list states what must be left afterwards. The console is bound to strings for the
// length of a case, so reports can be compared as text. The first test goes through the store
// column by column, the second through the printed report.
struct Series {
  const char* id;
  int first;
  int n;
};

// A small store whose ring j of a series holds its calendar year, so that
// every move of a value can be seen.
struct Store {
  SeriesStorage storage;
  SeriesSet s = series_store(storage, 400, 8);

  // Columns count from 1, so NS is raised before its column is written. The last year is first + n
  // - 1: A40 runs from 1800 to 1839. The list must not be empty, or the totals row would keep the
  // starting values 9999 and -9999.
  explicit Store(const std::vector<Series>& list) {
    int first = 9999, last = -9999;
    for (const Series& x : list) {
      ++s.NS;
      s.seriesid(s.NS) = x.id;
      s.yeartable(s.NS, 1) = x.first;
      s.yeartable(s.NS, 2) = x.first + x.n - 1;
      s.yeartable(s.NS, 3) = x.n;
      for (int j = 1; j <= x.n; ++j) s.ringwidths(j, s.NS) = static_cast<float>(x.first + j - 1);
      first = std::min(first, x.first);
      last = std::max(last, x.first + x.n - 1);
    }
    // The totals row sits just behind the last series, so it can be written only once NS is final.
    // For LENGTHS it becomes 1700, 1839, 140.
    s.yeartable(s.NS + 1, 1) = first;
    s.yeartable(s.NS + 1, 2) = last;
    s.yeartable(s.NS + 1, 3) = last - first + 1;
  }
};

struct Output {
  std::istringstream in;
  std::ostringstream out;
  Output() { console_bind(in, out); }
  // Gives the console back to the standard streams before the string streams go, also when a
  // failed ASSERT leaves the test early.
  ~Output() { console_bind(std::cin, std::cout); }
};

struct SelectCase {
  const char* name;
  std::vector<Series> input;
  // Receives the store and returns the count. Checks on a changed year argument are made inside,
  // where the variable lives.
  std::function<int(SeriesSet&)> select;
  int kept;                     // the count returned
  std::vector<Series> expected;  // the store afterwards, in column order
  int totals[3];                // row NS+1 afterwards
};

// The shortest series is also the one ending last: the ends are 1839, 1819 and 1829. Dropping A40
// therefore moves the last year of the totals, and C80 with exactly 80 values shows that the limit
// itself is kept.
const std::vector<Series> LENGTHS = {{"A40", 1800, 40}, {"B120", 1700, 120}, {"C80", 1750, 80}};
const std::vector<Series> STARTS = {{"S1790", 1790, 50}, {"S1800", 1800, 50}, {"S1810", 1810, 50}};

// The cases copy LENGTHS and STARTS during start-up, which runs in the order of definition, so
// both lists must stay above this array.
const SelectCase CASES[] = {
    {"min length 80 keeps the two longer series, packed",
     LENGTHS,
     [](SeriesSet& s) { return cenbyseg(80, s); },
     2,
     {{"B120", 1700, 120}, {"C80", 1750, 80}},
     {1700, 1829, 130}},
    {"min length above every series keeps the store as it was",
     LENGTHS,
     [](SeriesSet& s) { return cenbyseg(121, s); },
     0,
     LENGTHS,
     {1700, 1839, 140}},
    {"max start 1800 keeps a series starting in 1800 and one in 1790",
     STARTS,
     [](SeriesSet& s) {
       // The year is a variable because the selection can change it. Here it comes back as given,
       // since two series qualify.
       int Y = 1800;
       int m = cenbyify(Y, s);
       EXPECT_EQ(Y, 1800);
       return m;
     },
     2,
     {{"S1790", 1790, 50}, {"S1800", 1800, 50}},
     {1790, 1849, 60}},
    {"min start later than every series: year 0, nothing changed",
     STARTS,
     [](SeriesSet& s) {
       // One year past the latest start, 1810, so no series can qualify.
       int Y = 1811;
       int m = cenayify(Y, s);
       EXPECT_EQ(Y, 0);
       return m;
     },
     0,
     STARTS,
     {1790, 1859, 70}},
    {"min start 1800 keeps the later two",
     STARTS,
     [](SeriesSet& s) {
       int Y = 1800;
       return cenayify(Y, s);
     },
     2,
     {{"S1800", 1800, 50}, {"S1810", 1810, 50}},
     {1800, 1859, 60}},
    {"max start year 0 that selects a series is told by its count",
     {{"BC", -10, 30}, {"AD", 5, 30}},
     [](SeriesSet& s) {
       // Zero is a real year here as well as the value cenayify leaves when nothing fits, so Y
       // alone could not tell the two apart. BC has 30 values from -10 and ends in 19, with year 0
       // counted like the others.
       int Y = 0;
       int m = cenbyify(Y, s);
       EXPECT_EQ(Y, 0);
       return m;
     },
     1,
     {{"BC", -10, 30}},
     {-10, 19, 30}},
    {"common period 1900-1950 cuts a series 1850-2000 to 51 values",
     {{"LONG", 1850, 151}, {"LATE", 1920, 50}},
     [](SeriesSet& s) { return cenbycom(1900, 1950, s); },
     1,
     {{"LONG", 1900, 51}},
     {1900, 1950, 51}},
    {"common period ending before it starts selects nothing",
     {{"LONG", 1850, 151}},
     [](SeriesSet& s) { return cenbycom(1950, 1900, s); },
     0,
     {{"LONG", 1850, 151}},
     {1850, 2000, 151}},
};

TEST(CensorTest, SelectionsPackTheKeptSeriesAndFreeTheRest) {
  for (const SelectCase& c : CASES) {
    SCOPED_TRACE(c.name);
    Store st(c.input);
    Output out;
    // Both sizes are taken before the selection, which overwrites NS and the totals row. They tell
    // how far old values may reach: for LENGTHS 3 columns of 140 rings.
    const int formerNS = st.s.NS;
    const int S = st.s.yeartable(formerNS + 1, 2) - st.s.yeartable(formerNS + 1, 1) + 1;
    EXPECT_EQ(c.select(st.s), c.kept);
    // This has to stop the test, because the loop below indexes the expected list by NS. When
    // nothing is selected NS keeps its old value, so that case lists its full input.
    ASSERT_EQ(st.s.NS, static_cast<int>(c.expected.size()));
    for (int k = 1; k <= st.s.NS; ++k) {
      const Series& e = c.expected[k - 1];
      EXPECT_EQ(st.s.seriesid(k), e.id);
      EXPECT_EQ(st.s.yeartable(k, 1), e.first);
      EXPECT_EQ(st.s.yeartable(k, 2), e.first + e.n - 1);
      EXPECT_EQ(st.s.yeartable(k, 3), e.n);
      // Whole years of this size are exact in a float, so plain equality is enough. In the common
      // period case ring 1 of LONG must hold 1900, which shows that its values moved up by 50
      // places.
      for (int j = 1; j <= e.n; ++j) ASSERT_EQ(st.s.ringwidths(j, k), e.first + j - 1) << "series " << k;
      for (int j = e.n + 1; j <= S; ++j) ASSERT_EQ(st.s.ringwidths(j, k), MISSING) << "series " << k;
    }
    for (int k = st.s.NS + 1; k <= formerNS; ++k) {
      EXPECT_EQ(st.s.seriesid(k), "        ");
      for (int j = 1; j <= S; ++j) ASSERT_EQ(st.s.ringwidths(j, k), MISSING) << "freed column " << k;
    }
    // With 3 series cut to 2, the totals move from row 4 to row 3, which held a series before.
    for (int c3 = 1; c3 <= 3; ++c3) EXPECT_EQ(st.s.yeartable(st.s.NS + 1, c3), c.totals[c3 - 1]);
    if (c.kept == 0) {
      EXPECT_EQ(out.out.str(), "");
    }
  }
}

TEST(CensorTest, ReportLines) {
  const std::string header = "\n" + std::string(29, ' ') + "    NS   IFY   ILY   NYR\n";
  struct ReportCase {
    std::vector<Series> input;
    std::function<void(SeriesSet&)> select;
    std::string console;
  };
  // The shortening is the old span less the new one: 140 - 130 and 70 - 60 give 10, and 151 - 51
  // gives 100. A maximum start of 1810 still admits all three series of STARTS, so their span of
  // 70 stays.
  const ReportCase cases[] = {
      {LENGTHS, [](SeriesSet& s) { cenbyseg(80, s); },
       "\n Total chronology length shortened:     10  years\n" + header +
           " Min segment length series:       2  1700  1829   130  Years total time span\n"},
      {STARTS, [](SeriesSet& s) { int Y = 1800; cenayify(Y, s); },
       "        1859        1800          60\n\n Total chronology length shortened:     10  years\n" + header +
           " Min starting year series:        2  1800  1859    60  Years total time span\n"},
      // No shortening line when the span stays.
      {STARTS, [](SeriesSet& s) { int Y = 1810; cenbyify(Y, s); },
       header + " Max starting year series:        3  1790  1859    70  Years total time span\n"},
      // The common period always reports the shortening, under cenbyify's label.
      {{{"LONG", 1850, 151}}, [](SeriesSet& s) { cenbycom(1900, 1950, s); },
       "\n Total chronology length shortened:    100  years\n" + header +
           " Max starting year series:        1  1900  1950    51  Years total time span\n"},
  };
  for (const ReportCase& c : cases) {
    Store st(c.input);
    Output out;
    c.select(st.s);
    EXPECT_EQ(out.out.str(), c.console);
  }
}

}  // namespace
