// The spectrum screen drawn on a virtual display and saved: both curves on
// the log10 power axis, their labels in their colours, and a power of 0
// (which has no logarithm) left out of its curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plots/plt6.h"
#include "plots/scatplt.h"
#include "tests/plots/console_feed.h"
#include "tests/plots/drawing.h"

namespace {

class Plt6Test : public DrawingTest {};

TEST_F(Plt6Test, TwoSpectraOnALogScale) {
  // 101 frequencies 0 to 0.5; the first power falls from 0.1 to 0.001, the
  // second is 1 but for a 0 at row 51.
  const int n = 101;
  std::vector<float> table(2001 * 3, 0.0f);
  Mat<float> spectra{table.data(), 2001, 3};
  for (int i = 1; i <= n; ++i) {
    spectra(i, 1) = 0.005f * (i - 1);
    spectra(i, 2) = std::pow(10.0f, -1.0f - (i - 1) / 50.0f);
    spectra(i, 3) = i == 51 ? 0.0f : 1.0f;
  }
  ConsoleFeed feed("9\nx\n11\nx\n14\nx\n15\nx\n16\nx\n17\nx\ns\n" + dir.file("plot.ps") + "\nc\n");
  plt6(spectra, n, "STD Power Spectrum", "SSF Power Spectrum");
  const std::string out = feed.out.str();
  // x from the frequencies; y from the logarithms -3 to 0.
  EXPECT_NE(out.find("change x axis min value from:    0.000"), std::string::npos) << out;
  EXPECT_NE(out.find("change x axis max value from:    0.500"), std::string::npos);
  EXPECT_NE(out.find("change y axis min value from:   -3.000"), std::string::npos);
  // The top of the y axis: 0 rounded up to 0.5; the span 3.5 takes 4 minor
  // ticks; the x span 0.5 takes 10.
  EXPECT_NE(out.find("change y axis max value from:    0.500"), std::string::npos);
  EXPECT_NE(out.find("change y axis minor tics from:    4"), std::string::npos);
  EXPECT_NE(out.find("change x axis minor tics from:   10"), std::string::npos);

  PsPlot ps = read_ps(dir.file("plot.ps"));
  EXPECT_EQ(ps.pages, 1);
  EXPECT_TRUE(ps.has_text("Frequency \\(cycles/yr.\\)"));  // PostScript escapes the parentheses
  EXPECT_TRUE(ps.has_text("log10 Power"));
  EXPECT_EQ(ps.colour_of("STD Power Spectrum"), BLUE);
  EXPECT_EQ(ps.colour_of("SSF Power Spectrum"), RED);
  EXPECT_EQ(ps.drawn(pen_of(BLUE, 1)), n - 1);
  // The second curve breaks around its zero: 49 + 49 segments.
  EXPECT_EQ(ps.drawn(pen_of(RED, 1)), 2 * 49);
}

// Two series of three points each, with their lines; "from scatplt" once at
// entry and once more for the reset, not for the replot.
TEST_F(Plt6Test, ScatterOfSpreadAgainstLevel) {
  std::vector<float> xs = {0, 1, 2, 0.5f, 1.5f, 2.5f}, ys = {1, 2, 3, 0, 1, 2};
  std::vector<float> slopes = {1, 1}, intercepts = {1, -0.5f};
  std::vector<int> counts = {3, 3};
  ConsoleFeed feed("0\n99\ns\n" + dir.file("plot.ps") + "\nc\n");
  scatplt(Mat<float>{xs.data(), 3, 2}, Mat<float>{ys.data(), 3, 2}, Vec<float>{slopes.data(), 2},
          Vec<float>{intercepts.data(), 2}, Vec<int>{counts.data(), 2}, 2, 0.75f, 0.25f, 1.5f);
  const std::string out = feed.out.str();
  std::size_t from = 0;
  int said = 0;
  while ((from = out.find("\n from scatplt\n", from)) != std::string::npos) ++said, ++from;
  EXPECT_EQ(said, 2);
  PsPlot ps = read_ps(dir.file("plot.ps"));
  EXPECT_TRUE(ps.has_text("log\\(LEVEL\\)"));
  EXPECT_EQ(ps.drawn(pen_of(RED, 2)), 4);  // each series' line, two segments
  bool title = false;
  for (const auto& [text, colour] : ps.texts) title = title || text.rfind("Y=0.25000 + 1.50000\\(x\\)  Rho= 0.75000", 0) == 0;
  EXPECT_TRUE(title);
}

}  // namespace
