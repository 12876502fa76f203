// Selection of series in the store: by minimum segment length, by start
// year (before or after), and by a common period to which the kept series
// are also cut. Each keeps the chosen series in their former order in the
// first columns, frees the columns after them (missing values, blank
// identifiers), writes the new totals into row NS+1 of the year table and
// reports the result on the console.
//
// Every routine returns the number of series kept. When no series
// qualifies, the store is left exactly as it was and 0 is returned (the
// caller warns and asks again): a selection never leaves an empty store.
#pragma once

#include <span>
#include <string>

#include "series/store.h"

// Keeps the series with at least L rings (column 3 of the year table).
int cenbyseg(int L, SeriesSet& s);
// Keeps the series whose first year is Y or earlier. Y becomes 0 when no
// series qualifies; a Y of 0 that selects series stays 0, so callers judge by
// the count returned.
int cenbyify(int& Y, SeriesSet& s);
// Keeps the series whose first year is Y or later; Y as for cenbyify.
int cenayify(int& Y, SeriesSet& s);
// Keeps the series covering the whole period Y1-Y2 and cuts them to it.
// A period that ends before it starts selects nothing.
int cenbycom(int Y1, int Y2, SeriesSet& s);

// The data set's table lines: " " and the label padded to column 29, then
// each value right-aligned in 6 columns from column 30.
std::string table_line(const std::string& label, std::span<const int> values);
// The header over a totals line: "    NS   IFY   ILY   NYR" from column 30.
std::string totals_header();
