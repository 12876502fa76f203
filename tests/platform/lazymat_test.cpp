// Matrices that read as filled whole while only what is used is touched:
// every cell a data set may read holds what a fill of the whole matrix, done
// before each data set, would leave there; pages never used stay unmapped.
#include "platform/lazymat.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr float FILL = -999.0f;

// One data set as the program meets it: its series (rows of each column,
// written before the claim; none in the index matrix), a failed read's unfinished column after them,
// and the span it claims.
struct DataSet {
  const char* name;
  std::vector<int> lengths;
  int unfinished;  // rows written into the column after the series (0: none)
  int span;
};

// The matrix and the reference it is held against: a plain matrix filled
// whole before every data set.
struct Pair {
  static constexpr int ROWS = 60, COLS = 9;
  LazyMat a = lazy_mat(ROWS, COLS, FILL);
  std::vector<float> ref = std::vector<float>(ROWS * COLS, FILL);
  float& r(int i, int j) { return ref[static_cast<std::size_t>(j - 1) * ROWS + (i - 1)]; }
  void write(int i, int j, float v) {
    a.m(i, j) = v;
    r(i, j) = v;
  }
};

TEST(LazyMatTest, EveryCellADataSetReadsHoldsWhatAWholeFillGives) {
  const DataSet sets[] = {
      {"the largest first", {60, 45, 30, 60, 50, 20, 60, 55}, 0, 60},
      {"a small one after it", {10, 8}, 0, 12},
      {"nothing written before the claim (the index matrix)", {0, 0, 0}, 0, 30},
      {"a failed read leaves an unfinished column", {20, 25, 30}, 40, 30},
      {"more columns, short ones", {5, 5, 5, 5, 5, 5, 5, 5}, 0, 5},
      {"one long series", {60}, 0, 60},
      {"a small one again", {3, 4}, 0, 4},
  };
  Pair p;
  float value = 1.0f;
  for (const DataSet& d : sets) {
    lazy_reset(p.a);
    std::fill(p.ref.begin(), p.ref.end(), FILL);
    const int ns = static_cast<int>(d.lengths.size());
    for (int j = 1; j <= ns; ++j) {
      for (int i = 1; i <= d.lengths[j - 1]; ++i) p.write(i, j, value++);
      lazy_holds(p.a, j, d.lengths[j - 1]);
    }
    for (int i = 1; i <= d.unfinished; ++i) p.write(i, ns + 1, value++);
    lazy_touched(p.a, d.unfinished, ns + 1);
    lazy_claim(p.a, d.span, ns);
    for (int j = 1; j <= ns; ++j)
      for (int i = 1; i <= d.span; ++i) ASSERT_EQ(p.a.m(i, j), p.r(i, j)) << d.name << ": row " << i << " column " << j;
    // The later stages write anywhere in the span of the data set's columns.
    for (int j = 1; j <= ns; ++j)
      for (int i = 1; i <= d.span; ++i) p.write(i, j, value++);
  }
}

// Resident pages of the matrix's mapping, from the first byte `from` on.
int resident_pages(const LazyMat& a, std::size_t from) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = static_cast<std::size_t>(a.m.rows) * a.m.cols * sizeof(float);
  std::vector<unsigned char> in((bytes + page - 1) / page);
  if (mincore(a.m.p, bytes, in.data()) != 0) return -1;
  int count = 0;
  for (std::size_t k = from / page; k < in.size(); ++k) count += in[k] & 1;
  return count;
}

TEST(LazyMatTest, ASmallDataSetTouchesOnlyTheStartOfAMatrixAtTheLimits) {
  LazyMat a = lazy_mat(6000, 3000, FILL);
  EXPECT_EQ(resident_pages(a, 0), 0);
  for (int round = 0; round < 3; ++round) {
    lazy_reset(a);
    for (int i = 1; i <= 100; ++i) a.m(i, 1) = 1.0f;
    lazy_holds(a, 1, 100);
    lazy_claim(a, 100, 10);
  }
  EXPECT_EQ(a.m(100, 1), 1.0f);
  EXPECT_EQ(a.m(1, 2), FILL);
  EXPECT_EQ(a.m(100, 10), FILL);
  // Ten columns lie in the first 240 KB; a large page may take 2 MB.
  EXPECT_EQ(resident_pages(a, std::size_t{4} << 20), 0);
}

#ifdef ORVALO_BOUNDS_CHECK
// In the checked build a write that no call declared stops the run at the
// next claim or reset, before a later data set could read it.
TEST(LazyMatTest, AnUndeclaredWriteStopsTheRunAtTheNextClaimOrReset) {
  struct Case {
    const char* name;
    void (*run)(LazyMat& a);
  } cases[] = {
      {"a ring written before the claim, not held",
       [](LazyMat& a) {
         a.m(1, 1) = 1.0f;
         lazy_claim(a, 10, 2);
       }},
      {"a cell below the claim, written after it",
       [](LazyMat& a) {
         lazy_claim(a, 10, 2);
         a.m(11, 2) = 1.0f;
         lazy_reset(a);
       }},
      {"a column after the claim",
       [](LazyMat& a) {
         lazy_claim(a, 10, 2);
         a.m(1, 3) = 1.0f;
         lazy_reset(a);
       }},
      {"a cell an earlier, larger data set claimed",
       [](LazyMat& a) {
         lazy_claim(a, 20, 2);
         lazy_reset(a);
         lazy_claim(a, 10, 2);
         a.m(15, 1) = 1.0f;
         lazy_reset(a);
       }},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(
        {
          LazyMat a = lazy_mat(60, 9, FILL);
          c.run(a);
        },
        "was written where no lazy_holds, lazy_touched or lazy_claim says")
        << c.name;
  }
}
#endif

}  // namespace

