// Synthetic data sets for the whole-program benchmarks and tests: decadal
// ring-width files of any size, the same file for the same seed.
#pragma once

#include <cstdint>
#include <string>

struct SyntheticSet {
  std::uint64_t seed = 1;
  int series = 10;
  int minrings = 100;  // each series' ring count is drawn evenly from minrings..maxrings
  int maxrings = 100;
  int years = 100;     // the span the series lie in, from `firstyear`; the first
  int firstyear = 1;   // series starts it and the second ends it
};

// Writes the set as a decadal ring-width file (thousandths of a millimetre):
// ring widths of a declining growth trend times a common climate signal,
// with noise, every width positive. False when the file cannot be written.
bool write_synthetic(const std::string& name, const SyntheticSet& set);
