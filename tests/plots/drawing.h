// What the screen tests share: one virtual display for the test program,
// windows that close at once unless a test asks for real waiting, and a
// reader of the PostScript files the screens save.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/support/xvfb.h"

class DrawingTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  static XvfbDisplay* display;
  TempDir dir;  // plot files go here
};

// A saved plot as the tests look at it.
struct PsPlot {
  int pages = 0;
  int width = 0, height = 0;  // the bounding box's upper right corner
  // Line segments drawn per pen, keyed "R,G,B wWIDTH" (colours 0-255).
  std::map<std::string, int> segments;
  // Texts with the pen colour "R,G,B" they were written in.
  std::vector<std::pair<std::string, std::string>> texts;

  bool has_text(const std::string& text) const;
  std::string colour_of(const std::string& text) const;  // "" when absent
  int drawn(const std::string& pen) const;               // segments with that pen
};

PsPlot read_ps(const std::string& path);

// Pens of the default palette, as keys of PsPlot::segments.
inline const std::string BLACK = "0,0,0", RED = "255,0,0", BLUE = "0,0,255", WHITE = "255,255,255";
inline std::string pen_of(const std::string& colour, int width) { return colour + " w" + std::to_string(width); }
