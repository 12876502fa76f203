/*
 * Gives the screen tests a virtual display and turns saved PostScript plots into a PsPlot they can
 * query. The suite hooks start the Xvfb display and point DISPLAY at it; the per-test hooks switch
 * window waiting off and on again. read_ps scans a file line by line, keeping the current colour
 * and width as it goes, so each line, segment and text is recorded under the pen in force when it
 * was drawn.
 */
#include "tests/plots/drawing.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "plots/frame.h"

XvfbDisplay* DrawingTest::display = nullptr;

void DrawingTest::SetUpTestSuite() {
  // A display that failed to start is not reported here; SetUp's assertion fails each test
  // instead.
  if (!display) display = new XvfbDisplay;
  if (display->ok()) setenv("DISPLAY", display->name().c_str(), 1);
}

void DrawingTest::TearDownTestSuite() {
  delete display;
  display = nullptr;
}

void DrawingTest::SetUp() {
  ASSERT_TRUE(display && display->ok()) << "Xvfb did not start";
  plot_window_wait(false);
}

void DrawingTest::TearDown() { plot_window_wait(true); }

bool PsPlot::has_text(const std::string& text) const { return !colour_of(text).empty(); }

std::string PsPlot::colour_of(const std::string& text) const {
  for (const auto& [t, colour] : texts)
    if (t == text) return colour;
  return "";
}

int PsPlot::drawn(const std::string& pen) const {
  auto it = segments.find(pen);
  return it == segments.end() ? 0 : it->second;
}

// The pointers lead into `lines`, so the PsPlot must outlive the result and stay unchanged.
std::vector<const PsLine*> PsPlot::lines_of(const std::string& pen, std::size_t points) const {
  std::vector<const PsLine*> found;
  for (const PsLine& l : lines)
    if (l.pen == pen && l.points.size() >= points) found.push_back(&l);
  return found;
}

// The plotting library's PostScript: "r g b C" sets the colour (0-1),
// "w W" the width, "x y M" starts a line, "x y D" draws a segment to a
// point, "(text) SW" announces a text and "(piece) show" writes it.
PsPlot read_ps(const std::string& path) {
  PsPlot plot;
  std::ifstream in(path);
  std::string colour = "0,0,0";
  int width = 1;
  // Operands waiting for their operator. They survive a line break, and any non-numeric token
  // clears them.
  std::vector<double> numbers;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("%%Page:", 0) == 0) ++plot.pages;
    if (line.rfind("%%BoundingBox:", 0) == 0) {
      std::istringstream b(line.substr(14));
      int x0, y0;
      b >> x0 >> y0 >> plot.width >> plot.height;
    }
    std::size_t open = line.find('('), close = line.rfind(") show");
    if (open != std::string::npos) {
      if (line.rfind(") SW") != std::string::npos) plot.shown.emplace_back();
      if (close != std::string::npos) {
        plot.texts.emplace_back(line.substr(open + 1, close - open - 1), colour);
        if (!plot.shown.empty()) plot.shown.back() += plot.texts.back().first;
      }
      // Skips the token scan, so digits inside a text cannot pass for operands.
      continue;
    }
    std::istringstream tokens(line);
    for (std::string t; tokens >> t;) {
      char* end;
      double v = std::strtod(t.c_str(), &end);
      if (*end == '\0' && end != t.c_str()) {
        numbers.push_back(v);
        continue;
      }
      std::size_t n = numbers.size();
      if (t == "C" && n >= 3) {
        // `k` counts back from the newest operand: "1 0 0 C" gives c(3) = 255 and the colour
        // "255,0,0".
        auto c = [&](std::size_t k) { return std::to_string(static_cast<int>(std::lround(numbers[n - k] * 255))); };
        colour = c(3) + "," + c(2) + "," + c(1);
      } else if (t == "W" && n >= 1) {
        width = static_cast<int>(numbers[n - 1]);
      } else if (t == "M" && n >= 2) {
        std::string pen = pen_of(colour, width);
        std::pair<double, double> at{numbers[n - 2], numbers[n - 1]};
        // A move to the point where the last line ended, with the same pen, continues that line; a
        // new pen or another place starts one.
        if (plot.lines.empty() || plot.lines.back().pen != pen || plot.lines.back().points.back() != at)
          plot.lines.push_back({pen, {at}});
      } else if (t == "D") {
        ++plot.segments[colour + " w" + std::to_string(width)];
        if (n >= 2 && !plot.lines.empty()) plot.lines.back().points.emplace_back(numbers[n - 2], numbers[n - 1]);
      }
      numbers.clear();
    }
    // "B r g b C F" fills the page with the background colour
    if (line.rfind("B ", 0) == 0) plot.background = colour;
  }
  return plot;
}
