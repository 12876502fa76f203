#include "series/trrw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/layout.h"
#include "series/texthelpers.h"

namespace {

constexpr int LINELEN = 100;

// The next line of the file cut or padded to 100 characters; false at the end.
bool read_text_line(TextFile* f, std::string& line) {
  if (!read_line(f, line, LINELEN)) return false;
  line.resize(LINELEN, ' ');
  return true;
}

// Columns first..last (1-based) of a line.
std::string_view columns(const std::string& line, int first, int last) {
  return std::string_view(line).substr(static_cast<std::size_t>(first - 1),
                                       static_cast<std::size_t>(last - first + 1));
}

bool int_columns(const std::string& line, int first, int last, long long& v) {
  return read_int_field(columns(line, first, last), v);
}

bool blank_columns(const std::string& line, int first, int last) {
  return columns(line, first, last).find_first_not_of(' ') == std::string_view::npos;
}

// Position of a year in its decade line, 1 to 10.
int decade_position(int year) {
  if (year >= 0) return year % 10 + 1;
  int r = -(year % 10);
  return r == 0 ? 1 : 11 - r;
}

// A value in thousandths, rounded half away from zero; values too large for
// any field (and those not finite) keep a size that the field writes as
// asterisks. The product has the 24 bits of a float: below 1e15, adding a
// half to it in double precision is exact (a product below 2^-30 rounds to
// a half, still below 1), so cutting the sum toward zero rounds the half
// away from zero.
long long thousandths(float value) {
  const float scaled = value * 1000.0f;
  if (!(std::fabs(scaled) <= 1.0e15f)) return 1000000000000000LL;
  const double d = scaled;
  return static_cast<long long>(d + (d < 0.0 ? -0.5 : 0.5));
}

// The lines of a series being written: fixed fields of at most 88 columns
// a line, built in place and handed to the file a block at a time, so that
// writing a series allocates nothing and takes few writes.
struct OutLines {
  static constexpr std::size_t CAPACITY = 64 * 1024;
  char text[CAPACITY];
  std::size_t len = 0;
};
OutLines outlines;

// "00" to "99", the digits of each pair of decimal places.
constexpr auto DIGIT_PAIRS = [] {
  std::array<char, 200> d{};
  for (int k = 0; k < 100; ++k) {
    d[2 * k] = static_cast<char>('0' + k / 10);
    d[2 * k + 1] = static_cast<char>('0' + k % 10);
  }
  return d;
}();

// The digits of u right-aligned in field[0..i), two a step, as many as
// fit; returns the columns left, and leaves in u what did not fit (0 when
// every digit did).
int put_digits(char* field, int i, unsigned long long& u) {
  while (u >= 100 && i >= 2) {
    const auto pair = static_cast<unsigned>(u % 100);
    u /= 100;
    i -= 2;
    std::memcpy(field + i, &DIGIT_PAIRS[2 * pair], 2);
  }
  if (u >= 10 && i >= 2) {
    i -= 2;
    std::memcpy(field + i, &DIGIT_PAIRS[2 * static_cast<unsigned>(u)], 2);
    u = 0;
  } else if (u < 10 && i >= 1) {
    field[--i] = static_cast<char>('0' + u);
    u = 0;
  }
  return i;
}

// Fields are built and read as 64-bit words whose bytes lie in memory in
// the order of the columns, the first column in the lowest byte.
static_assert(std::endian::native == std::endian::little, "the columns of a field are the bytes of a word");

// "   0" to "9999": each number below 10^4 right-aligned in 4 columns, the
// first column in the lowest byte. Nearly every value the series files
// hold (thousandths of a millimetre, indices x 1000) is one of these, and
// a look-up takes no step that depends on the digits.
constexpr auto FOUR_COLUMNS = [] {
  std::array<std::uint32_t, 10000> t{};
  for (unsigned k = 0; k < t.size(); ++k) {
    std::uint32_t word = 0x20202020u;
    unsigned x = k;
    int column = 3;
    do {
      word = (word & ~(0xFFu << 8 * column)) | ((0x30u + x % 10) << 8 * column);
      x /= 10;
      --column;
    } while (x != 0);
    t[k] = word;
  }
  return t;
}();

constexpr unsigned long long POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Appends v right-aligned in w columns (Iw), or w asterisks when it does not fit.
void put_int(OutLines& out, long long v, int w) {
  char* field = out.text + out.len;
  out.len += static_cast<std::size_t>(w);
  unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (u < 10000 && w >= 4 && w <= 8 && u < POWERS_OF_TEN[v < 0 ? w - 1 : w]) {
    // blanks, the four columns of u at the right, and a minus in the blank
    // before the first digit (digits have bit 0x10, blanks do not)
    const int at = 8 * (w - 4);
    std::uint64_t word = (0x2020202020202020ULL & ~(0xFFFFFFFFULL << at)) | (std::uint64_t{FOUR_COLUMNS[u]} << at);
    if (v < 0) word |= std::uint64_t{'-' ^ ' '} << ((std::countr_zero(word & 0x1010101010101010ULL) & ~7) - 8);
    // the bytes stored past the field are written over by what follows it
    std::memcpy(field, &word, sizeof word);
    return;
  }
  // the blanks first, in one store; the digits take the right-hand columns
  std::memset(field, ' ', static_cast<std::size_t>(w));
  int i = put_digits(field, w, u);
  if (u != 0 || (v < 0 && i == 0)) {
    std::fill(field, field + w, '*');
    return;
  }
  if (v < 0) field[--i] = '-';
}

// Appends s left-aligned in w columns (Aw), blank-padded or cut.
void put_text(OutLines& out, std::string_view s, int w) {
  const std::size_t width = static_cast<std::size_t>(w), len = std::min(s.size(), width);
  char* field = out.text + out.len;
  std::copy_n(s.data(), len, field);
  std::fill(field + len, field + width, ' ');
  out.len += width;
}

// Identifier and year of a written line: the year field widens to the left
// for long negative years. `idlen` is the normal identifier length.
void put_id_and_year(OutLines& out, const std::string& id, int year, int idlen) {
  int extra = (year == -1000 || year <= -10000) ? 2 : (year < -1000 ? 1 : 0);
  put_text(out, id, idlen - extra);
  put_int(out, year, 4 + extra);
}

// Two blanks and the tag that close a full out.
void put_tag(OutLines& out, const std::string& tag) {
  put_text(out, "", 2);
  put_text(out, tag, 6);
}

// Writes the lines built so far.
void flush_lines(std::FILE* unit, OutLines& out) {
  write_text(unit, std::string_view(out.text, out.len));
  out.len = 0;
}

// Ends a line; when a further line might not fit, the block goes to the file.
void put_line(std::FILE* unit, OutLines& out) {
  out.text[out.len++] = '\n';
  if (out.len > OutLines::CAPACITY - 2 * LINELEN) flush_lines(unit, out);
}

// The identifier length of a line being read: a "-" where a widened year
// field begins picks the shorter identifier.
int read_id_length(const std::string& line, int idlen) {
  if (line[static_cast<std::size_t>(idlen - 1)] == '-') return idlen - 1;
  if (line[static_cast<std::size_t>(idlen - 2)] == '-') return idlen - 2;
  return idlen;
}

// One decadal data line as read: identifier, year and the ten fields
// (values, and depths for the index format).
struct DecadeLine {
  std::string id;
  long long year = 0;
  long long value[10] = {};
  long long depth[10] = {};
  bool filled[10] = {};  // the value field is not blank
};

// The identifier of a line being read: its first idlen columns, blank-padded to 8.
void take_id(const std::string& line, int idlen, std::string& id) {
  id.assign(line, 0, static_cast<std::size_t>(idlen));
  id.resize(8, ' ');
}

// A six-column field of blanks and then digits, the form of nearly every
// value field, read from the eight bytes of the line that end with it
// (`last` is its last column, 8 or more) in steps that do not depend on the
// digits: their count varies from field to field, and branches on it go
// wrong often. False, with nothing set, for a field of any other form.
bool right_aligned_digits(const std::string& line, int last, long long& v, bool& filled) {
  constexpr std::uint64_t ONES = 0x0101010101010101ULL, HIGH = 0x80 * ONES;
  std::uint64_t x;
  std::memcpy(&x, line.data() + last - 8, sizeof x);
  // the two columns before the field read as blanks
  x = (x & ~std::uint64_t{0xFFFF}) | 0x2020;
  const std::uint64_t t = x ^ (0x30 * ONES);  // a digit's value, 10 or more for anything else
  const std::uint64_t z = x ^ (0x20 * ONES);  // 0 for a blank
  const std::uint64_t digit = ~(((t | HIGH) - 0x0A * ONES) | t) & HIGH;
  const std::uint64_t blank = ~(((z & ~HIGH) + ~HIGH) | z) & HIGH;
  if ((digit | blank) != HIGH) return false;
  // the digits must run to the last column, the highest byte
  const std::uint64_t digits = (digit >> 7) * 0xFF;
  if (digits + (digits & (0 - digits)) != 0) return false;
  // eight digits, blanks as zeros: pairs, then fours, then the whole
  std::uint64_t n = t & digits;
  n = (n * 10 + (n >> 8)) & 0x00FF00FF00FF00FFULL;
  n = (n * 100 + (n >> 16)) & 0x0000FFFF0000FFFFULL;
  n = (n * 10000 + (n >> 32)) & 0xFFFFFFFFULL;
  v = static_cast<long long>(n);
  filled = digit != 0;
  return true;
}

bool parse_ring_fields(const std::string& line, int idlen, DecadeLine& d) {
  take_id(line, idlen, d.id);
  if (!int_columns(line, idlen + 1, 12, d.year)) return false;
  for (int k = 0; k < 10; ++k) {
    if (right_aligned_digits(line, 18 + 6 * k, d.value[k], d.filled[k])) continue;
    if (!int_columns(line, 13 + 6 * k, 18 + 6 * k, d.value[k])) return false;
    d.filled[k] = !blank_columns(line, 13 + 6 * k, 18 + 6 * k);
  }
  return true;
}

bool parse_index_fields(const std::string& line, int idlen, DecadeLine& d) {
  take_id(line, idlen, d.id);
  if (!int_columns(line, idlen + 1, 10, d.year)) return false;
  for (int k = 0; k < 10; ++k) {
    if (!int_columns(line, 11 + 7 * k, 14 + 7 * k, d.value[k])) return false;
    if (!int_columns(line, 15 + 7 * k, 17 + 7 * k, d.depth[k])) return false;
  }
  return true;
}

// A line in the layout its "-" chooses; a "-" that belongs to the
// identifier ("10ALAN-A") leaves the widened year unreadable, and the line
// is then read in the normal layout.
bool parse_line(const std::string& line, bool index, DecadeLine& d) {
  const int normal = index ? 6 : 8;
  const int idlen = read_id_length(line, normal);
  auto fields = index ? parse_index_fields : parse_ring_fields;
  return fields(line, idlen, d) || (idlen != normal && fields(line, normal, d));
}

void echo_line(std::FILE* echounit, std::string_view text) {
  if (echounit) write_line(echounit, text);
}

// A header line of the call: shown, echoed, and the first three stored.
void header_line(TrrwArgs& a, const std::string& line, int headers) {
  if (headers == 1) {
    say_empty();
    say(" title of data:");
    echo_line(a.echounit, "");
    echo_line(a.echounit, "         title of data:");
    a.title = line;
  }
  if (headers <= 3 && a.titles.n >= headers) a.titles(headers) = line;
  say(" " + line);
  echo_line(a.echounit, " " + line);
}

// The self-describing block at the current line.
void read_block(TrrwArgs& a, std::size_t mark) {
  line_back(a.in, mark);
  a.overfull = !datar(a.title, a.n, a.values, a.firstyear, a.in, a.capacity);
  a.id = a.title.substr(0, 8);
  if (a.echounit) {
    echo_line(a.echounit, "");
    echo_line(a.echounit, "         title of data:  " + a.title);
    echo_line(a.echounit, "");
  }
}

// A line the reader passes over without a word: its year field is blank
// (an empty line among them, as every other line of a file whose lines end
// in CR CR LF).
bool passed_over(const std::string& line, bool index) {
  return index ? blank_columns(line, 7, 10) : blank_columns(line, 9, 12);
}

// The next line that the reader takes up goes on with the series: it
// carries the series' identifier and the given year. The file is left
// where it was.
bool continues_series(const TrrwArgs& a, long long year) {
  const std::size_t mark = line_mark(a.in);
  std::string line;
  bool more = read_text_line(a.in, line);
  while (more && passed_over(line, false)) more = read_text_line(a.in, line);
  DecadeLine next;
  const bool same = more && parse_line(line, false, next) && next.id == a.id && next.year == year;
  line_back(a.in, mark);
  return same;
}

// A 999 in field f of a ring-width line whose fields run to `last` is a ring
// of 9.99 mm (or 0.999 mm in thousandths), not the end marker, when a later
// field of the line holds a value other than 0 and 999, or when it fills the
// line and the next line taken as data carries on the series from the
// following year.
// Blanks, zeros and 999s after an end marker only pad its line.
bool ring_of_999(const TrrwArgs& a, const DecadeLine& d, int f, int last) {
  for (int g = f + 1; g <= last; ++g)
    if (d.filled[g - 1] && d.value[g - 1] != 999 && d.value[g - 1] != 0) return true;
  return f == last && continues_series(a, static_cast<long long>(a.firstyear) + a.n + 1);
}

// Takes the fields of one data line into the series. True when the series
// has ended (end marker, or more values than it may hold: then n is 0).
bool take_values(TrrwArgs& a, const DecadeLine& d, int p, bool index, int capacity) {
  // Ring widths: the first line of a series holds its 11 - p values in
  // fields 1 on; indices: every line holds its positions in place.
  int first = index ? p : 1, last = index ? 10 : 11 - p;
  for (int f = first; f <= last; ++f) {
    long long v = d.value[f - 1];
    if (index ? v > 9989 : (v == -9999 || (v == 999 && !ring_of_999(a, d, f, last)))) {
      if (v == -9999)
        for (int i = 1; i <= a.n; ++i) a.values(i) = a.values(i) * 0.1f;
      return true;
    }
    if (a.n >= capacity) {
      a.n = 0;
      a.overfull = true;
      return true;
    }
    ++a.n;
    if (index) {
      a.values(a.n) = static_cast<float>(v) * 0.001f;
      if (a.depth.n >= a.n) a.depth(a.n) = static_cast<int>(d.depth[f - 1]);
    } else {
      a.values(a.n) = static_cast<float>(v) * 0.01f;
    }
  }
  return false;
}

void read_series(TrrwArgs& a, bool index) {
  blank(a.title);
  a.n = 0;
  a.overfull = false;
  a.state = std::max(a.state, 0) + 1;
  if (a.state == 1)
    for (int k = 1; k <= a.titles.n; ++k) blank(a.titles(k));
  int capacity = std::min(a.capacity, a.values.n);
  int headers = 0, datalines = 0;
  std::string line;
  DecadeLine d;
  for (;;) {
    // a block can only begin a series: its position is needed only then
    const std::size_t mark = a.n == 0 ? line_mark(a.in) : 0;
    if (!read_text_line(a.in, line)) {
      a.n = -999;
      a.state = -999;
      return;
    }
    if (a.n == 0 && line[79] == '#') {
      read_block(a, mark);
      return;
    }
    if (passed_over(line, index)) continue;
    if (!parse_line(line, index, d)) {
      if (++headers > 25) return;
      header_line(a, line, headers);
      continue;
    }
    int p = 1;
    if (++datalines == 1) {
      a.id = d.id;
      a.firstyear = static_cast<int>(d.year);
      p = decade_position(a.firstyear);
    }
    if (take_values(a, d, p, index, capacity)) return;
  }
}

void write_ring_series(TrrwArgs& a) {
  int year = a.firstyear;
  int fields = 11 - decade_position(year);
  int k = 0;
  OutLines& out = outlines;
  for (;;) {
    put_id_and_year(out, a.id, year, 8);
    // the values the line holds, then the end marker when there is room
    int written = std::min(fields, a.n - k);
    for (int q = 0; q < written; ++q) {
      const long long v = thousandths(a.values(++k));
      put_int(out, v == 999 ? 1000 : v, 6);
    }
    const bool ended = written < fields;
    if (ended) {
      put_int(out, -9999, 6);
      ++written;
    }
    if (written == 10) put_tag(out, a.tag);
    put_line(a.unit, out);
    if (ended) return flush_lines(a.unit, out);
    year += written;
    fields = 10;
  }
}

void write_index_series(TrrwArgs& a) {
  int year = a.firstyear;
  int pos = decade_position(year);
  bool unit_depths = a.depth.n < 1 || a.depth(1) <= 0;
  int k = 0;
  bool closing = false;  // the empty decade after a series that filled its line
  OutLines& out = outlines;
  for (;;) {
    put_id_and_year(out, a.id, year, 6);
    int lastpos = 0;
    for (int q = 1; q <= 10; ++q) {
      long long v = 9990, dep = 0;
      if (!closing && q >= pos && k < a.n) {
        ++k;
        v = thousandths(a.values(k));
        dep = unit_depths ? 1 : a.depth(k);
        lastpos = q;
      }
      put_int(out, v, 4);
      put_int(out, dep, 3);
    }
    put_tag(out, a.tag);
    put_line(a.unit, out);
    if (closing || (k >= a.n && lastpos < 10)) return flush_lines(a.unit, out);
    closing = k >= a.n;
    year = year - pos + 11;
    pos = 1;
  }
}

}  // namespace

void trrw(TrrwArgs& a, std::string_view mode) {
  if (mode == "mr" || mode == "ir") {
    read_series(a, mode == "ir");
    return;
  }
  blank(a.title);
  if (a.n < 1) return;
  if (mode == "mw") write_ring_series(a);
  if (mode == "iw") write_index_series(a);
}

bool datar(std::string& line, int& n, Vec<float> values, int& firstyear, TextFile* in, int capacity) {
  line.resize(LINELEN, ' ');
  std::string text;
  Layout layout;
  long long count = 0, year = 0;
  for (;;) {
    if (!read_text_line(in, text)) {
      n = -999;
      return true;
    }
    if (text.compare(0, 3, "n  ") != 0) line.replace(0, 80, text, 0, 80);
    std::string_view fmt = columns(text, 23, 30);
    if (int_columns(text, 3, 10, count) && int_columns(text, 13, 20, year) &&
        fmt.find('(') != std::string_view::npos && fmt.find(')') != std::string_view::npos)
      break;
  }
  n = static_cast<int>(count);
  firstyear = static_cast<int>(year);
  if (n > std::min(capacity, values.n)) {
    n = 0;
    return false;
  }
  if (n < 1) return true;
  // One read of the whole block, into a work array kept for the run.
  static std::vector<double> work;
  work.resize(static_cast<std::size_t>(n));
  LayoutStatus status = LAYOUT_BADVALUE;
  if (layout_parse(columns(text, 23, 30), layout)) status = layout_read(layout, in, std::span<double>(work));
  if (status == LAYOUT_OK) {
    for (int i = 1; i <= n; ++i) values(i) = static_cast<float>(work[static_cast<std::size_t>(i - 1)]);
    return true;
  }
  // A block read in part is no series: no value of an earlier one may stand
  // in for those not read, and the load fails.
  say(status == LAYOUT_END ? ">> sbr datar:  unexpected end reading data" : ">> sbr datar:  error reading data");
  n = 0;
  return true;
}
