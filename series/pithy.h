// Pith offsets for the regional curve: the number of rings missing between
// the pith and the first measured ring of each series, read from a file
// the user names, one offset a line in the order of the data file's series.
#pragma once

#include <string>

#include "platform/matrix.h"
#include "series/store.h"

// Asks whether a pith offset file is used. No: pithoffset(1..maxseries)
// become 0 and pithflag 0. Yes: asks for the file, the way to read it
// ("(i4)" or a layout the user types) and its header lines, and reads the
// offsets into pithoffset(1), (2), ... (later entries keep their values);
// pithflag 1. An offset below 0, or one that would take a ring of its
// series in `data` past the age limit (MAXYEARS), is a read error like an
// unreadable line. A file name beginning with "/" and the answer "\" after
// a read error end the run (status 0); more than maxseries offsets end it
// with status 1.
void pithy(int maxseries, Vec<int> pithoffset, int& pithflag, const std::string& datafile, const SeriesSet& data);
