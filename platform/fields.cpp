#include "platform/fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

// The text right-aligned in w columns, built as one string.
std::string right(std::string_view s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  std::string field(static_cast<std::size_t>(w), ' ');
  s.copy(field.data() + (field.size() - s.size()), s.size());
  return field;
}

// Collects a Fortran numeric input text without its blanks: sign, digits,
// at most one point, then an optional exponent. Writes the parts found.
struct RealText {
  std::string mantissa;  // digits and the point, sign excluded
  bool negative = false;
  bool has_point = false;
  bool has_digit = false;
  long long exponent = 0;
  bool has_exponent = false;
};

// Also returns true for empty text, a lone sign or a lone point, so callers must look at has_digit
// and has_point themselves. For "1.5+3" the mantissa loop stops at the second sign and the rest
// becomes exponent 3, giving 1500.
bool scan_real(std::string_view s, RealText& r, bool blanks_allowed) {
  std::size_t i = 0, n = s.size();
  auto skip = [&] {
    if (blanks_allowed)
      while (i < n && s[i] == ' ') ++i;
  };
  skip();
  if (i < n && (s[i] == '+' || s[i] == '-')) r.negative = s[i++] == '-';
  for (skip(); i < n; skip()) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      r.mantissa += c;
      r.has_digit = true;
    } else if (c == '.' && !r.has_point) {
      r.mantissa += c;
      r.has_point = true;
    } else {
      break;
    }
    ++i;
  }
  if (i == n) return true;
  // Exponent: a letter and an optional sign, or a sign alone.
  char c = s[i];
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
    ++i;
    skip();
  } else if (c != '+' && c != '-') {
    return false;
  }
  // An exponent needs digits on both sides of its mark: "E5" fails here and "5E" fails at the
  // edigit test below.
  if (!r.has_digit) return false;
  bool eneg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
  bool edigit = false;
  for (skip(); i < n; skip()) {
    if (s[i] < '0' || s[i] > '9') return false;
    // Further digits are checked but no longer added once the exponent reaches 100000, so a long
    // run of digits cannot overflow it: "1e99999999" stops at 999999.
    if (r.exponent < 100000) r.exponent = r.exponent * 10 + (s[i] - '0');
    edigit = true;
    ++i;
  }
  if (!edigit) return false;
  if (eneg) r.exponent = -r.exponent;
  r.has_exponent = true;
  return true;
}

double to_double(const RealText& r, long long extra_exponent) {
  // The extra exponent is merged into the text, so strtod rounds just once and no inexact scaling
  // follows.
  std::string text = (r.negative ? "-" : "") + (r.mantissa == "." ? std::string("0") : r.mantissa) + "e" +
                     std::to_string(r.exponent + extra_exponent);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

std::string fmt_i(long long v, int w) { return right(std::to_string(v), w); }

namespace {

// The room printf's "%.*f" gets for any value and decimal count.
constexpr std::size_t FIXED_ROOM = 400;

// v with d <= 3 decimals as printf's "%.*f" writes it, for |v| below 1e15,
// placed to end at `end`; returns its first character. v x 10^d needs at
// most 53 + 7 bits, so in extended precision it is exact, and so are its
// whole part and fraction; rounding half to even, as printf does, then
// gives the last digit, and the digits are placed without printf's general
// machinery.
static_assert(std::numeric_limits<long double>::digits >= 64, "v x 10^d must be exact in long double");
char* fixed_short(double v, int d, char* end) {
  static constexpr long double SCALE[] = {1.0L, 10.0L, 100.0L, 1000.0L};
  const long double scaled = std::fabs(static_cast<long double>(v)) * SCALE[d];
  auto units = static_cast<unsigned long long>(scaled);
  const long double fraction = scaled - static_cast<long double>(units);
  if (fraction > 0.5L || (fraction == 0.5L && (units & 1) != 0)) ++units;
  char* p = end;
  for (int k = 0; k < d; ++k) {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (d > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  if (std::signbit(v)) *--p = '-';
  return p;
}

// v as printf's "%.*f" writes it, in buf[0, FIXED_ROOM): the field is
// built from it in place, with no string of its own.
std::span<char> fixed(double v, int d, char* buf) {
  if (d >= 0 && d <= 3 && std::fabs(v) < 1e15) {
    char* const end = buf + FIXED_ROOM;
    return {fixed_short(v, d, end), end};
  }
  std::snprintf(buf, FIXED_ROOM, "%.*f", d, v);
  return {buf, std::strlen(buf)};
}

bool starts_with(std::span<const char> s, std::string_view prefix) {
  return std::string_view(s.data(), s.size()).starts_with(prefix);
}

}  // namespace

std::string fmt_f(double v, int w, int d) {
  if (!std::isfinite(v)) return stars(w);
  char buf[FIXED_ROOM];
  std::span<char> s = fixed(v, d, buf);
  if (static_cast<int>(s.size()) > w) {
    // Room is made by dropping the optional leading zero ("0.5" -> ".5").
    if (starts_with(s, "0.")) {
      s = s.subspan(1);
    } else if (starts_with(s, "-0.")) {
      s[1] = '-';
      s = s.subspan(1);
    }
  }
  return right(std::string_view(s.data(), s.size()), w);
}

std::string fmt_e(double v, int w, int d) {
  if (!std::isfinite(v)) return stars(w);
  std::string digits;
  int exp10 = 0;
  bool negative = std::signbit(v) && v != 0.0;
  if (v == 0.0) {
    digits.assign(static_cast<std::size_t>(d), '0');
  } else {
    // d significant digits d1.d2..dd e x  ->  0.d1d2..dd E x+1
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", d > 0 ? d - 1 : 0, std::fabs(v));
    std::string s = buf;
    std::size_t e = s.find('e');
    for (std::size_t k = 0; k < e; ++k)
      if (s[k] != '.') digits += s[k];
    exp10 = std::atoi(s.c_str() + e + 1) + 1;
  }
  std::string exponent;
  char buf[16];
  if (std::abs(exp10) <= 99)
    std::snprintf(buf, sizeof buf, "E%+03d", exp10);
  else
    std::snprintf(buf, sizeof buf, "%+04d", exp10);
  exponent = buf;
  std::string body = '.' + digits.substr(0, static_cast<std::size_t>(d)) + exponent;
  std::string s = (negative ? "-0" : "0") + body;
  if (static_cast<int>(s.size()) > w) s = (negative ? "-" : "") + body;
  return right(s, w);
}

std::string fmt_a(std::string_view s, int w) {
  // The width must not be negative, since the cast would turn it into an enormous size.
  std::string out(s.substr(0, static_cast<std::size_t>(w)));
  out.resize(static_cast<std::size_t>(w), ' ');
  return out;
}

// The leading blanks and the sign are taken before the digits, so that the
// loop over the digits tests only for blanks: fields are read by the
// hundred thousand when a data set is loaded.
bool read_int_field(std::string_view field, long long& v) {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && *p == ' ') ++p;
  const bool negative = p != end && *p == '-';
  const bool seen_sign = p != end && (*p == '+' || *p == '-');
  if (seen_sign) ++p;
  long long value = 0;
  bool seen_digit = false;
  for (; p != end; ++p) {
    if (*p == ' ') continue;
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9 || value > 99999999999999LL) return false;
    value = value * 10 + digit;
    seen_digit = true;
  }
  // A sign without digits is no integer (a real field reads it as 0).
  if (seen_sign && !seen_digit) return false;
  v = negative ? -value : value;
  return true;
}

bool read_real_field(std::string_view field, int d, double& v) {
  RealText r;
  if (!scan_real(field, r, true)) return false;
  if (!r.has_digit) {
    // An all-blank field (or a lone sign) reads as zero; a lone point does not.
    if (r.has_point) return false;
    v = 0.0;
    return true;
  }
  // Implied decimals apply only without a written point: with d = 2, "12345" becomes 12345e-2, or
  // 123.45, while "123.4" is taken as it stands.
  v = to_double(r, r.has_point ? 0 : -d);
  return true;
}

bool parse_real(std::string_view item, double& v) {
  RealText r;
  if (item.empty() || !scan_real(item, r, false) || !r.has_digit) return false;
  v = to_double(r, 0);
  // An item too large for a double, such as "1e999", converts to infinity and is refused here,
  // after v has been overwritten.
  return std::isfinite(v);
}

bool parse_int(std::string_view item, long long& v) {
  // Blanks are refused up front because read_int_field skips them and would read "1 2" as 12.
  if (item.empty() || item.find(' ') != std::string_view::npos) return false;
  std::string_view digits = item;
  if (digits[0] == '+' || digits[0] == '-') digits.remove_prefix(1);
  if (digits.empty()) return false;
  return read_int_field(item, v);
}
