// The signal-free cycle: the chronology is removed from the measurements,
// the curves are fitted again to what is left, the measurements become
// indices with the new curves, and the new chronology is compared with the
// last one until it stops changing.
#include <algorithm>
#include <cmath>

#include "engine/pass.h"
#include "engine/seriesfiles.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "stats/spline.h"

namespace {

const std::string PAD36(36, ' ');

void refit_series(Pass& p, int i, int k, const Span& sp, Vec<float> s, Vec<float> c) {
  PassState& st = p.st;
  const SigfreeOptions& opt = p.opt;
  int& code = fitcode(st, i, k + 1);
  code = opt.fitopt;
  // A series whose spline could not be fitted in the stage before has
  // already been named in the log.
  const bool tell = fitcode(st, i, k) != 6;
  own_curve(p, i, s, c, sp.n, code, tell);
  // From iteration 5 on a fit that keeps changing (or is the mean line) is
  // replaced by one of fixed form.
  if (opt.fitlock == 'n' && k >= 5 && (code != fitcode(st, i, k) || fitcode(st, i, k) == 6)) {
    code = opt.fitopt == 1 ? -66 : 6;
    own_curve(p, i, s, c, sp.n, code, tell);
  }
  floor_curve(p, i, c, sp.n);
}

// Series i in iteration k. The series' own columns of the last
// iteration's matrices hold its measurements, curve and index while they
// are worked out, so that the series run side by side.
void signal_free_series(Pass& p, int i, int k) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  Span sp = span_of(p, i);
  Vec<float> s = st.finalraw.col(i), c = st.finalcurve.col(i), w = st.finalindex.col(i);
  signal_free_measurements(p, i, sp, s, true);
  refit_series(p, i, k, sp, s, c);
  calind(p.data.ringwidths.col(i).from(sp.o + 1), c, w, sp.n, p.opt.residflag == 0 ? 1 : 2);
  for (int j = 1; j <= sp.n; ++j) {
    res.indexmatrix(sp.o + j, i) = w(j);
    s(j) -= res.addconst;
    c(j) -= res.addconst;
  }
  // The index series takes the spread of its first index series on retry
  // passes of ratios; one without spread stays as it is.
  float m, sd;
  mean_sd(w, 1, sp.n, m, sd);
  float target = p.opt.residflag == 0 && res.retrycount > 0 ? st.firstsd(i) : sd;
  for (int j = 1; j <= sp.n; ++j) st.sfindices(sp.o + j, i) = sd > 0.0f ? (w(j) - m) / sd * target + m : w(j);
}

void new_chronology(Pass& p, int k) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  Vec<float> chron = res.sfchron.col(1);
  Vec<float> iter = res.iterchrons.col(k + 1);
  chronology(p, res.indexmatrix, chron, res.sfchron.col(2), p.opt.meantype);
  st.sfchronmean = mean_of(chron, 1, st.NYR);
  for (int t = 1; t <= st.NYR; ++t) {
    chron(t) = std::max(chron(t), 0.0f);
    res.rbarchron(t, 1) = chron(t);
    iter(t) = chron(t);
  }
  if (p.opt.chronadjust != 'y') return;
  recentre(st, chron, mean_after_lead(st, chron), true);
  copy(chron, iter, st.NYR);
  // The thin leading years keep the values of iteration 1.
  if (k < 2) return;
  for (int t = 1; t <= st.leadthin; ++t) chron(t) = iter(t) = res.iterchrons(t, k);
}

// The differences from the last chronology and their four statistics.
void differences(Pass& p, int k, float stats[4]) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  Vec<float> d = st.diffs;
  for (int t = 1; t <= st.NYR; ++t) {
    d(t) = st.lastchron(t) - res.sfchron(t, 1);
    st.iterdiffs(t, k) = d(t);
  }
  if (p.opt.diffspline == 'y' && st.NYR >= 4) {
    Vec<int> stiff = p.work.stiffvec;
    for (int t = 1; t <= st.NYR - 2; ++t) stiff(t) = static_cast<int>(st.meanseglen(t + 1));
    spline2(st.NYR, d, p.work.curvevec, stiff);
    for (int t = 1; t <= st.NYR; ++t) d(t) -= p.work.curvevec(t);
  }
  const bool fast = p.opt.fasttest == 'y';
  const int from = fast ? st.leadthin + 1 : 1;
  const int n = fast ? st.restthin : st.NYR;
  for (int q = 1; q <= n; ++q) st.absdiffs(q) = std::fabs(d(from + q - 1));
  sftest(st.absdiffs, st.worklist, res.SSize.from(from), n, stats[0], stats[1], stats[2], stats[3]);
}

void log_statistics(Pass& p, int k, const float stats[4], float smallest[4]) {
  std::string line = " Iter " + fmt_i(k, 3) + "  Convergence Criteria: ";
  for (int q = 0; q < 4; ++q) {
    bool lower = stats[q] < smallest[q];
    if (lower) smallest[q] = stats[q];
    line += fmt_f(stats[q], q == 0 ? 13 : 14, 8) + (lower ? "*" : " ");
    p.st.convhist(k, q + 1) = stats[q];
  }
  log_only(p, line);
}

// The convergence statistic tested: the unweighted mean in iteration 1;
// then a median (mediantest "y") or a mean, unweighted for the simple
// curves and weighted for the flexible ones.
int tested_statistic(const Pass& p, int k) {
  if (k == 1) return 1;
  const int e = p.st.entryfitopt;
  const bool unweighted = e == -2 || e == 0 || e == 1 || e == 2 || e == 6;
  if (p.opt.mediantest == 'y') return unweighted ? 2 : 4;
  return unweighted ? 1 : 3;
}

void give_up(Pass& p) {
  say_empty();
  say(" Okay, adding a constant to the data usually results in convergence");
  say(" eventually when using flexible data-adaptive curve fits like the");
  say(" spline or friedman smoother. but not this time. Even so, the final");
  say(" convergence trace may be close enough to flat to be acceptable.");
  say_empty();
  pause("Hit return to continue ...");
  p.st.cycleend = PassState::CycleEnd::gaveup;
}

// The signal-free series files hold the last iteration that ran.
void write_signal_free_files(Pass& p) {
  PassState& st = p.st;
  SeriesFiles files = open_series_files(p, "SSF", true);
  for (int i = 1; i <= p.data.NS; ++i) {
    Span sp = span_of(p, i);
    const std::string& id = p.data.seriesid(i);
    write_series(files.raw, id, sp.f, sp.n, st.finalraw.col(i), "ssfraw");
    write_series(files.curves, id, sp.f, sp.n, st.finalcurve.col(i), "ssfcrv");
    write_series(files.indices, id, sp.f, sp.n, st.sfindices.col(i).from(sp.o + 1), "ssfind");
  }
  close_series_files(files);
}

}  // namespace

// The signal-free measurements: the measurements divided by (ratios) or
// less (residuals) the chronology where it rests on two or more series,
// rescaled to the series' mean.
void signal_free_measurements(Pass& p, int i, const Span& sp, Vec<float> s, bool shift) {
  PassState& st = p.st;
  const bool ratios = p.opt.residflag == 0;
  for (int j = 1; j <= sp.n; ++j) {
    float x = p.data.ringwidths(sp.o + j, i);
    float c = p.res.sfchron(sp.o + j, 1);
    bool shared = p.res.SSize(sp.o + j) >= 2;
    if (ratios)
      s(j) = shared && c > 0.0f ? x / c : x;
    else
      s(j) = shared ? x - c : x;
  }
  if (p.opt.sfrescale == 'y') {
    // The lead series keeps the years in which it stands alone.
    int from = i == st.leadseries && sp.n - st.leadone >= 1 ? st.leadone + 1 : 1;
    float m = mean_of(s, from, sp.n - from + 1);
    for (int j = from; j <= sp.n; ++j) {
      if (!ratios)
        s(j) = s(j) - m + st.seriesmean(i);
      else if (m != 0.0f)
        s(j) = s(j) / m * st.seriesmean(i);
    }
  }
  if (!ratios && shift) {
    float smallest = *std::min_element(s.p, s.p + sp.n);
    if (smallest < 0.0f)
      for (int j = 1; j <= sp.n; ++j) s(j) += -smallest;
  }
}

bool signal_free_cycle(Pass& p) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  if (p.opt.fitopt == 0) p.opt.fitopt = 6;
  float smallest[4] = {9999.0f, 9999.0f, 9999.0f, 9999.0f};
  res.sfiter = 0;
  log_only(p, "");
  log_only(p, PAD36 + "| -------- SIGNAL FREE CONVERGENCE STATISTICS ------- |");
  log_only(p, PAD36 + "UW MN ABSD     UW MD ABSD     WT MN ABSD     WT MD ABSD");
  // Every iteration writes the same cells (the years of each series); the
  // rest stays missing.
  lazy_renew(st.sfindicescells, st.NYR, p.data.NS);
  bool again = true;
  for (int k = 1; again; ++k) {
    res.sfiter = k;
    if (p.opt.rcsflag == 1)
      regional_iteration(p, k);
    else
      each_series(p, k, signal_free_series);
    new_chronology(p, k);
    float stats[4];
    differences(p, k, stats);
    log_statistics(p, k, stats, smallest);
    const int q = tested_statistic(p, k);
    const float test = st.convhist(k, q);
    again = false;
    if (test <= p.opt.cvthreshold || k == 100) {
      st.cycleend = test <= p.opt.cvthreshold ? PassState::CycleEnd::converged : PassState::CycleEnd::exhausted;
      st.passretries = res.retrycount;
      res.retrycount = 0;
    } else if (k >= 7 && test > st.convhist(k - 1, q)) {
      if (res.retrycount <= 10)
        report_after_empty(
            p, at_column(" WARNING: Convergence tests are not monotonic decreasing, Iter:", 67, fmt_i(k, 3)));
      copy(st.lastchron, res.sfchron.col(1), st.NYR);
      ++res.retrycount;
      res.sfiter = k - 1;
      if (res.retrycount <= 10) {
        write_signal_free_files(p);
        return false;
      }
      st.passretries = res.retrycount;
      give_up(p);
    } else {
      copy(res.sfchron.col(1), st.lastchron, st.NYR);
      again = true;
    }
  }
  write_signal_free_files(p);
  return true;
}
