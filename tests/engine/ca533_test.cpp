// A whole pass over a real data set (bristlecone pine, California; ITRDB
// ca533) with the options of an ordinary run: the age-dependent spline,
// biweight means, running RBAR over 51 years and the age-dependent spline
// stabilization, plotting off.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/engine_fixture.h"

namespace {

struct Stats {
  double mean = 0, sd = 0;
};

Stats stats_of(Mat<float> m, int col, int from, int to) {
  Stats s;
  const int n = to - from + 1;
  for (int t = from; t <= to; ++t) s.mean += m(t, col) / n;
  for (int t = from; t <= to; ++t) s.sd += (m(t, col) - s.mean) * (m(t, col) - s.mean) / (n - 1);
  s.sd = std::sqrt(s.sd);
  return s;
}

double correlation(Mat<float> a, Mat<float> b, int from, int to) {
  Stats sa = stats_of(a, 1, from, to), sb = stats_of(b, 1, from, to);
  double c = 0;
  for (int t = from; t <= to; ++t) c += (a(t, 1) - sa.mean) * (b(t, 1) - sb.mean);
  return c / (to - from) / (sa.sd * sb.sd);
}

}  // namespace

TEST(Ca533, WholePassGivesPlausibleChronologies) {
  EngineData e;
  load_rwl(e, std::string(ORVALO_TESTDATA) + "/ca533.rwl");
  ASSERT_EQ(e.data.NS, 34);
  e.opt.fitopt = 8;
  e.opt.splinestart = 50;
  e.opt.endflag = 1;
  e.opt.meantype = 2;
  e.opt.rbarwindow = 51;
  e.opt.stabopt = 1;
  TempDir dir;
  PassRun run;
  std::string console;
  do {
    run = run_pass(e, dir, "ca533.rwl", "\n");
    console += run.console;
  } while (e.res.retrycount >= 1 && e.res.retrycount <= 10);
  const int NYR = e.NYR();
  // The sample depth is the number of series covering each year.
  for (int t = 1; t <= NYR; ++t) {
    int year = e.IFY() + t - 1, depth = 0;
    for (int i = 1; i <= e.data.NS; ++i) depth += e.data.yeartable(i, 1) <= year && year <= e.data.yeartable(i, 2);
    ASSERT_EQ(e.res.SSize(t), depth) << "year " << year;
  }
  // Every chronology finite, the signal-free and stabilized ones not
  // negative (the scaled standard chronology is not floored); the final
  // ones centred on 1 over the years with more than five series, alike.
  int firstdeep = 1;
  while (e.res.SSize(firstdeep) < 6) ++firstdeep;
  for (Mat<float> m : {e.res.stdchron, e.res.sfchron, e.res.stabchron, e.res.firststdchron})
    for (int col = 1; col <= 2; ++col)
      for (int t = 1; t <= NYR; ++t) ASSERT_TRUE(std::isfinite(m(t, col))) << "year " << t;
  for (Mat<float> m : {e.res.sfchron, e.res.stabchron})
    for (int t = 1; t <= NYR; ++t) ASSERT_GE(m(t, 1), 0.0f) << "year " << t;
  int alone = 0;
  while (e.res.SSize(alone + 1) == 1) ++alone;
  Stats sf = stats_of(e.res.sfchron, 1, alone + 1, NYR), sd = stats_of(e.res.stdchron, 1, firstdeep, NYR);
  EXPECT_NEAR(sf.mean, 1.0, 1e-3);
  EXPECT_NEAR(sd.mean, 1.0, 1e-3);
  EXPECT_GT(sf.sd, 0.1);
  EXPECT_LT(sf.sd, 1.0);
  EXPECT_GT(correlation(e.res.stdchron, e.res.sfchron, firstdeep, NYR), 0.8);
  EXPECT_GT(correlation(e.res.stabchron, e.res.sfchron, firstdeep, NYR), 0.8);
  // Both running-RBAR tables: a header and a line per year.
  for (const char* name : {"ca533_Std_RBAR.txt", "ca533_Ssf_RBAR.txt"}) {
    std::vector<std::string> lines = lines_of(dir.read(name));
    ASSERT_EQ(static_cast<int>(lines.size()), NYR + 1) << name;
    EXPECT_EQ(lines[0], " YEAR     NC   RBAR1    EPS1   NEFF1   RBAR2    EPS2   NEFF2");
  }
  EXPECT_EQ(console.find("\n Perform standard indices running rbar calculations\n"), 0u);
  EXPECT_NE(console.find("\n\n Perform signal free indices running rbar calculations\n"), std::string::npos);
  EXPECT_EQ(run.log.find("\n DEFAULT AGE-DEPENDENT SPLINE VARIANCE STABILIZATION APPLIED\n"), 0u);
}
