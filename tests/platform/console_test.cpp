// The console's prompts and free-format reads, fed from strings.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/files.h"

namespace {

struct Bound {
  std::istringstream in;
  std::ostringstream out;
  explicit Bound(const std::string& input) : in(input) { console_bind(in, out); }
  ~Bound() { console_bind(std::cin, std::cout); }
};

TEST(ConsoleTest, PromptPutsTheArrowAtItsColumn) {
  Bound c("");
  prompt("Vodida Rure list file name", 45);
  EXPECT_EQ(c.out.str(), " Vodida Rure list file name" + std::string(44 - 27, ' ') + "==> ");
  EXPECT_EQ(c.out.str().find("==> "), 44u);
}

TEST(ConsoleTest, AnswersAreFixedLengthTexts) {
  Bound c("site.rwl\r\n12345678901234\n");
  EXPECT_EQ(read_answer(10), "site.rwl  ");
  EXPECT_EQ(read_answer(10), "1234567890");
}

TEST(ConsoleTest, AnAnswerKeepsAtMostLineCapCharacters) {
  Bound c(std::string(LINE_CAP + 5, 'a') + "\r\nnext\nlast");
  EXPECT_EQ(read_answer(), std::string(LINE_CAP, 'a'));
  EXPECT_EQ(read_answer(), "next");
  EXPECT_EQ(read_answer(), "last");
  std::string line;
  EXPECT_FALSE(read_answer_or_end(line));
}

TEST(ConsoleTest, FreeFormatSkipsEmptyLinesAndDropsLeftovers) {
  Bound c("\n  \n3, 4 99\n5\n6 7\n");
  int a[2];
  ASSERT_TRUE(read_ints(a));
  EXPECT_EQ(a[0], 3);
  EXPECT_EQ(a[1], 4);
  // "99" was left over on the line and is dropped; a read of two goes on
  // to the next line when one holds too few.
  ASSERT_TRUE(read_ints(a));
  EXPECT_EQ(a[0], 5);
  EXPECT_EQ(a[1], 6);
}

TEST(ConsoleTest, FreeFormatRefusesWhatIsNotANumber) {
  Bound c("1.5\nabc\n0.0001\n");
  int i;
  EXPECT_FALSE(read_ints({&i, 1}));
  double r;
  EXPECT_FALSE(read_reals({&r, 1}));
  ASSERT_TRUE(read_reals({&r, 1}));
  EXPECT_DOUBLE_EQ(r, 0.0001);
}

TEST(ConsoleTest, EndOfInputEndsTheRunWithStatusOne) {
  EXPECT_EXIT(
      {
        Bound c("");
        read_answer();
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
