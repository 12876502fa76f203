// Column-major views with 1-based access over storage owned elsewhere.
//
// The program's big arrays (years x series) are allocated once for the whole
// run; routines receive these views, never copies. Element (i, j) is row i
// (a year or ring) of column j (a series), both counted from 1.
#pragma once

#include <cassert>
#include <cstddef>

#ifdef ORVALO_BOUNDS_CHECK
#define ORVALO_CHECK(cond) assert(cond)
#else
#define ORVALO_CHECK(cond) ((void)0)
#endif

template <class T>
struct Vec {
  T* p = nullptr;
  int n = 0;

  T& operator()(int i) const {
    ORVALO_CHECK(i >= 1 && i <= n);
    return p[i - 1];
  }
  // The view from element i on, for routines handed "the first element of a
  // column" and a count.
  Vec from(int i) const {
    ORVALO_CHECK(i >= 1 && i <= n + 1);
    return Vec{p + (i - 1), n - (i - 1)};
  }
};

template <class T>
struct Mat {
  T* p = nullptr;
  int rows = 0;  // leading dimension
  int cols = 0;

  T& operator()(int i, int j) const {
    ORVALO_CHECK(i >= 1 && i <= rows && j >= 1 && j <= cols);
    return p[static_cast<std::size_t>(j - 1) * rows + (i - 1)];
  }
  Vec<T> col(int j) const {
    ORVALO_CHECK(j >= 1 && j <= cols);
    return Vec<T>{p + static_cast<std::size_t>(j - 1) * rows, rows};
  }
};
