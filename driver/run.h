// The run state the batch driver keeps from start-up to the end, and the
// arrays it owns for the whole run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "series/store.h"

inline constexpr const char* VERSION = "OrvaloBatch";

// Storage fixed at the program's limits, allocated once at start-up.
struct Storage {
  SeriesStorage series_storage;
  SeriesSet store;  // ringwidths, yeartable, seriesid, titles, NS
  std::vector<float> index_storage;
  Mat<float> indexmatrix;  // MAXYEARS x MAXSERIES, calendar rows
};

// The processing options, chosen on data set 1 and kept for the run.
struct Options {
  int fitopt = 0;
  int stabopt = 0;
  int endflag = 0;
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
  int inputfmt = 0;  // kept by the loader between data sets
  int loaderr = 0;
  char sameway = '\0';  // no answer yet: the curve-fit menu is shown
  std::string listname;  // 50 characters
  std::string dataname;  // 50 characters: the current list line
  std::string stem;
  std::string logname;  // 80 characters
  std::FILE* batchfiles[4] = {nullptr, nullptr, nullptr, nullptr};  // STD, SSF, STDSTB, SSFSTB
  std::FILE* listfile = nullptr;
  std::FILE* outlog = nullptr;
  std::FILE* datafile = nullptr;
  std::FILE* rejectlist = nullptr;
  Options opt;
};

// Allocates the run's arrays.
void storage_init(Storage& s);
