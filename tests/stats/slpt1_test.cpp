// Adaptive power transformation against closed forms: series whose spread
// is an exact power b of their level (|x(i+1) - x(i)| = 0.3 x(i+1)^b, built
// backwards from x(n) = 2) get p = 1 - b (capped at 1, 0 below 0.05), and
// the result is the transformed series rescaled to the input's range.
#include "stats/slpt1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<float> power_series(double b, int n) {
  std::vector<double> x(n);
  x[n - 1] = 2.0;
  double s = 1.0;
  for (int i = n - 2; i >= 0; --i) {
    x[i] = x[i + 1] - s * 0.3 * std::pow(x[i + 1], b);
    s = -s;
  }
  return std::vector<float>(x.begin(), x.end());
}

// The expected result: f(x) rescaled to the range of x.
std::vector<double> rescaled(const std::vector<float>& x, double (*f)(double, double), double p) {
  std::vector<double> y(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = f(x[i], p);
  const auto [xlo, xhi] = std::minmax_element(x.begin(), x.end());
  const auto [ylo, yhi] = std::minmax_element(y.begin(), y.end());
  const double a = *ylo, scale = (*xhi - *xlo) / (*yhi - *ylo);
  for (double& v : y) v = (v - a) * scale + *xlo;
  return y;
}

double logarithm(double v, double) { return v > 0.0 ? std::log(v) : std::log(0.05); }
double power(double v, double p) { return std::pow(std::max(v, 0.01), p); }

struct Series {
  const char* name;
  std::vector<float> x;
  double p;  // the power expected
};

// The series side by side in one ring-aligned matrix.
struct Matrix {
  int rows;
  std::vector<float> cells;
  std::vector<int> yt;
  explicit Matrix(const std::vector<Series>& s) : rows(0) {
    for (const Series& c : s) rows = std::max(rows, static_cast<int>(c.x.size()));
    const int ns = static_cast<int>(s.size());
    cells.assign(static_cast<std::size_t>(rows) * ns, -999.0f);
    yt.assign((ns + 1) * 3, 0);
    for (int j = 0; j < ns; ++j) {
      const int n = static_cast<int>(s[j].x.size());
      std::copy(s[j].x.begin(), s[j].x.end(), cells.begin() + static_cast<std::size_t>(j) * rows);
      yt[j] = 1701;                   // first year
      yt[(ns + 1) + j] = 1700 + n;    // last year
      yt[2 * (ns + 1) + j] = n;
    }
  }
  Mat<float> M(int ns) { return {cells.data(), rows, ns}; }
  Mat<int> Y(int ns) { return {yt.data(), ns + 1, 3}; }
};

TEST(Slpt1, PowerFromTheSpreadLevelSlope) {
  std::vector<float> geometric(40), zero_first, zero_inside, alternating(20);
  for (int i = 0; i < 40; ++i) geometric[i] = 0.5f * std::pow(1.08f, static_cast<float>(i));
  zero_first = zero_inside = geometric;
  zero_first[0] = 0.0f;
  zero_inside[19] = 0.0f;
  for (int i = 0; i < 20; ++i) alternating[i] = i % 2 ? 0.005f : 1.005f;
  const std::vector<Series> cases = {
      {"geometric: spread proportional to level, logarithm", geometric, 0.0},
      // R: lm(log spread ~ log level) gives b = 0.99982 and 0.8699297.
      {"zero width: logarithm of 0.05", zero_inside, 0.0},
      {"zero width under a power: 0.01^p", zero_first, 1.0 - 0.8699297},
      {"alternating: constant spread, power 1, floor 0.01", alternating, 1.0},
      {"b = -0.5: power capped at 1", power_series(-0.5, 30), 1.0},
      {"b = 0.96: power 0.04 becomes the logarithm", power_series(0.96, 30), 0.0},
      {"b = 0.9: power 0.1", power_series(0.9, 30), 0.1},
      {"b = 0.5: power 0.5", power_series(0.5, 30), 0.5},
  };
  Matrix m(cases);
  const int ns = static_cast<int>(cases.size());
  float meanpower = -1.0f;
  slpt1(m.M(ns), m.Y(ns), ns, meanpower);
  double mean = 0.0;
  for (int j = 0; j < ns; ++j) {
    const Series& c = cases[j];
    mean += c.p / ns;
    const std::vector<double> want = rescaled(c.x, c.p == 0.0 ? logarithm : power, c.p);
    for (std::size_t i = 0; i < c.x.size(); ++i)
      EXPECT_NEAR(m.M(ns)(static_cast<int>(i) + 1, j + 1), want[i], 2e-5) << c.name << " ring " << i + 1;
    // Every series keeps its own minimum and maximum.
    const auto [lo, hi] = std::minmax_element(c.x.begin(), c.x.end());
    const float* col = &m.M(ns)(1, j + 1);
    const auto [tlo, thi] = std::minmax_element(col, col + c.x.size());
    EXPECT_NEAR(*tlo, *lo, 1e-6) << c.name;
    EXPECT_NEAR(*thi, *hi, 1e-5) << c.name;
  }
  EXPECT_NEAR(meanpower, mean, 1e-5);
}

// Nothing to fit or to rescale: a constant series (no pair with a spread)
// has slope 0, power 1, and stays as it was; so does a single ring.
TEST(Slpt1, SeriesWithoutPairsOrRangeAreLeftAlone) {
  const std::vector<Series> cases = {{"constant", std::vector<float>(12, 0.7f), 1.0},
                                     {"one ring", {1.3f}, 1.0}};
  Matrix m(cases);
  float meanpower = 0.0f;
  slpt1(m.M(2), m.Y(2), 2, meanpower);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(m.M(2)(i, 1), 0.7f);
  EXPECT_EQ(m.M(2)(1, 2), 1.3f);
  EXPECT_FLOAT_EQ(meanpower, 1.0f);
}

TEST(Trend2, LeastSquaresLine) {
  std::vector<float> x{1, 2, 3, 4}, y{3, 5, 7, 9}, k{2, 2, 2, 2};
  float b, a;
  trend2(4, {x.data(), 4}, {y.data(), 4}, b, a);
  EXPECT_FLOAT_EQ(b, 2.0f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  // No spread in x: slope 0, the mean of y.
  trend2(4, {k.data(), 4}, {y.data(), 4}, b, a);
  EXPECT_EQ(b, 0.0f);
  EXPECT_FLOAT_EQ(a, 6.0f);
}

}  // namespace
