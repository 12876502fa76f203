#include "driver/passes.h"

#include <algorithm>
#include <cctype>

#include "driver/batch.h"
#include "driver/options.h"
#include "engine/sigfree.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "stats/slpt1.h"

namespace {

const std::string STARS50(50, '*');

// A report line with a value in columns 63 to 70, three decimals.
std::string with_value(const std::string& text, float v) { return fmt_a(text, 62) + fmt_f(v, 8, 3); }

void say_after_empty(const std::string& line) {
  say_empty();
  say(line);
}

// The driver's options and the pass protocol as the engine takes them.
SigfreeOptions engine_options(const RunState& run) {
  // Builds a new set for each pass from the driver's state. The pith offsets are not in RunState,
  // so sigfree_pass adds them from the storage.
  const Options& o = run.opt;
  SigfreeOptions e;
  e.alpha = o.alpha;
  e.fitopt = o.fitopt;
  e.meantype = o.meantype;
  e.fitlock = o.fitlock;
  e.sfrescale = o.sfrescale;
  e.diffspline = o.diffspline;
  e.cvthreshold = o.cvthreshold;
  e.rbarwindow = o.rbarwindow;
  e.stabopt = o.stabopt;
  e.dataname = run.dataname;
  e.rcsflag = run.rcsflag;
  e.rcswindow = o.rcswindow;
  e.chronadjust = o.chronadjust;
  e.mediantest = o.mediantest;
  e.pithflag = run.pithflag;
  e.fasttest = o.fasttest;
  e.residflag = run.residflag;
  e.powerflag = run.powerflag;
  e.splinestart = o.splinestart;
  e.endflag = o.endflag;
  e.plotflag = run.plotflag;
  e.outlog = run.outlog;
  return e;
}

// What the engine may change in its options is the driver's again.
void take_back(const SigfreeOptions& e, Options& o) {
  // Only these five fields come back; the other options keep the driver's values whatever the pass
  // did to its own set.
  o.alpha = e.alpha;
  o.fitopt = e.fitopt;
  o.rbarwindow = e.rbarwindow;
  o.stabopt = e.stabopt;
  o.rcswindow = e.rcswindow;
}

void sigfree_pass(Storage& s, RunState& run, float addconst) {
  SigfreeOptions e = engine_options(run);
  e.pithoffset = s.pithoffset;
  SigfreeWork work{s.seriesvec, s.curvevec, s.stiffvec};
  // The initialiser goes by position, so its order must follow the members of SigfreeResults.
  SigfreeResults res{s.indexmatrix, s.stdchron,  s.firststdchron, s.sfchron,   s.stabchron,
                     s.SSize,       s.iterchrons, run.sfiter,      s.rbarchron, s.rbarwin,
                     s.rbaryear,    s.curvefloor, addconst,        run.retrycount, run.rcsagain};
  sigfree(s.store, e, work, res);
  take_back(e, run.opt);
  // Copied back after the call because next_pass decides on retrycount and rcsagain as they stand
  // in run.
  run.sfiter = res.sfiter;
  run.retrycount = res.retrycount;
  run.rcsagain = res.rcsagain;
}

std::string upper(std::string text) {
  // The character goes through unsigned char because toupper is undefined for negative values
  // other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

bool engine_accepts(Storage& s, RunState& run) {
  std::string message;
  if (standardizable(s.store, message)) return true;
  say_after_empty(message);
  log_after_empty(run, upper(message));
  return false;
}

void prepare_pass(Storage& s, RunState& run, float addconst) {
  SeriesSet& d = s.store;
  // Starting from savedwidths keeps the constants and power transformations of earlier passes from
  // piling up: the second retry works with +0.2, not +0.1 and +0.2 together. Rows count from a
  // series' first year, so 1801 to 1850 gives 50 rows.
  for (int i = 1; i <= d.NS; ++i) {
    const int n = d.yeartable(i, 2) - d.yeartable(i, 1) + 1;
    for (int r = 1; r <= n; ++r) d.ringwidths(r, i) = s.savedwidths(r, i) + addconst;
    s.curvefloor(i) = 0.02f;
  }
  const bool first = run.retrycount == 0;
  float meanpower = 0.0f;
  if (run.powerflag == 1) {
    if (first) log_after_empty(run, " THE SERIES HAVE HAD ADAPTIVE POWER TRANSFORMATIONS APPLIED");
    // Comes after the constant was added, so the transformation works on the shifted widths.
    slpt1(d.ringwidths, d.yeartable, d.NS, meanpower);
  }
  const std::string console = with_value(" Constant added to all measurements to aid convergence: ", addconst);
  const std::string log = with_value(" CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE: ", addconst);
  if (first) say_empty();
  say(console);
  if (first) log_line(run, "");
  log_line(run, log);
  if (run.powerflag == 1) log_line(run, with_value(" THE MEAN ADAPTIVE POWER TRANSFORM POWER APPLIED IS: ", meanpower));
  if (first) say_after_empty(" Okay, let us begin:");
  // Overwrites column 3, which segment_statistics reads as the segment length, with the last year
  // of the series.
  for (int i = 1; i <= d.NS; ++i) d.yeartable(i, 3) = d.yeartable(i, 2);
}

void pass_loop(Storage& s, RunState& run) {
  int savedfitopt = 0;
  do {
    const float addconst = 0.1f * static_cast<float>(run.retrycount);
    prepare_pass(s, run, addconst);
    savedfitopt = run.opt.fitopt;
    sigfree_pass(s, run, addconst);
  } while (next_pass(run, s, savedfitopt));
}

bool next_pass(RunState& run, Storage& storage, int savedfitopt) {
  if (run.rcsagain != 0) {
    // A new first pass; rcsagain stays as the engine left it for that pass.
    run.retrycount = 0;
    run.opt.fitopt = -2;
    if (!rcs_submenu(run)) curve_fit_dialogue(run, storage, run.segstats[2]);
    return true;
  }
  if (run.retrycount >= 1 && run.retrycount <= 10) return true;
  run.opt.fitopt = savedfitopt;
  return false;
}

bool another_fit(RunState& run, Storage& storage, int medianseg) {
  if (run.plotflag != 1) return false;
  say_after_empty(" " + STARS50);
  ask("Want to try a different curve fit option? y/<n>");
  const std::string answer = read_answer(4);
  say_after_empty(" " + STARS50);
  if (answer != "y   " && answer != "Y   ") return false;
  for (const std::string& line :
       {" " + STARS50, " Signal free curve fit option changed for data set: " + fmt_i(run.datasetno, 3), " " + STARS50}) {
    say_after_empty(line);
    log_after_empty(run, upper(line));
  }
  reset_stabilization(run.opt);
  run.retrycount = 0;
  curve_fit_dialogue(run, storage, medianseg);
  return true;
}
