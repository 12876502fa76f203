// The texts a year-series screen shows, each without its trailing blanks.
#pragma once

#include <string_view>

struct PlotTexts {
  std::string_view xlabel;  // 20 characters
  std::string_view ylabel;  // 20 characters
  std::string_view title;   // 60 characters, written inside the top of the plot
  std::string_view note1;   // 36 characters, in the first curve's colour
  std::string_view note2;   // 36 characters, in the second curve's colour
};

// Font 1, the x and y labels with a blank top title, the title written
// inside the top of the plot, and line style 1 for the curves that follow.
void year_labels(const PlotTexts& texts);
// The first note in blue (colour 9) and the second in red (colour 1), at
// positions pos1 and pos2 along the top; written even when blank.
void year_notes(const PlotTexts& texts, double pos1, double pos2);
