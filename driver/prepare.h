// Preparation of a loaded data set for detrending: the refusal of data sets
// with negative values (gaps), the totals, the optional removal of radial
// growth differences, the choice of ratios or residuals and of the power
// transformation, and the segment-length statistics. The two questions are
// asked on data set 1 only; the later data sets reuse the answers.
#pragma once

#include <string>

#include "driver/run.h"

// Runs the preparation of the data set in the store. False when the data
// set is not processed: refused for negative values (listed in the
// rejection list) or skipped because it could not be read or holds no
// series; its number is then given back, so that the next list line takes
// it over.
bool prepare_dataset(Storage& storage, RunState& run);

// The segment-length statistics of the series in the store into `segstats`
// and `segcounts`, and their table on the console and in the output log
// under the given headers ("ORIGINAL DATA SET", "Censored Data Set", ...).
void segment_statistics(Storage& storage, RunState& run, const std::string& console_header,
                        const std::string& log_header);
