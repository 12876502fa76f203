// Layout texts in Fortran FORMAT notation: the values each reads from the
// given lines are worked out by hand from the columns of the descriptors.
#include "series/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/files.h"
#include "tests/support/program.h"

namespace {

// Checks the layout parser and the two ways of reading with its result, from a file and from a
// single line. A case parses its layout text, reads as many numbers as it expects and compares
// values and status. Asking for more numbers than the layout has fields makes the reading go on
// with a new line, which is how repetition is tested. Texts that fail to parse are then read with
// as well, to see that no value comes from them.
struct ReadCase {
  const char* layout;
  const char* lines;  // the file's text
  std::vector<double> expected;
  LayoutStatus status;
};

TEST(Layout, ReadsRealsFromLines) {
  const ReadCase cases[] = {
      {"(10F8.3)", "    1234   1.5\n", {1.234, 1.5, 0, 0, 0, 0, 0, 0, 0, 0}, LAYOUT_OK},
      {"(f8.3)", "    1234\n   -2.50\n    1.E2\n    1.+1\n     1E2\n", {1.234, -2.5, 100, 10, 0.1}, LAYOUT_OK},
      {"(E10.2, D10.2, G10.3)", "   1.5E-01    1.5D+1       2.5\n", {0.15, 15, 2.5}, LAYOUT_OK},
      {"( 2 F 5 . 1 )", " 1 2 3.  45\n   10   20\n", {1.2, 3.4, 1, 2}, LAYOUT_OK},
      {"(3X,F3.0,T2,F2.0)", "123456\n", {456, 23}, LAYOUT_OK},
      {"(F2.0,TR2,F2.0,TL4,F2.0)", "11223344\n", {11, 33, 22}, LAYOUT_OK},
      {"(F2.0/F2.0)", "1 x\n2 y\n3 z\n4\n", {1, 2, 3, 4}, LAYOUT_OK},
      {"(I3,2(F3.0,1X))", "  1  2   3 \n  4  5   6 \n", {1, 2, 3, 4, 5}, LAYOUT_OK},
      {"(F2.0,(F3.0))", " 1  2  3\n  4\n  5\n", {1, 2, 4, 5}, LAYOUT_OK},
      {"(2(F2.0))", " 1 2 3\n 4 5\n", {1, 2, 4}, LAYOUT_OK},
      {"(I4.2)", "  -7\n", {-7}, LAYOUT_OK},
      {"(5F4.0)", "   1   2\n", {1, 2, 0, 0, 0}, LAYOUT_OK},
      {"(F4.0)", "   1\n", {1, 0}, LAYOUT_END},
      {"(F4.0)", "   1\n  AB\n", {1, 0}, LAYOUT_BADVALUE},
      {"(F4.0)", "  12AB\n", {12}, LAYOUT_OK},
      {"(F6.0)", "  12AB\n", {0}, LAYOUT_BADVALUE},
      {"(F6.0)", "  0x1A\n   inf\n", {0}, LAYOUT_BADVALUE},
      {"(2F4.0)", "   1\r   2\r\n   3   4\n", {1, 0, 2, 0}, LAYOUT_OK},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.layout);
    Layout layout;
    ASSERT_TRUE(layout_parse(c.layout, layout)) << layout.error;
    TempDir dir;
    dir.write("in.txt", c.lines);
    TextFile* f = open_read(dir.file("in.txt"));
    std::vector<double> got(c.expected.size(), 0.0);
    EXPECT_EQ(layout_read(layout, f, std::span<double>(got)), c.status);
    close_file(f);
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_DOUBLE_EQ(got[k], c.expected[k]) << k;
  }
}

TEST(Layout, ReadsIntegersFromOneLine) {
  Layout layout;
  ASSERT_TRUE(layout_parse("(2x,i3)", layout));
  // Starts at -1 so that the 0 expected from the line without digits can only come from the read.
  std::vector<long long> v(1, -1);
  EXPECT_EQ(layout_read(layout, std::string_view("xx 12"), std::span<long long>(v)), LAYOUT_OK);
  EXPECT_EQ(v[0], 12);
  EXPECT_EQ(layout_read(layout, std::string_view("xx"), std::span<long long>(v)), LAYOUT_OK);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(layout_read(layout, std::string_view("xx1.5"), std::span<long long>(v)), LAYOUT_BADVALUE);
  // Only the first integer field is used for one value; a second needs a
  // second line, which one line does not have.
  ASSERT_TRUE(layout_parse("(i2)", layout));
  std::vector<long long> two(2, -1);
  EXPECT_EQ(layout_read(layout, std::string_view(" 5 6"), std::span<long long>(two)), LAYOUT_END);
  // The value read before the line ran out stays in place.
  EXPECT_EQ(two[0], 5);
  // Integers refuse the real descriptors.
  ASSERT_TRUE(layout_parse("(F4.0)", layout));
  EXPECT_EQ(layout_read(layout, std::string_view("   5"), std::span<long long>(v)), LAYOUT_BADVALUE);
}

TEST(Layout, RefusesWhatIsNotALayout) {
  // Some of these are well formed but hold no number field, such as (5X) and (/). (F4.0,(2X)) has
  // one, yet a repetition would go back to the inner group and never find another.
  const char* refused[] = {"",      "F8.3",      "(F8.3",      "(F8)",   "(8.3)",  "(A8)",
                           "(5X)",  "(F4.0,(2X))", "(/)",       "(T)",    "(0F4.1)", "(Iw)",
                           "((X))", "(F4.1,3)"};
  for (const char* text : refused) {
    Layout layout;
    EXPECT_FALSE(layout_parse(text, layout)) << text;
    EXPECT_FALSE(layout.error.empty()) << text;
    std::vector<double> v(1);
    // A caller that overlooks the failed parse still gets an error from the read.
    EXPECT_EQ(layout_read(layout, std::string_view("1"), std::span<double>(v)), LAYOUT_BADVALUE) << text;
  }
  Layout layout;
  // The layout ends at its closing parenthesis; what follows is passed over.
  EXPECT_TRUE(layout_parse("(G8.2)  trailing text", layout));
}

}  // namespace
