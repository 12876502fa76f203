// Running RBAR and variance stabilization of the standard chronology.
#include <cmath>

#include "engine/pass.h"
#include "platform/console.h"
#include "platform/files.h"
#include "stats/runbar.h"

// Passes the result matrices in p.res to runbar together with the open output file. It runs first
// in stabilize_standard because rbar_adjusted and rbar_screens read rbarchron and rbaryear
// afterwards.
void rbar_table(Pass& p, const std::string& suffix) {
  std::FILE* file = open_output(p.st.stem + suffix);
  int windows = 0;
  // With an overlap of one less than the window, successive windows move on by a single year: a
  // window of 50 overlaps by 49.
  int overlap = p.opt.rbarwindow - 1;
  runbar(p.res.indexmatrix, p.res.rbarchron, p.data.yeartable, p.data.NS, p.res.rbarwin, p.res.rbaryear, windows,
         p.opt.rbarwindow, overlap, file, p.res.retrycount);
  close_file(file);
}

float rbar_adjusted(Pass& p, int t) {
  // A year the adjustment could not reach keeps the chronology's value.
  float v = p.res.rbarchron(t, 3);
  // The test catches NaN as well as infinity, so neither gets into the mean that
  // stabilize_standard takes over these values.
  return std::isfinite(v) ? v : p.res.rbarchron(t, 1);
}

void rbar_screens(Pass& p, std::string_view title, std::string_view constnote) {
  PassState& st = p.st;
  const int w = p.opt.rbarwindow;
  std::string rbarnote = window_note("Running RBAR (", w), epsnote = window_note(" Running EPS (", w);
  screen(p, p.res.rbaryear.col(2), p.res.rbaryear.col(4), {"Years", "RBAR", title, rbarnote, constnote},
         reference_of(p, -999.9f), 2);
  // Columns 2 and 4 are the pair already drawn on the RBAR screen, so both screens keep the same
  // curve order. Both buffers have to be filled before the screen call below draws them.
  eps_of(p, 2, st.eps1);
  eps_of(p, 4, st.eps2);
  screen(p, st.eps1, st.eps2, {"Years", "EPS", title, epsnote, "  Constant Sample EPS"}, reference_of(p, 0.85f), 2);
}

void stabilize_standard(Pass& p) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  // Only the pass with a retry count of zero prints the heading and may plot. Later passes still
  // write the table and redo the stabilization.
  const bool first = res.retrycount == 0;
  const bool shown = first && p.opt.plotflag == 1;
  const bool raw = st.entryfitopt == 0;
  if (first) {
    say_empty();
    say(raw ? " Perform raw data indices running rbar calculations" : " Perform standard indices running rbar calculations");
  }
  rbar_table(p, raw ? "_Raw_RBAR.txt" : "_Std_RBAR.txt");
  if (shown)
    rbar_screens(p, raw ? "Raw Data Indices Running Average Correlations" : "Standard Indices Running Average Correlations",
                 " Constant Sample RBAR");
  // These are views, not copies: every write to stable(t) lands directly in column 1 of
  // res.stabchron.
  Vec<float> chron = res.stdchron.col(1), stable = res.stabchron.col(1);
  for (int t = 1; t <= st.NYR; ++t) stable(t) = rbar_adjusted(p, t);
  // Each series is recentred with its own mean, and both means are taken before either series is
  // changed.
  float s = mean_after_lead(st, chron), c = mean_after_lead(st, stable);
  recentre(st, chron, s, true);
  recentre(st, stable, c, true);
  if (shown)
    screen(p, chron, stable,
           {"Years", "Indices",
            raw ? "Original Vs. Running RBAR Stabilized Raw Data Indices" : "Original Vs. Running RBAR Stabilized Standard Indices",
            raw ? "Original RAW Chronology" : "Original STD Chronology",
            raw ? "Stable RAW Chronology" : "Stable STD Chronology"},
           reference_of(p, 1.0f), 2);
  // Called on every pass, after recentring; the last argument carries the decision about showing
  // plots.
  spline_stabilization(p, stable,
                       {"Spline Detrending of Running RBAR Stabilized Indices",
                        raw ? "RBAR Only Vs. Detrended RBAR Stabilized Raw Data Indices"
                            : "RBAR Only Vs. Detrended RBAR Stabilized Standard Indices",
                        raw ? "RBAR Stablized RAW Crn" : "RBAR Stablized STD Crn",
                        raw ? "DETR Stablized RAW Crn" : "DETR Stablized STD Crn",
                        "Y or <RET> for Yes or N for No, okay?", true, false},
                       shown);
}
