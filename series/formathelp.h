// The format help of the input-format menu: an example screen for each
// input format, and a preview of the data file itself.
#pragma once

#include "platform/files.h"

// The help menu; returns when the user enters 0 or nothing. A letter opens
// the preview of the data file.
void dathlp(TextFile* unit);
// Shows the data file with numbered lines, five at a time; the file is
// rewound whenever it returns.
void snoop(TextFile* unit);
