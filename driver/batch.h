// Start-up, the loop over the list file and every end of the run.
#pragma once

#include <string>

#include "driver/run.h"

// The whole program after its start-up routine: banner, list file, one data
// set per list line, the normal end. Does not return.
[[noreturn]] void orvalo_main(Storage& storage, RunState& run);

// At the top of a data set: every cell of `ringwidths` missing again, as a
// fill of the whole matrix would leave it; only what the last data set used
// needs it.
void clear_matrices(Storage& s);
// After the load: the loaded series are the data of their columns, and the
// rows of the data set's span in its columns, which the later stages read,
// are missing wherever no ring lies; every cell of `indexmatrix` is missing
// again, as after a fill of the whole matrix.
void claim_matrices(Storage& s);

// The output log's name: the stem with its blanks squeezed out, "_out_v",
// the version text and ".txt".
std::string log_name(const std::string& stem, const std::string& version);

// Closes the four batch chronology files (every end of the run).
void close_batch_files(RunState& run);

// One line into the data set's output log.
void log_line(RunState& run, const std::string& line);
// An empty line, then the line, into the output log.
void log_after_empty(RunState& run, const std::string& line);
