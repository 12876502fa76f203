// Fixed-width fields against the Fortran edit descriptors they stand for
// (values worked out by hand from the I, F, E and A rules).
#include "platform/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The formatter runs while the table is being built, so `got` already holds its result and the
// loop below just compares. EXPECT_EQ compares characters here, not pointers, since one side is a
// std::string.
struct OutCase {
  const char* name;
  std::string got;
  const char* want;
};

TEST(FieldsTest, WritesFortranFields) {
  const double inf = std::numeric_limits<double>::infinity();
  const OutCase cases[] = {
      {"I4 right-aligned", fmt_i(3000, 4), "3000"},
      {"I3 pads", fmt_i(7, 3), "  7"},
      {"I3 too wide", fmt_i(1000, 3), "***"},
      {"I5 negative", fmt_i(-42, 5), "  -42"},
      {"F8.3", fmt_f(1.5, 8, 3), "   1.500"},
      {"F8.3 missing value", fmt_f(-999.0, 8, 3), "-999.000"},
      {"F4.3 drops the leading zero", fmt_f(0.5, 4, 3), ".500"},
      {"F5.3 keeps it", fmt_f(0.5, 5, 3), "0.500"},
      {"F5.3 negative drops it", fmt_f(-0.5, 5, 3), "-.500"},
      {"F6.2 rounds", fmt_f(2.346, 6, 2), "  2.35"},
      {"F4.1 too wide", fmt_f(12345.0, 4, 1), "****"},
      {"F8.3 NaN", fmt_f(std::nan(""), 8, 3), "********"},
      {"F8.3 infinity", fmt_f(inf, 8, 3), "********"},
      {"single precision value", fmt_f(static_cast<float>(0.1), 12, 10), "0.1000000015"},
      {"E12.4", fmt_e(1234.56, 12, 4), "  0.1235E+04"},
      {"E10.3 small", fmt_e(0.000123, 10, 3), " 0.123E-03"},
      {"E10.3 negative", fmt_e(-0.5, 10, 3), "-0.500E+00"},
      {"E9.3 drops the zero", fmt_e(-0.5, 9, 3), "-.500E+00"},
      {"E10.3 zero", fmt_e(0.0, 10, 3), " 0.000E+00"},
      {"E12.4 three-digit exponent", fmt_e(1.5e120, 12, 4), "  0.1500+121"},
      {"E8.3 too wide", fmt_e(-1.0, 8, 3), "********"},
      {"A6 pads", fmt_a("ab", 6), "ab    "},
      {"A3 cuts", fmt_a("abcdef", 3), "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(FieldsTest, FixedFieldsRoundAsPrintfDoes) {
  // The exact value decides: a tie of the binary value goes to the even
  // digit (0.125, 0.375), 2.675 lies below its tie, a negative value that
  // rounds to zero keeps its sign.
  const OutCase ties[] = {
      {"0.125 to 2", fmt_f(0.125, 6, 2), "  0.12"},
      {"0.375 to 2", fmt_f(0.375, 6, 2), "  0.38"},
      {"2.675 to 2", fmt_f(2.675, 6, 2), "  2.67"},
      {"2.5 to 0", fmt_f(2.5, 3, 0), "  2"},
      {"-0.0625 to 3", fmt_f(-0.0625, 7, 3), " -0.062"},
      {"-0.00001 to 3", fmt_f(-0.00001, 7, 3), " -0.000"},
  };
  for (const auto& c : ties) EXPECT_EQ(c.got, c.want) << c.name;
  // Over many values of every size, printf's own digits.
  std::uint64_t r = 88172645463325252ULL;
  for (int i = 0; i < 200000; ++i) {
    r ^= r << 13;
    r ^= r >> 7;
    r ^= r << 17;
    const int d = i % 4;
    double v = i % 2 ? std::ldexp(static_cast<double>(r >> 11), -53) * std::pow(10.0, static_cast<int>(r % 17) - 4)
                     : std::ldexp(static_cast<double>(r % 100000), -static_cast<int>(r % 12));
    if (r >> 63) v = -v;
    char want[400];
    std::snprintf(want, sizeof want, "%.*f", d, v);
    ASSERT_EQ(fmt_f(v, 40, d), std::string(40 - std::strlen(want), ' ') + want) << v << " " << d;
  }
}

// `value` counts just when `ok` is true; the 0 in a refused row is filler.
struct IntIn {
  const char* field;
  bool ok;
  long long value;
};

TEST(FieldsTest, ReadsIntegerFields) {
  const IntIn cases[] = {
      {"  1530", true, 1530}, {"  -12", true, -12}, {"1 5 3", true, 153}, {"      ", true, 0},
      {"+7", true, 7},        {"  - ", false, 0},  {"12AB", false, 0},   {"1.5", false, 0},   {"1-2", false, 0},
      {" - 4 2", true, -42},  {"--5", false, 0},   {"+-5", false, 0},    {"5-", false, 0},    {"", true, 0},
      {"123456789012345", true, 123456789012345LL}, {"1234567890123456", false, 0},
  };
  for (const auto& c : cases) {
    long long v = -1;
    EXPECT_EQ(read_int_field(c.field, v), c.ok) << c.field;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.field;
    }
  }
}

// `d` is the number of implied decimals, used when the field has no point. "15-1" with d = 1 reads
// as 1.5, then exponent -1 makes it 0.15.
struct RealIn {
  const char* field;
  int d;
  bool ok;
  double value;
};

TEST(FieldsTest, ReadsRealFields) {
  const RealIn cases[] = {
      {"  1234", 3, true, 1.234},  // implied decimals
      {" 12.5 ", 3, true, 12.5},   // a point overrides them
      {"1.5E2", 0, true, 150.0},   {"1.5e-1", 0, true, 0.15}, {"1.5D+2", 0, true, 150.0},
      {"1.5+2", 0, true, 150.0},   // exponent without its letter
      {"15-1", 1, true, 0.15},     {"    ", 2, true, 0.0},    {"-0.25", 2, true, -0.25},
      {"1 2.5", 1, true, 12.5},    {"12AB", 2, false, 0},     {"inf", 0, false, 0},
      {"nan", 0, false, 0},        {"1.2.3", 0, false, 0},    {".", 0, false, 0},
  };
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(read_real_field(c.field, c.d, v), c.ok) << c.field;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.field;
    }
  }
}

// Unlike the field readers, which skip blanks and take a blank field as 0, these parsers refuse "1
// 2" and the empty item.
TEST(FieldsTest, ParsesWholeItemsOnly) {
  double r;
  long long i;
  EXPECT_TRUE(parse_real("0.85", r));
  EXPECT_DOUBLE_EQ(r, 0.85);
  EXPECT_TRUE(parse_real("-1e-4", r));
  EXPECT_DOUBLE_EQ(r, -1e-4);
  EXPECT_TRUE(parse_real("3", r));
  // strtod by itself would accept "0x1A", "inf" and "nan", so these items check that the parser is
  // stricter than that.
  for (const char* bad : {"12AB", "0x1A", "inf", "nan", "", "1 2", "e5", "-"}) EXPECT_FALSE(parse_real(bad, r)) << bad;
  EXPECT_TRUE(parse_int("-25", i));
  EXPECT_EQ(i, -25);
  for (const char* bad : {"1.5", "12AB", "", "+", "1 2"}) EXPECT_FALSE(parse_int(bad, i)) << bad;
}

}  // namespace
