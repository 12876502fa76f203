#include "stats/gamoeba.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"

namespace {

constexpr int ITMAX = 2000;

// Vertex k + 1 of the start simplex sets free parameter k to its step and
// every other parameter to 0 (vertex 1 is the caller's).
constexpr float simplexstart[3][5] = {
    {1.0f, -0.01f, 0.1f, 0.0f, 0.0f},  // model 1: A, B, K
    {1.0f, -0.01f, 1.0f, 0.1f, 0.0f},  // model 2: A, B, D, K
    {1.0f, 1.0f, -0.01f, 1.0f, 0.1f},  // model 3: A, C, B, D, K
};

struct Curve {
  double A = 0, B = 0, C = 0, D = 0, K = 0;
};

Curve unpack(Vec<float> par, int model) {
  Curve c;
  c.A = par(1);
  if (model == 1) {
    c.B = par(2);
    c.K = par(3);
  } else if (model == 2) {
    c.B = par(2);
    c.C = 1.0;
    c.D = par(3);
    c.K = par(4);
  } else {
    c.C = par(2);
    c.B = par(3);
    c.D = par(4);
    c.K = par(5);
  }
  return c;
}

// Dw.d: an exponent field with the letter D.
std::string dfield(double v) {
  std::string s = fmt_e(v, 17, 10);
  for (char& ch : s)
    if (ch == 'E') ch = 'D';
  return s;
}

Vec<float> row(const Simplex& s, int i, float* buf) {
  for (int j = 1; j <= s.q; ++j) buf[j - 1] = s.p(i, j);
  return Vec<float>{buf, s.q};
}

void column_sums(const Simplex& s, Vec<float> psum) {
  for (int j = 1; j <= s.q; ++j) {
    float sum = 0.0f;
    for (int i = 1; i <= s.q + 1; ++i) sum += s.p(i, j);
    psum(j) = sum;
  }
}

}  // namespace

float gamoff(Vec<float> par, const GrowthData& data) {
  if (data.ne > data.nemax) {
    say_empty();
    say(" in gamoff ne > nemax: " + fmt_i(data.ne, 10) + fmt_i(data.nemax, 10));
    pause("bye.");
    end_run(1);
  }
  const Curve c = unpack(par, data.model);
  double sum = 0.0;
  for (int i = 1; i <= data.ne; ++i) {
    const double d = data.t(i) + c.D;
    if (d <= 0.0) {
      say_empty();
      say(" in gamoff tmd \u2264 0 at xd." + dfield(d) + dfield(data.t(i)));
      pause("this is a fatal condition.");
      end_run(1);
    }
    const double f = c.A * std::exp(c.B * d + c.C * std::log(d)) + c.K;
    sum += (f - data.yobs(i)) * (f - data.yobs(i));
  }
  // Also false for NaN: an undefined or overflowing fit is the worst value.
  if (!(sum <= FLT_MAX)) return FLT_MAX;
  return static_cast<float>(sum);
}

float ametry(Simplex& s, Vec<float> psum, int ihi, float fac, const GrowthData& data) {
  static float trialbuf[5];
  Vec<float> trial{trialbuf, s.q};
  const float fac1 = (1.0f - fac) / static_cast<float>(s.q);
  const float fac2 = fac1 - fac;
  for (int j = 1; j <= s.q; ++j) trial(j) = psum(j) * fac1 - s.p(ihi, j) * fac2;
  // The shift of models 2 and 3 stays at 0 or above.
  if (data.model != 1 && trial(s.q - 1) <= 0.0f) trial(s.q - 1) = 0.0f;
  const float ytry = gamoff(trial, data);
  if (ytry < s.y(ihi)) {
    s.y(ihi) = ytry;
    for (int j = 1; j <= s.q; ++j) {
      psum(j) += trial(j) - s.p(ihi, j);
      s.p(ihi, j) = trial(j);
    }
  }
  return ytry;
}

void amoeba(Simplex& s, float ftol, const GrowthData& data) {
  static float psumbuf[5], vertexbuf[5];
  Vec<float> psum{psumbuf, s.q};
  const int mpts = s.q + 1;
  s.iter = 0;
  column_sums(s, psum);
  for (;;) {
    // best, worst and second worst vertex
    int ilo = 1, ihi, inhi;
    if (s.y(1) > s.y(2)) {
      ihi = 1;
      inhi = 2;
    } else {
      ihi = 2;
      inhi = 1;
    }
    for (int i = 1; i <= mpts; ++i) {
      if (s.y(i) <= s.y(ilo)) ilo = i;
      if (s.y(i) > s.y(ihi)) {
        inhi = ihi;
        ihi = i;
      } else if (s.y(i) > s.y(inhi) && i != ihi) {
        inhi = i;
      }
    }
    // relative spread; a simplex whose values are all 0 has converged
    const float denom = std::fabs(s.y(ilo)) + std::fabs(s.y(ihi));
    const float rtol = denom > 0.0f ? 2.0f * std::fabs(s.y(ihi) - s.y(ilo)) / denom : 0.0f;
    if (rtol < ftol) {
      std::swap(s.y(1), s.y(ilo));
      for (int j = 1; j <= s.q; ++j) std::swap(s.p(1, j), s.p(ilo, j));
      return;
    }
    if (s.iter >= ITMAX) {
      pause("itmax exceeded in amoeba");
      return;
    }
    s.iter += 2;
    // reflect the worst vertex through the opposite face
    float ytry = ametry(s, psum, ihi, -1.0f, data);
    if (ytry <= s.y(ilo)) {
      // better than the best: go further
      ametry(s, psum, ihi, 2.0f, data);
    } else if (ytry >= s.y(inhi)) {
      // still the worst: contract one-dimensionally
      const float ysave = s.y(ihi);
      ytry = ametry(s, psum, ihi, 0.5f, data);
      if (ytry >= ysave) {
        // shrink every vertex halfway towards the best one
        for (int i = 1; i <= mpts; ++i) {
          if (i == ilo) continue;
          for (int j = 1; j <= s.q; ++j) s.p(i, j) = 0.5f * (s.p(i, j) + s.p(ilo, j));
          s.y(i) = gamoff(row(s, i, vertexbuf), data);
        }
        s.iter += s.q;
        column_sums(s, psum);
      }
    } else {
      --s.iter;
    }
  }
}

void gamoeba(Simplex& s, Vec<float> work, const GrowthData& data, int nout, Vec<float> curve, float& ss) {
  for (int j = 1; j <= 5; ++j) work(j) = s.p(1, j);
  s.y(1) = gamoff(work, data);
  static float vertexbuf[5];
  for (int i = 2; i <= s.q + 1; ++i) {
    for (int j = 1; j <= s.q; ++j) s.p(i, j) = j == i - 1 ? simplexstart[data.model - 1][j - 1] : 0.0f;
    s.y(i) = gamoff(row(s, i, vertexbuf), data);
  }
  amoeba(s, 1.0e-5f, data);
  ss = s.y(1);
  const Curve c = unpack(row(s, 1, vertexbuf), data.model);
  const float A = static_cast<float>(c.A), B = static_cast<float>(c.B), C = static_cast<float>(c.C),
              D = static_cast<float>(c.D), K = static_cast<float>(c.K);
  for (int i = 1; i <= nout; ++i) {
    const float ti = static_cast<float>(i) + D;
    curve(i) = A * std::exp(B * ti + C * std::log(ti)) + K;
  }
}
