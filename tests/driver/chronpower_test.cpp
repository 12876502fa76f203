// The spectra file of a data set: its name, the years that count, its rows.
#include "driver/chronpower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/fields.h"
#include "tests/support/program.h"

namespace {

// One store for the tests of this file (its matrices are at the limits).
Storage& storage_at_limits() {
  static Storage storage;
  static const bool ready = (storage_init(storage), true);
  (void)ready;
  return storage;
}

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
  Storage& storage = storage_at_limits();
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

// The maximum lag is a third of the qualifying years up to 1000 of them and
// a fifth above; code 0 names the raw and adjusted chronologies; without an
// RBAR window the stabilized chronologies were never formed (all zero here)
// and the standard and signal-free chronologies stand in for them.
TEST(SpectraTest, LagsHeaderAndChronologiesUsed) {
  struct Case {
    int years;
    int fitopt;
    int rbarwindow;
    int M;
    const char* header;
  } cases[] = {
      {1000, 8, 51, 333, " FREQUENCY   POWER_STD_CRN   POWER_SSF_CRN"},
      {1001, 8, 51, 200, " FREQUENCY   POWER_STD_CRN   POWER_SSF_CRN"},
      {300, 0, 51, 100, " FREQUENCY   POWER_RAW_CRN   POWER_ADJ_CRN"},
      {300, 8, 0, 100, " FREQUENCY   POWER_STD_CRN   POWER_SSF_CRN"},
  };
  Storage& storage = storage_at_limits();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.years) + " years, code " + std::to_string(c.fitopt) + ", window " +
                 std::to_string(c.rbarwindow));
    RunState run;
    run.NYR = c.years;
    run.opt.fitopt = c.fitopt;
    run.opt.rbarwindow = c.rbarwindow;
    run.plotflag = 0;
    const float formed = c.rbarwindow > 0 ? 1.0f : 0.0f;
    for (int j = 1; j <= c.years; ++j) {
      storage.SSize(j) = 5;
      const float wave = 0.2f * std::sin(0.7f * j);
      storage.stabchron(j, 1) = storage.stabchron(j, 2) = formed * (1.0f + wave);
      storage.firststdchron(j, 1) = storage.sfchron(j, 1) = (1.0f - formed) * (1.0f + wave);
    }
    TempDir dir;
    run.dataname = fmt_a(dir.file("site.rwl"), 50);
    dataset_spectra(storage, run);
    auto lines = lines_of(dir.read("site_spectra.txt"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.M) + 2);
    EXPECT_EQ(lines[0], c.header);
    EXPECT_NEAR(std::stod(lines[2].substr(0, 9)), 0.5 / c.M, 6e-6);
    EXPECT_NEAR(std::stod(lines.back().substr(0, 9)), 0.5, 1e-6);
    // A sine of 0.2 has variance 0.02: the spectrum of what was used is not
    // all zero.
    double most = 0.0;
    for (std::size_t i = 1; i < lines.size(); ++i) most = std::max(most, std::stod(lines[i].substr(9, 14)));
    EXPECT_GT(most, 0.01);
  }
}

}  // namespace
