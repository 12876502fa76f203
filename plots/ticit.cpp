// Axis ticks and round scales.
#include "plots/ticit.h"

#include <cmath>

namespace {

// The number of scale points every caller of `scale` uses.
constexpr int NPOINTS = 10;

struct TickRow {
  float upto;   // the row holds spans up to this value
  float major;  // major tick interval
  int minor;    // minor ticks per major interval
};

// x axis by span; wider spans take the step of `scale`.
constexpr TickRow XTABLE[] = {
    {0.1f, 0.02f, 5},  {1.0f, 0.1f, 10},   {25.0f, 5.0f, 51},   {50.0f, 10.0f, 10},
    {100.0f, 20.0f, 5}, {200.0f, 20.0f, 10}, {500.0f, 50.0f, 5}, {1000.0f, 100.0f, 10},
    {2000.0f, 250.0f, 5},
};
// y and z axes by span; wider spans take the step of `scale`.
constexpr TickRow YTABLE[] = {
    {2.0f, 0.5f, 4},   {4.0f, 1.0f, 4},    {10.0f, 2.0f, 4}, {50.0f, 5.0f, 5},
    {100.0f, 10.0f, 2}, {500.0f, 100.0f, 5},
};

// The row of the table that holds span d; false when d lies above them all
// (or is not a number).
template <std::size_t N>
bool tickrow(const TickRow (&table)[N], float d, TickRow& row) {
  for (const TickRow& r : table) {
    if (d <= r.upto) {
      row = r;
      return true;
    }
  }
  return false;
}

// A span wider than every row: round limits and the step from `scale`.
void widespan(float& lo, float& hi, float& major, int& minor) {
  int fault;
  scale(lo, hi, NPOINTS, lo, major, hi, fault);
  minor = 5;
}

// Rounds an upper y or z limit up to the next half or whole unit of its
// size: 1.0 -> 1.5, 1.7 -> 2.0, 23 -> 25, 130 -> 150, -0.3 -> 0.5.
float roundup(float upper) {
  float u = upper < 10.0f ? 1.0f : (upper < 100.0f ? 10.0f : 100.0f);
  float r = std::fmod(upper, u);  // remainder with the sign of the limit
  float t = upper - r;
  return r > u / 2.0f ? t + u : t + u / 2.0f;
}

// The interval and minor count of the table's row for span d, or those of
// `scale` with its limits when d is wider than every row.
template <std::size_t N>
void choose(const TickRow (&table)[N], float d, float& lo, float& hi, float& major, int& minor) {
  TickRow row;
  if (tickrow(table, d, row)) {
    major = row.major;
    minor = row.minor;
  } else {
    widespan(lo, hi, major, minor);
  }
}

// The y and z axes: round the upper limit, then choose by the span.
void vertical(float& lo, float& hi, int& minor, float& major) {
  hi = roundup(hi);
  choose(YTABLE, hi - lo, lo, hi, major, minor);
}

}  // namespace

void ticit(float& xmin, float& xmax, float& ymin, float& ymax, float& zmin, float& zmax,
           int& xminor, int& yminor, int& zminor, float& xmajor, float& ymajor, float& zmajor) {
  choose(XTABLE, std::fabs(xmax - xmin), xmin, xmax, xmajor, xminor);
  vertical(ymin, ymax, yminor, ymajor);
  vertical(zmin, zmax, zminor, zmajor);
}

void scale(float a, float b, int n, float& smin, float& step, float& smax, int& fault) {
  constexpr int NUNIT = 11;
  constexpr float UNIT[NUNIT] = {1.0f, 1.2f, 1.6f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f, 10.0f};
  constexpr float TOL = 0.000005f;
  constexpr float BIAS = 0.0001f;
  constexpr float HALF = 0.5f;

  fault = 1;
  if (b < a || n < 2) return;
  // A limit that is not finite (or a step that underflows) has no scale: the
  // decade search below would never end.
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  const float first = a, last = b;  // the data the scale must cover
  int m = n - 1;
  float x = std::fabs(b);
  if (x == 0.0f) x = 1.0f;
  // a range that is a single value
  if ((b - a) / x <= TOL) {
    if (b < 0.0f)
      b = 0.0f;
    else if (b == 0.0f)
      b = 1.0f;
    else
      a = 0.0f;
  }
  float st = (b - a) / m;
  if (!(st > 0.0f) || !std::isfinite(st)) return;
  fault = 0;
  // bring the step into the decade 1 <= s < 10
  float s = st;
  while (s < 1.0f) s *= 10.0f;
  while (s >= 10.0f) s /= 10.0f;
  // the first round unit at or above it
  int i = 0;
  while (i < NUNIT - 1 && s - BIAS > UNIT[i]) ++i;
  st = st * UNIT[i] / s;
  float range = st * m;
  // centre the scale on the data
  x = HALF * (1.0f + (a + b - range) / st);
  int j = static_cast<int>(x - BIAS);
  if (x < 0.0f) j -= 1;
  float lo = st * static_cast<float>(j);
  if (a >= 0.0f && range >= b) lo = 0.0f;
  float hi = lo + range;
  if (b <= 0.0f && range >= -a) {
    lo = -range;
    hi = 0.0f;
  }
  // Centring on a whole step can leave data just outside the scale (by
  // less than a step, more than rounding): one more step on that side.
  if (lo > first + BIAS * st) lo -= st;
  if (hi < last - BIAS * st) hi += st;
  smin = lo;
  step = st;
  smax = hi;
}

void ticit(PlotStyle& s) {
  ticit(s.xmin, s.xmax, s.ymin, s.ymax, s.zmin, s.zmax, s.xminor, s.yminor, s.zminor, s.xmajor, s.ymajor, s.zmajor);
}
