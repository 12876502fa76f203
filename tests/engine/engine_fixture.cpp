#include "tests/engine/engine_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/files.h"
#include "tests/support/rwl.h"

// The views in opt, work and res point into this object's own vectors. Resizing one of them later,
// or using a copy of the object, would leave views on the wrong memory.
EngineData::EngineData() {
  data = series_store(storage, TEST_YEARS, TEST_SERIES);
  const std::size_t Y = TEST_YEARS;
  index.assign(Y * TEST_SERIES, MISSING);
  for (auto* v : {&std, &firststd, &sf, &stab}) v->assign(Y * 2, 0.0f);
  iter.assign(Y * 101, 0.0f);
  rbc.assign(Y * 3, 0.0f);
  rbw.assign(Y * 7, 0.0f);
  rby.assign(Y * 5, 0.0f);
  seriesv.assign(Y, 0.0f);
  curvev.assign(Y, 0.0f);
  floors.assign(TEST_SERIES, 0.02f);
  ssize.assign(Y, 0);
  stiff.assign(Y, 0);
  pith.assign(TEST_SERIES, 0);
  opt.pithoffset = Vec<int>{pith.data(), TEST_SERIES};
  opt.plotflag = 0;
  opt.fitopt = 6;
  opt.meantype = 2;
  opt.splinestart = 10;
  work = SigfreeWork{Vec<float>{seriesv.data(), TEST_YEARS}, Vec<float>{curvev.data(), TEST_YEARS},
                     Vec<int>{stiff.data(), TEST_YEARS}};
  // The column count given here must match the multiple of Y the vector was assigned above, such
  // as 101 for iter.
  auto mat = [](std::vector<float>& v, int cols) { return Mat<float>{v.data(), TEST_YEARS, cols}; };
  res.indexmatrix = mat(index, TEST_SERIES);
  res.stdchron = mat(std, 2);
  res.firststdchron = mat(firststd, 2);
  res.sfchron = mat(sf, 2);
  res.stabchron = mat(stab, 2);
  res.SSize = Vec<int>{ssize.data(), TEST_YEARS};
  res.iterchrons = mat(iter, 101);
  res.rbarchron = mat(rbc, 3);
  res.rbarwin = mat(rbw, 7);
  res.rbaryear = mat(rby, 5);
  res.curvefloor = Vec<float>{floors.data(), TEST_SERIES};
}

// The values go to saved, not to the store; prepare_pass() copies them there. Series i is saved[i
// - 1], so both must grow together. The new series takes the row of any earlier totals, so
// finish() has to run after the last one.
void EngineData::add_series(const std::string& id, int firstyear, const std::vector<float>& values) {
  int i = ++data.NS;
  data.seriesid(i) = (id + std::string(8, ' ')).substr(0, 8);
  data.yeartable(i, 1) = firstyear;
  data.yeartable(i, 2) = firstyear + static_cast<int>(values.size()) - 1;
  data.yeartable(i, 3) = static_cast<int>(values.size());
  saved.push_back(values);
}

void EngineData::finish() {
  int NS = data.NS, first = 100000, last = -100000;
  for (int i = 1; i <= NS; ++i) {
    first = std::min(first, data.yeartable(i, 1));
    last = std::max(last, data.yeartable(i, 2));
  }
  data.yeartable(NS + 1, 1) = first;
  data.yeartable(NS + 1, 2) = last;
  data.yeartable(NS + 1, 3) = last - first + 1;
  data.titles(1) = std::string("A test data set") + std::string(85, ' ');
}

// Starting from saved keeps the constant from piling up: retry 2 adds 0.2 to the original values,
// not to those of retry 1.
void EngineData::prepare_pass() {
  res.addconst = 0.1f * res.retrycount;
  for (int i = 1; i <= data.NS; ++i) {
    const std::vector<float>& v = saved[static_cast<std::size_t>(i - 1)];
    for (std::size_t j = 0; j < v.size(); ++j) data.ringwidths(static_cast<int>(j) + 1, i) = v[j] + res.addconst;
    // Column 3 held the number of values until now; for a pass it holds the last year.
    data.yeartable(i, 3) = data.yeartable(i, 2);
    res.curvefloor(i) = 0.02f;
  }
}

// The series number i raises the level and shifts the wave. The two waves take away at most 0.7,
// so values stay at 0.3 or more for i from 0 up.
std::vector<float> wavy(int n, int i) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) v[j] = 1.0f + 0.1f * i + 0.5f * std::sin(0.7f * j + i) + 0.2f * std::cos(1.3f * j);
  return v;
}

// Both waves are zero in 1800, which gives exactly 1.0; the result stays between 0.65 and 1.35.
double common_signal(int year) {
  return 1.0 + 0.25 * std::sin(2 * M_PI * (year - 1800) / 70.0) + 0.1 * std::sin(2 * M_PI * (year - 1800) / 11.0);
}

void load_rwl(EngineData& e, const std::string& path) {
  for (const RwlSeries& s : read_rwl(path)) e.add_series(s.id, s.firstyear, s.values);
  e.finish();
}

PassRun run_pass(EngineData& e, const TempDir& dir, const std::string& name, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  console_bind(in, out);
  e.opt.dataname = dir.file(name);
  e.opt.outlog = open_write(dir.file("log.txt"));
  e.prepare_pass();
  sigfree(e.data, e.opt, e.work, e.res);
  // Closing writes out what is still buffered, so it must come before the log is read.
  close_file(e.opt.outlog);
  return PassRun{out.str(), dir.read("log.txt")};
}

// Skips the first line, then takes an 8-character id and a 4-character year from the line that
// opens a record. Values are 6 wide from column 12 up to 72, ten a line at most. The marker -9999
// closes the record, so the next line opens a new one; a line holding just the marker still counts
// in lines.
std::vector<Record> records_of(const std::string& text) {
  std::vector<Record> records;
  std::vector<std::string> lines = lines_of(text);
  bool open = false;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (!open) {
      records.push_back(Record{line.substr(0, 8), std::stoi(line.substr(8, 4)), {}, 0});
      open = true;
    }
    Record& r = records.back();
    ++r.lines;
    for (std::size_t c = 12; c + 6 <= std::min<std::size_t>(line.size(), 72); c += 6) {
      long v = std::stol(line.substr(c, 6));
      if (v == -9999) {
        open = false;
        break;
      }
      r.values.push_back(v);
    }
  }
  return records;
}
