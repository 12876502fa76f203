// The column formats: plain columns of numbers read in free format (items
// separated by blanks or commas, empty lines passed over, a quoted item
// taken without its quotes).
//
// rd1col: series after series, an identifier line, a first-year line and
// one value a line. rdmcol: a table with a year column and one column per
// series, its first record the identifiers, empty cells holding a sentinel.
// Both fill the store as the decadal reader does, values as they stand in
// the file, the totals in row NS+1 of the year table, and return true when
// the data were read.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "series/store.h"

bool rd1col(SeriesSet& s, TextFile* unit);
bool rdmcol(SeriesSet& s, TextFile* unit);

// The next `count` free-format items from the lines of the file: a line
// with fewer continues on the next, items left over on the last line read
// are dropped. With `empty_cells`, nothing between two commas, or after a
// comma that ends a line, is an empty item. False when the file ends first,
// with the items read before the end.
bool read_file_items(TextFile* unit, std::size_t count, std::vector<std::string>& items, bool empty_cells = false);
