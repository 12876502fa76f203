#include "platform/lazymat.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {

// The storage is followed by one page that may not be touched: a run past
// the end of one matrix faults at once instead of landing in the next one
// mapped beside it (the memory checkers do not watch mapped storage).
void* untouched_bytes(std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t used = (std::max<std::size_t>(bytes, 1) + page - 1) / page * page;
  void* p = mmap(nullptr, used + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED || mprotect(static_cast<char*>(p) + used, page, PROT_NONE) != 0) out_of_memory();
  return p;
}

std::size_t at(int col) { return static_cast<std::size_t>(col - 1); }

void fill_rows(LazyMat& a, int col, int from, int to) {
  if (from > to) return;
  float* c = &a.m(from, col);
  std::fill(c, c + (to - from + 1), a.fill);
}

void widen_dirty(LazyMat& a, int col, int rows) {
  int& d = a.dirty[at(col)];
  d = std::max(d, rows);
  a.dirtycols = std::max(a.dirtycols, col);
}

#ifdef ORVALO_BOUNDS_CHECK
// Every cell that the record does not count as written holds what the
// record says: `fill` up to the column's ready rows, untouched (zero) after
// them. A cell that holds anything else was written where no call said so,
// and the next data set would read it: the run stops here, loudly. Only
// the pages the system has handed out are read.
void check_record(const LazyMat& a, const char* where) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / sizeof(float);
  const std::size_t rows = static_cast<std::size_t>(a.m.rows), cells = rows * a.m.cols;
  std::vector<unsigned char> resident((cells + page - 1) / page);
  if (mincore(a.m.p, cells * sizeof(float), resident.data()) != 0) return;
  std::uint32_t fillbits, bits;
  std::memcpy(&fillbits, &a.fill, sizeof fillbits);
  for (int j = 1; j <= a.m.cols; ++j) {
    const std::size_t top = (j - 1) * rows, ready = static_cast<std::size_t>(a.ready[at(j)]);
    std::size_t i = static_cast<std::size_t>(a.dirty[at(j)]);  // rows counted from 0
    while (i < rows) {
      const std::size_t c = top + i, end = std::min(rows, i + page - c % page);
      if (!(resident[c / page] & 1)) {
        i = end;
        continue;
      }
      for (; i < end; ++i) {
        std::memcpy(&bits, a.m.p + top + i, sizeof bits);
        if (bits == (i < ready ? fillbits : 0u)) continue;
        std::fprintf(stderr, "%s: row %zu of column %d was written where no lazy_holds, lazy_touched or lazy_claim says\n",
                     where, i + 1, j);
        std::abort();
      }
    }
  }
}
#else
void check_record(const LazyMat&, const char*) {}
#endif

}  // namespace

float* untouched_floats(std::size_t n) { return static_cast<float*>(untouched_bytes(n * sizeof(float))); }

int* untouched_ints(std::size_t n) { return static_cast<int*>(untouched_bytes(n * sizeof(int))); }

LazyMat lazy_mat(int rows, int cols, float fill) {
  LazyMat a;
  const std::size_t n = static_cast<std::size_t>(rows) * cols;
  a.m = Mat<float>{untouched_floats(n), rows, cols};
  // Every data set claims a block of these matrices whole: the system's
  // large pages serve that with one fault for 2 MB instead of 512.
  madvise(a.m.p, n * sizeof(float), MADV_HUGEPAGE);
  a.fill = fill;
  a.ready.assign(static_cast<std::size_t>(cols), 0);
  a.dirty.assign(static_cast<std::size_t>(cols), 0);
  return a;
}

void lazy_holds(LazyMat& a, int col, int rows) {
  rows = std::min(rows, a.m.rows);
  if (rows < 1) return;
  int& r = a.ready[at(col)];
  r = std::max(r, rows);
  widen_dirty(a, col, rows);
}

void lazy_touched(LazyMat& a, int rows, int cols) {
  rows = std::min(rows, a.m.rows);
  cols = std::min(cols, a.m.cols);
  if (rows < 1) return;
  for (int j = 1; j <= cols; ++j) widen_dirty(a, j, rows);
}

void lazy_claim(LazyMat& a, int rows, int cols) {
  check_record(a, "lazy_claim");
  rows = std::min(rows, a.m.rows);
  cols = std::min(cols, a.m.cols);
  if (rows < 1 || cols < 1) return;
  for (int j = 1; j <= cols; ++j) {
    int& r = a.ready[at(j)];
    fill_rows(a, j, r + 1, rows);
    r = std::max(r, rows);
    widen_dirty(a, j, rows);
  }
}

void lazy_reset(LazyMat& a) {
  check_record(a, "lazy_reset");
  for (int j = 1; j <= a.dirtycols; ++j) {
    int& d = a.dirty[at(j)];
    fill_rows(a, j, 1, d);
    int& r = a.ready[at(j)];
    r = std::max(r, d);
    d = 0;
  }
  a.dirtycols = 0;
}

void lazy_renew(LazyMat& a, int rows, int cols) {
  lazy_reset(a);
  lazy_claim(a, rows, cols);
}
