// The two decadal formats, one series per call.
//
// The decadal ring-width format ("mr" reads, "mw" writes): an 8-character
// identifier, a 4-column year and up to ten 6-column integer values a line,
// values in hundredths (end marker 999) or thousandths (end marker -9999) of
// a millimetre, a 6-character tag in columns 75-80 of full lines. The
// decadal index format ("ir" reads, "iw" writes): a 6-character identifier,
// a 4-column year and ten pairs of a 4-column index x 1000 and a 3-column
// sample depth, empty positions 9990 with depth 0, a tag in columns 83-88.
// A decadal file may also hold self-describing blocks ("#" in column 80),
// read by `datar`.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/matrix.h"
#include "series/store.h"

// The arguments of one `trrw` call, read and written in place. A reader
// keeps one of these for the whole file: set `state` to 0 and `in` to the
// file, then call until `state` comes back as -999.
struct TrrwArgs {
  std::string id = std::string(8, ' ');  // read: out; write: in
  int firstyear = 0;  // read: out (unchanged at the end of the file); write: in
  int n = 0;          // read: out, -999 at the end of the file; write: in (below 1 writes nothing)
  Vec<float> values;  // read: out (1-based); write: in, values(1) .. values(n)
  Vec<int> depth;     // "ir": out, "iw": in (the sample depth of each value); else unused
  int state = 0;      // read: the call counter (0 before the first call for a file)
  TextFile* in = nullptr;         // read: the file read
  std::FILE* unit = nullptr;      // write: the file written
  std::FILE* echounit = nullptr;  // read: when set, also receives header lines and block titles
  std::string title = std::string(100, ' ');  // out: blanked; read: the first header line of the call
  std::string tag = std::string(6, ' ');      // write: the kind of series on full lines
  int capacity = MAXYEARS;  // read: the most values one series may hold (at most values.n)
  Vec<std::string> titles;  // read: out, header lines 1-3 (3 texts of 100 characters)
  bool overfull = false;    // read: out, the series (or block) held more than `capacity` values
};

// Reads ("mr", "ir") or writes ("mw", "iw") one series.
void trrw(TrrwArgs& a, std::string_view mode);

// Reads one self-describing block from `unit`: `line` (100 characters)
// receives the block's title line in its first 80 characters, `n` the count
// (-999 when the file ends before a count line; 0 when the values cannot
// all be read, or the layout text is refused, after its message; 0 and
// false, without a message, when the count is more than `capacity`),
// `values` and `firstyear` the data as read.
bool datar(std::string& line, int& n, Vec<float> values, int& firstyear, TextFile* in, int capacity);
