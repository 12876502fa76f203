// Answers plot windows for tests: a background thread that keeps looking
// for windows named "PLplot" on a display and, for each one, moves the
// pointer into it and presses Return (what a user does to go on from a
// plot), until it is stopped. A watcher (xev on the root window) counts the
// windows that open and notes their sizes.
//
//   XvfbDisplay x;
//   Dismisser d(x.name());                 // or Dismisser d(x.name(), "shot.xwd")
//   ... draw plots, or run_orvalo(dir, input, 60, x.name()) ...
//   d.stop();                              // the destructor stops it too
//   EXPECT_EQ(d.windows(), 3);             // windows opened meanwhile
//   EXPECT_EQ(d.sizes()[0], "1000x600");
//
// With a snapshot path it first captures the first window it finds with
// xwd (after letting it finish drawing); `xwd_colours` then tells whether
// the picture holds a drawing.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Dismisser {
  explicit Dismisser(std::string display, std::string snapshot = "");
  ~Dismisser();
  Dismisser(const Dismisser&) = delete;
  Dismisser& operator=(const Dismisser&) = delete;

  void stop();
  void probe();
  // The number of windows opened (mapped) on the display so far.
  int windows();
  // Their sizes as "WIDTHxHEIGHT", in the order they were created.
  std::vector<std::string> sizes();

  std::string display, snapshot;
  std::atomic<bool> running{true};
  std::atomic<int> probes{0};  // property changes xev reported
  pid_t watcher = -1;
  int watchfd = -1;
  std::mutex lock;
  int mapped = 0;
  std::vector<std::string> created;
  std::thread presser, reader;
};

// The number of different pixel values in an xwd file (0 when it cannot be
// read): 1 for a blank window.
int xwd_colours(const std::string& path);
