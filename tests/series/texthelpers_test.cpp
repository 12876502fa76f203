// The fixed-length text helpers, case by case as their rules give them.
#include "series/texthelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpersTest, BlankAndLalign) {
  std::string t = "abc";
  blank(t);
  EXPECT_EQ(t, "   ");
  // 3 + 11 + 6 = 20 characters. lalign keeps that length and moves the leading blanks to the end.
  std::string name = "   " + std::string("site01a.rwl") + std::string(6, ' ');
  ASSERT_EQ(name.size(), 20u);
  lalign(name);
  EXPECT_EQ(name, "site01a.rwl" + std::string(9, ' '));
  std::string empty(5, ' ');
  lalign(empty);
  EXPECT_EQ(empty, "     ");
}

struct IntfrmCase {
  const char* answer;
  const char* justified;
  const char* layout;
};

TEST(TextHelpersTest, IntfrmJustifiesAndBuildsTheLayout) {
  // The width in the layout is the number of non-blank characters, and the justified answer is cut
  // to it. "1 2" has two, so "(i2)" covers "1 " and the 2 is lost.
  const IntfrmCase cases[] = {
      {"  12      ", "12        ", "(i2)"},
      {"5         ", "5         ", "(i1)"},
      {"          ", "          ", "(i0)"},
      {"  1 2     ", "1         ", "(i2)"},
      {"1234567890", "1234567890", "(i10)"},
  };
  for (const auto& c : cases) {
    std::string answer = c.answer, layout;
    intfrm(answer, layout);
    EXPECT_EQ(answer, c.justified) << c.answer;
    // The layout comes back blank-padded to 20 characters.
    EXPECT_EQ(layout, std::string(c.layout) + std::string(20 - std::string(c.layout).size(), ' ')) << c.answer;
  }
}

// The number is read through the width that intfrm counts, so a blank inside an answer can push
// its last digits out of the field. Blanks left within the field are ignored. A sign needs a digit
// after it.
TEST(TextHelpersTest, MenuNumberReadsWhatIntfrmPrepares) {
  struct {
    const char* answer;
    bool ok;
    int value;
  } cases[] = {{"  12      ", true, 12}, {"0 12      ", true, 1},  // "(i3)" reads "0 1"
               {"  1 2     ", true, 1},  {"  1 23    ", true, 12},  // "(i3)" reads "1 2"
               {"-5        ", true, -5}, {"12AB      ", false, 0},
               {"          ", false, 0}, {"1.5       ", false, 0}, {"-         ", false, 0},
               {"  +       ", false, 0}};
  for (const auto& c : cases) {
    int v = -99;
    EXPECT_EQ(menu_number(c.answer, v), c.ok) << c.answer;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.answer;
    }
  }
}

// Blanks inside the name are removed too, and the length stays 20.
TEST(TextHelpersTest, StringcleanSqueezesBlanks) {
  std::string name = "my site  a.rwl" + std::string(6, ' ');
  stringclean(name, 20);
  EXPECT_EQ(name, "mysitea.rwl" + std::string(9, ' '));
}

}  // namespace
