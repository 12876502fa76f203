// The run state the batch driver keeps from start-up to the end, and the
// arrays it owns for the whole run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "series/store.h"

inline constexpr const char* VERSION = "OrvaloBatch";

// Storage fixed at the program's limits, allocated once at start-up and
// taking memory only where a data set uses it (platform/lazymat.h).
struct Storage {
  SeriesStorage series_storage;
  SeriesSet store;  // ringwidths, yeartable, seriesid, titles, NS
  LazyMat index;
  Mat<float> indexmatrix;  // MAXYEARS x MAXSERIES, calendar rows
  Mat<float> savedwidths;  // MAXYEARS x MAXSERIES, ring-aligned: the prepared data set every pass starts from
  Vec<float> seriesvec;  // MAXYEARS work vectors lent to the routines
  Vec<float> curvevec;
  // The engine's arrays, lent to it on every pass (calendar rows).
  Mat<float> stdchron;       // MAXYEARS x 2: standard chronology, spread
  Mat<float> firststdchron;  // MAXYEARS x 2: as first built on a first pass
  Mat<float> sfchron;        // MAXYEARS x 2: signal-free chronology, spread
  Mat<float> stabchron;      // MAXYEARS x 2: stabilized standard, signal-free
  Mat<float> iterchrons;     // MAXYEARS x 101: the chronology of every iteration
  Mat<float> rbarchron;      // MAXYEARS x 3
  Mat<float> rbarwin;        // MAXYEARS x 7
  Mat<float> rbaryear;       // MAXYEARS x 5
  Mat<float> spectra;        // 2001 x 3: frequency, two powers
  Vec<float> curvefloor;     // MAXSERIES: lower bound of fitted curves
  Vec<int> SSize;       // MAXYEARS: sample depth per year
  Vec<int> stiffvec;    // MAXYEARS: per-year spline stiffness
  Vec<int> pithoffset;  // MAXSERIES: rings missing to the pith
};

// The processing options, chosen on data set 1 and kept for the run (the
// curve fit and its parameters also per data set). All start at zero.
struct Options {
  int fitopt = 0;       // curve-fit code
  int stabopt = 0;      // additional spline stabilization; back to 1 after a data set
  int endflag = 0;      // age-dependent spline: 1 forces a non-increasing end
  int savedendflag = 0;  // the last end answer, to which endflag goes back
  float alpha = 0.0f;   // super-smoother bass control
  int splinestart = 0;  // start stiffness of the age-dependent spline
  int rcswindow = 0;    // window of the regional-curve smoothers
  int meantype = 0;     // 1 arithmetic, 2 Tukey biweight
  int rbarwindow = 0;   // running-RBAR window; 0 = no stabilization
  float cvthreshold = 0.0f;  // signal-free convergence threshold
  char fitlock = ' ';
  char sfrescale = ' ';
  char diffspline = ' ';
  char fasttest = ' ';
  char chronadjust = ' ';
  char mediantest = ' ';
};

struct RunState {
  std::string version;  // 15 characters
  int plotflag = 1;
  int datasetno = 0;
  int rejectcount = 0;
  int rcsflag = 0;
  int pithflag = 0;
  int rcsagain = 0;
  int retrycount = 0;
  int sfiter = 0;  // the engine's iteration count, as the last pass left it
  int inputfmt = 0;  // kept by the loader between data sets
  int loaderr = 0;
  char sameway = '\0';  // no answer yet: the curve-fit menu is shown
  std::string listname;  // 50 characters
  std::string dataname;  // 50 characters: the current list line
  std::string stem;
  std::string logname;  // 80 characters
  std::vector<std::string> usedlogs;  // the output-log names of the list lines taken up so far
  std::FILE* batchfiles[4] = {nullptr, nullptr, nullptr, nullptr};  // STD, SSF, STDSTB, SSFSTB
  TextFile* listfile = nullptr;
  std::FILE* outlog = nullptr;
  TextFile* datafile = nullptr;
  std::FILE* rejectlist = nullptr;
  // Data-set preparation and series selection: the choices of data set 1,
  // kept for the run, and what they leave for the steps after them.
  int radialflag = 0;   // 1: every series divided by its mean
  int residflag = 0;    // 0 ratios, 1 residuals
  int powerflag = 0;    // 1: power transformation before each pass
  int indexmethod = 1;  // 1 ratios, 2 residuals, 3 residuals of power-transformed data
  int IFY = 0;
  int ILY = 0;
  int NYR = 0;
  int segstats[5] = {};   // MIN, 25%, MED, 75%, MAX of the segment lengths
  int segcounts[5] = {};  // the series counted for each of them
  char cencode = '1';     // series selection "1" to "7"
  int selvalue = 0;       // the value typed for it
  int comstart = 0;       // the common period of selection "7"
  int comend = 0;
  Options opt;
};

// Allocates the run's arrays, every value 0; `ringwidths` and `indexmatrix`
// read as missing wherever claim_matrices (driver/batch.h) has claimed them.
void storage_init(Storage& s);
