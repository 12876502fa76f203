// The censored-data file: its name for every selection code, and its
// content (stamped titles, series in thousandths with the code's tag).
// Expected lines are laid out by hand from the decadal ring-width format.
#include "series/savcen.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "platform/console.h"
#include "platform/fields.h"
#include "tests/support/program.h"

namespace {

struct NameCase {
  char code;
  int p1;
  int p2;
  const char* dataname;
  const char* expected;
};

TEST(SavcenTest, FileNames) {
  const NameCase cases[] = {
      {'2', 5, 0, "site.rwl", "site_mnsl= 5.txt"},
      {'2', 150, 0, "site.rwl", "site_mnsl=150.txt"},
      {'5', 1900, 0, "site.rwl", "site_trunb=1900.txt"},
      {'6', 1950, 0, "a.b.rwl_long_extension", "a_truna=1950.txt"},
      {'3', 1800, 0, "site.rwl", "site_mxsy=1800.txt"},
      {'4', 950, 0, "site.rwl", "site_mnsy= 950.txt"},
      {'7', 1900, 1950, "site", "site_comm=1900-1950.txt"},
      {'7', 850, 1950, "site", "site_comm= 850-1950.txt"},
      // Values too wide for their field keep all their digits.
      {'5', -150, 0, "site.rwl", "site_trunb=-150.txt"},
      {'3', 12345, 0, "site.rwl", "site_mxsy=12345.txt"},
      // The stem of the last path component; trailing blanks dropped.
      {'2', 30, 0, "../data.v2/site.rwl                               ", "../data.v2/site_mnsl=30.txt"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(censored_name(c.code, c.p1, c.p2, c.dataname), c.expected) << c.dataname;
}

TEST(SavcenTest, WritesStampedTitlesAndTheSeries) {
  TempDir dir;
  SeriesStorage storage;
  SeriesSet s = series_store(storage, 50, 4);
  s.titles(1) = fmt_a("Site title line one", 100);
  s.titles(2) = fmt_a("Second line", 100);
  // A third title shorter than 100 characters is padded.
  s.titles(3) = "Third";
  s.NS = 2;
  s.seriesid(1) = "AB01    ";
  s.yeartable(1, 1) = 1905;
  s.yeartable(1, 2) = 1906;
  s.yeartable(1, 3) = 2;
  s.ringwidths(1, 1) = 1.2f;
  s.ringwidths(2, 1) = 0.999f;  // 999 thousandths are written as 1000
  s.seriesid(2) = "AB02    ";
  s.yeartable(2, 1) = 1900;
  s.yeartable(2, 2) = 1909;
  s.yeartable(2, 3) = 10;
  for (int j = 1; j <= 10; ++j) s.ringwidths(j, 2) = 0.01f * j;
  std::istringstream in;
  std::ostringstream out;
  console_bind(in, out);
  savcen('2', 10, 0, s, dir.file("site.rwl"));
  console_bind(std::cin, std::cout);

  const std::string name = dir.file("site_mnsl=10.txt");
  EXPECT_EQ(out.str(), "\n File for censored data created: " + (name.size() < 80 ? fmt_a(name, 80) : name) + "\n");
  const auto lines = lines_of(dir.read("site_mnsl=10.txt"));
  ASSERT_EQ(lines.size(), 6u);
  const char* const titles[] = {"Site title line one", "Second line", "Third"};
  for (int k = 0; k < 3; ++k) {
    const std::string stamped = fmt_a(titles[k], 84) + "MNSL" + std::string(12, ' ');
    EXPECT_EQ(lines[k], stamped);
    EXPECT_EQ(s.titles(k + 1), stamped);
  }
  EXPECT_EQ(lines[3], "AB01    1905  1200  1000 -9999");
  EXPECT_EQ(lines[4], "AB02    1900    10    20    30    40    50    60    70    80    90   100  mnsl  ");
  EXPECT_EQ(lines[5], "AB02    1910 -9999");
}

}  // namespace
