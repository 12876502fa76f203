// A virtual X display for tests that draw plots.
//
//   XvfbDisplay x;                        // starts `Xvfb -noreset` on a free display
//   ASSERT_TRUE(x.ok());
//   setenv("DISPLAY", x.name().c_str(), 1);   // for plots drawn in the test process
//   run_orvalo(dir, input, 60, x.name());     // or for a whole-program run
//
// The server picks the display number itself (-displayfd), so tests that run
// at the same time never share one. The destructor stops it.
#pragma once

#include <sys/types.h>

#include <string>

struct XvfbDisplay {
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // True when the server runs and accepts clients.
  bool ok() const { return number >= 0; }
  // The display name, ":N".
  std::string name() const { return ':' + std::to_string(number); }

  int number = -1;
  pid_t pid = -1;
};
