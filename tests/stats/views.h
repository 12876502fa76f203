// Views over test vectors, and a console bound to strings for the messages
// of the statistics routines.
#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/matrix.h"

inline Vec<float> view(std::vector<float>& v) { return Vec<float>{v.data(), static_cast<int>(v.size())}; }
inline Vec<int> view(std::vector<int>& v) { return Vec<int>{v.data(), static_cast<int>(v.size())}; }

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
