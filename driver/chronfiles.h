// The chronology files of a data set, written after its last run: the
// column chronology file (one row per year), the decadal chronology file
// (title lines and decadal index blocks) and the same blocks appended to
// the four batch chronology files of the run.
#pragma once

#include <cstdio>
#include <string>

#include "driver/run.h"

// Views of the chronologies the files are written from (calendar rows).
struct Chronologies {
  Mat<float> stdchron;   // column 1 the chronology, column 2 its spread
  Mat<float> sfchron;    // the same for the signal-free chronology
  Mat<float> stabchron;  // stabilized standard and signal-free chronologies
  Vec<int> SSize;        // sample depth per year
};

// Writes every chronology file of the data set and closes its output log.
void chronfiles(Storage& s, RunState& run);

// The header of the column chronology file; code 0 labels the raw and
// adjusted chronologies, an RBAR window adds the stabilized ones.
std::string crns_col_header(int fitopt, int rbarwindow);
// Row j (year IFY + j - 1) of the column chronology file.
std::string crns_col_row(const Chronologies& c, int j, int IFY, int rbarwindow);
// The column chronology file under `name`: the header and NYR rows.
void crns_col(const std::string& name, const Chronologies& c, int IFY, int NYR, int fitopt, int rbarwindow);
// The decadal blocks (two, four with an RBAR window) into the decadal
// chronology file `tuc` and the batch chronology files; the block's tag is
// stamped into columns 83-88 of title lines 2 and 3.
void crns_blocks(std::FILE* tuc, std::FILE* const batchfiles[4], const Chronologies& c, Vec<std::string> titles,
                 const std::string& dataname, int IFY, int NYR, int fitopt, int rbarwindow);
