// Round scales and axis ticks. Expected values are the worked examples of
// the method (AS 96 with the unit list 1, 1.2, 1.6, 2, 2.5, 3, 4, 5, 6, 8,
// 10, widened by a step where it would leave data outside) and hand
// computations of its steps, noted per row.
#include "plots/ticit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ScaleCase {
  const char* name;
  float a, b;
  int n;
  float smin, step, smax;
  int fault;
};

constexpr float KEPT = 12345.0f;  // what a faulty call must leave in place
constexpr float INF = std::numeric_limits<float>::infinity();

const ScaleCase SCALES[] = {
    {"zero to one", 0.0f, 1.0f, 10, 0.0f, 0.12f, 1.08f, 0},
    {"years", 1700.0f, 1990.0f, 10, 1680.0f, 40.0f, 2040.0f, 0},
    {"across zero", -0.35f, 1.2f, 10, -0.4f, 0.2f, 1.4f, 0},
    {"wide", 0.0f, 6000.0f, 10, 0.0f, 800.0f, 7200.0f, 0},
    // centred on whole steps the scale would end at 1.30, below the data:
    // one step more
    {"widened above the data", 0.87f, 1.31f, 10, 0.85f, 0.05f, 1.35f, 0},
    // the years of ca533: 1357/9 -> unit 1.6 -> 160, range 1440, centre
    // (2609 - 1440)/160 -> 640, above 626: one step less
    {"widened below the data", 626.0f, 1983.0f, 10, 480.0f, 160.0f, 2080.0f, 0},
    {"rounded y limit", 0.0f, 650.0f, 10, 0.0f, 80.0f, 720.0f, 0},
    // single values: b > 0 takes a = 0 (5/9 -> 0.6), b = 0 takes b = 1,
    // b < 0 takes b = 0 (3/9 -> 0.4, ending at 0)
    {"single positive value", 5.0f, 5.0f, 10, 0.0f, 0.6f, 5.4f, 0},
    {"single zero", 0.0f, 0.0f, 10, 0.0f, 0.12f, 1.08f, 0},
    {"single negative value", -3.0f, -3.0f, 10, -3.6f, 0.4f, 0.0f, 0},
    {"lower above upper", 5.0f, 1.0f, 10, KEPT, KEPT, KEPT, 1},
    {"too few points", 0.0f, 1.0f, 1, KEPT, KEPT, KEPT, 1},
    {"limit not finite", 0.0f, INF, 10, KEPT, KEPT, KEPT, 1},
    {"step underflows", 0.0f, std::numeric_limits<float>::denorm_min(), 10, KEPT, KEPT, KEPT, 1},
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class ScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, RoundLimitsAndStep) {
  const ScaleCase& c = GetParam();
  float smin = KEPT, step = KEPT, smax = KEPT;
  int fault = -1;
  scale(c.a, c.b, c.n, smin, step, smax, fault);
  EXPECT_EQ(fault, c.fault);
  EXPECT_NEAR(smin, c.smin, 1e-4f * std::max(1.0f, std::fabs(c.smin)));
  EXPECT_NEAR(step, c.step, 1e-4f * std::max(1.0f, std::fabs(c.step)));
  EXPECT_NEAR(smax, c.smax, 1e-4f * std::max(1.0f, std::fabs(c.smax)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleTest, testing::ValuesIn(SCALES), [](const auto& info) {
  std::string s = info.param.name;
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
});

// One axis as ticit sees it: limits in, limits, interval and minor count out.
struct AxisCase {
  const char* name;
  float lo, hi;
  float newlo, newhi, major;
  int minor;
};

const AxisCase XAXES[] = {
    {"no span", 1950.0f, 1950.0f, 1950.0f, 1950.0f, 0.02f, 5},
    {"span 0.5", 0.0f, 0.5f, 0.0f, 0.5f, 0.1f, 10},
    {"span 25", 1900.0f, 1925.0f, 1900.0f, 1925.0f, 5.0f, 51},
    {"span 25.1", 0.0f, 25.1f, 0.0f, 25.1f, 10.0f, 10},
    {"span 80", 1900.0f, 1980.0f, 1900.0f, 1980.0f, 20.0f, 5},
    {"span 150", 1800.0f, 1950.0f, 1800.0f, 1950.0f, 20.0f, 10},
    {"span 400", 1500.0f, 1900.0f, 1500.0f, 1900.0f, 50.0f, 5},
    {"span 1000", 1000.0f, 2000.0f, 1000.0f, 2000.0f, 100.0f, 10},
    {"span 2000", 0.0f, 2000.0f, 0.0f, 2000.0f, 250.0f, 5},
    {"reversed limits", 2000.0f, 1900.0f, 2000.0f, 1900.0f, 20.0f, 5},
    // 2290/9 = 254.4 -> unit 3 -> 300; centre (5690 - 2700)/300 -> 1500
    {"span above 2000", 1700.0f, 3990.0f, 1500.0f, 4200.0f, 300.0f, 5},
};

// The y axis: the upper limit rounded up first, then the span's row.
const AxisCase YAXES[] = {
    {"1.0 to 1.5", 0.2f, 1.0f, 0.2f, 1.5f, 0.5f, 4},
    {"1.5 stays", 0.0f, 1.5f, 0.0f, 1.5f, 0.5f, 4},
    {"1.7 to 2.0", 0.0f, 1.7f, 0.0f, 2.0f, 0.5f, 4},
    {"0.85 to 1.0", 0.0f, 0.85f, 0.0f, 1.0f, 0.5f, 4},
    {"-0.3 to 0.5", -1.0f, -0.3f, -1.0f, 0.5f, 0.5f, 4},
    {"3 to 3.5", 0.0f, 3.0f, 0.0f, 3.5f, 1.0f, 4},
    {"8 to 8.5", 0.0f, 8.0f, 0.0f, 8.5f, 2.0f, 4},
    {"23 to 25", 0.0f, 23.0f, 0.0f, 25.0f, 5.0f, 5},
    {"80 to 85", 0.0f, 80.0f, 0.0f, 85.0f, 10.0f, 2},
    {"130 to 150", 0.0f, 130.0f, 0.0f, 150.0f, 100.0f, 5},
    // 600 -> 650 (remainder 0), then the scale of 0 to 650
    {"600 to 650 then scaled", 0.0f, 600.0f, 0.0f, 720.0f, 80.0f, 5},
};

void expect_axis(const AxisCase& c, float lo, float hi, float major, int minor) {
  SCOPED_TRACE(c.name);
  // single precision: a relative tolerance
  EXPECT_NEAR(lo, c.newlo, 1e-5f * std::max(1.0f, std::fabs(c.newlo)));
  EXPECT_NEAR(hi, c.newhi, 1e-5f * std::max(1.0f, std::fabs(c.newhi)));
  EXPECT_NEAR(major, c.major, 1e-5f * std::max(1.0f, c.major));
  EXPECT_EQ(minor, c.minor);
}

TEST(TicitTest, XAxisByTheSpanTable) {
  for (const AxisCase& c : XAXES) {
    float xlo = c.lo, xhi = c.hi, ylo = 0, yhi = 1, zlo = 0, zhi = 1, xmajor = 0, ymajor = 0, zmajor = 0;
    int xminor = 0, yminor = 0, zminor = 0;
    ticit(xlo, xhi, ylo, yhi, zlo, zhi, xminor, yminor, zminor, xmajor, ymajor, zmajor);
    expect_axis(c, xlo, xhi, xmajor, xminor);
  }
}

TEST(TicitTest, YAndZAxesRoundTheUpperLimitThenUseTheirTable) {
  for (const AxisCase& c : YAXES) {
    float xlo = 0, xhi = 1, ylo = c.lo, yhi = c.hi, zlo = c.lo, zhi = c.hi, xmajor = 0, ymajor = 0, zmajor = 0;
    int xminor = 0, yminor = 0, zminor = 0;
    ticit(xlo, xhi, ylo, yhi, zlo, zhi, xminor, yminor, zminor, xmajor, ymajor, zmajor);
    expect_axis(c, ylo, yhi, ymajor, yminor);
    expect_axis(c, zlo, zhi, zmajor, zminor);
    // the x axis keeps its own row (span 1: 0.1 and 10)
    EXPECT_EQ(xminor, 10);
  }
}

TEST(TicitTest, AWideReversedXSpanKeepsItsLimitsAndInterval) {
  // scale refuses a lower limit above the upper one: nothing is replaced
  float xlo = 3000, xhi = 0, ylo = 0, yhi = 1, zlo = 0, zhi = 1, xmajor = 7, ymajor = 0, zmajor = 0;
  int xminor = 0, yminor = 0, zminor = 0;
  ticit(xlo, xhi, ylo, yhi, zlo, zhi, xminor, yminor, zminor, xmajor, ymajor, zmajor);
  EXPECT_EQ(xlo, 3000.0f);
  EXPECT_EQ(xhi, 0.0f);
  EXPECT_EQ(xmajor, 7.0f);
  EXPECT_EQ(xminor, 5);
}

TEST(TicitTest, LimitsThatAreNotFiniteEndWithoutAScale) {
  float xlo = -INF, xhi = INF, ylo = 0, yhi = INF, zlo = 0, zhi = 1, xmajor = 7, ymajor = 3, zmajor = 0;
  int xminor = 0, yminor = 0, zminor = 0;
  ticit(xlo, xhi, ylo, yhi, zlo, zhi, xminor, yminor, zminor, xmajor, ymajor, zmajor);
  EXPECT_EQ(xmajor, 7.0f);
  EXPECT_EQ(ymajor, 3.0f);
}

}  // namespace
