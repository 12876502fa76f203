// The power spectra of a data set's two variance-stabilized chronologies.
#pragma once

#include <string>

#include "driver/run.h"

// Computes the spectra of the years with five or more series into
// `spectra`, draws them while plotting is on and writes the spectra file.
void dataset_spectra(Storage& storage, RunState& run);

// The spectra file's name: the data-file name up to its first blank or the
// first "." of its last path component, within its first 40 characters,
// followed by "_spectra.txt".
std::string spectra_name(const std::string& dataname);
