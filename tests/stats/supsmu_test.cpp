// Super smoother. Reference curves: R's stats::supsmu (Friedman's smoother
// in double precision) on the test series y60 below; this one works in
// single precision, so the tolerance is 2e-5.
#include "stats/supsmu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/stats/views.h"

namespace {

// R: supsmu(1:60, y60)$y, supsmu(1:60, y60, bass = 5)$y, supsmu(1:30, y60[1:30], span = 0.3)$y
const std::vector<float> cv0 = {
    0.2173688f,  0.3948893f,  0.5724098f,  0.7563248f,  0.9050285f,  1.0109745f,  1.0789090f,  1.1117566f,
    1.0819384f,  1.0169085f,  0.9199123f,  0.8220488f,  0.6989974f,  0.5573189f,  0.4279054f,  0.2933927f,
    0.1366200f,  -0.0109191f, -0.1416872f, -0.2785324f, -0.3891101f, -0.4632994f, -0.4756746f, -0.4500588f,
    -0.3823134f, -0.2622993f, -0.1133419f, 0.0347142f,  0.2012072f,  0.3837540f,  0.5575819f,  0.7311278f,
    0.9038112f,  1.0841145f,  1.2474056f,  1.3913893f,  1.5355227f,  1.6501091f,  1.7082512f,  1.7245512f,
    1.7042852f,  1.6232252f,  1.5071406f,  1.3719429f,  1.2408940f,  1.0944804f,  0.9409567f,  0.8076132f,
    0.6809460f,  0.5467427f,  0.4314982f,  0.3392284f,  0.2528363f,  0.1933761f,  0.1660034f,  0.1997229f,
    0.2803965f,  0.4021539f,  0.5623861f,  0.7226184f};
// These values differ from cv0 by far more than the tolerance, 0.2229620 against 0.2173688 at the
// first point, so a run that ignored alpha could not pass both cases.
const std::vector<float> cv5 = {
    0.2229620f,  0.3975849f,  0.5722078f,  0.7501193f,  0.8910031f,  0.9895120f,  1.0513736f,  1.0813561f,
    1.0534738f,  0.9925215f,  0.9024302f,  0.8089728f,  0.6898390f,  0.5523239f,  0.4246532f,  0.2906496f,
    0.1367726f,  -0.0092707f, -0.1395650f, -0.2746157f, -0.3848827f, -0.4589680f, -0.4716514f, -0.4464983f,
    -0.3792519f, -0.2599719f, -0.1117431f, 0.0358694f,  0.2018662f,  0.3839929f,  0.5576767f,  0.7309360f,
    0.9034807f,  1.0833745f,  1.2461802f,  1.3897213f,  1.5330909f,  1.6468697f,  1.7044638f,  1.7201842f,
    1.6994133f,  1.6182484f,  1.5024052f,  1.3695934f,  1.2391059f,  1.0951260f,  0.9464487f,  0.8140821f,
    0.6913482f,  0.5655839f,  0.4593249f,  0.3790090f,  0.3090254f,  0.2593261f,  0.2346460f,  0.2520328f,
    0.2998531f,  0.3791814f,  0.4847769f,  0.5903725f};
// R: supsmu(1:60, y60, bass = 10)$y
const std::vector<float> cv10 = {
    0.9669487f, 0.9241536f, 0.8813585f, 0.8385634f, 0.7957683f, 0.7529732f, 0.7101781f, 0.6673830f,
    0.6245879f, 0.5817928f, 0.5389977f, 0.4962026f, 0.4534075f, 0.4106124f, 0.3810078f, 0.3603630f,
    0.3529835f, 0.3589348f, 0.3740400f, 0.3894599f, 0.4095273f, 0.4257849f, 0.4425321f, 0.4640486f,
    0.4860775f, 0.5085998f, 0.5315765f, 0.5549508f, 0.5786499f, 0.5983299f, 0.6181536f, 0.6422782f,
    0.6620847f, 0.6817309f, 0.7053811f, 0.7286932f, 0.7515971f, 0.7740386f, 0.7959821f, 0.8174120f,
    0.8340748f, 0.8502537f, 0.8702510f, 0.8776572f, 0.8725731f, 0.8593483f, 0.8338035f, 0.7960012f,
    0.7581990f, 0.7203967f, 0.6825944f, 0.6447922f, 0.6069899f, 0.5691877f, 0.5313854f, 0.4935831f,
    0.4557809f, 0.4179786f, 0.3801764f, 0.3423741f};
// The first six values rise by equal steps of about 0.0782 and the last six by about 0.0943: with
// a half-width of 5, points 1 to 6 share one fitted line and points 25 to 30 another.
const std::vector<float> f3 = {
    0.4852655f,  0.5634899f,  0.6417143f,  0.7199386f,  0.7981630f,  0.8763874f,  0.9397323f,  0.9711944f,
    0.9703167f,  0.9379316f,  0.8761275f,  0.7881657f,  0.6783502f,  0.5518564f,  0.4145246f,  0.2726270f,
    0.1326181f,  0.0008768f,  -0.1165474f, -0.2141758f, -0.2873190f, -0.3322635f, -0.3464204f, -0.3284278f,
    -0.2782058f, -0.1839294f, -0.0896531f, 0.0046233f,  0.0988996f,  0.1931760f};

// Positions 1..n, unit weights and the scratch matrix of one call.
struct Smoother {
  // `sc` holds seven columns of n floats one after another, so zero-based column c starts at c *
  // n.
  std::vector<float> x, w, g, sc;
  explicit Smoother(int n) : x(n), w(n, 1.0f), g(n), sc(7 * n) {
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(i + 1);
  }
  // Takes `y` by value because view() needs a non-const vector; it must hold at least as many
  // values as `x`. The returned reference is to the member `g`, so it lasts only as long as the
  // Smoother, and the next run writes over it.
  const std::vector<float>& run(std::vector<float> y, float span, float alpha) {
    const int n = static_cast<int>(x.size());
    supsmu(n, view(x), view(y), view(w), 1, span, alpha, view(g), Mat<float>{sc.data(), n, 7});
    return g;
  }
};

struct RCase {
  const char* what;
  int n;
  float span, alpha;
  const std::vector<float>& expected;
};

TEST(SupsmuTest, MatchesRsSupsmu) {
  const RCase cases[] = {{"cross-validated", 60, 0.0f, 0.0f, cv0},
                         {"bass 5", 60, 0.0f, 5.0f, cv5},
                         {"bass 10: the woofer everywhere", 60, 0.0f, 10.0f, cv10},
                         {"fixed span 0.3", 30, 0.3f, 0.0f, f3}};
  for (const RCase& c : cases) {
    std::vector<float> y = y60();
    // Shortens the series to its first n values; for n = 30 that is the y60[1:30] given to R.
    y.resize(c.n);
    Smoother s(c.n);
    const std::vector<float>& g = s.run(y, c.span, c.alpha);
    for (int t = 0; t < c.n; ++t) EXPECT_NEAR(g[t], c.expected[t], 2e-5) << c.what << " t " << t + 1;
  }
}

TEST(SupsmuTest, BassTenChoosesTheWooferSpan) {
  // column 7 of the scratch keeps the span chosen per point
  Smoother s(60);
  s.run(y60(), 0.0f, 10.0f);
  // The column starts at element 6 * 60 = 360. An exact comparison works because 0.5 has an exact
  // float representation.
  for (int t = 0; t < 60; ++t) EXPECT_EQ(s.sc[6 * 60 + t], 0.5f) << t + 1;
}

// A least-squares line through points of a straight line is that line, whatever the window, so
// neither span nor alpha may change the result. With 80 points, span 0.05 gives the half-width
// int(0.025 * 80 + 0.5) = 2, a window of five points.
TEST(SupsmuTest, StraightLineIsKept) {
  for (float span : {0.0f, 0.3f, 0.05f}) {
    for (float alpha : {0.0f, 10.0f}) {
      std::vector<float> y(80);
      for (int t = 1; t <= 80; ++t) y[t - 1] = 2.0f + 0.05f * t;
      Smoother s(80);
      const std::vector<float>& g = s.run(y, span, alpha);
      for (int t = 0; t < 80; ++t) EXPECT_NEAR(g[t], y[t], 1e-4) << span << " " << t + 1;
    }
  }
}

// With no spread in x a slope cannot be determined, which leaves the mean. The weighted sum is 1 +
// 2 + 3 + 4 + 5 + 5 * 6 = 45 and the weights add up to 10, giving 4.5; ignoring the weights would
// give 3.5.
TEST(SupsmuTest, EqualPositionsGiveTheWeightedMean) {
  std::vector<float> x(6, 3.0f), y{1, 2, 3, 4, 5, 6}, w{1, 1, 1, 1, 1, 5}, g(6), sc(42);
  supsmu(6, view(x), view(y), view(w), 1, 0.0f, 0.0f, view(g), Mat<float>{sc.data(), 6, 7});
  for (float v : g) EXPECT_FLOAT_EQ(v, 45.0f / 10.0f);
}

TEST(SupsmuTest, FewerThanFivePointsGiveTheirLine) {
  // least-squares line through (1, 1), (2, 3), (3, 2): 1 + 0.5 t
  Smoother s(3);
  // Both means are 2 and the slope is (-1 * 1 + 0 * 3 + 1 * 2) / 2 = 0.5, so the expected values
  // are 1.5, 2 and 2.5.
  const std::vector<float>& g = s.run({1, 3, 2}, 0.0f, 0.0f);
  for (int t = 1; t <= 3; ++t) EXPECT_FLOAT_EQ(g[t - 1], 1.0f + 0.5f * t);
}

TEST(SmoothTest, RunningLineOfElevenPoints) {
  // span 0.3 on 30 points: half-width int(0.15 * 30 + 0.5) = 5. Inside the
  // series the line through a symmetric window passes through its mean; the
  // first points share the line through points 1..11.
  std::vector<float> y = y60(), x(30), w(30, 1.0f), g(30), r(30);
  y.resize(30);
  for (int i = 0; i < 30; ++i) x[i] = static_cast<float>(i + 1);
  smooth(30, view(x), view(y), view(w), 0.3f, 1, 0.0f, view(g), view(r));
  // Points 6 to 25 are those with five neighbours on each side within 1..30.
  for (int j = 6; j <= 25; ++j) {
    double m = 0.0;
    for (int i = j - 5; i <= j + 5; ++i) m += y[i - 1];
    EXPECT_NEAR(g[j - 1], m / 11.0, 1e-5) << j;
  }
  // Since i - 6 sums to zero over 1..11, sxy needs no correction for the mean of y.
  double sy = 0.0, sxy = 0.0;
  for (int i = 1; i <= 11; ++i) {
    sy += y[i - 1];
    sxy += (i - 6.0) * y[i - 1];
  }
  const double slope = sxy / 110.0;  // sum of (i - 6)^2 over 1..11
  // At j = 6 the slope term vanishes and the value is the plain mean, agreeing with the loop
  // above.
  for (int j = 1; j <= 6; ++j) EXPECT_NEAR(g[j - 1], sy / 11.0 + slope * (j - 6), 1e-5) << j;
  // leave-one-out residual of the centre point: |y - g| / (1 - 1/11)
  EXPECT_NEAR(r[15], std::fabs(y[15] - g[15]) / (1.0 - 1.0 / 11.0), 1e-5);
}

}  // namespace
