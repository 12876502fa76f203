#include "engine/pass.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "platform/parallel.h"
#include "plots/plot1.h"
#include "stats/curvefits.h"
#include "stats/robsum.h"

namespace {

// The rough steps of one ring's curve fit and index.
constexpr double STEPS_PER_RING = 100.0;

// Storage of the engine that is not touched until it is written: the big
// ring-aligned matrices only take memory where a data set has rings.
Mat<float> new_mat(PassState& st, int rows, int cols) {
  // The values start indeterminate, so a matrix must be written before it is read. The cast keeps
  // the product out of int arithmetic.
  st.floatblocks.emplace_back(new float[static_cast<std::size_t>(rows) * cols]);
  return Mat<float>{st.floatblocks.back().get(), rows, cols};
}

Vec<float> new_vec(PassState& st, int n) { return new_mat(st, n, 1).col(1); }

void allocate(PassState& st, int rows, int cols) {
  st.floatblocks.clear();
  st.intblocks.clear();
  st.rows = rows;
  st.cols = cols;
  st.firstsd = new_vec(st, cols);
  st.seriesmean = new_vec(st, cols);
  // Per-year scratch also serves the convergence history's 100 iterations.
  for (Vec<float>* v : {&st.basechron, &st.meanseglen, &st.meantreeage, &st.lastchron, &st.efficiency,
                        &st.spread, &st.index, &st.chroncopy, &st.result, &st.reference, &st.eps1, &st.eps2,
                        &st.unity, &st.diffs, &st.absdiffs, &st.worklist})
    *v = new_vec(st, std::max(rows, 101));
  for (Mat<float>* m : {&st.initialraw, &st.initialcurve, &st.initialindex, &st.finalraw, &st.finalcurve,
                        &st.finalindex})
    *m = new_mat(st, rows, cols);
  st.sfindicescells = lazy_mat(rows, cols, MISSING);
  st.sfindices = st.sfindicescells.m;
  st.iterdiffs = new_mat(st, rows, 101);
  st.convhist = new_mat(st, 100, 4);
  st.biwtable = new_mat(st, rows, 4);
  st.intblocks.emplace_back(new int[static_cast<std::size_t>(cols) * 102]);
  st.fitcodes = Mat<int>{st.intblocks.back().get(), cols, 102};
  st.intblocks.emplace_back(new int[static_cast<std::size_t>(rows)]);
  st.depths = Vec<int>{st.intblocks.back().get(), rows};
  for (Vec<float>* v : {&st.RC, &st.fRC, &st.usable}) *v = new_vec(st, rows);
  st.rccoef = new_vec(st, 7);
  st.rchistorycells = lazy_mat(rows, 200, MISSING);
  st.rchistory = st.rchistorycells.m;
  st.sfwidths = new_mat(st, rows, cols);
  st.intblocks.emplace_back(new int[static_cast<std::size_t>(cols)]);
  st.lengths = Vec<int>{st.intblocks.back().get(), cols};
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Grows each dimension separately and never shrinks: 500 x 40 asked for 300 x 60 becomes 500 x 60.
// Growth discards all contents, so a pass must ask for its full size before it stores anything.
PassState& pass_state(int rows, int cols) {
  static PassState st;
  if (rows > st.rows || cols > st.cols) allocate(st, std::max(rows, st.rows), std::max(cols, st.cols));
  return st;
}

// Both end years count. With IFY 1800, a series from 1850 to 1899 gets n = 50 and o = 50, so its
// ring 1 belongs to calendar row 51.
Span span_of(const Pass& p, int i) {
  Span s;
  s.f = p.data.yeartable(i, 1);
  s.l = p.data.yeartable(i, 2);
  s.n = s.l - s.f + 1;
  s.o = s.f - p.st.IFY;
  return s;
}

void mean_sd(Vec<float> v, int first, int count, float& mean, float& sd) {
  // One value has no spread and none has no mean; the sd of 0 set here sends rescaled to its plain
  // shift.
  if (count < 2) {
    mean = count == 1 ? v(first) : 0.0f;
    sd = 0.0f;
    return;
  }
  mnsd(v.from(first), count, mean, sd);
}

float mean_of(Vec<float> v, int first, int count) {
  float mean, sd;
  mean_sd(v, first, count, mean, sd);
  return mean;
}

float mean_after_lead(const PassState& st, Vec<float> v) { return mean_of(v, st.leadone + 1, st.restone); }

void mean_sd_test_years(const PassState& st, Vec<float> v, float& mean, float& sd) {
  mean_sd(v, st.leadthin + 1, st.restthin, mean, sd);
}

// Moves a mean of m to 1. Clipping comes after the shift and can lift the mean above 1: 0.3 with m
// = 1.5 gives -0.2, stored as 0.
void recentre(const PassState& st, Vec<float> v, float m, bool clip) {
  for (int t = 1; t <= st.NYR; ++t) {
    v(t) = v(t) - m + 1.0f;
    if (clip && v(t) < 0.0f) v(t) = 0.0f;
  }
}

float rescaled(float v, float m, float sd, float target) {
  // Written as a negation so that a NaN spread also takes the shift. Otherwise 1.4 with m = 1.2,
  // sd = 0.4 and target = 0.2 gives 1.1.
  if (!(sd > 0.0f)) return v - m + 1.0f;
  return (v - m) / sd * target + 1.0f;
}

void own_curve(Pass& p, int i, Vec<float> y, Vec<float> c, int n, int& code, bool tell) {
  const bool spline = spline_code(code);
  curvefits(y, c, n, n, code, p.opt.alpha, p.opt.splinestart, p.opt.endflag);
  if (tell && spline && code == 6)
    log_only(p, " SERIES " + fmt_a(p.data.seriesid(i), 8) + ": NO SPLINE CAN BE FITTED TO ITS" + fmt_i(n, 5) +
                    " RINGS, THE MEAN LINE (OPT 6) IS USED");
}

void floor_curve(const Pass& p, int i, Vec<float> c, int n) {
  const float floor = p.res.curvefloor(i);
  for (int j = 1; j <= n; ++j) c(j) = std::max(c(j), floor);
}

void fill(Vec<float> v, int n, float value) { std::fill(v.p, v.p + n, value); }

void copy(Vec<float> from, Vec<float> to, int n) { std::copy(from.p, from.p + n, to.p); }

void chronology(Pass& p, Mat<float> matrix, Vec<float> mean, Vec<float> spread, int option) {
  PassState& st = p.st;
  for (int j = 1; j <= 4; ++j) fill(st.biwtable.col(j), st.NYR, MISSING);
  robsum(matrix, p.data.yeartable, st.biwtable, st.NYR, p.data.NS, mean, spread, st.efficiency, p.res.SSize, option);
}

void eps_of(Pass& p, int rcol, Vec<float> eps) {
  for (int t = 1; t <= p.st.NYR; ++t) {
    float N = p.res.rbaryear(t, 1);
    float r = p.res.rbaryear(t, rcol);
    // N = 10 and r = 0.5 give 5 / 5.5, about 0.91; N = 1 gives r itself.
    eps(t) = N * r / ((1.0f - r) + N * r);
  }
}

std::string window_note(std::string_view prefix, int window) {
  return std::string(prefix) + fmt_i(window, window < 100 ? 2 : 3) + " Yrs)";
}

std::string at_column(std::string_view text, int col, std::string_view field) {
  return fmt_a(text, col - 1) + std::string(field);
}

void report(Pass& p, const std::string& line) {
  say(line);
  write_line(p.opt.outlog, upper(line));
}

void report_after_empty(Pass& p, const std::string& line) {
  say_empty();
  log_only(p, "");
  report(p, line);
}

void log_only(Pass& p, const std::string& line) { write_line(p.opt.outlog, line); }

void each_series(Pass& p, int k, void (*step)(Pass& p, int i, int k)) {
  const int NS = p.data.NS;
  double rings = 0.0;
  for (int i = 1; i <= NS; ++i) rings += span_of(p, i).n;
  parallel_for(NS, rings * STEPS_PER_RING, [&](int index) { step(p, index + 1, k); });
}

char first_char(const std::string& answer) { return answer.empty() ? ' ' : answer[0]; }

bool is_yes(char c) { return c == 'Y' || c == 'y'; }

void screen(Pass& p, Vec<float> first, Vec<float> second, const PlotTexts& texts, Vec<float> reference,
            int refwidth) {
  if (p.opt.plotflag == 1) plot1(first, second, p.st.NYR, p.st.IFY, texts, reference, refwidth);
}

// Every call refills the same buffer, so an earlier result changes with the next call.
Vec<float> reference_of(Pass& p, float value) {
  fill(p.st.reference, p.st.reference.n, value);
  return p.st.reference;
}

std::FILE* open_output(const std::string& name) {
  std::FILE* f = open_write(name);
  if (!f) io_failure(" Cannot create the output file " + name);
  return f;
}
