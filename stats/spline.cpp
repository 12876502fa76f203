#include "stats/spline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace {

// Work storage of the band solver, one row per unknown u(1..m), m = n - 2.
// Factors of the band are kept between calls: row i of L depends only on
// rows 1..i of the matrix, that is on the stiffnesses of rows 1..i, so the
// rows that a call shares with a kept factorization (as every series of an
// age-dependent spline does) are not factored again. Two are kept, so that
// a pass's series splines and the chronology spline between them do not
// drive each other out.
struct Factor {
  double l2[SPLINE_MXY];     // L(i, i-2)
  double l1[SPLINE_MXY];     // L(i, i-1)
  double dinv[SPLINE_MXY];   // 1 / L(i, i)
  double diag[SPLINE_MXY];   // A(i, i), for the pivot test
  double pivot[SPLINE_MXY];  // the pivot s of the row, for the pivot test
  int stiff[SPLINE_MXY];     // the stiffness each row was factored with
  int rows = 0;              // rows 1..rows are valid
};
// Smoothing parameters of the stiffnesses below PTABLE are worked out once.
constexpr int PTABLE = 2 * SPLINE_MXY + 1;

// All the work storage, kept per thread: the series' splines are fitted
// side by side, and a factorization gives the same rows whatever it was
// kept from.
struct Solver {
  Factor factors[2];
  int latest = 0;  // the factorization used last
  // Q'y, then z, then u, with two zeros on each side: u(k) is rhs[k + 1]
  // and u(k) = 0 outside 1..m.
  double rhs[SPLINE_MXY + 4];
  float fitted[SPLINE_MXY];  // the curve before it is handed out
  int rowstiff[SPLINE_MXY];  // stiffness of each row
  // 0 until worked out; the one stiffness whose parameter is 0, S = 1,
  // costs a cosine.
  double ptable[PTABLE] = {};
};
Solver& solver() { return per_thread<Solver>(); }

// The weights of the band that multiply p (R = tridiagonal(1, 4, 1) / 3).
constexpr double RSUB = 0.33333333333333, RDIAG = 1.33333333333333;

// Smoothing parameter of stiffness S: 50 % amplitude at wavelength S.
double smoothing_parameter(int S) {
  Solver& sol = solver();
  if (S < 1) S = 1;  // no wavelength below one year
  double* known = S < PTABLE ? &sol.ptable[S] : nullptr;
  if (known && *known != 0.0) return *known;
  const double c = std::cos(2.0 * std::numbers::pi / S);
  const double p = 6.0 * (c - 1.0) * (c - 1.0) / (c + 2.0);
  if (known) *known = p;
  return p;
}

// n above the work storage: the program cannot go on.
[[noreturn]] void too_long(std::string_view enlarge) {
  say_empty();
  say(" *** Series too long for spline subroutine ***");
  say(enlarge);
  say_empty();
  end_run(1);
}

// The leading rows of f factored with this call's stiffnesses.
int common_rows(const Factor& f, int m) {
  Solver& sol = solver();
  const int kept = f.rows < m ? f.rows : m;
  int i = 0;
  while (i < kept && sol.rowstiff[i] == f.stiff[i]) ++i;
  return i;
}

// Band Cholesky of Q'Q + diag(p) R, row by row, into the kept factorization
// that shares more rows with this call (with none shared, into the one used
// less recently); null when a pivot is not positive at the tolerance
// 1 / (16 m). Rows shared are only tested against this tolerance.
const Factor* decompose(int m) {
  Solver& sol = solver();
  const double tol = 1.0 / (16.0 * m);
  int shared = common_rows(sol.factors[sol.latest], m);
  const int shared_other = common_rows(sol.factors[1 - sol.latest], m);
  if (shared_other > shared || shared == 0) {
    sol.latest = 1 - sol.latest;
    shared = shared_other;
  }
  Factor& f = sol.factors[sol.latest];
  int i = 0;
  for (; i < shared; ++i)
    if (f.diag[i] + tol * f.pivot[i] <= f.diag[i]) return nullptr;
  if (shared == m) return &f;  // rows beyond m, if any, still hold
  f.rows = shared;             // those after the first row factored again do not
  for (; i < m; ++i) {
    const double p = smoothing_parameter(sol.rowstiff[i]);
    const double a2 = i >= 2 ? 1.0 : 0.0, a1 = i >= 1 ? -4.0 + RSUB * p : 0.0, a0 = 6.0 + RDIAG * p;
    f.l2[i] = i >= 2 ? a2 * f.dinv[i - 2] : 0.0;
    f.l1[i] = i >= 1 ? (a1 - (i >= 2 ? f.l2[i] * f.l1[i - 1] : 0.0)) * f.dinv[i - 1] : 0.0;
    const double s = a0 - f.l2[i] * f.l2[i] - f.l1[i] * f.l1[i];
    if (a0 + tol * s <= a0) return nullptr;
    f.dinv[i] = 1.0 / std::sqrt(s);
    f.diag[i] = a0;
    f.pivot[i] = s;
    f.stiff[i] = sol.rowstiff[i];
    f.rows = i + 1;
  }
  return &f;
}

// L z = r, then L' u = z, in place in rhs (row i of the band is rhs[i + 2]).
void substitute(const Factor& f, int m) {
  Solver& sol = solver();
  const double *l1 = f.l1, *l2 = f.l2, *dinv = f.dinv;
  double* x = sol.rhs + 2;
  x[0] = x[0] * dinv[0];
  x[1] = (x[1] - l1[1] * x[0]) * dinv[1];
  for (int i = 2; i < m; ++i) {
    double s = x[i];
    s -= l1[i] * x[i - 1];
    s -= l2[i] * x[i - 2];
    x[i] = s * dinv[i];
  }
  x[m - 1] = x[m - 1] * dinv[m - 1];
  x[m - 2] = (x[m - 2] - l1[m - 1] * x[m - 1]) * dinv[m - 2];
  for (int i = m - 3; i >= 0; --i) {
    double s = x[i];
    s -= l1[i + 1] * x[i + 1];
    s -= l2[i + 2] * x[i + 2];
    x[i] = s * dinv[i];
  }
}

// The spline of y(1..n) with the row stiffnesses in rowstiff: solves
// (Q'Q + p R) u = Q'y and returns y - Q u. A failure writes only curve(1).
void solve(int n, Vec<float> y, Vec<float> curve) {
  Solver& sol = solver();
  const int m = n - 2;
  for (int i = 0; i < m; ++i) sol.rhs[i + 2] = static_cast<double>(y(i + 1)) - 2.0 * y(i + 2) + y(i + 3);
  const Factor* f = decompose(m);
  if (!f) {
    say(">> SBR Spline: matrix not positive definite");
    curve(1) = SPLINE_FAILED;
    return;
  }
  substitute(*f, m);
  sol.rhs[m + 2] = sol.rhs[m + 3] = 0.0;
  for (int t = 1; t <= n; ++t) {
    // u(t - 2) - 2 u(t - 1) + u(t)
    const double c = sol.rhs[t - 1] - 2.0 * sol.rhs[t] + sol.rhs[t + 1];
    sol.fitted[t - 1] = static_cast<float>(y(t) - c);
    if (!std::isfinite(sol.fitted[t - 1])) {
      curve(1) = SPLINE_FAILED;
      return;
    }
  }
  for (int t = 1; t <= n; ++t) curve(t) = sol.fitted[t - 1];
}

// The common checks: true when the spline can be formed.
bool spline_ok(int n, Vec<float> curve, std::string_view enlarge) {
  if (n > SPLINE_MXY) too_long(enlarge);
  if (n >= 4) return true;
  curve(1) = SPLINE_SHORT;
  return false;
}

constexpr std::string_view ENLARGE_SPLINE = "  *** enlarge mxy parameter in subroutine ***";
constexpr std::string_view ENLARGE_VARIANT = "  *** Enlarge mxy parameter in subroutine ***";

}  // namespace

bool spline_failed(Vec<float> curve) { return curve(1) == SPLINE_SHORT || curve(1) == SPLINE_FAILED; }

void spline(int n, Vec<float> y, Vec<float> curve, float& p, int S) {
  Solver& sol = solver();
  if (!spline_ok(n, curve, ENLARGE_SPLINE)) return;
  p = static_cast<float>(smoothing_parameter(S));
  for (int i = 0; i < n - 2; ++i) sol.rowstiff[i] = S;
  solve(n, y, curve);
}

void spline1(int n, Vec<float> y, Vec<float> curve, int S) {
  Solver& sol = solver();
  if (!spline_ok(n, curve, ENLARGE_VARIANT)) return;
  for (int i = 0; i < n - 2; ++i) {
    // 8: a fixed 20 years; 9: one year more per row from 9, at most n
    const int grown = 9 + i;
    sol.rowstiff[i] = S == 8 ? 20 : S == 9 ? (grown < n ? grown : n) : S;
  }
  solve(n, y, curve);
}

void spline2(int n, Vec<float> y, Vec<float> curve, Vec<int> stiffness) {
  Solver& sol = solver();
  if (!spline_ok(n, curve, ENLARGE_VARIANT)) return;
  for (int i = 0; i < n - 2; ++i) sol.rowstiff[i] = stiffness(i + 1);
  solve(n, y, curve);
}

void lsmake(int n, int start, Vec<int> stiffness) {
  // A start typed near the integer limit saturates: the stiffest spline
  // there is (a straight line) rather than an overflow.
  for (int i = 1; i <= n; ++i)
    stiffness(i) = static_cast<int>(std::min<long long>(static_cast<long long>(start) + (i - 1), INT_MAX));
}
