// Loading a data set in the running program: the input-format menu, its
// help and preview, the real files, and the data title in the output log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/program.h"

namespace {

// Each test runs the whole program on one data file in its own temporary directory, feeds it
// scripted answers and compares what it wrote, line by line, with expected blocks of text.
// run_with prepares the directory and the first two answers, so a test's own answers begin at the
// input-format menu. The output is split into lines and find_block gives the position of a block,
// which later checks use as an offset or as the start of the next search. Matches are exact,
// trailing blanks included.
const std::string B18(18, ' ');
const std::vector<std::string> MENU = {
    "",
    B18 + "__ Input Data Format Menu __",
    B18 + std::string(29, '_'),
    "",
    B18 + "Raw ring-widths (Decade) <[1]>",
    B18 + "Chronologies (Index)      [2]",
    B18 + "Single Column             [3]",
    B18 + "Multiple Columns          [4]",
    B18 + "Enter zer0 for HELP       [0]",
    B18 + std::string(29, ' '),
    B18 + "Hit <RET> for optn 1 LTRR RWL",
    B18 + std::string(29, '_'),
    "",
};
const std::string MENU_PROMPT = " Enter a value [0-4], <RET> for [1], or [Q]uit   ==> ";

// The index of the first place where `block` stands in `lines`, or -1.
long find_block(const std::vector<std::string>& lines, const std::vector<std::string>& block, std::size_t from = 0) {
  if (lines.size() < block.size()) return -1;
  // The sum keeps the unsigned arithmetic from wrapping: with 15 lines and the 13-line MENU, k
  // takes 0, 1 and 2. The result counts from the start of lines, not from `from`, so it can be
  // passed on as the next `from`.
  for (std::size_t k = from; k + block.size() <= lines.size(); ++k)
    if (std::equal(block.begin(), block.end(), lines.begin() + static_cast<long>(k))) return static_cast<long>(k);
  return -1;
}

// A run over one data file named in the list file "data.lst". The answers
// start after the list-file name and the pause before the data set.
ProgramRun run_with(const TempDir& dir, const std::string& datafile, const std::string& answers) {
  dir.copy_data(datafile);
  dir.write("data.lst", datafile + "\n");
  return run_orvalo(dir, "data.lst\n\n" + answers, 60);
}

std::string padded(const std::string& s, std::size_t n = 100) {
  std::string t = s;
  // A text longer than n is cut to n here, unlike pad in search.h, which leaves it whole.
  t.resize(n, ' ');
  return t;
}

TEST(LoadingTest, DecadalFileLoadsAndItsTitleGoesToTheLog) {
  TempDir dir;
  // The empty answer takes option 1. The input then runs out in a later dialogue, so status 0
  // cannot be expected of this run.
  ProgramRun run = run_with(dir, "ca533.rwl", "\n");
  auto lines = lines_of(run.output);
  long menu = find_block(lines, MENU);
  // This must stop the test on -1, which the casts below would turn into a huge index.
  ASSERT_GE(menu, 0) << run.output;
  // MENU has 13 lines, so a menu found at 20 puts the prompt at 33 and the success line at 34,
  // which needs at least 35 lines.
  ASSERT_LT(static_cast<std::size_t>(menu) + MENU.size() + 1, lines.size());
  EXPECT_EQ(lines[static_cast<std::size_t>(menu) + MENU.size()], MENU_PROMPT);
  EXPECT_EQ(lines[static_cast<std::size_t>(menu) + MENU.size() + 1], " Input data read successfully");
  std::string title = std::string(100, ' ');
  // Each replace swaps 22 characters for 22, so the title stays 100 long, with text in columns
  // 1-22 and 59-80 and blanks elsewhere.
  title.replace(0, 22, "1st itrdb line missing");
  title.replace(58, 22, "1st itrdb line missing");
  auto log = lines_of(dir.read("ca533_out_vOrvaloBatch.txt"));
  EXPECT_GE(find_block(log, {"", "DATA TITLE: " + title}), 0);
}

TEST(LoadingTest, QuitAtTheMenuEndsTheRun) {
  TempDir dir;
  ProgramRun run = run_with(dir, "ca533.rwl", "q\n");
  EXPECT_EQ(run.status, 0);
  auto lines = lines_of(run.output);
  ASSERT_GE(find_block(lines, MENU), 0);
  // The prompt as last line shows that nothing was written after the "q".
  EXPECT_EQ(lines.back(), MENU_PROMPT);
}

TEST(LoadingTest, HelpScreensAndPreviewFromTheMenu) {
  TempDir dir;
  // Help; screen 3 and its pause; the preview with "m" at its first pause;
  // "9"; back to the menu; quit.
  ProgramRun run = run_with(dir, "wa082.rwl", "0\n3\n\nh\nm\n9\n\nQ\n");
  EXPECT_EQ(run.status, 0);
  auto lines = lines_of(run.output);
  const std::string help_prompt = " Enter a value between  [0-4]       : ";
  const std::vector<std::string> help = {
      "",
      " _____   Input Format Help Menu    _____",
      " Raw ring-widths (mm-decade)          [1] ",
      " Chronologies (index-decade)          [2] ",
      " Single Column                        [3]",
      " Multiple Columns                     [4]",
      " Enter zero when finished             [0]",
      " Enter H for further help",
      " ________________________________________",
  };
  long start = find_block(lines, {MENU_PROMPT, " Select a file type to see an example."});
  ASSERT_GE(start, 0) << run.output;
  ASSERT_EQ(find_block(lines, help), start + 2);
  const std::vector<std::string> single = {
      help_prompt,
      "  Single Column", "", "  Example:", "", " abscdef", " 1771", " 0.1", " 0.2", " 0.3", " ...", " ..",
      " bbscdef", " 1772", " 0.2", " 0.2", " 0.4", " 0.5", " 0.6", " ...", " ..", " cbscdef", " 1773", " 0.3",
      " 0.2", " 0.5", " 0.6", " ...", " ..", " und so veite, und so veite, ... ", " <Hit Return to continue>"};
  long screen = find_block(lines, single);
  ASSERT_GE(screen, 0) << run.output;
  // The block runs from the prompt through the pause to the count, so it also proves that "m"
  // stops the preview after the five lines shown.
  const std::vector<std::string> preview = {
      help_prompt,
      " snooping in the data file (first 100 characters/line):",
      "     .........1.........2.........3.........4.........5.........6.........7.........8.........9.........10",
      "   1 " + padded("712    1 Hurricane Ridge WIDTH_RING ABAM -"),
      "   2 " + padded("712    2 United States of America   Pacific silver fir 1560  4757-12328 1698 1983 -"),
      "   3 " + padded("712    3 FRITZ SCHWEINGRUBER -"),
      "   4 " + padded("712011  1811   153   138   142   152   142   135   150   107   128"),
      "   5 " + padded("712011  1820    90   109   154    99    87   127    94    65    75    78"),
      "",
      " more <ret>, read to end <e>, return to main program <m> ",
      " end-of-snoop:     5 lines read",
  };
  // Starting at the previous find checks the order of the screens. Both blocks open with the same
  // prompt, but their second lines differ, so the earlier screen cannot match again.
  long snooped = find_block(lines, preview, static_cast<std::size_t>(screen));
  ASSERT_GT(snooped, screen) << run.output;
  long wrong = find_block(lines, {help_prompt, " You must enter a value between 0 and 4", ""},
                          static_cast<std::size_t>(snooped));
  ASSERT_GT(wrong, snooped) << run.output;
  // Leaving the help shows the input-format menu again, and "Q" ends there.
  const std::vector<std::string> menu_again(MENU.begin() + 1, MENU.end());
  EXPECT_GT(find_block(lines, menu_again, static_cast<std::size_t>(wrong)), wrong);
  EXPECT_EQ(lines.back(), MENU_PROMPT);
}

TEST(LoadingTest, MultipleColumnFileLoadsWithBlankTitles) {
  TempDir dir;
  // The 35 fits one column of X values plus 34 series, the number ca533.rwl holds.
  ProgramRun run = run_with(dir, "ca533.csv", "4\n0\n1\n35\nNA\n");
  auto lines = lines_of(run.output);
  // A column count of 1 is asked again.
  const std::string count = " [Program assumes Col_1 contains the X values] : ";
  const std::string total = " Enter the total number of columns in your file";
  // Had the 1 been accepted, the sentinel question would follow the first pair of lines; the
  // second pair is the repeated question, answered with 35.
  EXPECT_GE(find_block(lines, {" enter a zer[0] for none                         ==> ", total, count, total, count,
                               " Enter the sentinal value or character used to "}),
            0)
      << run.output;
  EXPECT_GE(find_block(lines, {" pad the records [can not be spaces, if ******* enter *] : ",
                               " Input data read successfully"}),
            0)
      << run.output;
  auto log = lines_of(dir.read("ca533_out_vOrvaloBatch.txt"));
  // A blank title still fills its 100 characters, and a shorter run of blanks would not match.
  EXPECT_GE(find_block(log, {"", "DATA TITLE: " + std::string(100, ' ')}), 0);
}

// Decadal lines of one value each (ring widths in hundredths) and the end
// marker: a series of `n` values from `first`, in the format's layout.
std::string decadal_series(const std::string& id, int first, int n) {
  std::string text, line;
  for (int year = first; year < first + n + 1; ++year) {
    const std::string y = std::to_string(year);
    if (line.empty()) line = padded(id, 8) + std::string(4 - y.size(), ' ') + y;
    line += year < first + n ? "   100" : "   999";
    if (year % 10 == 9 || year == first + n) {
      text += line + "\n";
      line.clear();
    }
  }
  return text;
}

// A data set past one of the limits of the store is refused with the line
// that names the limit it reached first, before the fatal-read warning, and
// the run goes on without it. A series of 6001 values spans 6001 years as
// well: its values are counted before its span.
TEST(LoadingTest, DataSetPastALimitNamesIt) {
  const std::string span = " This data set spans more than 6000 years, the most the program holds.";
  const std::string series = " This data set holds more than 2999 series, the most the program holds.";
  const std::string values = " A series of this data set holds more than 6000 values, the most the program holds.";
  std::string many;
  for (int k = 1; k <= 3000; ++k) many += decadal_series('S' + std::to_string(k), 1900, 1);
  struct Case {
    const char* name;
    std::string text;
    std::string named;
  };
  const Case cases[] = {
      {"years 0 to 6000", decadal_series("A", 0, 1) + decadal_series("B", 6000, 1), span},
      {"3000 series", many, series},
      {"6001 values from the year 1", decadal_series("V", 1, 6001), values},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("big.rwl", c.text);
    dir.write("data.lst", "big.rwl\n");
    const ProgramRun run = run_orvalo(dir, "data.lst\n" + std::string(10, '\n'), 60);
    EXPECT_EQ(run.status, 0);
    const auto lines = lines_of(run.output);
    EXPECT_GE(find_block(lines, {MENU_PROMPT, c.named, "", " WARNING: Fatal error reading data from input file."}), 0)
        << run.output;
    for (const std::string& other : {span, series, values}) {
      if (other != c.named) { EXPECT_EQ(std::count(lines.begin(), lines.end(), other), 0) << run.output; }
    }
    EXPECT_GE(find_block(lines, {" The data set could not be read: it is skipped."}), 0) << run.output;
    EXPECT_GE(find_block(lines, {" Normal termination of program Orvalo_OrvaloBatch    "}), 0) << run.output;
  }
}

// A data file larger than the program reads into memory (sparse: it takes
// no room on the disc) is refused as soon as it is opened, and the data
// set is passed over as one that could not be read.
TEST(LoadingTest, DataFileTooLargeToReadIsSkipped) {
  TempDir dir;
  dir.write("huge.rwl", "");
  std::filesystem::resize_file(dir.file("huge.rwl"), (std::uintmax_t{256} << 20) + 1);
  dir.write("data.lst", "huge.rwl\n");
  const ProgramRun run = run_orvalo(dir, "data.lst\n" + std::string(5, '\n'), 60);
  EXPECT_EQ(run.status, 0);
  const auto lines = lines_of(run.output);
  EXPECT_GE(find_block(lines, {"", " The file huge.rwl is larger than 256 MiB, the most the program reads.", "",
                               " The data set could not be read: it is skipped."}),
            0)
      << run.output;
  EXPECT_EQ(find_block(lines, MENU), -1);
  EXPECT_GE(find_block(lines, {" Normal termination of program Orvalo_OrvaloBatch    "}), 0) << run.output;
}

}  // namespace
