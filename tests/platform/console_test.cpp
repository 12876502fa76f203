// The console's prompts and free-format reads, fed from strings.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "platform/files.h"
#include "tests/support/program.h"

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

TEST(ConsoleTest, HeldOutputWaitsUntilItIsGiven) {
  Bound c("typed\nnext\n");
  TempDir dir;
  std::FILE* log = open_write(dir.file("log.txt"));
  HeldOutput held;
  hold_output(&held);
  say(" first");
  write_line(log, "LOG");
  pause("wait");
  say_empty();
  say_text(" part");
  hold_output(nullptr);
  EXPECT_EQ(c.out.str(), "");
  // console, file, console, the wait, console
  ASSERT_EQ(held.size(), 5u);
  EXPECT_TRUE(held[3].wait);
  give_output(held);
  EXPECT_EQ(c.out.str(), " first\n wait\n\n part");
  EXPECT_EQ(read_answer(), "next");  // the held wait took one line
  close_file(log);
  EXPECT_EQ(dir.read("log.txt"), "LOG\n");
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

// Whatever waits for the user, the files written so far are on disk
// meanwhile (their buffers are far from full, so only a flush puts the
// lines there).
TEST(ConsoleTest, EveryWaitLeavesTheOutputFilesOnDisk) {
  struct Case {
    const char* what;
    const char* input;
    std::function<void()> wait;
  } cases[] = {
      {"an answer", "x\n", [] { read_answer(); }},
      {"a fixed-length answer", "x\n", [] { read_answer(4); }},
      {"a pause", "\n", [] { pause("Hit RETURN to Continue"); }},
      {"a wait for the return key", "\n", [] { console_wait_return(); }},
      {"a number", "5\n", [] {
         int v;
         read_ints({&v, 1});
       }},
      {"the last wait at the end of input", "", [] {
         std::string line;
         read_answer_or_end(line);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::FILE* log = open_write(dir.file("log.txt"));
    std::FILE* list = open_write(dir.file("errors.txt"));
    write_line(log, " THE OFFICIAL SIGNAL FREE PROGRAM OUTPUT FILE");
    write_line(list, " WARNING FILE Contains NEGATIVE VALUES: site.rwl");
    {
      Bound b(c.input);
      c.wait();
    }
    EXPECT_EQ(dir.read("log.txt"), " THE OFFICIAL SIGNAL FREE PROGRAM OUTPUT FILE\n") << c.what;
    EXPECT_EQ(dir.read("errors.txt"), " WARNING FILE Contains NEGATIVE VALUES: site.rwl\n") << c.what;
    close_file(log);
    close_file(list);
  }
}

}  // namespace
