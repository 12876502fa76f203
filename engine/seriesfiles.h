// The series files of a pass: measurements, curves and indices of every
// series in the decadal ring-width format, one file each, for the standard
// stage ("STD") and the last signal-free iteration ("SSF").
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/pass.h"

struct SeriesFiles {
  std::FILE* raw = nullptr;
  std::FILE* curves = nullptr;
  std::FILE* indices = nullptr;  // not made for the standard stage of code 0
};

// The three file names of a stage: the stem, "_STD_" or "_SSF_", "RAW" or
// (residuals of power-transformed data) "PTR", and "_Data.txt",
// "_Curves.txt", "_Ratios.txt" or "_Resids.txt".
std::string series_file_name(const Pass& p, std::string_view stage, int kind);
// Creates the stage's files afresh, each headed by the first title line.
SeriesFiles open_series_files(const Pass& p, std::string_view stage, bool withindex);
void close_series_files(SeriesFiles& files);
// One series record in the decadal ring-width format.
void write_series(std::FILE* file, const std::string& id, int firstyear, int n, Vec<float> values,
                  std::string_view tag);
