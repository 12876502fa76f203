// What one engine pass works on: the caller's arguments and the engine's
// own storage, with the small helpers its stages share.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sigfree.h"
#include "platform/lazymat.h"
#include "plots/plottexts.h"

// The engine's storage, allocated once (at the dimensions of the first
// call, grown only if a later call brings larger ones) and kept for the run.
// The first group is kept from the first pass of a data set for its retry
// passes; the rest is set afresh by every pass.
struct PassState {
  // Kept from the data set's first pass.
  float chronmean = 0.0f;  // mean of the first standard chronology
  Vec<float> firstsd;      // per series: spread of its first index series
  Vec<float> basechron;    // the first standard chronology after its second centring
  // The thin leading years (the same on every pass of a data set).
  int leadone = 0, leadthin = 0, restone = 0, restthin = 0;

  // The pass.
  int IFY = 0, ILY = 0, NYR = 0;
  bool rbarflag = false;
  int entryfitopt = 0;
  std::string stem;
  Vec<float> meanseglen, meantreeage, lastchron;  // per year
  Vec<float> seriesmean;                          // per series
  int leadseries = 0, leadcount = 0;
  Mat<int> fitcodes;  // series x 102: column k+1 = the code of stage k (0 given, 1 initial fit, k+1 iteration k)
  Mat<float> initialraw, initialcurve, initialindex;  // ring-aligned
  // The signal-free cycle.
  Mat<float> sfindices;                      // calendar rows
  LazyMat sfindicescells;                    // the storage behind it
  Mat<float> finalraw, finalcurve, finalindex;  // ring-aligned, the last iteration
  Mat<float> iterdiffs;                      // years x 101
  Mat<float> convhist;                       // 100 x 4
  float sfchronmean = 0.0f;
  int passretries = 0;
  // How the cycle ended: the closing line says it.
  enum class CycleEnd { converged, exhausted, gaveup } cycleend = CycleEnd::converged;

  // The regional curve (rcsflag 1), by biological age.
  Vec<float> RC, fRC;   // the mean curve and its fit
  Vec<float> usable;    // the fit as the series take it: positive values only
  Vec<float> rccoef;    // the fit's coefficients
  Mat<float> rchistory; // ages x 200: stored fit k's RC in column 2k - 1, its fRC in 2k; missing elsewhere
  LazyMat rchistorycells;  // the storage behind it
  Mat<float> sfwidths;  // ring-aligned signal-free measurements, the iterations' input
  Vec<int> lengths;     // per series, its number of rings
  int nbio = 0, minpith = 0, truncage = 0, rcfits = 0, ringplots = 0;

  // robsum's weight summary and efficiencies (read by nobody), a spread
  // nobody keeps, and per-year scratch vectors of the stages.
  Mat<float> biwtable;
  Vec<float> efficiency, spread;
  Vec<float> index, chroncopy, result, reference, eps1, eps2, unity;
  Vec<float> diffs, absdiffs, worklist;
  Vec<int> depths;

  int rows = 0, cols = 0;  // the dimensions the storage was made for
  std::vector<std::unique_ptr<float[]>> floatblocks;
  std::vector<std::unique_ptr<int[]>> intblocks;
};

// The engine's storage for year dimension `rows` and series dimension `cols`.
PassState& pass_state(int rows, int cols);

// One call's arguments and the engine's storage, handed to every stage.
struct Pass {
  SeriesSet& data;
  SigfreeOptions& opt;
  SigfreeWork& work;
  SigfreeResults& res;
  PassState& st;
};

// fitcodes(i, k) of stage k = 0 .. 101.
inline int& fitcode(PassState& st, int i, int k) { return st.fitcodes(i, k + 1); }

// A series' first and last year and ring count from the year table.
struct Span {
  int f, l, n, o;  // first year, last year, rings, offset of the first year from IFY
};
Span span_of(const Pass& p, int i);

// Mean and standard deviation (n - 1 divisor) of v(first .. first+count-1);
// the spread is 0 for fewer than two values.
void mean_sd(Vec<float> v, int first, int count, float& mean, float& sd);
float mean_of(Vec<float> v, int first, int count);
// Mean over the years after the lead (leadone+1 .. NYR) and over the test
// years (leadthin+1 .. NYR).
float mean_after_lead(const PassState& st, Vec<float> v);
void mean_sd_test_years(const PassState& st, Vec<float> v, float& mean, float& sd);
// v(t) := v(t) - m + 1 for every year, negatives to 0 when `clip`.
void recentre(const PassState& st, Vec<float> v, float m, bool clip);
// (v - m) / sd x target + 1, or v - m + 1 when v has no spread (a
// constant chronology has nothing to rescale).
float rescaled(float v, float m, float sd, float target);

void fill(Vec<float> v, int n, float value);
void copy(Vec<float> from, Vec<float> to, int n);

// Builds a chronology of `matrix` (calendar rows) with robsum, after
// resetting the weight summary.
void chronology(Pass& p, Mat<float> matrix, Vec<float> mean, Vec<float> spread, int option);

// EPS = N r / ((1 - r) + N r) of every year from rbaryear's sample counts
// and RBAR column `rcol`.
void eps_of(Pass& p, int rcol, Vec<float> eps);
// "Running RBAR (51 Yrs)"-style note: the prefix, the window in 2 digits
// (3 from 100 on) and " Yrs)".
std::string window_note(std::string_view prefix, int window);
// The text padded (or cut) to `col` - 1 characters, then `field`: a number
// placed from column `col` on.
std::string at_column(std::string_view text, int col, std::string_view field);

// A report line on the console and, upper case, in the output log.
void report(Pass& p, const std::string& line);
// An empty line and the report line, on both.
void report_after_empty(Pass& p, const std::string& line);
// A line into the output log only, as it stands.
void log_only(Pass& p, const std::string& line);

// step(p, i, k) for every series i on the worker threads. A step writes
// only what belongs to its series, and what it says on the console or
// writes into the output log is held and written after the loop in series
// order: the output is that of the series taken one after another.
void each_series(Pass& p, int k, void (*step)(Pass& p, int i, int k));

// The first character of an answer, blank for an empty one.
char first_char(const std::string& answer);
bool is_yes(char c);

// The screens of a pass (drawn only with plotting on).
void screen(Pass& p, Vec<float> first, Vec<float> second, const PlotTexts& texts, Vec<float> reference, int refwidth);
// The reference curves: one value in every year, -999.9 for none.
Vec<float> reference_of(Pass& p, float value);

// The running-RBAR table of the indices into the file stem + suffix
// (runbar); quiet on retry passes.
void rbar_table(Pass& p, const std::string& suffix);
// The constant-sample RBAR chronology of year t (rbarchron column 3).
float rbar_adjusted(Pass& p, int t);
// The running RBAR and EPS screens.
void rbar_screens(Pass& p, std::string_view title, std::string_view constnote);

// The spline stabilization of one chronology with its dialogue; `chron`
// is the RBAR-stabilized chronology, replaced by the accepted result.
struct StabilizationTexts {
  std::string_view curvetitle;    // the absolute deviations and their spline
  std::string_view comparetitle;  // the chronology and its stabilized form
  std::string_view note1, note2;  // of the comparison
  std::string_view okay;          // the reminder after an answer that is not Y or N
  bool logged;                    // the standard chronology's stabilization is logged
  bool blankfirst;                // an answer starting with a blank counts as an empty one
};
void spline_stabilization(Pass& p, Vec<float> chron, const StabilizationTexts& texts, bool interactive);

// Series i's own curve of n values under `code` (curvefits, which writes
// back the code it used). A spline that cannot be fitted gives the mean
// line; with `tell` the output log names the series.
void own_curve(Pass& p, int i, Vec<float> y, Vec<float> c, int n, int& code, bool tell);
// c(1..n) raised to series i's curve floor where below it.
void floor_curve(const Pass& p, int i, Vec<float> c, int n);

// Index of one series: ratios (mode 1, or any but 2) or residuals rescaled
// to the ratios' mean and spread (mode 2).
void calind(Vec<float> measurements, Vec<float> curve, Vec<float> index, int n, int mode);

// The four convergence statistics of absolute differences d(1..n) with
// their depths; `work` is overwritten.
void sftest(Vec<float> d, Vec<float> work, Vec<int> depth, int n, float& uwmean, float& uwmedian,
            float& wtmean, float& wtmedian);

// The signal-free measurements s(1..n) of series i. With `shift`
// (individual curves) residuals below 0 are all raised by the same amount,
// so that the smallest becomes 0.
void signal_free_measurements(Pass& p, int i, const Span& sp, Vec<float> s, bool shift);

// The regional curve (rcsflag 1). The phase before the initial detrending
// fits it and runs its dialogue: false when the user asked for another
// regional-curve configuration (the pass ends there).
bool regional_curve_phase(Pass& p);
// Series i's curve: its stretch of the regional fit from its pith offset on.
void regional_series_curve(Pass& p, int i, const Span& sp, Vec<float> curve);
// The regional part of iteration k: the signal-free measurements, the
// regional fit of the iteration and its refits, every series' curve and
// index.
void regional_iteration(Pass& p, int k);
// The file of every stored regional fit, and its screens.
void regional_curve_file(Pass& p);

// The stages of a pass, in order.
void initialise(Pass& p);                // mean segment length and tree age
bool initial_detrending(Pass& p);        // curves, indices, standard series files (false: rcsagain)
void standard_chronology(Pass& p);       // calendar rows, the standard chronology, the lead
void stabilize_standard(Pass& p);        // running RBAR and stabilization (RBAR window only)
bool signal_free_cycle(Pass& p);         // false: the pass returns for a retry
void final_stage(Pass& p);               // final chronologies, files and plots

// Opens an output file of the pass (emptied) or ends the run.
std::FILE* open_output(const std::string& name);
