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
