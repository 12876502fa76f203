// Views over test vectors, the smoothers' test series, and a console bound
// to strings for the messages of the statistics routines.
#pragma once

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/matrix.h"

inline Vec<float> view(std::vector<float>& v) { return Vec<float>{v.data(), static_cast<int>(v.size())}; }
inline Vec<int> view(std::vector<int>& v) { return Vec<int>{v.data(), static_cast<int>(v.size())}; }

// The test series of the smoothers, whose reference curves were computed in
// R: sin(i/5) + 0.3 ((37 i mod 11) - 5) / 5 + 0.02 i, i = 1..60.
inline std::vector<float> y60() {
  std::vector<float> y(60);
  for (int i = 1; i <= 60; ++i)
    y[i - 1] = static_cast<float>(std::sin(i / 5.0) + 0.3 * (((i * 37) % 11) - 5) / 5.0 + 0.02 * i);
  return y;
}

// The least-squares line through y at positions 1..n, worked out in double.
inline std::vector<double> least_squares_line(const std::vector<float>& y) {
  const int n = static_cast<int>(y.size());
  double st = 0, sy = 0, stt = 0, sty = 0;
  for (int t = 1; t <= n; ++t) {
    st += t;
    sy += y[t - 1];
    stt += static_cast<double>(t) * t;
    sty += t * static_cast<double>(y[t - 1]);
  }
  const double b = (sty - st * sy / n) / (stt - st * st / n), a = sy / n - b * st / n;
  std::vector<double> line(n);
  for (int t = 1; t <= n; ++t) line[t - 1] = a + b * t;
  return line;
}

// Console lines written while an object of this type lives.
struct CapturedConsole {
  std::istringstream in{"\n\n"};
  std::ostringstream out;
  CapturedConsole() { console_bind(in, out); }
  ~CapturedConsole() { console_bind(std::cin, std::cout); }
};

// For death tests: the console's output goes to standard error, where the
// test's pattern looks for it, and the pauses find their return keys.
inline void console_to_stderr() {
  static std::istringstream in{"\n\n\n"};
  console_bind(in, std::cerr);
}
