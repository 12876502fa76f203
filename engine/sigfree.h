// The signal-free standardization engine: one pass over one loaded data set.
//
// The driver owns every array (allocated once at the program's limits) and
// hands the engine views of them, grouped by role; the engine reads and
// writes them in place. What the engine keeps between the passes of a data
// set (the first pass's chronology mean and standard chronology, the first
// index deviations, the thin leading years ...) lives in the engine's own
// storage, allocated once.
#pragma once

#include <cstdio>
#include <string>

#include "platform/matrix.h"
#include "series/store.h"

// The processing options of the pass. Members marked in/out may be changed
// by the pass and are passed again as the last call left them.
struct SigfreeOptions {
  float alpha = 0.0f;     // super-smoother bass control (in/out: regional code -4 stores into it)
  int fitopt = 0;         // curve-fit code (in/out: 0 comes back as 6; regional fall-backs)
  int meantype = 2;       // mean of every chronology: 1 arithmetic, 2 biweight
  char fitlock = 'n';     // "n": from iteration 5 on, changed fits are refitted with a fixed code
  char sfrescale = 'y';   // "y": signal-free series rescaled to the series mean
  char diffspline = 'y';  // "y": a spline is removed from the chronology differences
  float cvthreshold = 0.0001f;  // convergence threshold of the signal-free cycle
  int rbarwindow = 0;     // running-RBAR window in years, 0 = none (in/out: an even width is raised by 1)
  int stabopt = 1;        // spline stabilization: 0 none, 1 age-dependent, >=10 years, <=-10 percent (in/out)
  std::string dataname;   // data-file name, 50 characters: the output files' stem comes from it
  int rcsflag = 0;        // 1: regional-curve detrending
  Vec<int> pithoffset;    // per series, rings missing to the pith
  int rcswindow = 0;      // window of regional codes -4 and -3 (in/out)
  char chronadjust = 'y'; // "y": every chronology re-centred on 1
  char mediantest = 'y';  // "y": the convergence test uses a median statistic
  int pithflag = 0;       // 1: the pith offsets came from a file
  char fasttest = 'y';    // "y": the differences are tested after the thin leading years only
  int residflag = 0;      // 0 ratios, other values residuals
  int powerflag = 0;      // 1: the measurements were power-transformed (series file names)
  int splinestart = 0;    // start stiffness of the age-dependent spline
  int endflag = 0;        // end behaviour of the age-dependent spline of series fits
  int plotflag = 1;       // 1: plots and dialogues on
  std::FILE* outlog = nullptr;  // the data set's open output log: the report lines go there
};

// Work vectors the driver lends for the pass (MAXYEARS each).
struct SigfreeWork {
  Vec<float> seriesvec;  // one series
  Vec<float> curvevec;   // one curve; the stabilization curves
  Vec<int> stiffvec;     // per-year spline stiffness
};

// What the pass leaves for the driver, and the pass protocol.
struct SigfreeResults {
  Mat<float> indexmatrix;    // MAXYEARS x MAXSERIES, calendar rows after the pass
  Mat<float> stdchron;       // MAXYEARS x 2: standard chronology, spread
  Mat<float> firststdchron;  // MAXYEARS x 2: the standard chronology as first built (first pass)
  Mat<float> sfchron;        // MAXYEARS x 2: signal-free chronology, spread
  Mat<float> stabchron;      // MAXYEARS x 2: stabilized standard and signal-free (RBAR window only)
  Vec<int> SSize;            // MAXYEARS: sample depth per year
  Mat<float> iterchrons;     // MAXYEARS x 101: chronology of iteration k in column k+1
  int sfiter = 0;            // iterations of the cycle (in/out)
  Mat<float> rbarchron;      // MAXYEARS x 3
  Mat<float> rbarwin;        // MAXYEARS x 7
  Mat<float> rbaryear;       // MAXYEARS x 5
  // The pass protocol.
  Vec<float> curvefloor;     // MAXSERIES: lower bound of each series' curve (in)
  float addconst = 0.0f;     // the constant contained in every measurement (in)
  int retrycount = 0;        // in: 0 first pass, 1..10 retry; out: 0 done, 1..10 retry asked, 11 gave up
  int rcsagain = 0;          // in/out: 1 = another regional-curve configuration asked for
};

// One engine pass. The caller's duties before each call: `ringwidths`
// rebuilt ring-aligned from the saved widths plus `addconst`, yeartable
// column 3 set to the last years, `curvefloor` set for every series, the
// output log open, and the in/out members as the last call left them.
// On return: `rcsagain` 1 asks for the regional-curve menu and a new first
// pass; otherwise `retrycount` 1 to 10 asks for another pass with
// `addconst` = 0.1 x `retrycount`, and 0 or 11 means the pass finished.
void sigfree(SeriesSet& data, SigfreeOptions& opt, SigfreeWork& work, SigfreeResults& res);

// True when the engine can standardize the data set: at least two series,
// every year of its span covered by at least one of them and at least one
// year covered by two or more. Otherwise `message` holds the console line
// that refuses it (the output log takes it in upper case; a year no series
// covers is the first such year) and the data set must not reach `sigfree`.
bool standardizable(const SeriesSet& data, std::string& message);
