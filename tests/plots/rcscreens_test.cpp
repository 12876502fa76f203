// The regional-curve screens drawn for real on a virtual display: where
// their points stand (read back from the saved PostScript), their panels,
// titles and colours, their menus, and calls without data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include "plots/plt1.h"
#include "plots/plt3.h"
#include "plots/plt4.h"
#include "plots/plt5.h"
#include "tests/plots/console_feed.h"
#include "tests/plots/drawing.h"
#include "tests/support/dismisser.h"

namespace {

constexpr float MISSING = -999.0f;
const std::string I15(15, ' ');
const std::string PROMPT = I15 + " enter option number > ";
const std::string UNKNOWN = std::string(13, ' ') + "unknown option re-enter a valid request";

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// --- where the saved plot's points stand ---

// Curves are the lines of 5 points or more (the axes' lines have fewer).
std::vector<const PsLine*> curves_of(const PsPlot& ps, const std::string& pen) { return ps.lines_of(pen, 5); }
bool shows(const PsPlot& ps, const std::string& text) {
  return std::find(ps.shown.begin(), ps.shown.end(), text) != ps.shown.end();
}

// The plot's x of a point at page y, in a one-column plot with the frame's
// viewport (0.125 to 0.92 of the page's 5000 units) and the window xlo to xhi.
double plot_x(double pagey, double xlo, double xhi) {
  return xlo + (pagey / 5000.0 - 0.125) / (0.92 - 0.125) * (xhi - xlo);
}
double first_x(const PsLine& l, double xlo, double xhi) { return plot_x(l.points.front().second, xlo, xhi); }
double last_x(const PsLine& l, double xlo, double xhi) { return plot_x(l.points.back().second, xlo, xhi); }

class RcScreensTest : public DrawingTest {
 protected:
  std::string answer(const std::string& input, const std::function<void()>& draw) {
    ConsoleFeed feed(input);
    draw();
    return feed.out.str();
  }
  // The plot saved from the menu.
  PsPlot saved(const std::function<void()>& draw) {
    answer("s\n" + dir.file("p.ps") + "\nc\n", draw);
    return read_ps(dir.file("p.ps"));
  }
};

// --- the fixtures ---

// A regional curve rising from 1 and a flat fit of 1.2, in rows first to last.
struct Curves {
  std::vector<float> rc, fit;
  Curves(int rows, int first, int last) : rc(rows, MISSING), fit(rows, MISSING) {
    for (int r = first; r <= last; ++r) {
      rc[r - 1] = 1.0f + 0.002f * r;
      fit[r - 1] = 1.2f;
    }
  }
  Vec<float> RC() { return {rc.data(), static_cast<int>(rc.size())}; }
  Vec<float> fRC() { return {fit.data(), static_cast<int>(fit.size())}; }
};

// `rchistory` with `fits` stored fits of one curve shape, rows first to last.
struct History {
  int rows;
  std::vector<float> cells;
  History(int rows, int fits, int first, int last)
      : rows(rows), cells(static_cast<std::size_t>(rows) * 2 * fits, MISSING) {
    for (int k = 1; k <= fits; ++k)
      for (int r = first; r <= last; ++r) {
        at(k, 1, r) = 1.0f + 0.002f * r;
        at(k, 2, r) = 1.2f;
      }
  }
  float& at(int k, int c, int r) { return cells[(static_cast<std::size_t>(2 * (k - 1) + c - 1)) * rows + r - 1]; }
  Mat<float> view() { return {cells.data(), rows, static_cast<int>(cells.size()) / rows}; }
};

// One series of 100 rings, 1900 to 1999, with a pith offset, and a fitted
// regional curve in rows 1 to 110 of 120.
struct Series {
  std::vector<float> widths = std::vector<float>(100);
  std::vector<float> fit = std::vector<float>(120, MISSING);
  std::vector<int> years = {1900, 1999};
  std::vector<std::string> ids = {"ABC01   "};
  std::vector<int> piths;
  explicit Series(int pith) : piths{pith} {
    for (int i = 0; i < 100; ++i) widths[i] = 0.5f + 0.01f * i;
    for (int r = 0; r < 110; ++r) fit[r] = 1.0f;
  }
  Plt3Series call() {  // the smallest pith offset 0
    Vec<float> w{widths.data(), 100};
    return {w,
            w,
            Vec<float>{fit.data(), 120},
            Mat<int>{years.data(), 1, 2},
            MISSING,
            120,
            1,
            100,
            Vec<std::string>{ids.data(), 1},
            "Iteration #    3",
            Vec<int>{piths.data(), 1},
            0};
  }
};

// --- plt1 ---

struct Plt1Case {
  const char* name;
  int rows, offset, first, last;  // storage and the filled rows
  int i1;
  int points;
  double xfirst, xlast, window;  // the points' x and the window's upper x
};

TEST_F(RcScreensTest, Plt1DrawsTheFittedBiologicalYears) {
  const Plt1Case cases[] = {
      {"offset 0, a fit in rows 1 to 300", 300, 0, 1, 300, 300, 300, 1, 300, 300},
      // rows 301 to 320 lie past the curves' storage and read as missing
      {"offset 20: points from 21, window to i1 + offset", 300, 20, 21, 300, 300, 280, 21, 300, 320},
  };
  for (const Plt1Case& c : cases) {
    SCOPED_TRACE(c.name);
    Curves curves(c.rows, c.first, c.last);
    PsPlot d = saved(
        [&] { plt1(curves.RC(), curves.fRC(), 1, c.i1, MISSING, "Iteration    1 Regional Curve MVF ", c.offset); });
    // the regional curve in colour 15 width 1, the fit in colour 1 width 2
    for (const std::string& pen : {pen_of(BLACK, 1), pen_of(RED, 2)}) {
      auto lines = curves_of(d, pen);
      ASSERT_EQ(lines.size(), 1u) << pen;
      EXPECT_EQ(static_cast<int>(lines[0]->points.size()), c.points);
      EXPECT_NEAR(first_x(*lines[0], 0, c.window), c.xfirst, 0.2);
      EXPECT_NEAR(last_x(*lines[0], 0, c.window), c.xlast, 0.2);
    }
    // the first 30 of the title's 35 characters
    EXPECT_TRUE(shows(d, "Iteration    1 Regional Curve"));
    EXPECT_TRUE(shows(d, "Biological Year"));
  }
}

// --- the menus ---

struct BoxCase {
  const char* name;
  std::function<void()> draw;
  std::string line5;  // the box line of option 5
  bool z2;            // options 22 and 23 offered
};

TEST_F(RcScreensTest, NarrowBoxesAndTheirExtraOptions) {
  Curves curves(50, 1, 50);
  History history(50, 2, 1, 50);
  const BoxCase cases[] = {
      {"plt1", [&] { plt1(curves.RC(), curves.fRC(), 1, 50, MISSING, "RC", 0); },
       "| curve  color       [5]  max. y          [16] |", true},
      {"plt4", [&] { plt4(history.view(), 50, 2, 0, MISSING); }, "| curve color        [5]  max. y          [16] |",
       false},
      {"plt5", [&] { plt5(history.view(), 50, 2, 0, MISSING); }, "| curve color        [5]  max. y          [16] |",
       false},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = answer(c.z2 ? "22\n5\nn\n" : "22\nn\n", c.draw);
    // the box twice: before and after option 22
    EXPECT_EQ(count(out, I15 + c.line5 + "\n"), 2);
    EXPECT_EQ(count(out, I15 + "| line style         [-]  min. y          [17] |\n"), 2);
    EXPECT_EQ(out.find("change z2 axis max value from:    0.000\n") != std::string::npos, c.z2);
    EXPECT_EQ(out.find(UNKNOWN) != std::string::npos, !c.z2);
  }
}

TEST_F(RcScreensTest, Plt3ShowsTheWideBox) {
  Series series(0);
  int flag = 1;
  std::string out = answer("c\n", [&] { plt3(series.call(), flag); });
  const char* lines[] = {"|******************** plot options menu *******************|",
                         "| replot                 [0]  minor ticks y (top)     [11] |",
                         "| background color       [1]  major ticks z (y bottom)[12] |",
                         "| frame color            [-]  minor ticks z (y bottom)[13] |",
                         "| text color             [-]  max. x (top)            [14] |",
                         "| line color (top)       [4]  min. x (top)            [15] |",
                         "| line color (bottom)    [5]  max. y (top)            [16] |",
                         "| line style             [-]  min. y (top)            [17] |",
                         "| curve width            [-]  max. z (Y bottom)       [18] |",
                         "| major ticks x(top)     [8]  min. z (Y bottom)       [19] |",
                         "| minor ticks x(top)     [9]  symbol type              [-] |",
                         "| major ticks y(top)     [10] symbol color             [-] |",
                         "| max. x (bottom)        [22] min. x (bottom)         [23] |",
                         "| major ticks x (bottom) [24] minor ticks x (bottom)  [25] |",
                         "|                                                          |",
                         "|                   reset options  [99]                    |",
                         "|----------------------------------------------------------|",
                         "|           [s]ave   <[c]ontinue>  [n]o more plots         |",
                         "|__________________________________________________________|"};
  std::string box = "\n\n";
  for (const char* line : lines) box += I15 + line + "\n";
  EXPECT_EQ(out, box + "\n" + PROMPT);
}

TEST_F(RcScreensTest, Plt3NoMorePlotsClearsTheFlag) {
  struct {
    std::string input;
    int flag;  // after the screen
  } cases[] = {{"n\n", 0}, {"N\n", 0}, {"c\n", 1}, {"y\n", 1}, {"\n", 1}, {"25\n3\nn\n", 0}};
  Series series(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    int flag = 1;
    Dismisser watch(display->name());
    std::string out = answer(c.input, [&] { plt3(series.call(), flag); });
    watch.stop();
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(watch.windows(), 1);
  }
}

TEST_F(RcScreensTest, Plt3DrawsTheMeasurementsFromThePithOffset) {
  Series series(20);
  int flag = 1;
  PsPlot d = saved([&] { plt3(series.call(), flag); });
  // upper panel, window 0 to ntop + offset = 120: the measurements in red
  // from biological year 21, the regional curve in blue, width 2, over the
  // 110 rows that hold a value
  auto red = curves_of(d, pen_of(RED, 1));
  ASSERT_EQ(red.size(), 2u);
  EXPECT_EQ(red[0]->points.size(), 100u);
  EXPECT_NEAR(first_x(*red[0], 0, 120), 21, 0.2);
  EXPECT_NEAR(last_x(*red[0], 0, 120), 120, 0.2);
  auto blue = curves_of(d, pen_of(BLUE, 2));
  ASSERT_EQ(blue.size(), 1u);
  EXPECT_EQ(blue[0]->points.size(), 110u);
  EXPECT_NEAR(first_x(*blue[0], 0, 120), 1, 0.2);
  EXPECT_NEAR(last_x(*blue[0], 0, 120), 110, 0.2);
  // lower panel: the series by calendar year, 1900 to 1999, under its identifier
  EXPECT_EQ(red[1]->points.size(), 100u);
  EXPECT_NEAR(first_x(*red[1], 1900, 1999), 1900, 0.2);
  EXPECT_NEAR(last_x(*red[1], 1900, 1999), 1999, 0.2);
  EXPECT_TRUE(shows(d, "Iteration #    3"));
  EXPECT_TRUE(shows(d, "Calendar Year"));
  EXPECT_TRUE(shows(d, "ABC01"));
}

TEST_F(RcScreensTest, Plt3LowerPanelOptions) {
  Series series(0);
  int flag = 1;
  const std::string TO = std::string(13, ' ') + "to > ";
  // 22 sets the last year of the lower window, 25 its minor ticks; 99 computes them again
  std::string out = answer("22\n2010\n22\n1999\n25\n3\n25\n2\n99\n22\n1999\n24\n20\n23\n1900\nc\n",
                           [&] { plt3(series.call(), flag); });
  const std::string shown[] = {
      "\n" + I15 + "change Z(bottom) axis max value from: 1999.000\n" + TO,
      I15 + "change Z(bottom) axis max value from: 2010.000\n",
      I15 + "change X(bottom) axis min tick value from:    5\n" + TO,
      I15 + "change X(bottom) axis min tick value from:    3\n",
      I15 + "change X(bottom) axis max tick value from:   20.000\n",
      I15 + "change Z(bottom) axis min. value from: 1900.000\n",
  };
  for (const std::string& part : shown) EXPECT_NE(out.find(part), std::string::npos) << part;
  // after the reset the last year is 1999 again
  EXPECT_EQ(count(out, "change Z(bottom) axis max value from: 1999.000"), 2);
  EXPECT_EQ(out.find(UNKNOWN), std::string::npos);

  // the lower window moved to 1950 - 2050 shows the series' years from 1950 on
  answer("23\n1950\n22\n2050\ns\n" + dir.file("moved.ps") + "\nc\n", [&] { plt3(series.call(), flag); });
  PsPlot d = read_ps(dir.file("moved.ps"));
  auto red = curves_of(d, pen_of(RED, 1));
  ASSERT_EQ(red.size(), 2u);
  EXPECT_NEAR(first_x(*red[1], 1950, 2050), 1950, 0.2);  // cut at the window's edge
  EXPECT_NEAR(last_x(*red[1], 1950, 2050), 1999, 0.2);
}

// --- plt4 ---

TEST_F(RcScreensTest, Plt4LaysOutOnePanelPerFit) {
  struct {
    int fits, cols, rows;
  } cases[] = {{4, 2, 2}, {5, 2, 4}, {10, 2, 5}, {11, 3, 5}, {15, 3, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fits);
    History history(100, c.fits, 1, 100);
    PsPlot d = saved([&] { plt4(history.view(), 100, c.fits, 0, MISSING); });
    // each panel: the regional curve in colour 15, its fit in colour 1
    auto fits = curves_of(d, pen_of(RED, 1));
    ASSERT_EQ(static_cast<int>(fits.size()), c.fits);
    EXPECT_EQ(static_cast<int>(curves_of(d, pen_of(BLACK, 1)).size()), c.fits);
    // panels left to right, then down: one page column and row apart
    double colstep = fits[1]->points[0].second - fits[0]->points[0].second;
    double rowstep = fits[c.cols]->points[0].first - fits[0]->points[0].first;
    EXPECT_NEAR(colstep, 5000.0 / c.cols, 2);
    EXPECT_NEAR(rowstep, 3000.0 / c.rows, 2);
    EXPECT_EQ(fits[0]->points.size(), 100u);
  }
}

TEST_F(RcScreensTest, Plt4TitlesTheIterations) {
  History history(100, 3, 1, 100);
  PsPlot d = saved([&] { plt4(history.view(), 100, 3, 0, MISSING); });
  std::vector<std::string> titles;
  for (const std::string& t : d.shown)
    if (t.find("Initial") == 0 || t.find("Iteration") == 0) titles.push_back(t);
  EXPECT_EQ(titles, (std::vector<std::string>{"Initial RC and Fit", "Iteration #    1", "Iteration #    2"}));
}

// Each fit is drawn at its own rows: a later fit whose curve begins later
// does not borrow the first fit's biological years.
TEST_F(RcScreensTest, Plt4AndPlt5DrawEachFitAtItsOwnRows) {
  History history(100, 2, 1, 100);
  for (int r = 1; r <= 20; ++r) history.at(2, 1, r) = history.at(2, 2, r) = MISSING;
  // plt4: the second panel, in the right column of 2 x 2, window 0 to 100
  PsPlot d = saved([&] { plt4(history.view(), 100, 2, 0, MISSING); });
  auto fits = curves_of(d, pen_of(RED, 1));
  ASSERT_EQ(fits.size(), 2u);
  auto panel2_x = [](double pagey) { return (pagey / 2500.0 - 1.0 - 0.125) / (0.85 - 0.125) * 100.0; };
  EXPECT_EQ(fits[1]->points.size(), 80u);
  EXPECT_NEAR(panel2_x(fits[1]->points.front().second), 21, 0.2);
  EXPECT_NEAR(panel2_x(fits[1]->points.back().second), 100, 0.2);
  // plt5: the last fit in blue, window 0 to 110
  d = saved([&] { plt5(history.view(), 100, 2, 0, MISSING); });
  auto last = curves_of(d, pen_of(BLUE, 1));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0]->points.size(), 80u);
  EXPECT_NEAR(first_x(*last[0], 0, 110), 21, 0.2);
  EXPECT_NEAR(last_x(*last[0], 0, 110), 100, 0.2);
}

TEST_F(RcScreensTest, Plt4RefusesSixteenFits) {
  History history(100, 16, 1, 100);
  Dismisser watch(display->name());
  std::string out = answer("\n", [&] { plt4(history.view(), 100, 16, 0, MISSING); });
  watch.stop();
  EXPECT_EQ(out,
            "\n Too many Regional curves to plot. Try \n plotting them outside this program.\n"
            " Hit RETURN to Continue\n");
  EXPECT_EQ(watch.windows(), 0);
}

// --- plt5 ---

TEST_F(RcScreensTest, Plt5ColoursTheFirstAndTheLastFit) {
  struct {
    int fits;
    int red, black, blue;  // curves drawn in each colour
  } cases[] = {{1, 0, 0, 1}, {2, 1, 0, 1}, {4, 1, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fits);
    History history(100, c.fits, 11, 100);
    PsPlot d = saved([&] { plt5(history.view(), 90, c.fits, 10, MISSING); });
    EXPECT_EQ(static_cast<int>(curves_of(d, pen_of(RED, 1)).size()), c.red);
    EXPECT_EQ(static_cast<int>(curves_of(d, pen_of(BLACK, 1)).size()), c.black);
    auto blue = curves_of(d, pen_of(BLUE, 1));
    ASSERT_EQ(static_cast<int>(blue.size()), c.blue);
    // rows 11 to 100 in a window that reaches 10 years past n = 90
    EXPECT_EQ(blue[0]->points.size(), 90u);
    EXPECT_NEAR(first_x(*blue[0], 0, 100), 11, 0.2);
    EXPECT_NEAR(last_x(*blue[0], 0, 100), 100, 0.2);
  }
  History history(100, 1, 1, 100);
  PsPlot ps = saved([&] { plt5(history.view(), 100, 1, 0, MISSING); });
  EXPECT_EQ(ps.colour_of("Initial"), RED);
  EXPECT_EQ(ps.colour_of("/Final"), BLUE);
  EXPECT_TRUE(ps.has_text("Regional Curves"));
}

TEST_F(RcScreensTest, Plt5LeavesOutZeros) {
  // values 0.5 to 2.0 with zeros in five rows (and in the fit column)
  History history(100, 1, 1, 100);
  for (int r = 1; r <= 100; ++r) {
    history.at(1, 1, r) = 0.5f + 1.5f * (r - 1) / 99.0f;
    history.at(1, 2, r) = r % 20 == 0 ? 0.0f : 1.0f;
  }
  for (int r : {10, 30, 50, 70, 90}) history.at(1, 1, r) = 0.0f;
  PsPlot d = saved([&] { plt5(history.view(), 100, 1, 0, MISSING); });
  auto blue = curves_of(d, pen_of(BLUE, 1));
  ASSERT_EQ(blue.size(), 1u);
  EXPECT_EQ(blue[0]->points.size(), 95u);
  // y from 0.5, not 0: 0.5 to 2.5 in steps of 0.5 (from 0 the steps would be 1)
  EXPECT_TRUE(d.has_text("0.5"));
  EXPECT_TRUE(d.has_text("2.5"));
  EXPECT_FALSE(d.has_text("0.0"));
}

// --- calls without data ---

TEST_F(RcScreensTest, ScreensWithoutDataStillDraw) {
  const float NaN = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<float> odd = {NaN, inf, -inf, MISSING, 0.0f, 1.0f};
  Vec<float> none{};
  Vec<float> strange{odd.data(), 6};
  std::vector<int> years = {1900, 1999};
  Mat<int> table{years.data(), 1, 2};
  int flag = 1;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"plt1 with empty curves", [&] { plt1(none, none, 1, 300, MISSING, "", 0); }},
      {"plt1 with values that are not finite", [&] { plt1(strange, strange, 1, 6, MISSING, "x", 0); }},
      {"plt1 with a huge last row", [&] { plt1(strange, strange, 1, 2147483647, MISSING, "x", 5); }},
      {"plt3 with no values and a series outside the table",
       [&] {
         plt3({none, none, none, table, MISSING, 0, 7, 0, {}, "", {}, 0}, flag);
       }},
      {"plt3 with values that are not finite",
       [&] {
         plt3({strange, strange, strange, table, MISSING, 6, 1, 6, {}, "", {}, 0}, flag);
       }},
      {"plt4 without fits", [&] { plt4(Mat<float>{}, 0, 0, 0, MISSING); }},
      {"plt4 with fits past the history",
       [&] {
         plt4(Mat<float>{odd.data(), 6, 1}, 6, 3, 0, MISSING);
       }},
      {"plt5 without fits", [&] { plt5(Mat<float>{}, 0, 0, 0, MISSING); }},
      {"plt5 with fits past the history",
       [&] {
         plt5(Mat<float>{odd.data(), 6, 1}, 6, 3, 0, MISSING);
       }},
  };
  for (const auto& [name, draw] : cases) {
    SCOPED_TRACE(name);
    std::remove(dir.file("p.ps").c_str());
    answer("s\n" + dir.file("p.ps") + "\nc\n", draw);
    EXPECT_EQ(read_ps(dir.file("p.ps")).pages, 1);
  }
}

}  // namespace
