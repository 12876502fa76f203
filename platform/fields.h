// Fixed-width numeric fields as the program's files and console lines use
// them: right-aligned numbers in a given width, a number too wide for its
// field (or not finite) written as that many asterisks; on reading, blanks
// inside a field ignored and an all-blank field read as 0.
#pragma once

#include <string>
#include <string_view>

// Iw: an integer right-aligned in w columns.
std::string fmt_i(long long v, int w);
// Fw.d: fixed point with d decimals in w columns; the leading 0 of a number
// below 1 is dropped when the field has no room for it.
std::string fmt_f(double v, int w, int d);
// Ew.d: "0.dddE+ee" in w columns.
std::string fmt_e(double v, int w, int d);
// Aw: the text left-aligned in w columns, blank-padded or cut.
std::string fmt_a(std::string_view s, int w);

// Reads an integer field: an optional sign and digits, blanks anywhere
// ignored, all blanks read 0. False for any other character, and for a
// sign without digits.
bool read_int_field(std::string_view field, long long& v);
// Reads a real field as Fw.d, Ew.d, Gw.d and Dw.d input do: blanks ignored,
// all blanks read 0, a number without a decimal point has d implied
// decimals, the exponent may come with E, D or Q or as a bare sign
// ("1.5+3"). False for anything else (a second point, letters, "inf").
bool read_real_field(std::string_view field, int d, double& v);

// A whole free-format item as a number: the entire text must be the number
// ("12AB", "0x1A", "inf" and "nan" are not numbers).
bool parse_real(std::string_view item, double& v);
bool parse_int(std::string_view item, long long& v);
