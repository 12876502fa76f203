// Whole runs under the regional curve on real data sets, plotting off.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/program/search.h"
#include "tests/support/program.h"

namespace {

// Refused by the engine (one series), so that plotting is off before the
// data set under test.
const std::string ONE_SERIES =
    "ONE     1900   100   110   120   130   140   150   160   170   180   190\n"
    "ONE     1910   100   110   120   130   140   150   160   170   180   190\n"
    "ONE     1920   100   110   120   130   140   150   160   170   180   190\n"
    "ONE     1930   999\n";

// Data set 1: the pause, then every answer at its default (residuals of
// power-transformed measurements, all series) but the regional curve (-2),
// the same way next, plotting off; the empty answers after it wait at the
// engine's warnings and at the end.
const std::string ANSWERS = "list.lst\n" + std::string(6, '\n') + "-2\n" + std::string(7, '\n') + "2\n" +
                            std::string(30, '\n');

// nv521 (Pearl Peak, bristlecone pine, -2649 to 2002): its signal-free
// iterations rise from iteration 7 on, so the pass is tried again with a
// constant of 0.1 added, and again with 0.2, which converges. The
// signal-free chronology then has a value in every year of five series or
// more (a cycle that settles on a degenerate chronology leaves 0.000 in
// most of them).
TEST(RegionalCurveProgramTest, Nv521RetriesAndKeepsItsSignalFreeChronology) {
  TempDir dir;
  dir.write("one.rwl", ONE_SERIES);
  dir.copy_data("nv521.rwl");
  dir.write("list.lst", "one.rwl\nnv521.rwl\n");
  const ProgramRun run = run_orvalo(dir, ANSWERS, 300);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(count_of(run.output, "\n WARNING: Convergence tests are not monotonic decreasing, Iter:"), 2);
  const std::string constant = "\n Constant added to all measurements to aid convergence:          ";
  for (const char* c : {"0.000\n", "0.100\n", "0.200\n"}) EXPECT_EQ(count_of(run.output, constant + c), 1) << c;
  const auto rows = lines_of(dir.read("nv521_crns_col.txt"));
  ASSERT_EQ(rows.size(), 4652u + 1);
  EXPECT_EQ(rows[0].substr(0, 30), "  Year  SSize  StdCrn  SsfCrn ");
  int checked = 0;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    std::istringstream row(rows[k]);
    int year = 0, ssize = 0;
    double std_crn = 0, ssf_crn = 0;
    ASSERT_TRUE(row >> year >> ssize >> std_crn >> ssf_crn) << rows[k];
    EXPECT_EQ(year, -2649 + static_cast<int>(k) - 1);
    if (ssize < 5) continue;
    ++checked;
    EXPECT_GT(ssf_crn, 0.0005) << rows[k];
  }
  EXPECT_GT(checked, 3000);  // of 4652 years
}

}  // namespace
