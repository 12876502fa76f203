// Whole engine passes over small synthetic data sets with plotting off,
// whose results are known without the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/sigfree.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Six series from 1901 (so no year is thin at the start) of 60 to 100 rings.
void six_wavy_series(EngineData& e) {
  for (int i = 1; i <= 6; ++i) e.add_series('S' + std::to_string(i), 1901, wavy(50 + 10 * i, i));
  e.finish();
}

float mean_of(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0f) / v.size(); }

// The arithmetic mean per year of each series' values through `f`.
std::vector<float> yearly_mean(EngineData& e, float (*f)(float x, float seriesmean)) {
  std::vector<float> sum(static_cast<std::size_t>(e.NYR()), 0.0f), count(sum.size(), 0.0f);
  for (const std::vector<float>& s : e.saved) {
    int o = 0;  // every series starts in the first year here
    for (std::size_t j = 0; j < s.size(); ++j) {
      sum[o + j] += f(s[j], mean_of(s));
      count[o + j] += 1;
    }
  }
  for (std::size_t t = 0; t < sum.size(); ++t) sum[t] /= count[t];
  return sum;
}

// The text in columns 1 to 66, the number right-aligned in 67 to 69.
std::string at_column_text(const std::string& text, int k) {
  std::string n = std::to_string(k);
  return text + std::string(66 - text.size() + 3 - n.size(), ' ') + n;
}

bool all_finite(Mat<float> m, int col, int n) {
  for (int t = 1; t <= n; ++t)
    if (!std::isfinite(m(t, col))) return false;
  return true;
}

}  // namespace

TEST(Sigfree, MeanLineIndicesAreMeasurementsOverTheirMean) {
  EngineData e;
  six_wavy_series(e);
  e.opt.fitopt = 6;
  e.opt.meantype = 1;
  TempDir dir;
  PassRun run = run_pass(e, dir);
  std::vector<float> expected = yearly_mean(e, [](float x, float m) { return x / m; });
  for (int t = 1; t <= e.NYR(); ++t) {
    ASSERT_NEAR(e.res.firststdchron(t, 1), expected[t - 1], 2e-6) << "year " << t;
    EXPECT_EQ(e.res.SSize(t), t <= 60 ? 6 : 6 - (t - 51) / 10) << "year " << t;
  }
  // The mean line of the rescaled signal-free series is the series mean
  // again: the chronology does not change and the cycle ends at once.
  EXPECT_EQ(e.res.sfiter, 1);
  EXPECT_EQ(e.res.retrycount, 0);
  EXPECT_NE(run.console.find("\n Final iteration with convergence (<0.0001 change):  1\n"), std::string::npos);
  EXPECT_NE(run.log.find("\n FINAL ITERATION WITH CONVERGENCE (<0.0001 CHANGE):  1\n"), std::string::npos);
  // The final chronologies stand on 1 over the test years.
  float stdmean = 0, sfmean = 0;
  for (int t = 1; t <= e.NYR(); ++t) stdmean += e.res.stdchron(t, 1) / e.NYR(), sfmean += e.res.sfchron(t, 1) / e.NYR();
  EXPECT_NEAR(stdmean, 1.0f, 1e-5);
  EXPECT_NEAR(sfmean, 1.0f, 1e-5);
  // Without an RBAR window: no RBAR tables, no stabilized chronologies.
  EXPECT_FALSE(dir.exists("site_Std_RBAR.txt"));
  EXPECT_FALSE(dir.exists("site_Ssf_RBAR.txt"));
  EXPECT_EQ(run.console.find("rbar calculations"), std::string::npos);
  EXPECT_TRUE(std::all_of(e.stab.begin(), e.stab.end(), [](float v) { return v == 0.0f; }));
}

TEST(Sigfree, NoDetrendingMeansTheMeasurementsThemselves) {
  EngineData e;
  six_wavy_series(e);
  e.opt.fitopt = 0;
  e.opt.meantype = 1;
  TempDir dir;
  run_pass(e, dir);
  std::vector<float> expected = yearly_mean(e, [](float x, float) { return x; });
  for (int t = 1; t <= e.NYR(); ++t) ASSERT_NEAR(e.res.firststdchron(t, 1), expected[t - 1], 2e-6) << "year " << t;
  EXPECT_EQ(e.opt.fitopt, 6);  // the cycle fitted the mean line
  EXPECT_FALSE(dir.exists("site_STD_RAW_Ratios.txt"));
  // The curve file holds the mean line of each series.
  std::vector<Record> curves = records_of(dir.read("site_STD_RAW_Curves.txt"));
  ASSERT_EQ(curves.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    long mean = std::lround(mean_of(e.saved[i]) * 1000);
    for (long v : curves[i].values) ASSERT_NEAR(v, mean, 1) << "series " << i + 1;
  }
}

TEST(Sigfree, SeriesTooShortForItsSplineTakesItsMeanLine) {
  // Three rings cannot carry a spline: the series is divided by its own
  // mean, in the initial fit and in every iteration, and the log names it
  // once.
  EngineData e;
  const std::vector<float> shortseries{0.8f, 1.4f, 1.1f};
  for (int i = 1; i <= 6; ++i) e.add_series('S' + std::to_string(i), 1901, wavy(50 + 10 * i, i));
  e.add_series("SHORT", 1930, shortseries);
  e.finish();
  e.opt.fitopt = 8;
  TempDir dir;
  PassRun run = run_pass(e, dir);
  ASSERT_GE(e.res.sfiter, 1);
  const float mean = (0.8f + 1.4f + 1.1f) / 3.0f;
  for (const char* name : {"site_STD_RAW_Ratios.txt", "site_SSF_RAW_Ratios.txt"}) {
    std::vector<Record> ratios = records_of(dir.read(name));
    ASSERT_EQ(ratios.size(), 7u) << name;
    EXPECT_EQ(ratios[6].id, "SHORT   ");
    ASSERT_EQ(ratios[6].values.size(), 3u) << name;
    for (int j = 0; j < 3; ++j) EXPECT_EQ(ratios[6].values[j], std::lround(1000 * shortseries[j] / mean)) << name;
  }
  std::vector<std::string> lines = lines_of(run.log);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       " SERIES SHORT   : NO SPLINE CAN BE FITTED TO ITS    3 RINGS, THE MEAN LINE (OPT 6) IS USED"),
            1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("SPLINE") != l.npos; }),
            1);  // no other series
}

TEST(Sigfree, SeriesNamedInTheLogComeInSeriesOrder) {
  // Enough series for the curves to be fitted side by side: the lines
  // naming the short ones still come one per series, in the series' order.
  EngineData e;
  std::vector<std::string> expected;
  for (int i = 1; i <= 48; ++i) {
    if (i % 12 == 5) {
      const std::string id = "SHORT" + std::to_string(i);
      e.add_series(id, 1930, {0.8f, 1.4f, 1.1f});
      expected.push_back(" SERIES " + id + std::string(8 - id.size(), ' ') +
                         ": NO SPLINE CAN BE FITTED TO ITS    3 RINGS, THE MEAN LINE (OPT 6) IS USED");
    } else {
      e.add_series('S' + std::to_string(i), 1901, wavy(100 + i, i));
    }
  }
  e.finish();
  e.opt.fitopt = 8;
  TempDir dir;
  PassRun run = run_pass(e, dir);
  std::vector<std::string> named;
  for (const std::string& l : lines_of(run.log))
    if (l.find("SPLINE") != l.npos) named.push_back(l);
  EXPECT_EQ(named, expected);
}

namespace {

// Series of different levels and years, each exactly its level times one
// common signal with a long wave. The standard chronology averages indices
// that are the signal over its mean in each series' own years, so it is
// off by a factor that changes wherever a series starts or ends; the
// signal-free cycle (mean lines of the unrescaled signal-free series)
// removes that: its chronology is the signal times one constant.
void common_signal_series(EngineData& e) {
  const int spans[12][2] = {{1801, 1980}, {1801, 1980}, {1801, 1950}, {1801, 1920}, {1801, 1900}, {1801, 1960},
                            {1811, 1980}, {1831, 1970}, {1851, 1980}, {1871, 1940}, {1901, 1980}, {1921, 1975}};
  for (int i = 0; i < 12; ++i) {
    std::vector<float> v;
    for (int year = spans[i][0]; year <= spans[i][1]; ++year) v.push_back(static_cast<float>((0.5 + 0.2 * i) * common_signal(year)));
    e.add_series('G' + std::to_string(i), spans[i][0], v);
  }
  e.finish();
}

// The common-signal data set, cycled with the code and threshold given on
// its unrescaled signal-free series.
void unrescaled_cycle(EngineData& e, int fitopt, float cvthreshold) {
  common_signal_series(e);
  e.opt.fitopt = fitopt;
  e.opt.sfrescale = 'n';
  e.opt.cvthreshold = cvthreshold;
}

}  // namespace

TEST(Sigfree, SignalFreeChronologyRecoversTheCommonSignal) {
  EngineData e;
  unrescaled_cycle(e, 6, 1e-6f);
  TempDir dir;
  run_pass(e, dir);
  ASSERT_EQ(e.res.retrycount, 0);
  auto ratio_range = [&](Mat<float> chron) {
    double lo = 1e9, hi = -1e9;
    for (int t = 1; t <= e.NYR(); ++t) {
      double r = chron(t, 1) / common_signal(e.IFY() + t - 1);
      lo = std::min(lo, r), hi = std::max(hi, r);
    }
    return hi - lo;
  };
  EXPECT_LT(ratio_range(e.res.sfchron), 1e-5);
  EXPECT_GT(ratio_range(e.res.firststdchron), 5e-3);
}

class ConstantSeries : public ::testing::TestWithParam<int> {};

TEST_P(ConstantSeries, LeaveFiniteChronologiesAndFiles) {
  // Series without any spread: their indices are constant, which must not
  // be divided by their spread anywhere.
  EngineData e;
  for (int i = 1; i <= 8; ++i) e.add_series('C' + std::to_string(i), 1801 + 5 * (i % 3), std::vector<float>(90, 0.5f * i));
  e.finish();
  e.opt.fitopt = 3;
  e.opt.residflag = GetParam();
  e.opt.rbarwindow = 21;
  e.opt.stabopt = 1;
  TempDir dir;
  run_pass(e, dir);
  for (Mat<float> m : {e.res.stdchron, e.res.sfchron, e.res.stabchron})
    for (int col = 1; col <= 2; ++col) EXPECT_TRUE(all_finite(m, col, e.NYR()));
  for (int t = 1; t <= e.NYR(); ++t) {
    EXPECT_NEAR(e.res.stdchron(t, 1), 1.0f, 1e-5);
    EXPECT_NEAR(e.res.sfchron(t, 1), 1.0f, 1e-5);
  }
  for (const char* name : {"site_SSF_RAW_Data.txt", "site_SSF_RAW_Curves.txt", "site_STD_RAW_Data.txt"})
    EXPECT_EQ(dir.read(name).find('*'), std::string::npos) << name;
  std::string index = dir.read(GetParam() == 0 ? "site_SSF_RAW_Ratios.txt" : "site_SSF_RAW_Resids.txt");
  EXPECT_EQ(index.find('*'), std::string::npos);
  for (const Record& r : records_of(index))
    for (long v : r.values) ASSERT_EQ(v, 1000);
}

INSTANTIATE_TEST_SUITE_P(RatiosAndResiduals, ConstantSeries, ::testing::Values(0, 1));

TEST(Sigfree, LeadSeriesKeepsItsYearsAlone) {
  // L stands alone for 12 years: those rings are neither divided by the
  // chronology nor rescaled in its signal-free series.
  EngineData e;
  std::vector<float> lead = wavy(112, 9);
  e.add_series("L", 1889, lead);
  for (int i = 1; i <= 6; ++i) e.add_series('S' + std::to_string(i), 1901, wavy(80, i));
  e.finish();
  e.opt.fitopt = 3;
  TempDir dir;
  run_pass(e, dir);
  std::vector<Record> raw = records_of(dir.read("site_SSF_RAW_Data.txt"));
  ASSERT_EQ(raw.size(), 7u);
  ASSERT_EQ(raw[0].id, "L       ");
  for (int j = 0; j < 12; ++j) EXPECT_EQ(raw[0].values[j], std::lround(lead[j] * 1000)) << "ring " << j + 1;
  EXPECT_NE(raw[0].values[12], std::lround(lead[12] * 1000));
}

TEST(Standardizable, RefusesWhatCannotBeStandardized) {
  const std::string refused = " This data set cannot be standardized: ";
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> spans;
    std::string message;  // empty: accepted
  } cases[] = {
      {"one series", {{1900, 1950}}, refused + "it holds fewer than two series."},
      {"two series that never meet", {{1900, 1950}, {1951, 2000}}, refused + "no year holds two or more series."},
      {"two series sharing one year", {{1900, 1950}, {1950, 2000}}, ""},
      {"overlapping series", {{1900, 1990}, {1920, 2000}, {1930, 1960}}, ""},
      // Years of sample depth 0: the first of them is named.
      {"two groups with empty years between",
       {{1900, 1950}, {1910, 1950}, {1956, 2000}, {1960, 2000}},
       refused + "no series covers the year 1951."},
      {"a floating series far from the rest", {{1500, 1560}, {1800, 1900}, {1820, 1900}},
       refused + "no series covers the year 1561."},
      {"one empty year before the Christian era", {{-60, -2}, {-50, -2}, {0, 40}, {1, 40}},
       refused + "no series covers the year -1."},
  };
  for (const Case& c : cases) {
    EngineData e;
    for (auto [f, l] : c.spans) e.add_series("X", f, std::vector<float>(static_cast<std::size_t>(l - f + 1), 1.0f));
    e.finish();
    std::string message;
    EXPECT_EQ(standardizable(e.data, message), c.message.empty()) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
  }
}

TEST(Sigfree, ConvergenceStatisticsInTheLog) {
  EngineData e;
  unrescaled_cycle(e, 6, 0.0001f);
  TempDir dir;
  PassRun run = run_pass(e, dir);
  std::vector<std::string> lines = lines_of(run.log);
  auto heading = std::find(lines.begin(), lines.end(),
                           std::string(36, ' ') + "| -------- SIGNAL FREE CONVERGENCE STATISTICS ------- |");
  ASSERT_NE(heading, lines.end());
  EXPECT_EQ(*(heading - 1), "");
  EXPECT_EQ(*(heading + 1), std::string(36, ' ') + "UW MN ABSD     UW MD ABSD     WT MN ABSD     WT MD ABSD");
  ASSERT_GE(e.res.sfiter, 2);
  for (int k = 1; k <= e.res.sfiter; ++k) {
    const std::string& line = *(heading + 1 + k);
    ASSERT_EQ(line.size(), 92u) << line;
    EXPECT_EQ(line.substr(0, 6), " Iter ");
    EXPECT_EQ(std::stoi(line.substr(6, 3)), k);
    EXPECT_EQ(line.substr(9, 24), "  Convergence Criteria: ");
    // Each statistic is marked when it is the smallest so far: in the
    // first iteration always.
    for (int mark : {47, 62, 77, 92}) {
      char m = line[static_cast<std::size_t>(mark - 1)];
      EXPECT_TRUE(m == '*' || (k > 1 && m == ' ')) << line;
    }
  }
  EXPECT_EQ(*(heading + 2 + e.res.sfiter), "");
  EXPECT_EQ(*(heading + 3 + e.res.sfiter),
            " FINAL ITERATION WITH CONVERGENCE (<0.0001 CHANGE): " + std::string(e.res.sfiter < 10 ? " " : "") +
                std::to_string(e.res.sfiter));
}

TEST(Sigfree, HundredIterationsWithoutConverging) {
  // Constant series give differences of exactly 0, which never fall below
  // a negative threshold and never rise.
  EngineData e;
  for (int i = 1; i <= 6; ++i) e.add_series("C", 1901, std::vector<float>(40, 0.5f * i));
  e.finish();
  e.opt.fitopt = 6;
  e.opt.cvthreshold = -0.0001f;
  TempDir dir;
  PassRun run = run_pass(e, dir);
  EXPECT_EQ(e.res.sfiter, 100);
  EXPECT_EQ(e.res.retrycount, 0);
  const std::string closing =
      "\n Maximum iterations used without converging (<-.0001 change): 100\n\n"
      " If you are not satisfied, try a simpler (more monotonic) curve fit like a negative\n"
      " exponential curve, or if you were computing ratios, try computing power transformed\n"
      " residuals instead with the same curvefit option that did not converge. Often works.\n";
  EXPECT_NE(run.console.find(closing), std::string::npos) << run.console;
  std::string upper = closing;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(run.log.find(upper), std::string::npos);
  EXPECT_NE(run.log.find("\n Iter 100  Convergence Criteria: "), std::string::npos);
}

TEST(Sigfree, RisingChangesAskForRetriesThenGiveUp) {
  // Straight lines refitted to the unrescaled signal-free series approach
  // the signal slowly; a threshold no single-precision change reaches makes
  // the change rise again sooner or later in every pass.
  EngineData e;
  unrescaled_cycle(e, 3, 1e-9f);
  TempDir dir;
  PassRun run;
  int passes = 0;
  std::vector<float> firstchron;
  do {
    run = run_pass(e, dir, "site.rwl", "\n");
    if (++passes == 1) firstchron.assign(e.firststd.begin(), e.firststd.begin() + e.NYR());
    // Every rise is reported with the iteration it happened in, the one
    // before it being the last kept.
    std::string warning = at_column_text(" WARNING: Convergence tests are not monotonic decreasing, Iter:", e.res.sfiter + 1);
    ASSERT_NE(run.console.find("\n" + warning + "\n"), std::string::npos) << "pass " << passes;
  } while (e.res.retrycount >= 1 && e.res.retrycount <= 10);
  EXPECT_EQ(passes, 11);
  EXPECT_EQ(e.res.retrycount, 11);
  // The retry passes (the last with 1.0 added to every measurement) leave
  // the first pass's standard chronology and standard series files alone.
  EXPECT_TRUE(std::equal(firstchron.begin(), firstchron.end(), e.firststd.begin()));
  std::vector<Record> raw = records_of(dir.read("site_STD_RAW_Data.txt"));
  for (std::size_t i = 0; i < raw.size(); ++i) EXPECT_EQ(raw[i].values[0], std::lround(e.saved[i][0] * 1000));
  // After retries both final chronologies, and every iteration's, take the
  // spread of the first pass's standard chronology (iteration 0) over the
  // test years (all years here: the first year has six series).
  auto mean_sd = [&](Mat<float> m, int col) {
    double mean = 0, ss = 0;
    for (int t = 1; t <= e.NYR(); ++t) mean += m(t, col) / e.NYR();
    for (int t = 1; t <= e.NYR(); ++t) ss += (m(t, col) - mean) * (m(t, col) - mean);
    return std::make_pair(mean, std::sqrt(ss / (e.NYR() - 1)));
  };
  auto [B, D] = mean_sd(e.res.iterchrons, 1);
  EXPECT_NEAR(mean_sd(e.res.stdchron, 1).second, D, 1e-4);
  EXPECT_NEAR(mean_sd(e.res.sfchron, 1).second, D, 1e-4);
  EXPECT_NEAR(mean_sd(e.res.sfchron, 1).first, 1.0, 1e-4);
  for (int c = 2; c <= e.res.sfiter + 1; ++c) {
    EXPECT_NEAR(mean_sd(e.res.iterchrons, c).first, B, 1e-4) << "iteration " << c - 1;
    EXPECT_NEAR(mean_sd(e.res.iterchrons, c).second, D, 1e-4) << "iteration " << c - 1;
  }
  EXPECT_NE(run.console.find("\n Okay, adding a constant to the data usually results in convergence\n"
                             " eventually when using flexible data-adaptive curve fits like the\n"
                             " spline or friedman smoother. but not this time. Even so, the final\n"
                             " convergence trace may be close enough to flat to be acceptable.\n\n"
                             " Hit return to continue ...\n"),
            std::string::npos);
  // The closing line does not claim convergence after giving up.
  EXPECT_EQ(run.console.find("with convergence"), std::string::npos);
  EXPECT_NE(run.console.find("\n Last iteration kept without convergence (<0.0000 change): " +
                             std::string(e.res.sfiter < 10 ? " " : "") + std::to_string(e.res.sfiter) + "\n"),
            std::string::npos);
  EXPECT_EQ(run.log.find("WITH CONVERGENCE"), std::string::npos);
}

class SeriesFileNames : public ::testing::TestWithParam<std::tuple<int, int, const char*, const char*>> {};

TEST_P(SeriesFileNames, StandardAndSignalFreeFiles) {
  // Six files of six records, each headed by the first title line.
  auto [residflag, powerflag, method, index] = GetParam();
  EngineData e;
  six_wavy_series(e);
  e.opt.fitopt = 3;
  e.opt.residflag = residflag;
  e.opt.powerflag = powerflag;
  TempDir dir;
  run_pass(e, dir, "site.v2.rwl");
  for (const char* stage : {"_STD_", "_SSF_"})
    for (const std::string& kind : {std::string("Data"), std::string("Curves"), std::string(index)}) {
      std::string name = "site" + std::string(stage) + method + "_" + kind + ".txt";
      ASSERT_TRUE(dir.exists(name)) << name;
      std::string text = dir.read(name);
      EXPECT_EQ(lines_of(text)[0], "A test data set" + std::string(85, ' ')) << name;
      std::vector<Record> records = records_of(text);
      ASSERT_EQ(records.size(), 6u) << name;
      for (int i = 0; i < 6; ++i) {
        const Record& r = records[static_cast<std::size_t>(i)];
        const int n = 60 + 10 * i;
        EXPECT_EQ(r.id, 'S' + std::to_string(i + 1) + "      ");
        EXPECT_EQ(r.firstyear, 1901);
        EXPECT_EQ(static_cast<int>(r.values.size()), n) << name;
        // 1901-1909 on the first line, a decade a line, the end marker
        // in the year after the last.
        EXPECT_EQ(r.lines, (1901 + n) / 10 - 190 + 1) << name;
      }
    }
  // The first values of the standard files: the measurement, and for
  // ratios the measurement over the fitted line.
  std::vector<Record> raw = records_of(dir.read("site_STD_" + std::string(method) + "_Data.txt"));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(raw[i].values[0], std::lround(e.saved[i][0] * 1000));
  if (residflag == 0) {
    std::vector<Record> curves = records_of(dir.read("site_STD_RAW_Curves.txt"));
    std::vector<Record> ratios = records_of(dir.read("site_STD_RAW_Ratios.txt"));
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(ratios[i].values[0], 1000.0 * raw[i].values[0] / curves[i].values[0], 1.5);
  }
}

INSTANTIATE_TEST_SUITE_P(ByIndexMethod, SeriesFileNames,
                         ::testing::Values(std::make_tuple(0, 0, "RAW", "Ratios"), std::make_tuple(0, 1, "RAW", "Ratios"),
                                           std::make_tuple(1, 0, "RAW", "Resids"),
                                           std::make_tuple(1, 1, "PTR", "Resids")),
                         [](const auto& info) {
                           return std::string(std::get<2>(info.param)) + "_" + std::get<3>(info.param) + "_power" +
                                  std::to_string(std::get<1>(info.param));
                         });

// The running-RBAR stages by curve fit and window: their console lines,
// their tables and the stabilization's line, which goes to the log only.
struct RbarCase {
  int fitopt, rbarwindow;
  const char* stdline;  // nullptr: no running RBAR at all
  const char* stdtable;
};

class RbarStages : public ::testing::TestWithParam<RbarCase> {};

TEST_P(RbarStages, ConsoleLinesAndTables) {
  const RbarCase& c = GetParam();
  EngineData e;
  six_wavy_series(e);
  e.opt.fitopt = c.fitopt;
  e.opt.rbarwindow = c.rbarwindow;
  e.opt.stabopt = 1;
  TempDir dir;
  PassRun run = run_pass(e, dir);
  const std::string sfline = "\n Perform signal free indices running rbar calculations\n";
  for (const char* table : {"site_Raw_RBAR.txt", "site_Std_RBAR.txt"})
    EXPECT_EQ(dir.exists(table), c.stdtable != nullptr && std::string(table) == c.stdtable) << table;
  EXPECT_EQ(dir.exists("site_Ssf_RBAR.txt"), c.stdline != nullptr);
  if (c.stdline == nullptr) {
    EXPECT_EQ(run.console.find("rbar calculations"), std::string::npos);
    EXPECT_EQ(run.log.find("VARIANCE STABILIZATION"), std::string::npos);
    return;
  }
  EXPECT_NE(run.console.find('\n' + std::string(c.stdline) + "\n"), std::string::npos) << run.console;
  EXPECT_NE(run.console.find(sfline), std::string::npos);
  // In the log after an empty line, with one blank first.
  std::vector<std::string> lines = lines_of(run.log);
  auto applied = std::find(lines.begin(), lines.end(), " DEFAULT AGE-DEPENDENT SPLINE VARIANCE STABILIZATION APPLIED");
  ASSERT_NE(applied, lines.end()) << run.log;
  ASSERT_NE(applied, lines.begin());
  EXPECT_EQ(*(applied - 1), "");
  EXPECT_EQ(run.console.find("VARIANCE STABILIZATION"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    ByFitAndWindow, RbarStages,
    ::testing::Values(RbarCase{0, 21, " Perform raw data indices running rbar calculations", "site_Raw_RBAR.txt"},
                      RbarCase{3, 21, " Perform standard indices running rbar calculations", "site_Std_RBAR.txt"},
                      RbarCase{3, 0, nullptr, nullptr}));
