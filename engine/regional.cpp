// Regional-curve standardization: every series is detrended with its
// stretch of one curve fitted to all rings aligned by biological age. The
// curve is fitted before the initial detrending (with its dialogue) and
// again to the signal-free measurements in every iteration; every fit is
// kept for the regional-curve file.
#include <algorithm>
#include <cmath>

#include "engine/pass.h"
#include "engine/rcurve.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "plots/plt1.h"
#include "plots/plt3.h"
#include "plots/plt4.h"
#include "plots/plt5.h"
#include "stats/comint.h"

namespace {

constexpr int RCSLOTS = 100;  // fits the history keeps

bool usable_value(float v) { return v > 0.0f && std::isfinite(v); }

// The fit as the series take it: a value of 0 or below (the curve going
// south) or not a number gives no index; such ages hold the nearest usable
// value on the younger side (at the young end, the first usable one). A fit
// without any usable value leaves 0, and the series fall back to their
// curve floor.
void make_usable(PassState& st) {
  int first = st.minpith + 1;
  while (first <= st.nbio && !usable_value(st.fRC(first))) ++first;
  float held = first <= st.nbio ? st.fRC(first) : 0.0f;
  for (int b = st.minpith + 1; b <= st.nbio; ++b) {
    if (usable_value(st.fRC(b))) held = st.fRC(b);
    st.usable(b) = held;
  }
}

// The fit goes into the next slot of the history; a fit that finds no free
// slot is not kept.
void store_fit(PassState& st) {
  if (st.rcfits >= RCSLOTS) return;
  ++st.rcfits;
  // The screens read the stored columns whole.
  lazy_claim(st.rchistorycells, st.rchistory.rows, 2 * st.rcfits);
  for (int b = st.minpith + 1; b <= st.nbio; ++b) {
    st.rchistory(b, 2 * st.rcfits - 1) = st.RC(b);
    st.rchistory(b, 2 * st.rcfits) = st.fRC(b);
  }
}

// One regional fit of the ring-aligned `widths` under `code` (which takes
// the code of the fit used), stored in the history.
void regional_fit(Pass& p, Mat<float> widths, int& code) {
  PassState& st = p.st;
  RcurveArgs a;
  a.NS = p.data.NS;
  a.widths = widths;
  a.yeartable = p.data.yeartable;
  a.pithoffset = p.opt.pithoffset;
  a.missing = MISSING;
  a.pithflag = p.opt.pithflag;
  a.truncage = st.truncage;
  a.splinestart = p.opt.splinestart;
  a.RC = st.RC;
  a.fRC = st.fRC;
  a.coef = st.rccoef;
  rcurve(a, code, p.opt.alpha, p.opt.rcswindow);
  st.nbio = a.nbio;
  st.minpith = a.minpith;
  make_usable(st);
  store_fit(st);
}

void show_fit(Pass& p, std::string_view title) { plt1(p.st.RC, p.st.fRC, 1, p.st.nbio, MISSING, title, p.st.minpith); }

// The warning for a fit that reaches 0 or below, at its youngest such age;
// it waits for the user with plotting on or off.
void warn_if_south(const PassState& st) {
  for (int b = st.minpith + 1; b <= st.nbio; ++b) {
    const float v = st.fRC(b);
    if (v == MISSING || usable_value(v)) continue;
    say_empty();
    say("   **************** WARNING ****************");
    say("       Regional Curve goes south (negative) ");
    say("    Suggest choosing another RCS configuration.");
    say_empty();
    say("   **************** WARNING ****************");
    pause("                  Hit RETURN to Continue");
    return;
  }
}

// The dialogue's true-or-false questions: an empty answer or one beginning
// with "F" or "f" is false, every other one true.
bool true_answer(std::string_view question) {
  ask(question);
  const char c = first_char(read_answer());
  return c != ' ' && c != 'F' && c != 'f';
}

// The number of points of the curve the fit is estimated from: 0 (the whole
// curve) up to the curve's length; an answer that is not such a number is
// asked again.
int ask_truncage(const PassState& st) {
  const int n = st.nbio - st.minpith;
  say_empty();
  say_empty();
  for (;;) {
    say("   Enter Biological Year beyond which not to use");
    say_text(at_column("   in the estimation of the Regional model", 50, "==> "));
    int value = -1;
    if (read_ints({&value, 1}) && value >= 0 && value <= n) return value;
    say_empty();
  }
}

}  // namespace

bool regional_curve_phase(Pass& p) {
  PassState& st = p.st;
  const bool plotting = p.opt.plotflag == 1;
  st.truncage = 0;
  for (;;) {
    st.rcfits = 0;  // the initial fit is slot 1
    regional_fit(p, p.data.ringwidths, p.opt.fitopt);
    if (plotting) show_fit(p, "Initial RC and MVF fit");
    warn_if_south(st);
    if (!plotting) {
      st.ringplots = 0;
      p.res.rcsagain = 0;
      return true;
    }
    if (true_answer("Different RCS detrending? [T]rue or <[F]>alse")) {
      p.res.rcsagain = 1;
      return false;
    }
    p.res.rcsagain = 0;
    if (!true_answer("Truncate Regional Curve?  [T]rue or <[F]>alse")) break;
    const int nmax = std::min({p.data.yeartable.rows, p.data.seriesid.n, st.lengths.n});
    comint(nmax, p.data.yeartable.col(1), p.data.seriesid, st.lengths, p.data.NS);
    st.truncage = ask_truncage(st);
  }
  st.ringplots = true_answer("Plot lots of tree rings?  [T]rue or <[F]>alse") ? 1 : 0;
  return true;
}

void regional_series_curve(Pass& p, int i, const Span& sp, Vec<float> curve) {
  const PassState& st = p.st;
  const int pith = p.opt.pithoffset(i);
  for (int j = 1; j <= sp.n; ++j) {
    // (rings past the ages the curve holds take its last value)
    const int b = std::clamp(pith + j, st.minpith + 1, st.nbio);
    curve(j) = st.usable(b) > 0.0f ? st.usable(b) : p.res.curvefloor(i);
  }
}

void regional_iteration(Pass& p, int k) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  const SigfreeOptions& opt = p.opt;
  const bool plotting = opt.plotflag == 1;
  // rcurve reads only the rings of each series: the cells past them are
  // never looked at.
  for (int i = 1; i <= p.data.NS; ++i) {
    signal_free_measurements(p, i, span_of(p, i), st.sfwidths.col(i), false);
    fitcode(st, i, k + 1) = opt.fitopt;
  }
  regional_fit(p, st.sfwidths, p.opt.fitopt);
  std::string title = at_column("Iteration", 11, fmt_i(k, 4)) + "  Regional Curve MVF ";
  if (plotting && st.ringplots == 1) show_fit(p, title);
  for (int i = 1; i <= p.data.NS; ++i) {
    Span sp = span_of(p, i);
    int& code = fitcode(st, i, k + 1);
    // From iteration 5 on a fit that keeps changing (or is the mean line)
    // is replaced by one of fixed form, for this series and the ones after.
    if (opt.fitlock == 'n' && k >= 5 && (code != fitcode(st, i, k) || fitcode(st, i, k) == 6)) {
      code = opt.fitopt == 1 ? -66 : 6;
      regional_fit(p, st.sfwidths, code);
      if (plotting) show_fit(p, title);
    }
    Vec<float> x = p.data.ringwidths.col(i).from(sp.o + 1), s = st.sfwidths.col(i);
    Vec<float> c = p.work.curvevec, w = st.index;
    regional_series_curve(p, i, sp, c);
    calind(x, c, w, sp.n, opt.residflag == 0 ? 1 : 2);
    for (int j = 1; j <= sp.n; ++j) {
      st.sfindices(sp.o + j, i) = w(j);
      res.indexmatrix(sp.o + j, i) = w(j);
      st.finalindex(j, i) = w(j);
      st.finalraw(j, i) = s(j) - res.addconst;
      st.finalcurve(j, i) = c(j) - res.addconst;
    }
    title = fmt_a(at_column("Iteration #", 13, fmt_i(k, 4)), 35);
    if (plotting && st.ringplots == 1)
      plt3({x, x, st.fRC, p.data.yeartable, MISSING, st.nbio, i, sp.n, p.data.seriesid, title, opt.pithoffset,
            st.minpith},
           st.ringplots);
  }
}

void regional_curve_file(Pass& p) {
  const PassState& st = p.st;
  std::FILE* f = open_output(st.stem + "_RCScurves.txt");
  std::string line = " Bio Year ";
  for (int k = 1; k <= st.rcfits; ++k) line += "   RC     fRC   ";
  write_line(f, line);
  for (int b = 1; b <= st.nbio; ++b) {
    line = fmt_f(static_cast<float>(b), 8, 2);
    for (int k = 1; k <= 2 * st.rcfits; ++k) line += fmt_f(st.rchistory(b, k), 8, 2);
    write_line(f, line);
  }
  close_file(f);
  if (p.opt.plotflag != 1) return;
  plt4(st.rchistory, st.nbio, st.rcfits, st.minpith, MISSING);
  plt5(st.rchistory, st.nbio, st.rcfits, st.minpith, MISSING);
}
