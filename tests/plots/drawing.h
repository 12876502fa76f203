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

// A polyline of a saved plot: its pen ("R,G,B wWIDTH") and its points in
// page coordinates (x, y). The page is turned: a plot's x axis runs along
// the page's y (0 to 5000), its y axis along the page's x (3000 at the
// bottom, 0 at the top).
struct PsLine {
  std::string pen;
  std::vector<std::pair<double, double>> points;
};

// A saved plot as the tests look at it.
struct PsPlot {
  int pages = 0;
  int width = 0, height = 0;  // the bounding box's upper right corner
  // "R,G,B" of the page's background: the fill's colour, or the white
  // paper when the library fills nothing (as it does for white)
  std::string background = "255,255,255";
  // Line segments drawn per pen, keyed "R,G,B wWIDTH" (colours 0-255).
  std::map<std::string, int> segments;
  // Texts with the pen colour "R,G,B" they were written in.
  std::vector<std::pair<std::string, std::string>> texts;
  // Every polyline, in the order drawn; the library's pieces of a long
  // line (each starting where the last ended) are joined again.
  std::vector<PsLine> lines;
  // Every text whole, as the library shows it (after its escapes).
  std::vector<std::string> shown;

  bool has_text(const std::string& text) const;
  std::string colour_of(const std::string& text) const;  // "" when absent
  int drawn(const std::string& pen) const;               // segments with that pen
  // The polylines drawn with that pen that have at least `points` points.
  std::vector<const PsLine*> lines_of(const std::string& pen, std::size_t points) const;
};

PsPlot read_ps(const std::string& path);

// Pens of the default palette, as keys of PsPlot::segments.
inline const std::string BLACK = "0,0,0", RED = "255,0,0", BLUE = "0,0,255", WHITE = "255,255,255";
inline std::string pen_of(const std::string& colour, int width) { return colour + " w" + std::to_string(width); }
