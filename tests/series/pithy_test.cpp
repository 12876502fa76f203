// The pith offset dialogue: answers fed to the console, offset files in a
// temporary folder (the program's working folder during a test), offsets
// and console lines compared with what the files and answers hold.
#include "series/pithy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/support/program.h"

namespace {

// Runs pithy in a temporary folder with the given answers, for a data set
// of two series of 100 and 50 rings.
struct Dialogue {
  TempDir dir;
  std::string home;
  std::istringstream in;
  std::ostringstream out;
  std::vector<int> offsets = std::vector<int>(3000, 7);
  int flag = -1;
  SeriesStorage storage;
  SeriesSet data = series_store(storage, 100, 3);

  Dialogue() {
    data.NS = 2;
    const int spans[2][2] = {{1901, 2000}, {1951, 2000}};
    for (int i = 1; i <= 2; ++i) {
      data.yeartable(i, 1) = spans[i - 1][0];
      data.yeartable(i, 2) = spans[i - 1][1];
      data.yeartable(i, 3) = spans[i - 1][1] - spans[i - 1][0] + 1;
    }
    char buf[4096];
    home = getcwd(buf, sizeof buf) ? buf : ".";
    if (chdir(dir.path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir.path;
  }
  ~Dialogue() {
    console_bind(std::cin, std::cout);
    if (chdir(home.c_str()) != 0) ADD_FAILURE() << "cannot return to " << home;
  }
  void run(const std::string& answers) {
    in.str(answers);
    console_bind(in, out);
    pithy(3000, Vec<int>{offsets.data(), 3000}, flag, "ca533.rwl", data);
    console_bind(std::cin, std::cout);
  }
  bool said(const std::string& text) const { return out.str().find(text) != std::string::npos; }
};

const std::string TEN(10, ' ');

// RETURN, f and False all decline the file. The offsets are then set to 0 rather than left alone,
// and no second question is asked.
TEST(PithyTest, NoFileSetsEveryOffsetToZero) {
  for (const char* answer : {"\n", "f\n", "False\n"}) {
    Dialogue d;
    d.run(answer);
    EXPECT_EQ(d.flag, 0) << answer;
    EXPECT_EQ(d.offsets, std::vector<int>(3000, 0)) << answer;
    EXPECT_EQ(d.out.str(), "\n Use a pith offset file? [T]rue or <[F]>alse     ==> ");
  }
}

// A byte-order mark at the start of the file shifts no column of the first
// offset line.
TEST(PithyTest, AByteOrderMarkAtTheStartIsDropped) {
  Dialogue d;
  d.dir.write("pith.txt", "\xEF\xBB\xBF   5\n  12\n");
  d.run("T\npith.txt\n1\n0\n");
  EXPECT_FALSE(d.said("There was an error"));
  EXPECT_EQ(std::vector<int>(d.offsets.begin(), d.offsets.begin() + 3), (std::vector<int>{5, 12, 7}));
}

TEST(PithyTest, ReadsSingleColumnOffsetsAfterAHeader) {
  Dialogue d;
  d.dir.write("pith.txt", "Offsets of CA533\n   5\n  12\n   0\n");
  // The answers in order: use a file, its name, method 1 (single column), one header line to skip.
  d.run("T\npith.txt\n1\n1\n");
  EXPECT_EQ(d.flag, 1);
  EXPECT_EQ(d.offsets[0], 5);
  EXPECT_EQ(d.offsets[1], 12);
  EXPECT_EQ(d.offsets[2], 0);
  EXPECT_EQ(d.offsets[3], 7) << "entries after the last offset keep their values";
  // The whole dialogue. The skipped header line is shown with its number, and typed answers don't
  // appear.
  const std::string expected =
      "\n Use a pith offset file? [T]rue or <[F]>alse     ==> "
      "\n NOTE: the order of pith offsets must follow the order\n"
      " of the file raw ring width records: ca533.rwl\n"
      "\n Okay? So enter pith offset file name here       ==> "
      "\n\n Select method to read the offset information:\n"
      " Single column offset i.e.  <i4>   [1]\n"
      " User defined fortran format       [2]\n"
      " Enter option number                             ==> "
      "\n Enter number of header lines to skip [none=0]   ==> "
      "\n Reading offset file: pith.txt\n"
      "  1Title Line: Offsets of CA533\n";
  EXPECT_EQ(d.out.str(), expected);
}

struct OffsetCase {
  const char* name;
  const char* file;
  const char* answers;  // after "T" and the file name
  // Ends with 7, the mark of an untouched entry, so a case also shows that reading stopped after
  // the last offset.
  std::vector<int> offsets;  // the first entries afterwards
};

const OffsetCase CASES[] = {
    {"an empty last line is one more offset of 0", "5\n12\n\n", "1\n0\n", {5, 12, 0, 7}},
    {"a layout typed by the user", "id 17\nid123\nx   4\n", "2\n0\n(2x,i3)\n", {17, 123, 4, 7}},
    {"a layout with a tab position and CRLF lines", "h1\r\nh2\r\nabcd  9\r\n", "2\n2\n(t5,i3)\n", {9, 7}},
    {"an unknown method is asked again", "3\n", "3\n0\n\n1\n0\n", {3, 7}},
    {"an answer that is not a number is asked again", "8\n", "one\n1\nnone\n0\n", {8, 7}},
    // the age limit: the last ring of the first series (100 rings) at age
    // 6000, of the second (50 rings) at 5999; later offsets belong to no
    // series of the data set
    {"offsets that reach the age limit", "5900\n5949\n5999\n", "1\n0\n", {5900, 5949, 5999, 7}},
};

TEST(PithyTest, ReadsTheOffsetsAsTheLayoutSays) {
  for (const OffsetCase& c : CASES) {
    Dialogue d;
    d.dir.write("p.txt", c.file);
    d.run(std::string("t\np.txt\n") + c.answers);
    EXPECT_EQ(d.flag, 1) << c.name;
    EXPECT_EQ(std::vector<int>(d.offsets.begin(), d.offsets.begin() + c.offsets.size()), c.offsets) << c.name;
  }
}

TEST(PithyTest, MissingFileIsAskedAgain) {
  Dialogue d;
  d.dir.write("p.txt", "  42\n");
  // Each name that isn't found needs an empty answer after it, for the line that asks for RETURN.
  // The third name exists and the dialogue goes on.
  d.run("T\na_very_long_pith_offset_file_name.txt\n\nnone.txt\n\np.txt\n1\n0\n");
  // the name cut to 25 characters, or blank-padded to them
  EXPECT_TRUE(d.said("==> \n\n" + TEN + "File > a_very_long_pith_offset_f < not found\n" +
                     TEN + "Hit return to enter a new file name or / to quit program.\n"));
  EXPECT_TRUE(d.said(TEN + "File > none.txt                  < not found\n"));
  EXPECT_EQ(d.offsets[0], 42);
}

TEST(PithyTest, UnknownMethodShowsItsNote) {
  Dialogue d;
  d.dir.write("p.txt", "1\n");
  d.run("T\np.txt\n5\n0\n\n1\n0\n");
  EXPECT_TRUE(d.said("\n" + TEN + "Please enter 1 or 2 \n" + TEN + "Hit RETURN and try again.\n"));
}

// An unreadable line, a short header or a layout that is no layout: the
// read-error lines, then another try with the same file.
TEST(PithyTest, ReadErrorOffersAnotherTry) {
  struct {
    const char* name;
    const char* file;
    const char* first;  // method answers that fail
  } cases[] = {{"letters in the field", "ab12\n", "1\n0\n"},
               {"a header longer than the file", "ab12\n", "1\n3\n"},
               {"a layout that is not one", "ab12\n", "2\n0\n(q5)\n"},
               {"a negative offset", "-112\n", "1\n0\n"},
               {"an offset past the age limit for its series' 100 rings", "5912\n", "1\n0\n"},
               {"an offset for no series of the data set that leaves no age for a ring", "  12\n  12\n6012\n", "1\n0\n"}};
  for (const auto& c : cases) {
    Dialogue d;
    d.dir.write("p.txt", c.file);
    d.run(std::string("T\np.txt\n") + c.first + "\n  again\n2\n0\n(2x,i2)\n");
    const std::string error = "\n" + TEN + "There was an error reading the pith offset \n" + TEN +
                              "values in file  : p.txt\n" + TEN + "Do you want to try again? or quit?\n" + TEN +
                              "enter [\\] to quit  : ";
    EXPECT_TRUE(d.said(error)) << c.name;
    EXPECT_EQ(d.offsets[0], 12) << c.name;
    EXPECT_EQ(d.flag, 1) << c.name;
  }
}

// Line k holds k % 50, so the last two of the 3000 lines hold 49 and 0. Had the last line not been
// read, its entry would still be 7.
TEST(PithyTest, ExactlyTheLimitIsRead) {
  Dialogue d;
  std::string file;
  for (int k = 1; k <= 3000; ++k) file += std::to_string(k % 50) + "\n";
  d.dir.write("p.txt", file);
  d.run("T\np.txt\n1\n0\n");
  EXPECT_EQ(d.offsets[2999], 0);
  EXPECT_EQ(d.offsets[2998], 49);
}

TEST(PithyTest, EndsOfTheRun) {
  std::string tooMany;
  for (int k = 0; k < 3001; ++k) tooMany += "1\n";
  const std::string terminating = TEN + "Program Terminating \n";
  struct {
    const char* name;
    std::string file;
    const char* answers;
    int status;
    std::string tail;  // the console's last lines (a regular expression)
  } cases[] = {
      {"a file name beginning with /", "1\n", "T\n/\n", 0, "file name here       ==> $"},
      {"quit after a read error", "zz\n", "T\np.txt\n1\n0\n\\\n", 0, "to quit  : " + terminating + "$"},
      {"one offset more than the limit", tooMany, "T\np.txt\n1\n0\n", 1,
       "\n" + TEN + "The number of pith offset values read exceeds the\n" + TEN +
           "the dimensions of the array in which they are stored\n\n" + TEN +
           "This is a fatal error, there is no recovery \n" + terminating + "$"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          Dialogue d;
          d.dir.write("p.txt", c.file);
          d.in.str(c.answers);
          console_bind(d.in, std::cerr);
          pithy(3000, Vec<int>{d.offsets.data(), 3000}, d.flag, "x.rwl", d.data);
        },
        testing::ExitedWithCode(c.status), c.tail)
        << c.name;
  }
}

}  // namespace
