// The series of a decadal ring-width file, read by the program's own reader.
#pragma once

#include <string>
#include <vector>

struct RwlSeries {
  std::string id;
  int firstyear = 0;
  std::vector<float> values;  // in millimetres
};

std::vector<RwlSeries> read_rwl(const std::string& path);
