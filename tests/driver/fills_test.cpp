// The two big matrices between data sets: whatever ran before, every cell
// of a data set's span in its columns holds what filling both whole
// matrices with the missing value before the load would leave there, and no
// cell anywhere keeps a value of an earlier data set. Real ragged data
// (ca533, co021) and synthetic sets, each after a larger one.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "bench/synthetic/synthetic.h"
#include "driver/batch.h"
#include "platform/console.h"
#include "platform/files.h"
#include "series/loaddat.h"
#include "tests/support/program.h"

namespace {

constexpr float STALE = 1.0f;  // what the later stages leave in every cell of a span (no ring is 1.0 mm exactly here)

void load(SeriesSet& s, const std::string& file, int expected_loaderr) {
  TextFile* f = open_read(file);
  ASSERT_NE(f, nullptr) << file;
  int loaderr = 0, inputfmt = 1;
  loaddat(s, f, loaderr, inputfmt, 2);
  close_file(f);
  ASSERT_EQ(loaderr, expected_loaderr) << file;
}

bool untouched_or_missing(float v) { return v == MISSING || (v == 0.0f && !std::signbit(v)); }

// One list line as the driver takes it, held against `ref`, the same file
// loaded after a fill of the whole matrix; then the later stages write over
// the whole span.
void load_and_compare(Storage& s, SeriesSet& ref, const std::string& file, int expected_loaderr = 0) {
  const char* name = file.c_str();
  clear_matrices(s);
  load(s.store, file, expected_loaderr);
  claim_matrices(s);
  const std::size_t cells = static_cast<std::size_t>(MAXYEARS) * MAXSERIES;
  std::fill(ref.ringwidths.p, ref.ringwidths.p + cells, MISSING);
  load(ref, file, expected_loaderr);
  const int NS = s.store.NS, NYR = s.store.yeartable(NS + 1, 3);
  ASSERT_EQ(NS, ref.NS);
  for (int j = 1; j <= MAXSERIES; ++j)
    for (int i = 1; i <= MAXYEARS; ++i) {
      const float w = s.store.ringwidths(i, j), x = s.indexmatrix(i, j);
      if (i <= NYR && j <= NS) {
        ASSERT_EQ(w, ref.ringwidths(i, j)) << name << ": ring widths row " << i << " column " << j;
        ASSERT_EQ(x, MISSING) << name << ": index row " << i << " column " << j;
      } else {
        // What a failed read left of its unfinished series stays as read.
        ASSERT_TRUE(w == ref.ringwidths(i, j) || untouched_or_missing(w))
            << name << ": ring widths row " << i << " column " << j << " " << w;
        ASSERT_TRUE(untouched_or_missing(x)) << name << ": index row " << i << " column " << j << " " << x;
      }
    }
  // The passes move the rings to calendar rows and fill the index matrix
  // over the whole span.
  for (int j = 1; j <= NS; ++j)
    for (int i = 1; i <= NYR; ++i) s.store.ringwidths(i, j) = s.indexmatrix(i, j) = STALE;
}

TEST(MatrixFillTest, ADataSetAfterALargerOneReadsAsAfterAWholeFill) {
  std::istringstream in;
  std::ostringstream out;
  console_bind(in, out);
  TempDir dir;
  dir.copy_data("ca533.rwl");
  dir.copy_data("co021.rwl");
  write_synthetic(dir.file("large.rwl"), {7, 600, 100, 400, 3000, 1});
  write_synthetic(dir.file("small.rwl"), {8, 10, 50, 100, 100, 1801});
  static Storage s;
  storage_init(s);
  SeriesStorage reference;
  SeriesSet ref = series_store(reference);
  for (const char* name : {"large.rwl", "ca533.rwl", "co021.rwl", "large.rwl", "small.rwl"})
    load_and_compare(s, ref, dir.file(name));
  console_bind(std::cin, std::cout);
}

// A read that fails at its second series (it would stretch the data set
// over more than 6000 years) leaves that series' rings in column 2, where no
// series of the data set lies: the next data set finds none of them.
TEST(MatrixFillTest, AFailedReadLeavesNothingForTheNextDataSet) {
  std::istringstream in("\n\n");  // the pauses after the failed reads (program and reference)
  std::ostringstream out;
  console_bind(in, out);
  TempDir dir;
  write_synthetic(dir.file("large.rwl"), {7, 40, 100, 400, 3000, 1});
  std::string failed = "A       1800   100   999\nB       7801";
  for (int k = 0; k < 10; ++k) failed += "   100";
  dir.write("failed.rwl", failed + "\nB       7811   100   999\n");
  write_synthetic(dir.file("small.rwl"), {8, 1, 5, 5, 100, 1801});
  static Storage s;
  storage_init(s);
  SeriesStorage reference;
  SeriesSet ref = series_store(reference);
  load_and_compare(s, ref, dir.file("large.rwl"));
  load_and_compare(s, ref, dir.file("failed.rwl"), 1);
  load_and_compare(s, ref, dir.file("small.rwl"));
  console_bind(std::cin, std::cout);
}

}  // namespace
