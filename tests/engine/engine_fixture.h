// A data set for engine passes at small limits, with the driver's side of
// a pass: the storage the engine is given, the rebuild of the measurements
// before each pass, the output log, a console fed from a string.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sigfree.h"
#include "series/store.h"
#include "tests/support/program.h"

inline constexpr int TEST_YEARS = 2000;
inline constexpr int TEST_SERIES = 80;

struct EngineData {
  SeriesStorage storage;
  SeriesSet data;
  std::vector<std::vector<float>> saved;  // each series' measurements, ring-aligned
  std::vector<float> index, std, firststd, sf, stab, iter, rbc, rbw, rby, seriesv, curvev, floors;
  std::vector<int> ssize, stiff, pith;
  SigfreeOptions opt;
  SigfreeWork work;
  SigfreeResults res;

  EngineData();
  void add_series(const std::string& id, int firstyear, const std::vector<float>& values);
  // The totals row of the year table, once every series is in.
  void finish();
  // Before every pass, as the driver does it: the measurements from the
  // saved ones plus the constant of the pass, the last years, the floors.
  void prepare_pass();
  int IFY() const { return data.yeartable(data.NS + 1, 1); }
  int NYR() const { return data.yeartable(data.NS + 1, 2) - IFY() + 1; }
};

// Measurements that vary without a trend: a level, a wave and a ripple.
std::vector<float> wavy(int n, int i);

// A common signal of the years around 1 with a 70-year and an 11-year wave.
double common_signal(int year);

// Reads every series of a decadal ring-width file into the data set.
void load_rwl(EngineData& e, const std::string& path);

// One pass in a temporary folder: the data file is named `name` there,
// the log is "log.txt", the console reads `input`.
struct PassRun {
  std::string console;  // what the pass wrote to the console
  std::string log;      // the output log
};
PassRun run_pass(EngineData& e, const TempDir& dir, const std::string& name = "site.rwl",
                 const std::string& input = "");

// The values of one decadal ring-width record in a series file: the
// record of series `id` (its lines' values as written, in thousandths).
struct Record {
  std::string id;
  int firstyear = 0;
  std::vector<long> values;  // without the end marker
  int lines = 0;
};
std::vector<Record> records_of(const std::string& text);
