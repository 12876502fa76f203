// The preparation of an engine pass: the measurements rebuilt from the saved
// ones plus the added constant, the curve floors, the last years, and the
// report of the constant on a first pass and on a retry; what follows a
// pass (another regional curve, a retry, the end of the passes); the offer
// of another curve fit.
#include "driver/passes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/console.h"
#include "platform/files.h"
#include "tests/support/program.h"

namespace {

// Two series of 3 and 2 rings in a store of 5 rows and 4 columns.
struct Pass {
  TempDir dir;
  std::ostringstream out;
  std::istringstream in;
  SeriesStorage series;
  std::vector<float> saved = std::vector<float>(20, MISSING);
  std::vector<float> floors = std::vector<float>(4, 0.0f);
  std::vector<int> pith = std::vector<int>(4, 0);
  Storage s;
  RunState run;
  Pass() {
    console_bind(in, out);
    s.store = series_store(series, 5, 4);
    s.savedwidths = Mat<float>{saved.data(), 5, 4};
    s.curvefloor = Vec<float>{floors.data(), 4};
    s.pithoffset = Vec<int>{pith.data(), 4};
    SeriesSet& d = s.store;
    d.NS = 2;
    const int years[3][2] = {{1900, 1902}, {1901, 1902}, {1900, 1902}};
    for (int i = 1; i <= 3; ++i) {
      d.yeartable(i, 1) = years[i - 1][0];
      d.yeartable(i, 2) = years[i - 1][1];
      d.yeartable(i, 3) = 0;
    }
    const float values[] = {1.0f, 2.0f, 0.5f};
    for (int r = 1; r <= 3; ++r) s.savedwidths(r, 1) = values[r - 1];
    for (int r = 1; r <= 2; ++r) s.savedwidths(r, 2) = 0.25f * static_cast<float>(r);
    d.ringwidths(3, 2) = 7.0f;  // after the series' last ring: not touched
    run.outlog = open_write(dir.file("log.txt"));
  }
  ~Pass() { console_bind(std::cin, std::cout); }
  std::vector<std::string> log() {
    close_file(run.outlog);
    return lines_of(dir.read("log.txt"));
  }
};

TEST(PassesTest, FirstPassRebuildsAndReports) {
  Pass p;
  prepare_pass(p.s, p.run, 0.0f);
  const SeriesSet& d = p.s.store;
  EXPECT_FLOAT_EQ(d.ringwidths(2, 1), 2.0f);
  EXPECT_FLOAT_EQ(d.ringwidths(2, 2), 0.5f);
  EXPECT_FLOAT_EQ(d.ringwidths(3, 2), 7.0f);
  EXPECT_FLOAT_EQ(p.s.curvefloor(1), 0.02f);
  EXPECT_FLOAT_EQ(p.s.curvefloor(2), 0.02f);
  EXPECT_EQ(d.yeartable(1, 3), 1902);
  EXPECT_EQ(d.yeartable(2, 3), 1902);
  EXPECT_EQ(d.yeartable(3, 3), 0);  // the totals row is the engine's
  EXPECT_EQ(p.out.str(), "\n Constant added to all measurements to aid convergence:          0.000\n"
                         "\n Okay, let us begin:\n");
  EXPECT_EQ(p.log(), (std::vector<std::string>{"", " CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE:          0.000"}));
}

// A third pass: 0.2 added to the saved values, not to the last pass's.
TEST(PassesTest, RetryAddsTheConstantToTheSavedValues) {
  Pass p;
  p.run.retrycount = 2;
  prepare_pass(p.s, p.run, 0.2f);
  prepare_pass(p.s, p.run, 0.2f);
  EXPECT_FLOAT_EQ(p.s.store.ringwidths(1, 1), 1.2f);
  EXPECT_FLOAT_EQ(p.s.store.ringwidths(3, 1), 0.7f);
  EXPECT_FLOAT_EQ(p.s.store.ringwidths(1, 2), 0.45f);
  const std::string line = " Constant added to all measurements to aid convergence:          0.200\n";
  EXPECT_EQ(p.out.str(), line + line);
  EXPECT_EQ(p.log()[0], " CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE:          0.200");
}

// With the power transformation the log says so once per first pass, and
// gives the mean power on every pass; each series keeps its range.
TEST(PassesTest, PowerTransformationLines) {
  Pass p;
  p.run.powerflag = 1;
  prepare_pass(p.s, p.run, 0.0f);
  p.run.retrycount = 1;
  prepare_pass(p.s, p.run, 0.1f);
  EXPECT_FLOAT_EQ(p.s.store.ringwidths(2, 1), 2.1f);
  EXPECT_FLOAT_EQ(p.s.store.ringwidths(3, 1), 0.6f);
  const auto log = p.log();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0], "");
  EXPECT_EQ(log[1], " THE SERIES HAVE HAD ADAPTIVE POWER TRANSFORMATIONS APPLIED");
  EXPECT_EQ(log[2], "");
  EXPECT_EQ(log[3], " CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE:          0.000");
  EXPECT_EQ(log[4].substr(0, 62), std::string(" THE MEAN ADAPTIVE POWER TRANSFORM POWER APPLIED IS: ").append(9, ' '));
  EXPECT_EQ(log[5], " CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE:          0.100");
  EXPECT_EQ(log[6].substr(0, 62), log[4].substr(0, 62));
}

struct RerunCase {
  int plotflag;
  const char* answers;
  bool rerun;
};

// Only the single letter y or Y is a rerun: it is reported, the
// stabilization and spline end go back, and the curve-fit menu runs again.
TEST(PassesTest, AnotherCurveFit) {
  const RerunCase cases[] = {{1, "y\n6\n", true}, {1, "Y\n6\n", true}, {1, "yes\n", false},
                             {1, "\n", false},     {1, " y\n", false},   {0, "", false}};
  const std::string stars = " " + std::string(50, '*');
  for (const RerunCase& c : cases) {
    Pass p;
    p.in.str(c.answers);
    p.run.plotflag = c.plotflag;
    p.run.datasetno = 2;
    p.run.retrycount = 11;
    p.run.opt.stabopt = 30;
    p.run.opt.savedendflag = 1;
    EXPECT_EQ(another_fit(p.run, p.s, 100), c.rerun) << c.answers;
    const std::string out = p.out.str();
    EXPECT_EQ(out.find("Want to try a different curve fit option? y/<n>") != std::string::npos, c.plotflag == 1);
    const auto log = p.log();
    if (!c.rerun) {
      // The question between its two lines of stars, each after an empty line.
      std::string question = " Want to try a different curve fit option? y/<n>";
      question.resize(49, ' ');
      if (c.plotflag == 1) { EXPECT_EQ(out, "\n" + stars + "\n\n" + question + "==> \n" + stars + "\n") << c.answers; }
      EXPECT_EQ(p.run.opt.stabopt, 30);
      EXPECT_TRUE(log.empty());
      continue;
    }
    EXPECT_NE(out.find("\n Signal free curve fit option changed for data set:   2\n"), std::string::npos);
    EXPECT_EQ(p.run.opt.fitopt, 6);
    EXPECT_EQ(p.run.opt.stabopt, 1);
    EXPECT_EQ(p.run.opt.endflag, 1);
    EXPECT_EQ(p.run.retrycount, 0);
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[1], stars);
    EXPECT_EQ(log[3], " SIGNAL FREE CURVE FIT OPTION CHANGED FOR DATA SET:   2");
    EXPECT_EQ(log[5], stars);
  }
}

struct NextCase {
  int rcsagain;    // as the engine returned them
  int retrycount;
  const char* answers;
  bool another;    // another pass follows
  int fitopt;      // the code of the next pass, or the restored one
  int rcsflag;
  int retryafter;
  bool options;    // the options section ran (the log has its report)
};

// After a pass the engine's call for another regional curve comes first: a
// new first pass with the sub-menu's choice, or, after a non-number there,
// with the general menu's and its options section. Otherwise a retry keeps
// the code the engine left (6 for 0), and the end restores the code the
// last pass was called with.
TEST(PassesTest, WhatFollowsAPass) {
  const NextCase cases[] = {
      {1, 3, "-4\n31\n", true, -4, 1, 0, false},
      {1, 0, "1\n", true, 1, 1, 0, false},
      {1, 0, "x\n8\n\n\n", true, 8, 0, 0, true},
      {1, 0, "x\n-2\nx\n-2\n-5\n\n", true, -5, 1, 0, false},
      {0, 4, "", true, 6, 0, 4, false},
      {0, 0, "", false, 0, 0, 0, false},
      {0, 11, "", false, 0, 0, 11, false},
  };
  for (const NextCase& c : cases) {
    Pass p;
    p.in.str(c.answers);
    p.run.datasetno = 2;
    p.run.rcsflag = c.rcsagain;
    p.run.rcsagain = c.rcsagain;
    p.run.retrycount = c.retrycount;
    p.run.opt.fitopt = 6;  // as the engine left it, called with 0
    EXPECT_EQ(next_pass(p.run, p.s, 0), c.another) << c.answers;
    EXPECT_EQ(p.run.opt.fitopt, c.fitopt) << c.answers;
    EXPECT_EQ(p.run.rcsflag, c.rcsflag) << c.answers;
    EXPECT_EQ(p.run.rcsagain, c.rcsflag) << c.answers;  // left as returned unless the regional curve was left
    EXPECT_EQ(p.run.retrycount, c.retryafter) << c.answers;
    const std::string out = p.out.str();
    EXPECT_EQ(out.find("Use a pith offset file?"), std::string::npos) << c.answers;
    const auto log = p.log();
    EXPECT_EQ(log.size() > 2 && log[1] == " CURVE FIT OPTION AT THE BEGINNING:", c.options) << c.answers;
    if (!c.options) {
      EXPECT_TRUE(log.empty()) << c.answers;
    }
  }
}

}  // namespace
