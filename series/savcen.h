// The censored-data file: the data set as a selection left it, in the
// decadal ring-width format, named after the data file, the selection and
// its value.
#pragma once

#include <string>

#include "series/store.h"

// The file name for selection code `cencode` ("2" to "7") with the value p1
// (and p2, the end of the common period of code "7"): the data-file name's
// stem (up to the first "." of its last path component), the code's name
// part, the value right-aligned in its field and ".txt".
std::string censored_name(char cencode, int p1, int p2, const std::string& dataname);

// Writes the censored-data file: the three title lines, each stamped with
// the code's four letters in columns 85-88 (the stamp stays in `titles`),
// then every series in thousandths with the code's tag.
void savcen(char cencode, int p1, int p2, SeriesSet& s, const std::string& dataname);
