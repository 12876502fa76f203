// The spectra file of a data set: its name, the years that count, its rows.
#include "driver/chronpower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/fields.h"
#include "tests/support/program.h"

namespace {

TEST(SpectraTest, FileNames) {
  struct {
    const char* dataname;
    const char* name;
  } cases[] = {
      {"site.rwl", "site_spectra.txt"},
      {"ab cd.rwl", "ab_spectra.txt"},
      {"abcdefghijabcdefghijabcdefghijabcdefghijabcde", "abcdefghijabcdefghijabcdefghijabcdefghij_spectra.txt"},
      {"./data/site.rwl", "./data/site_spectra.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(spectra_name(fmt_a(c.dataname, 50)), c.name) << c.dataname;
}

// 300 years with five or more series, around a gap of 20 thin years that
// are left out: M = 100, frequencies 0 to 0.5 in steps of 0.005.
TEST(SpectraTest, ThreeHundredYearsGiveAHundredLags) {
  static Storage storage;
  storage_init(storage);
  RunState run;
  run.NYR = 320;
  run.opt.fitopt = 8;
  run.opt.rbarwindow = 51;
  run.plotflag = 0;
  for (int j = 1; j <= run.NYR; ++j) {
    const bool thin = j > 150 && j <= 170;
    storage.SSize(j) = thin ? 4 : 12;
    storage.stabchron(j, 1) = thin ? 100.0f : 1.0f + 0.2f * std::sin(0.7f * j);
    storage.stabchron(j, 2) = thin ? 100.0f : 1.0f + 0.1f * std::cos(0.3f * j);
  }
  TempDir dir;
  run.dataname = fmt_a(dir.file("site.rwl"), 50);
  ASSERT_LE(dir.file("site.rwl").size(), 40u);
  dataset_spectra(storage, run);
  auto lines = lines_of(dir.read("site_spectra.txt"));
  ASSERT_EQ(lines.size(), 102u);
  EXPECT_EQ(lines[0], " FREQUENCY   POWER_STD_CRN   POWER_SSF_CRN");
  for (int i = 1; i <= 101; ++i) {
    ASSERT_EQ(lines[i].size(), 39u);
    EXPECT_NEAR(std::stod(lines[i].substr(0, 9)), 0.005 * (i - 1), 1e-6);
  }
  // The thin years (value 100) would dominate every estimate if they counted.
  for (int i = 1; i <= 101; ++i) EXPECT_LT(std::stod(lines[i].substr(9, 14)), 1.0) << lines[i];
  // The first series peaks near 0.7 / (2 pi) = 0.111 cycles per year.
  int peak = 1;
  for (int i = 2; i <= 101; ++i)
    if (std::stod(lines[i].substr(9, 14)) > std::stod(lines[peak].substr(9, 14))) peak = i;
  EXPECT_NEAR(std::stod(lines[peak].substr(0, 9)), 0.7 / (2 * M_PI), 0.006);
}

}  // namespace
