// Readers of the files a run writes: series in the decadal ring-width
// layout, the chronology files, the engine's series files and RBAR tables of
// a data set, and the blocks of the batch chronology files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/program.h"

struct Rwl {
  std::string id;
  int first = 0;
  std::vector<int> values;  // as written in the file
  int last() const { return first + static_cast<int>(values.size()) - 1; }
};

// Decadal ring-width series after `skip` title lines: identifier in columns
// 1-8, year 9-12, up to ten 6-column values from column 13, each series
// ended by 999 or -9999.
inline std::vector<Rwl> read_rwl(const std::string& text, std::size_t skip) {
  std::vector<Rwl> all;
  bool open = false;
  const auto lines = lines_of(text);
  for (std::size_t k = skip; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (!open) {
      all.push_back({line.substr(0, 8), std::stoi(line.substr(8, 4)), {}});
      open = true;
    }
    for (std::size_t c = 12; c + 6 <= std::min<std::size_t>(line.size(), 72); c += 6) {
      const std::string field = line.substr(c, 6);
      if (field.find_first_not_of(' ') == std::string::npos) continue;
      int v = std::stoi(field);
      if (v == 999 || v == -9999) {
        open = false;
        break;
      }
      all.back().values.push_back(v);
    }
  }
  return all;
}

inline std::string tag_of(const std::string& line) { return line.size() >= 88 ? line.substr(82, 6) : ""; }

struct ChronFiles {
  int nyr;     // rows of the column file
  int first;   // its first year
  bool stab;   // an RBAR window: stabilized columns and blocks
  bool raw;    // code 0: raw and adjusted labels
};

// The column file: header, one row per year, all of one width; the decadal
// file: two or four blocks of three title lines and decadal index lines.
inline void check_chronology_files(const TempDir& dir, const std::string& stem, const ChronFiles& c) {
  const auto col = lines_of(dir.read(stem + "_crns_col.txt"));
  ASSERT_EQ(static_cast<int>(col.size()), c.nyr + 1) << stem;
  std::string header = c.raw ? "  Year  SSize  RawCrn  AdjCrn  RawSig  AdjSig  RawSee  AdjSee"
                             : "  Year  SSize  StdCrn  SsfCrn  StdSig  SsfSig  StdSee  SsfSee";
  if (c.stab) header += c.raw ? "  RawStb  AdjStb" : "  StdStb  SsfStb";
  EXPECT_EQ(col[0], header);
  for (std::size_t j = 1; j < col.size(); ++j) ASSERT_EQ(col[j].size(), c.stab ? 77u : 61u) << stem << " row " << j;
  EXPECT_EQ(std::stoi(col[1].substr(0, 6)), c.first);
  EXPECT_EQ(std::stoi(col.back().substr(0, 6)), c.first + c.nyr - 1);

  const auto tuc = lines_of(dir.read(stem + "_crns_tuc.txt"));
  const std::vector<std::string> tags =
      c.raw ? std::vector<std::string>{"rawcrn", "adjcrn", "rawstb", "adjstb"}
            : std::vector<std::string>{"stdcrn", "ssfcrn", "stdstb", "ssfstb"};
  const std::size_t blocks = c.stab ? 4 : 2;
  // Decades from the first year's to the last year's, and one more line
  // when the last year ends a decade.
  const int last = c.first + c.nyr - 1;
  const std::size_t datalines = static_cast<std::size_t>(last / 10 - c.first / 10 + 1 + (last % 10 == 9));
  ASSERT_EQ(tuc.size(), blocks * (3 + datalines)) << stem;
  for (std::size_t k = 0; k < blocks; ++k) {
    const std::size_t b = k * (3 + datalines);
    EXPECT_EQ(tuc[b].size(), 100u);
    EXPECT_EQ(tag_of(tuc[b + 1]), tags[k]);
    EXPECT_EQ(tag_of(tuc[b + 2]), tags[k]);
    for (std::size_t i = 3; i < 3 + datalines; ++i) {
      EXPECT_EQ(tuc[b + i].size(), 88u);
      EXPECT_EQ(tag_of(tuc[b + i]), tags[k]);
      EXPECT_EQ(tuc[b + i].substr(0, 6), stem.substr(0, 5) + ".");
    }
  }
}

// The blocks of one batch chronology file: the site codes of their lines.
inline std::vector<std::string> batch_sites(const TempDir& dir, const std::string& name) {
  std::vector<std::string> sites;
  for (const std::string& line : lines_of(dir.read(name))) {
    if (line.size() != 88) continue;  // a title line (100 characters)
    std::string site = line.substr(0, 6);
    if (sites.empty() || sites.back() != site) sites.push_back(site);
  }
  return sites;
}

// The engine's series files (residuals of power-transformed measurements,
// the default) headed by the 100-character title, and the two RBAR tables
// of one row per year of the chronology's `nyr` years.
inline void check_engine_files(const TempDir& dir, const std::string& stem, int nyr) {
  for (const char* kind : {"STD", "SSF"})
    for (const char* suffix : {"_PTR_Data.txt", "_PTR_Curves.txt", "_PTR_Resids.txt"}) {
      const std::string name = stem + "_" + kind + suffix;
      ASSERT_TRUE(dir.exists(name)) << name;
      EXPECT_EQ(lines_of(dir.read(name)).at(0).size(), 100u) << name;
    }
  for (const char* suffix : {"_Std_RBAR.txt", "_Ssf_RBAR.txt"}) {
    const auto table = lines_of(dir.read(stem + suffix));
    ASSERT_FALSE(table.empty()) << stem + suffix;
    EXPECT_EQ(table[0], " YEAR     NC   RBAR1    EPS1   NEFF1   RBAR2    EPS2   NEFF2");
    EXPECT_EQ(table.size(), static_cast<std::size_t>(nyr) + 1) << stem + suffix;
  }
}
