// The year-series screens drawn for real on a virtual display and saved as
// PostScript: their pens, texts and axis limits, and the data that must
// never stop the program inside the plotting library. Expected limits are
// hand computations of the screens' range rules and the round scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "plots/frame.h"
#include "plots/linguine2.h"
#include "plots/plot1.h"
#include "plots/plt2.h"
#include "plots/spaghetti.h"
#include "tests/plots/console_feed.h"
#include "tests/plots/drawing.h"
#include "tests/support/dismisser.h"

namespace {

const std::string I13(13, ' ');

bool shows(const std::string& out, const std::string& part) { return out.find(part) != std::string::npos; }

// A year series: values v0, v0 + dv, ...
std::vector<float> series(int n, float v0, float dv) {
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = v0 + dv * i;
  return v;
}

Vec<float> view(std::vector<float>& v) { return Vec<float>{v.data(), static_cast<int>(v.size())}; }

class ScreenTest : public DrawingTest {
 protected:
  // Runs a screen with `answers` before saving it and leaving; returns the console.
  std::string draw(const std::function<void()>& screen, const std::string& answers = "") {
    ConsoleFeed feed(answers + "s\n" + dir.file("plot.ps") + "\nc\n");
    screen();
    return feed.out.str();
  }
  PsPlot saved() { return read_ps(dir.file("plot.ps")); }
  // What option 14 to 17 show of the limits (answered with a non-number).
  static std::string limits() { return "14\nx\n15\nx\n16\nx\n17\nx\n"; }
  static std::string limit(const char* which, const char* value) {
    return std::string("change ") + which + " value from: " + value + "\n";
  }
};

TEST_F(ScreenTest, Plot1PensTextsAndTheEpsLine) {
  auto a = series(20, 0.4f, 0.01f), b = series(20, 0.45f, 0.01f), eps = std::vector<float>(20, 0.85f);
  PlotTexts t{"Year", "Rbar and EPS", "Running statistics", "EPS  first", "RBAR second"};
  std::string out = draw([&] { plot1(view(a), view(b), 20, 1901, t, view(eps), 2); }, limits());
  PsPlot ps = saved();
  EXPECT_EQ(ps.pages, 1);
  EXPECT_EQ(ps.drawn(pen_of(RED, 1)), 19);    // first curve: colour 1, width 1
  EXPECT_EQ(ps.drawn(pen_of(BLUE, 2)), 19);   // second curve: colour 9, width 2
  EXPECT_GE(ps.drawn(pen_of(BLACK, 2)), 19);  // the EPS line: colour 15, the reference width
  EXPECT_TRUE(ps.has_text("Year"));
  EXPECT_TRUE(ps.has_text("Rbar and EPS"));
  EXPECT_TRUE(ps.has_text("Running statistics"));
  EXPECT_EQ(ps.colour_of("EPS  first"), RED);
  EXPECT_EQ(ps.colour_of("RBAR second"), BLUE);
  // y: the EPS line makes the upper limit 1.0; 0.4 to 1.0 has no margin;
  // step 0.6/9 -> 0.08, range 0.72, (1.4 - 0.72)/0.08 = 8.5 -> j = 4: 0.32 to 1.04
  EXPECT_TRUE(shows(out, limit("y axis min", "   0.320")));
  EXPECT_TRUE(shows(out, limit("y axis max", "   1.040")));
  // x: 1901 to 1920, step 19/9 -> 2.5, range 22.5, (3821 - 22.5)/2.5 -> j = 760: 1900 to 1922.5
  EXPECT_TRUE(shows(out, limit("x axis min", "1900.000")));
  EXPECT_TRUE(shows(out, limit("x axis max", "1922.500")));
}

TEST_F(ScreenTest, Plot1Option6IsTheFirstCurvesWidthAndTheEpsLinesStyle) {
  auto a = series(20, 0.4f, 0.01f), b = series(20, 0.45f, 0.01f), eps = std::vector<float>(20, 0.85f);
  PlotTexts t{"Year", "Rbar and EPS", "Running statistics", "", ""};
  // continuous after the reset: the EPS line is one polyline of 20 points
  draw([&] { plot1(view(a), view(b), 20, 1901, t, view(eps), 2); });
  EXPECT_EQ(saved().lines_of(pen_of(BLACK, 2), 2).size(), 1u);
  // line style 3 (dashes): the first curve three wide, the EPS line in pieces
  draw([&] { plot1(view(a), view(b), 20, 1901, t, view(eps), 2); }, "6\n3\n");
  PsPlot ps = saved();
  EXPECT_EQ(ps.drawn(pen_of(RED, 3)), 19);
  EXPECT_EQ(ps.drawn(pen_of(RED, 1)), 0);
  EXPECT_GT(ps.lines_of(pen_of(BLACK, 2), 2).size(), 1u);
  EXPECT_EQ(ps.drawn(pen_of(BLUE, 2)), 19);  // the second curve keeps width 2
}

TEST_F(ScreenTest, Plot1YRanges) {
  struct Case {
    const char* name;
    std::vector<float> a;
    int refwidth;
    const char* ymin;
    const char* ymax;
  };
  const Case cases[] = {
      // the EPS example: data on 0 to 0.6, upper limit 1.0 -> 0 to 1.08
      {"eps line", series(10, 0.0f, 0.6f / 9), 1, "   0.000", "   1.080"},
      // 0.9 to 1.1: the span truncates to 0, no margin; step 0.2/9 -> 0.025,
      // range 0.225, (2.0 - 0.225)/0.025 = 71 -> j = 35: 0.875 to 1.1
      {"no margin below a span of 10", series(10, 0.9f, 0.2f / 9), 1, "   0.875", "   1.100"},
      // width 0 starts the axis at 0: 0 to 6 -> step 0.8, 0 to 7.2
      {"reference width 0", series(10, 5.0f, 1.0f / 9), 0, "   0.000", "   7.200"},
      // a missing value counts: -999 to 1.2, margin 100 -> -1099 to 101.2 -> step 160 -> -1280
      // (too wide for its field) to 160
      {"missing value stretches the axis", {1.0f, 1.2f, -999.0f, 1.1f}, 1, "********", " 160.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = c.a, b = c.a;
    std::vector<float> ref(a.size(), std::string(c.name) == "eps line" ? 0.85f : NO_CURVE);
    PlotTexts t{"x", "y", "t", "", ""};
    int n = static_cast<int>(a.size());
    std::string out = draw([&] { plot1(view(a), view(b), n, 1901, t, view(ref), c.refwidth); }, limits());
    EXPECT_TRUE(shows(out, limit("y axis min", c.ymin))) << out.substr(out.find("y axis min"), 50);
    EXPECT_TRUE(shows(out, limit("y axis max", c.ymax))) << out.substr(out.find("y axis max"), 50);
  }
}

TEST_F(ScreenTest, Plot1WritesANoteOnlyWhenItsFirstFiveCharactersAreNotBlank) {
  auto a = series(5, 1.0f, 0.1f);
  std::vector<float> none(5, NO_CURVE);
  PlotTexts t{"x", "y", "t", "     hidden", "shown"};
  draw([&] { plot1(view(a), view(a), 5, 1901, t, view(none), 1); });
  PsPlot ps = saved();
  EXPECT_FALSE(ps.has_text("     hidden"));
  EXPECT_FALSE(ps.has_text("hidden"));
  EXPECT_TRUE(ps.has_text("shown"));
  EXPECT_EQ(ps.drawn(pen_of(BLACK, 2)), 0);  // no reference curve
}

TEST_F(ScreenTest, SpaghettiColoursItsColumnsAndOverlay) {
  const int n = 10;
  std::vector<float> m(n * 3), overlay = series(n, 1.5f, 0.0f);
  for (int i = 0; i < n * 3; ++i) m[i] = 1.0f + 0.01f * i;
  m[4] = -999.0f;  // missing: left out of the range, still drawn
  PlotTexts t{"Year", "Index", "Iterations", "", "last"};
  std::string out = draw(
      [&] { spaghetti(Mat<float>{m.data(), n, 3}, view(overlay), n, 3, 1901, t, 1); }, limits());
  PsPlot ps = saved();
  EXPECT_EQ(ps.pages, 1);
  EXPECT_GE(ps.drawn(pen_of(BLUE, 1)), 5);   // the first column (to the missing value, off the window)
  EXPECT_EQ(ps.drawn(pen_of(RED, 1)), 9);    // the last column in colour 2
  EXPECT_TRUE(ps.has_text("Iterations"));
  EXPECT_EQ(ps.colour_of("last"), RED);
  // the blank first note is written too
  EXPECT_EQ(std::count(ps.texts.begin(), ps.texts.end(), std::make_pair(std::string(" "), BLUE)), 1);
  // y from the values that are present: 1.0 to 1.29 -> upper 1.5, span 0.5
  EXPECT_TRUE(shows(out, limit("y axis min", "   1.000")));
  EXPECT_TRUE(shows(out, limit("y axis max", "   1.500")));
}

TEST_F(ScreenTest, SpaghettiSingleColumnIsBlue) {
  std::vector<float> m = series(10, 1.0f, 0.05f), none(10, NO_CURVE);
  PlotTexts t{"x", "y", "t", "", ""};
  draw([&] { spaghetti(Mat<float>{m.data(), 10, 1}, view(none), 10, 1, 1901, t, 1); });
  EXPECT_EQ(saved().drawn(pen_of(BLUE, 1)), 9);
}

TEST_F(ScreenTest, SpaghettiMode3EndsTheAxisAt001) {
  // 0 to 0.045: upper limit 0.5 for the ticks; then the window ends at 0.01
  std::vector<float> m = series(10, 0.0f, 0.005f), none(10, NO_CURVE);
  PlotTexts t{"x", "y", "t", "", ""};
  std::string out =
      draw([&] { spaghetti(Mat<float>{m.data(), 10, 1}, view(none), 10, 1, 1901, t, 3); }, limits());
  EXPECT_TRUE(shows(out, limit("y axis max", "   0.010")));
  EXPECT_TRUE(shows(out, limit("y axis min", "   0.000")));
}

// Three series in calendar years 1901-1910, 1905-1915, 1920-1925.
struct Sets {
  std::vector<float> a, b, chron;
  std::vector<int> years;
  Sets(int rows, float base) : a(rows * 3, -999.0f), b(rows * 3, -999.0f), chron(rows, 1.0f), years(4 * 3) {
    const int spans[4][2] = {{1901, 1910}, {1905, 1915}, {1920, 1925}, {1901, 1925}};
    for (int s = 0; s < 4; ++s) {
      years[s] = spans[s][0];
      years[4 + s] = spans[s][1];
    }
    for (int s = 0; s < 3; ++s)
      for (int j = 0; j <= spans[s][1] - spans[s][0] && j < rows; ++j) {
        a[s * rows + j] = base + 0.01f * j;
        b[s * rows + j] = 1.0f;
      }
  }
};

TEST_F(ScreenTest, Linguine2DrawsBothSetsAndTheChronology) {
  Sets s(30, 0.1f);
  PlotTexts t{"Year", "mm", "Before and after", "before", "after"};
  std::string out = draw(
      [&] {
        linguine2(Mat<float>{s.a.data(), 30, 3}, Mat<float>{s.b.data(), 30, 3}, view(s.chron), 3,
                  Mat<int>{s.years.data(), 4, 3}, t);
      },
      limits());
  PsPlot ps = saved();
  EXPECT_EQ(ps.drawn(pen_of(BLUE, 1)), 9 + 10 + 5);  // set A, each series over its span
  EXPECT_EQ(ps.drawn(pen_of(RED, 1)), 9 + 10 + 5);   // set B
  EXPECT_EQ(ps.drawn(pen_of(BLACK, 2)), 24);         // the chronology, 1901-1925
  EXPECT_EQ(ps.colour_of("before"), BLUE);
  EXPECT_EQ(ps.colour_of("after"), RED);
  // y 0.1 to 1.0, a tenth below and above: 0.01 to 1.09 -> upper 1.5
  EXPECT_TRUE(shows(out, limit("y axis min", "   0.010")));
  EXPECT_TRUE(shows(out, limit("y axis max", "   1.500")));
  // x from the first to the last year of the series: 1901 to 1925 (span 24: 5.0, 51)
  EXPECT_TRUE(shows(out, limit("x axis min", "1901.000")));
  EXPECT_TRUE(shows(out, limit("x axis max", "1925.000")));
}

TEST_F(ScreenTest, Linguine2LowerLimitStopsAt0AndRowsPastTheMatrixReadAsMissing) {
  // 8 rows only: the second series' span (11 years) runs past them
  Sets s(8, 0.05f);
  PlotTexts t{"x", "y", "t", "", ""};
  std::string out = draw(
      [&] {
        linguine2(Mat<float>{s.a.data(), 8, 3}, Mat<float>{s.b.data(), 8, 3}, view(s.chron), 3,
                  Mat<int>{s.years.data(), 4, 3}, t);
      },
      limits());
  EXPECT_TRUE(shows(out, limit("y axis min", "   0.000")));
  EXPECT_EQ(saved().pages, 1);
}

TEST_F(ScreenTest, Plt2ShowsTheSeriesAboveAndTheirMeanBelow) {
  // series 1 in 1901-1905 (1903 missing), series 2 in 1911-1915: the mean
  // joins 1905 to 1911 directly and leaves out 1903
  std::vector<float> m(10 * 2, -999.0f);
  for (int j = 0; j < 5; ++j) {
    m[j] = 1.0f + 0.1f * j;
    m[10 + j] = 0.8f;
  }
  m[2] = -999.0f;
  std::vector<int> years{1901, 1911, 1905, 1915, 5, 5};
  std::string out = draw([&] { plt2(Mat<float>{m.data(), 10, 2}, 2, Mat<int>{years.data(), 2, 3}, -999.0f, ""); },
                         limits());
  PsPlot ps = saved();
  EXPECT_EQ(ps.pages, 1);
  EXPECT_TRUE(ps.has_text("First Detrending"));
  EXPECT_TRUE(ps.has_text("Average Indices"));
  EXPECT_EQ(ps.drawn(pen_of(RED, 1)), 8);  // 9 yearly means, one line
  EXPECT_TRUE(shows(out, limit("x axis min", "1901.000")));
  EXPECT_TRUE(shows(out, limit("x axis max", "1915.000")));
  // 0.8 to 1.4 -> upper 1.5
  EXPECT_TRUE(shows(out, limit("y axis min", "   0.800")));
  EXPECT_TRUE(shows(out, limit("y axis max", "   1.500")));
}

// Data that the plotting library cannot draw as it stands: the screen still
// draws, shows its menu with limits that can be drawn, and returns.
TEST_F(ScreenTest, ScreensWithoutDrawableDataShowTheirMenuWithASaneRange) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  std::vector<float> empty(10, -999.0f), none(10, NO_CURVE), inf = series(10, 1.0f, 0.1f);
  inf[3] = INF;
  std::vector<int> years{1901, 1901, 1910, 1910, 10, 10};
  PlotTexts t{"x", "y", "t", "", ""};
  const std::pair<const char*, std::function<void()>> screens[] = {
      {"plot1 without years", [&] { plot1(view(empty), view(empty), 0, 1901, t, view(none), 1); }},
      {"plot1 with an infinite value", [&] { plot1(view(inf), view(inf), 10, 1901, t, view(none), 1); }},
      {"spaghetti all missing", [&] { spaghetti(Mat<float>{empty.data(), 10, 1}, view(none), 10, 1, 1901, t, 1); }},
      {"linguine2 without series",
       [&] {
         linguine2(Mat<float>{empty.data(), 10, 1}, Mat<float>{empty.data(), 10, 1}, view(none), 0,
                   Mat<int>{years.data(), 2, 3}, t);
       }},
      {"plt2 without series", [&] { plt2(Mat<float>{empty.data(), 10, 1}, 0, Mat<int>{years.data(), 2, 3}, -999.0f, ""); }},
  };
  for (const auto& [name, screen] : screens) {
    SCOPED_TRACE(name);
    std::string out = draw(screen, limits());
    EXPECT_TRUE(shows(out, limit("y axis min", "   0.000")));
    EXPECT_TRUE(shows(out, limit("y axis max", "   1.000")));
    EXPECT_EQ(saved().pages, 1);
  }
}

TEST_F(ScreenTest, ValuesThatAreNotNumbersBreakTheLine) {
  auto a = series(10, 1.0f, 0.1f);
  a[4] = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> none(10, NO_CURVE);
  PlotTexts t{"x", "y", "t", "", ""};
  draw([&] { plot1(view(a), view(a), 10, 1901, t, view(none), 1); });
  EXPECT_EQ(saved().drawn(pen_of(RED, 1)), 3 + 4);  // 1901-1904 and 1906-1910
}

TEST_F(ScreenTest, LimitsAndTicksTypedLaterThatCannotBeDrawnAreMadeSane) {
  auto a = series(10, 1.0f, 0.1f);
  std::vector<float> none(10, NO_CURVE);
  PlotTexts t{"x", "y", "t", "", ""};
  // a tick of 1 year, then an x axis of a thousand million years; equal y limits
  std::string answers = "8\n1\n14\n1e9\n16\n2\n17\n2\n0\n";
  draw([&] { plot1(view(a), view(a), 10, 1901, t, view(none), 1); }, answers);
  EXPECT_EQ(saved().pages, 1);
}

TEST_F(ScreenTest, ABlackBackgroundDrawsAxesAndLabelsInWhite) {
  auto a = series(5, 1.0f, 0.1f);
  std::vector<float> none(5, NO_CURVE);
  PlotTexts t{"Year", "y", "t", "", ""};
  draw([&] { plot1(view(a), view(a), 5, 1901, t, view(none), 1); }, "1\n0\n");
  PsPlot ps = saved();
  EXPECT_EQ(ps.colour_of("Year"), WHITE);
  EXPECT_GT(ps.drawn(pen_of(WHITE, 1)), 0);
}

// Colour 0 is the background and 15 the ink of axes and labels: black on
// white after the reset, white on black for answer 0, black on the typed
// colour for answer 2; option 99 gives white again.
TEST_F(ScreenTest, EachBackgroundAnswerSetsTheBackgroundAndTheInk) {
  struct Case {
    std::string answers, background, ink;
  };
  const Case cases[] = {{"", WHITE, BLACK},
                        {"1\n0\n", BLACK, WHITE},
                        {"1\n1\n", WHITE, BLACK},
                        {"1\n2\n10\n20\n30\n", "10,20,30", BLACK},
                        {"1\n5\n", WHITE, BLACK},
                        {"1\n0\n99\n", WHITE, BLACK}};
  auto a = series(5, 1.0f, 0.1f);
  std::vector<float> none(5, NO_CURVE);
  PlotTexts t{"Year", "y", "t", "", ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    draw([&] { plot1(view(a), view(a), 5, 1901, t, view(none), 1); }, c.answers);
    PsPlot ps = saved();
    EXPECT_EQ(ps.background, c.background);
    EXPECT_EQ(ps.colour_of("Year"), c.ink);
  }
}

// Real windows that wait for the return key, answered by xdotool.
TEST_F(ScreenTest, WindowsWaitForReturnAndAreNotBlank) {
  plot_window_wait(true);
  Dismisser user(display->name(), dir.file("window.xwd"));
  auto a = series(30, 1.0f, 0.02f), b = series(30, 1.3f, -0.01f);
  std::vector<float> none(30, NO_CURVE);
  PlotTexts t{"Year", "Index", "Waiting", "", ""};
  ConsoleFeed feed("0\nc\n");
  plot1(view(a), view(b), 30, 1901, t, view(none), 1);
  user.stop();
  EXPECT_EQ(user.windows(), 2);
  EXPECT_EQ(user.sizes(), (std::vector<std::string>{"1000x600", "1000x600"}));
  // background, axes and the two curves at least
  EXPECT_GE(xwd_colours(dir.file("window.xwd")), 3);
}

}  // namespace
