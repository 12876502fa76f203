// Robust means and descriptive statistics. Reference values: R's fivenum,
// var, sd and acf, and the biweight formulas evaluated in R in double
// precision (these routines work in single precision: tolerances 1e-5
// relative unless said).
#include "stats/robsum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/stats/views.h"

namespace {

// Ten values with one wild value (5.0) among values near 1.
std::vector<float> wild() { return {1.2f, 0.9f, 1.05f, 1.1f, 0.95f, 1.0f, 0.85f, 1.15f, 5.0f, 0.98f}; }

struct FiveNum {
  int n;
  float min, lh, med, uh, max;  // R: fivenum(c(9,3,7,1,12,5,8,2,11,4,6,10)[1:n])
};

TEST(MfsTest, TukeyHingesMatchFivenum) {
  const std::vector<float> all{9, 3, 7, 1, 12, 5, 8, 2, 11, 4, 6, 10};
  const FiveNum cases[] = {{1, 9, 9, 9, 9, 9},      {2, 3, 3, 6, 9, 9},      {3, 3, 5, 7, 8, 9},
                           {4, 1, 2, 5, 8, 9},      {5, 1, 3, 7, 9, 12},     {6, 1, 3, 6, 9, 12},
                           {7, 1, 4, 7, 8.5f, 12},  {8, 1, 2.5f, 6, 8.5f, 12}, {11, 1, 3.5f, 6, 8.5f, 12},
                           {12, 1, 3.5f, 6.5f, 9.5f, 12}};
  for (const FiveNum& c : cases) {
    std::vector<float> x(all.begin(), all.begin() + c.n);
    float med, uh, lh, hs, mn, mx;
    mfs(view(x), c.n, med, uh, lh, hs, mn, mx);
    EXPECT_EQ(mn, c.min) << c.n;
    EXPECT_EQ(lh, c.lh) << c.n;
    EXPECT_EQ(med, c.med) << c.n;
    EXPECT_EQ(uh, c.uh) << c.n;
    EXPECT_EQ(mx, c.max) << c.n;
    EXPECT_EQ(hs, c.uh - c.lh) << c.n;
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end())) << c.n;
  }
}

TEST(QcksrtTest, SortsEveryLengthWithTies) {
  // 1..7 values go by insertion alone, longer ones by partitioning; the
  // values repeat so that ties meet the pivot.
  for (int n : {1, 2, 6, 7, 8, 9, 50, 2999, 6000}) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>((i * 7919 + 13) % 97) - 40.0f;
    std::vector<float> expected = x;
    std::sort(expected.begin(), expected.end());
    qcksrt(n, view(x));
    EXPECT_EQ(x, expected) << n;
  }
  std::vector<float> reversed(1000);
  for (int i = 0; i < 1000; ++i) reversed[i] = static_cast<float>(1000 - i);
  qcksrt(1000, view(reversed));
  EXPECT_TRUE(std::is_sorted(reversed.begin(), reversed.end()));
}

// Zeros of both signs compare equal, and NaNs compare with nothing: such
// vectors still come back ascending by value (zeros) and holding exactly
// the values they held, at every length.
TEST(QcksrtTest, MixedZerosAndNansKeepEveryValue) {
  auto bits = [](const std::vector<float>& v) {
    std::vector<std::uint32_t> b(v.size());
    std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
    std::sort(b.begin(), b.end());
    return b;
  };
  for (int n : {7, 50, 100, 3000}) {
    std::vector<float> zeros(n), nans(n);
    for (int i = 0; i < n; ++i) {
      const float v = static_cast<float>((i * 7919 + 13) % 97) - 40.0f;
      zeros[i] = i % 3 == 0 ? (i % 2 ? -0.0f : 0.0f) : v;
      nans[i] = i % 5 == 2 ? std::numeric_limits<float>::quiet_NaN() : v;
    }
    const std::vector<float> zeros0 = zeros, nans0 = nans;
    qcksrt(n, view(zeros));
    EXPECT_TRUE(std::is_sorted(zeros.begin(), zeros.end())) << n;
    EXPECT_EQ(bits(zeros), bits(zeros0)) << n;
    qcksrt(n, view(nans));
    EXPECT_EQ(bits(nans), bits(nans0)) << n;
  }
}

TEST(BiwgtTest, WildValueGetsNoWeight) {
  std::vector<float> x = wild(), work(10), w(10);
  float mean, spread, sterr, eff;
  biwgt(view(x), view(work), 10, 2, mean, spread, sterr, view(w), eff);
  EXPECT_NEAR(mean, 1.01934403f, 1e-6);
  EXPECT_NEAR(spread, 0.12700959f, 1e-6);
  EXPECT_NEAR(eff, 98.93147391f, 1e-3);
  EXPECT_NEAR(sterr, 0.12700959f / std::sqrt(10.0f), 1e-6);
  // The weights belong to the sorted values; R's weights in the original
  // order, sorted with their values.
  const float rweights[] = {0.8873290f, 0.9499968f, 0.9966620f, 0.9770053f, 0.9829743f,
                            0.9986696f, 0.9006315f, 0.9402270f, 0.0f,       0.9945029f};
  std::vector<std::pair<float, float>> pairs;
  const std::vector<float> orig = wild();
  for (int j = 0; j < 10; ++j) pairs.push_back({orig[j], rweights[j]});
  std::sort(pairs.begin(), pairs.end());
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(x[j], pairs[j].first);
    EXPECT_NEAR(w[j], pairs[j].second, 1e-6) << j;
  }
  // the sorted absolute deviations from the median 1.025
  EXPECT_TRUE(std::is_sorted(work.begin(), work.end()));
  EXPECT_NEAR(work[9], 3.975f, 1e-6);
}

struct MeanCase {
  const char* what;
  std::vector<float> x;
  int option;
  float mean, spread, eff;
};

TEST(BiwgtTest, BranchesOfTheMean) {
  // Hand-computed: order statistics by the index rule, the median and
  // 1.5 MAD for five values or fewer, the plain mean and sd for option 1.
  const MeanCase cases[] = {
      {"one value", {4.5f}, 2, 4.5f, 0.0f, 0.0f},
      {"arithmetic", {1, 2, 3, 4, 10}, 1, 4.0f, std::sqrt(12.5f), 1.0f},
      {"four values: median, 1.5 MAD", {1, 2, 4, 10}, 2, 3.0f, 1.5f * 1.5f, 1.0f},
      {"six identical values", {2, 2, 2, 2, 2, 2}, 2, 2.0f, 0.0f, 1.0f},
      {"smallest", wild(), -1, 0.85f, 0.0f, 0.0f},
      {"lower hinge", wild(), -25, 0.95f, 0.0f, 0.0f},
      {"median", wild(), -50, 1.025f, 0.0f, 0.0f},
      {"upper hinge", wild(), -75, 1.15f, 0.0f, 0.0f},
      {"largest", wild(), -100, 5.0f, 0.0f, 0.0f},
      {"level 30: p = 3, x(3)", wild(), -30, 0.95f, 0.0f, 0.0f},
      {"level 35: p = 3.5, (x(3) + x(4)) / 2", wild(), -35, (0.95f + 0.98f) / 2, 0.0f, 0.0f},
      {"level 5: p = 0.5, i1 = 0 counts as 1, i2 = 1", wild(), -5, 0.85f, 0.0f, 0.0f},
  };
  for (const MeanCase& c : cases) {
    std::vector<float> x = c.x, work(x.size()), w(x.size());
    float mean, spread, sterr, eff;
    biwgt(view(x), view(work), static_cast<int>(x.size()), c.option, mean, spread, sterr, view(w), eff);
    EXPECT_FLOAT_EQ(mean, c.mean) << c.what;
    EXPECT_FLOAT_EQ(spread, c.spread) << c.what;
    EXPECT_FLOAT_EQ(eff, c.eff) << c.what;
  }
}

TEST(RobsumTest, YearByYearMeansSkipOnlyTheMissingMarker) {
  // 3 years x 7 series. Year 1: one value; year 2: four values, one of them
  // -999.5 (present); year 3: all seven present with a wild value.
  const float M = -999.0f;
  std::vector<float> cells = {
      5.0f, 1.0f,    1.2f,   // series 1 (years 1..3)
      M,    2.0f,    0.9f,   M, -999.5f, 1.05f, M, 4.0f, 1.1f,
      M,    M,       0.95f,  M, M,       50.0f, M, M,    0.85f,
  };
  const std::vector<float> kept = cells;
  std::vector<float> table(12, -1.0f), mean(3), spread(3), eff(3);
  std::vector<int> count(3);
  Mat<float> x{cells.data(), 3, 7};
  std::vector<int> years(8 * 3);
  Mat<int> yeartable{years.data(), 8, 3};
  for (int j = 1; j <= 8; ++j) yeartable(j, 1) = 1, yeartable(j, 2) = 3;
  robsum(x, yeartable, Mat<float>{table.data(), 3, 4}, 3, 7, view(mean), view(spread), view(eff), view(count), 2);
  EXPECT_EQ(cells, kept);  // the caller's matrix is not reordered
  EXPECT_EQ(count, (std::vector<int>{1, 4, 7}));
  EXPECT_FLOAT_EQ(mean[0], 5.0f);
  EXPECT_FLOAT_EQ(spread[0], 0.0f);
  // year 2: -999.5, 1, 2, 4 -> median 1.5, MAD median(1000.0, 0.5, 0.5, 2.5) = 1.5
  EXPECT_FLOAT_EQ(mean[1], 1.5f);
  EXPECT_FLOAT_EQ(spread[1], 2.25f);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(table[c * 3 + r], 1.0f);
  // year 3 (R: the biweight formulas and fivenum of the weights): the wild
  // 50 gets weight 0, the weight summary's minimum
  EXPECT_NEAR(mean[2], 1.00765975f, 1e-6);
  EXPECT_NEAR(spread[2], 0.14481566f, 1e-6);
  const float summary[] = {0.0f, 0.95175005f, 0.98176650f, 0.99066231f};  // min, lower hinge, median, upper
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(table[c * 3 + 2], summary[c], 1e-6) << c;
}

TEST(XbiwtTest, LocationAndScaleAfterOneAndElevenPasses) {
  std::vector<float> x = wild();
  float loc, scale, loc1, scale1;
  xbiwt(view(x), 10, loc, scale, loc1, scale1);
  EXPECT_NEAR(loc1, 1.0197182f, 2e-6);
  EXPECT_NEAR(scale1, 0.1252934f, 2e-6);
  EXPECT_NEAR(loc, 1.0189157f, 2e-6);
  EXPECT_NEAR(scale, 0.1250642f, 2e-6);
  std::vector<float> five{3, 1, 4, 1, 5};  // median 3, MAD 2
  xbiwt(view(five), 5, loc, scale, loc1, scale1);
  EXPECT_EQ(loc, 3.0f);
  EXPECT_EQ(loc1, 3.0f);
  EXPECT_EQ(scale, 3.0f);
  EXPECT_EQ(scale1, 3.0f);
}

TEST(MedianTest, MedianMadMeanAndSd) {
  std::vector<float> odd{5, 1, 3}, even{4, 1, 3, 2};
  float med;
  mdian1(view(odd), 3, med);
  EXPECT_EQ(med, 3.0f);
  EXPECT_EQ(odd, (std::vector<float>{1, 3, 5}));
  mdian1(view(even), 4, med);
  EXPECT_EQ(med, 2.5f);
  std::vector<float> x{1, 2, 4, 10};
  float mad;
  xmad(view(x), 4, 3.0f, mad);  // deviations 2, 1, 1, 7
  EXPECT_EQ(mad, 1.5f);
  EXPECT_EQ(x, (std::vector<float>{1, 2, 4, 10}));
  float mean, sd;
  mnsd(view(x), 4, mean, sd);
  EXPECT_FLOAT_EQ(mean, 4.25f);
  EXPECT_FLOAT_EQ(sd, std::sqrt(16.25f));  // R: sd(c(1, 2, 4, 10))^2 = 16.25
}

TEST(MomentTest, MatchesRFormulas) {
  std::vector<float> x = wild();
  const std::vector<float> kept = x;
  Moments m;
  moment(view(x), 10, m);
  EXPECT_EQ(x, kept);
  EXPECT_NEAR(m.ave, 1.4180000f, 1e-6);
  EXPECT_NEAR(m.adev, 0.7164000f, 1e-6);
  EXPECT_NEAR(m.sdev, 1.2632920f, 2e-6);
  EXPECT_NEAR(m.var, 1.5959067f, 2e-6);
  EXPECT_NEAR(m.skew, 4.9256802f, 2e-5);
  EXPECT_NEAR(m.curt, 14.1355353f, 5e-5);
  EXPECT_NEAR(m.msens, 0.4158191f, 1e-6);
  EXPECT_NEAR(m.ar1, -0.0956770f, 1e-6);  // R: acf(x, lag.max = 1)
}

TEST(MomentTest, MarkersForStatisticsThatCannotBeFormed) {
  std::vector<float> flat(10, 2.0f);
  Moments m;
  moment(view(flat), 10, m);
  EXPECT_EQ(m.ave, 2.0f);
  EXPECT_EQ(m.adev, 0.0f);
  EXPECT_EQ(m.var, 0.0f);
  EXPECT_EQ(m.msens, 0.0f);
  for (float s : {m.sdev, m.skew, m.curt, m.ar1}) EXPECT_EQ(s, -99.0f);
  moment(view(flat), 1, m);
  EXPECT_EQ(m.ave, 2.0f);
  EXPECT_EQ(m.var, -99.0f);
  moment(view(flat), 0, m);
  EXPECT_EQ(m.ave, -99.0f);
}

// robsum on a single year of `ns` series holding `x`.
void one_year(std::vector<float> x, int ns) {
  console_to_stderr();
  std::vector<float> table(4), one(1);
  std::vector<int> n(1);
  std::vector<int> years(static_cast<std::size_t>(ns + 1) * 3, 1);
  Mat<float> m{x.empty() ? nullptr : x.data(), 1, ns};
  robsum(m, Mat<int>{years.data(), ns + 1, 3}, Mat<float>{table.data(), 1, 4}, 1, ns, view(one), view(one),
         view(one), view(n), 2);
}

TEST(RobsumDeathTest, TooManySeriesEndsTheRun) {
  // the limit is checked before any cell is read
  EXPECT_EXIT(one_year({}, 6001), testing::ExitedWithCode(1),
              "\n Error in Sbr ROBSUM: Max number of series exceeded\n Maximum allowed:  6000     Number sent:  6001\n"
              " \\*\\*\\* Enlarge parameter MAXNUM in Sbr ROBSUM and try again! \\*\\*\\*\n");
}

TEST(RobsumDeathTest, AYearWithoutValuesEndsTheRun) {
  EXPECT_EXIT(one_year({-999.0f, -999.0f}, 2), testing::ExitedWithCode(1),
              " fatal error in biwgt: n is zero or negative\n");
}

}  // namespace
