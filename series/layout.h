// Layout texts in Fortran FORMAT notation, for reading numbers from fixed
// columns: the self-describing blocks of decadal files, pith offset files,
// fixed-width console answers.
//
// Understood: a parenthesised list with repeat counts and nested groups;
// Fw.d, Ew.d (Ew.dEe), Gw.d, Dw.d and Iw (Iw.m); nX, Tc, TLn, TRn; "/" (a
// new line). Blanks inside the layout are ignored and letters may be of
// either case. One read takes its values in order; while values remain at
// the layout's final parenthesis the reading goes on at the start of the
// next line with the last top-level group (the whole layout when it has
// none), as Fortran does. Fields reaching past the end of a line read as
// blanks; blanks inside a field are ignored and a real written without a
// point has d implied decimals ("F8.3" on "1234" reads 1.234).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

struct LayoutItem {
  char code = ' ';  // 'F' 'E' 'G' 'D' 'I' data; 'X' 'T' 'L' (TL) 'R' (TR) '/' position; '(' ')' group
  int repeat = 1;   // count of a data descriptor, "/" or group
  int w = 0;        // field width; for X, T, TL, TR the column count
  int d = 0;        // decimals of a real field
  int match = 0;    // for '(' and ')': the index of the other parenthesis
};

struct Layout {
  std::vector<LayoutItem> items;  // items[0] is the outer '(' and items.back() its ')'
  int reversion = 0;              // the '(' where reading goes on when values remain
  std::string error;              // why a layout text was refused
};

// Parses a layout text ("(10F8.3)", "(2x,i3)", ...). False, with `error`
// set, for a text that is not a layout or holds no data descriptor where
// reading would go on (it would otherwise read for ever).
bool layout_parse(std::string_view text, Layout& layout);

enum LayoutStatus {
  LAYOUT_OK,        // every value read
  LAYOUT_BADVALUE,  // a field is not a number of its kind; values before it are read
  LAYOUT_END,       // the lines ran out first; values before it are read
};

// One read of values.size() numbers from the next lines of the file
// (read_line: LF, CRLF or a lone CR end a line). Real values take any data
// descriptor; integer values refuse the real descriptors F, E and D.
LayoutStatus layout_read(const Layout& layout, TextFile* f, std::span<double> values);
LayoutStatus layout_read(const Layout& layout, TextFile* f, std::span<long long> values);
// The same on one line of text: a layout that needs a further line ends
// with LAYOUT_END.
LayoutStatus layout_read(const Layout& layout, std::string_view line, std::span<double> values);
LayoutStatus layout_read(const Layout& layout, std::string_view line, std::span<long long> values);
