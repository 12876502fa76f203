// The frame of one engine pass and its first stages: the mean segment
// length and tree age, the initial detrending with the standard series
// files, and the standard chronology with its centrings.
#include "engine/sigfree.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/pass.h"
#include "engine/seriesfiles.h"
#include "platform/console.h"
#include "platform/files.h"
#include "plots/plt2.h"
#include "series/texthelpers.h"

namespace {

// Carries one pass from ring widths to a first standard chronology and then hands over to the
// signal-free cycle and final stage. Series start ring-aligned, with ring 1 in row 1; they are
// detrended in that form and afterwards shifted in place so that a row means a calendar year. The
// stages share the pass state and the result arrays, so they must run in the order sigfree calls
// them. A retry pass repeats the work but keeps the first pass's reference values and writes no
// standard series files.
void move_to_calendar_rows(Mat<float> m, int i, const Span& s) {
  // Runs from the last ring down because source and target rows overlap. With an offset of 3 and 5
  // rings, row 5 goes to row 8 first; going upward, ring 1 would overwrite row 4 before it was
  // read.
  for (int j = s.n; j >= 1; --j) m(s.o + j, i) = m(j, i);
  for (int j = 1; j <= s.o; ++j) m(j, i) = MISSING;
}

// The thin leading years: of sample depth 1, and of depth below 6 unless
// that leaves fewer than 20 years.
void count_lead(PassState& st, Vec<int> SSize) {
  st.leadone = 0;
  while (st.leadone < st.NYR && SSize(st.leadone + 1) == 1) ++st.leadone;
  st.leadthin = 0;
  while (st.leadthin < st.NYR && SSize(st.leadthin + 1) < 6) ++st.leadthin;
  // Depth never reaches 6, so the whole span would count as thin; only the years of depth 1 are
  // left out instead.
  if (st.leadthin == st.NYR) st.leadthin = st.leadone;
  st.restone = st.NYR - st.leadone;
  st.restthin = st.NYR - st.leadthin;
  // With 100 years and a depth of 6 first reached in year 86, leadthin is 85 and only 15 years
  // remain, so both values fall back to those for depth 1.
  if (st.restthin < 20) {
    st.leadthin = st.leadone;
    st.restthin = st.restone;
  }
}

// The series that stands alone in the first years, and its mean without
// those years (over all its rings when it lies wholly inside them).
void lead_series(Pass& p) {
  PassState& st = p.st;
  st.leadseries = 0;
  st.leadcount = st.NYR;
  if (st.leadone == 0) return;
  for (int i = 1; i <= p.data.NS && st.leadseries == 0; ++i)
    if (p.data.yeartable(i, 1) == st.IFY) st.leadseries = i;
  Span s = span_of(p, st.leadseries);
  Vec<float> rings = p.data.ringwidths.col(st.leadseries);
  // Rings left after the lone years. This series starts in the first year of the span, so its ring
  // numbers and calendar rows coincide.
  st.leadcount = s.n - st.leadone;
  if (st.leadcount < 1) {
    st.leadcount = st.leadone + 1;
    st.seriesmean(st.leadseries) = mean_of(rings, 1, s.n);
  } else {
    st.seriesmean(st.leadseries) = mean_of(rings, st.leadone + 1, st.leadcount);
  }
}

// Series i's curve and index. Its own columns of the initial matrices hold
// its measurements, curve and index while they are worked out, so that the
// series run side by side.
void detrend_series(Pass& p, int i, int) {
  PassState& st = p.st;
  const SigfreeOptions& opt = p.opt;
  Span s = span_of(p, i);
  Vec<float> x = st.initialraw.col(i), c = st.initialcurve.col(i), w = st.initialindex.col(i);
  for (int j = 1; j <= s.n; ++j) x(j) = p.data.ringwidths(j, i);
  st.seriesmean(i) = mean_of(x, 1, s.n);
  fitcode(st, i, 0) = fitcode(st, i, 1) = opt.fitopt == 0 ? 6 : opt.fitopt;
  if (opt.rcsflag == 1) {
    regional_series_curve(p, i, s, c);
  } else {
    own_curve(p, i, x, c, s.n, fitcode(st, i, 1), true);
    floor_curve(p, i, c, s.n);
  }
  if (opt.fitopt == 0)
    copy(x, w, s.n);
  else
    calind(x, c, w, s.n, opt.residflag == 0 ? 1 : 2);
  for (int j = 1; j <= s.n; ++j) {
    x(j) -= p.res.addconst;
    c(j) -= p.res.addconst;
    p.res.indexmatrix(j, i) = w(j);
  }
}

// Series i's records in the standard series files.
void write_standard_series(Pass& p, int i, SeriesFiles& files) {
  PassState& st = p.st;
  const SigfreeOptions& opt = p.opt;
  Span s = span_of(p, i);
  Vec<float> x = st.initialraw.col(i), c = st.initialcurve.col(i), w = st.initialindex.col(i);
  write_series(files.raw, p.data.seriesid(i), s.f, s.n, x, "stdraw");
  write_series(files.curves, p.data.seriesid(i), s.f, s.n, c, "stdcrv");
  if (opt.fitopt != 0) write_series(files.indices, p.data.seriesid(i), s.f, s.n, w, "stdind");
  float mean;
  mean_sd(w, 1, s.n, mean, st.firstsd(i));
}

}  // namespace

void initialise(Pass& p) {
  PassState& st = p.st;
  const int NS = p.data.NS;
  st.rbarflag = p.opt.rbarwindow != 0;
  st.entryfitopt = p.opt.fitopt;
  st.IFY = p.data.yeartable(NS + 1, 1);
  st.ILY = p.data.yeartable(NS + 1, 2);
  st.NYR = st.ILY - st.IFY + 1;
  st.stem = stem_of(p.opt.dataname);
  lazy_reset(st.rchistorycells);
  st.rcfits = 0;
  Mat<float> X = p.res.indexmatrix;
  for (int i = 1; i <= NS; ++i) {
    Span s = span_of(p, i);
    st.lengths(i) = s.n;
    for (int j = 1; j <= s.n; ++j) X(s.o + j, i) = static_cast<float>(s.n);
  }
  chronology(p, X, st.meanseglen, st.spread, 1);
  for (int i = 1; i <= NS; ++i) {
    Span s = span_of(p, i);
    for (int j = 1; j <= s.n; ++j) X(s.o + j, i) = static_cast<float>(j);
  }
  chronology(p, X, st.meantreeage, st.spread, 1);
  // Not again on a retry pass or after a regional-curve re-menu.
  if (p.opt.plotflag == 1 && p.res.rcsagain == 0 && p.res.retrycount == 0)
    screen(p, st.meanseglen, st.meantreeage,
           {"Years", "Years", "Mean Segment Length And Mean Tree Age", " Mean Segment Length", "Mean Approx Tree Age"},
           reference_of(p, 0.0f), 0);
}

bool initial_detrending(Pass& p) {
  SeriesFiles files;
  if (p.res.retrycount == 0) files = open_series_files(p, "STD", p.st.entryfitopt != 0);
  // The regional curve is fitted, and its dialogue run, before any series
  // is detrended; another configuration asked for ends the pass here.
  if (p.opt.rcsflag == 1 && !regional_curve_phase(p)) {
    close_series_files(files);
    return false;
  }
  each_series(p, 0, detrend_series);
  if (p.res.retrycount == 0)
    for (int i = 1; i <= p.data.NS; ++i) write_standard_series(p, i, files);
  if (p.opt.rcsflag == 1 && p.opt.plotflag == 1)
    plt2(p.res.indexmatrix, p.data.NS, p.data.yeartable, MISSING, "");
  close_series_files(files);
  return true;
}

void standard_chronology(Pass& p) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  const bool first = res.retrycount == 0;
  for (int i = 1; i <= p.data.NS; ++i) {
    Span s = span_of(p, i);
    // A series that starts in the first year already has its rings in calendar rows.
    if (s.o <= 0) continue;
    // This shift is made in place, which is why the caller must rebuild the ring-aligned widths
    // before another pass.
    move_to_calendar_rows(p.data.ringwidths, i, s);
    move_to_calendar_rows(res.indexmatrix, i, s);
  }
  Vec<float> chron = res.stdchron.col(1);
  chronology(p, res.indexmatrix, chron, res.stdchron.col(2), p.opt.meantype);
  if (first) {
    // Saved before any centring, so this copy holds the chronology as it was built.
    copy(chron, res.firststdchron.col(1), st.NYR);
    copy(res.stdchron.col(2), res.firststdchron.col(2), st.NYR);
  }
  res.sfiter = 0;
  // Set on the first pass only; retries are recentred with this same mean, which keeps their level
  // comparable.
  if (first) st.chronmean = mean_of(chron, 1, st.NYR);
  recentre(st, chron, st.chronmean, true);
  for (int t = 1; t <= st.NYR; ++t) {
    res.rbarchron(t, 1) = chron(t);
    res.rbaryear(t, 1) = static_cast<float>(res.SSize(t));
  }
  // Must come before lead_series, which reads leadone.
  count_lead(st, res.SSize);
  if (first) {
    recentre(st, chron, mean_after_lead(st, chron), false);
    copy(chron, res.iterchrons.col(1), st.NYR);
    // basechron is the reference whose mean and spread the final stage uses to scale the
    // chronologies, also after retries.
    copy(chron, st.basechron, st.NYR);
  }
  lead_series(p);
  float m3 = mean_after_lead(st, chron);
  for (int t = 1; t <= st.NYR; ++t) {
    // With a mean of 0.9 after the lead years, an index of 1.2 becomes 1.3. Negative values are
    // cut to 0 afterwards, so the mean can end slightly above 1.
    if (p.opt.chronadjust == 'y') chron(t) = chron(t) - m3 + 1.0f;
    if (chron(t) < 0.0f) chron(t) = 0.0f;
    // The standard chronology is the starting point of the cycle, both as the previous chronology
    // and as the first signal-free one.
    st.lastchron(t) = chron(t);
    res.sfchron(t, 1) = chron(t);
  }
  if (first && p.opt.plotflag == 1) {
    fill(st.unity, st.NYR, 1.0f);
    screen(p, chron, st.unity,
           {"Years", "Indices",
            st.entryfitopt == 0 ? "Original Non-Variance Stabilized Raw Data Indices"
                                : "Original Non-Variance Stabilized Standard Indices",
            "", ""},
           reference_of(p, 1.0f), 2);
  }
}

void sigfree(SeriesSet& data, SigfreeOptions& opt, SigfreeWork& work, SigfreeResults& res) {
  Pass p{data, opt, work, res, pass_state(data.ringwidths.rows, data.ringwidths.cols)};
  initialise(p);
  // Individual curves never ask for another regional curve.
  if (opt.rcsflag != 1) res.rcsagain = 0;
  // False means another regional-curve configuration was asked for, so the pass ends before any
  // chronology is built.
  if (!initial_detrending(p)) return;
  standard_chronology(p);
  if (p.st.rbarflag) stabilize_standard(p);
  if (!signal_free_cycle(p)) return;
  final_stage(p);
}

bool standardizable(const SeriesSet& data, std::string& message) {
  message.clear();
  if (data.NS < 2) {
    message = " This data set cannot be standardized: it holds fewer than two series.";
    return false;
  }
  // Series starting and ending per year of the span, then the depth by sweep.
  static std::vector<int> change;
  const int IFY = data.yeartable(data.NS + 1, 1);
  const int NYR = data.yeartable(data.NS + 1, 2) - IFY + 1;
  change.assign(static_cast<std::size_t>(std::max(NYR, 0)) + 2, 0);
  for (int i = 1; i <= data.NS; ++i) {
    int a = std::clamp(data.yeartable(i, 1) - IFY, 0, NYR);
    int b = std::clamp(data.yeartable(i, 2) - IFY + 1, 0, NYR);
    if (a >= b) continue;
    ++change[static_cast<std::size_t>(a)];
    --change[static_cast<std::size_t>(b)];
  }
  // A year that no series covers leaves the chronology without a value
  // there; the engine's means cannot be taken over nothing.
  int depth = 0;
  bool shared = false;
  for (int t = 0; t < NYR; ++t) {
    depth += change[static_cast<std::size_t>(t)];
    if (depth == 0) {
      message = " This data set cannot be standardized: no series covers the year " + std::to_string(IFY + t) + ".";
      return false;
    }
    shared = shared || depth >= 2;
  }
  if (shared) return true;
  message = " This data set cannot be standardized: no year holds two or more series.";
  return false;
}
