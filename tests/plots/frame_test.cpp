// The plot options menu of a screen drawn for real on a virtual display:
// what each answer does, how many windows it opens, saving.
#include "plots/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "plots/linguine2.h"
#include "plots/plot1.h"
#include "plots/plt2.h"
#include "plots/plt6.h"
#include "plots/scatplt.h"
#include "plots/spaghetti.h"
#include "tests/plots/console_feed.h"
#include "tests/plots/drawing.h"
#include "tests/support/dismisser.h"

namespace {

// The strings below, and the CASES table, are built from this one at start-up in the order they
// are defined, so it has to stay above them.
const std::string I15(15, ' ');
const std::string PROMPT = I15 + " enter option number > ";
const std::string UNKNOWN = "\n" + std::string(13, ' ') + "unknown option re-enter a valid request\n";
const std::string SAVE_NOTE = "\n" + I15 + "NOTE: The image file you are about to create is PostScript. \n" + I15 +
                              "To make this readily apparent to your OS we recommend adding\n" + I15 +
                              "the extension .ps to the file name.\n" + I15 + "Enter plot file name > ";
const std::string NAME_ERROR = "\n" + I15 + "Error reading plot file name\n" + I15 +
                               "Try again and do not forget to append\n" + I15 + "the extension .ps\n";

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class MenuTest : public DrawingTest {
 protected:
  // plot1 of twenty years around 1, answered with `input`.
  std::string run(const std::string& input) {
    // `none` carries NO_CURVE in all twenty entries, while `a` swings between about 0.9 and 1.1
    // and `b` stays flat at 1.
    std::vector<float> a(20), b(20), none(20, NO_CURVE);
    for (int i = 0; i < 20; ++i) {
      a[i] = 1.0f + 0.1f * std::sin(0.5f * i);
      b[i] = 1.0f;
    }
    // Has to exist before plot1 is called, because the menu reads its answers from the bound
    // console. Its destructor gives the console back to std::cin and std::cout, after the returned
    // text has been copied.
    ConsoleFeed feed(input);
    PlotTexts texts{"Year", "Index", "Menu", "", ""};
    plot1(Vec<float>{a.data(), 20}, Vec<float>{b.data(), 20}, 20, 1901, texts, Vec<float>{none.data(), 20}, 1);
    return feed.out.str();
  }
};

TEST_F(MenuTest, TheBoxAndThePrompt) {
  std::string out = run("c\n");
  // The whole output is compared, so extra text or a second menu would fail as well. A [-] in the
  // box does not mean that the number is refused: 12 is not offered here, yet the table of answers
  // below shows it being taken.
  const char* lines[] = {
      "|************* plot options menu **************|", "| replot             [0]  minor ticks y   [11] |",
      "| background color   [1]  major ticks z    [-] |", "| frame color        [-]  minor ticks z    [-] |",
      "| text color         [-]  max. x          [14] |", "| line color         [4]  min. x          [15] |",
      "| curve  color       [5]  max. y          [16] |", "| line  width        [6]  min. y          [17] |",
      "| curve width        [7]  max. z           [-] |", "| major ticks x      [8]  min. z           [-] |",
      "| minor ticks x      [9]  symbol type      [-] |", "| major ticks y     [10]  symbol color     [-] |",
      "|                                              |", "|              reset options  [99]             |",
      "|----------------------------------------------|", "|    [s]ave   <[c]ontinue>  [n]o more plots    |",
      "|______________________________________________|"};
  std::string box = "\n\n";
  for (const char* line : lines) box += I15 + line + "\n";
  EXPECT_EQ(out, box + "\n" + PROMPT);
}

// Both counts include the window and the menu that come before the first answer, so a row that
// leaves at once has 1 and 1. An option that asks for a value also uses up the next input line: in
// "22, 5, 22, x, c" the menu reads 22, 22 and c, which makes three menus.
struct MenuCase {
  const char* name;
  std::string input;
  int windows;  // windows opened
  int menus;    // times the menu was shown
  std::vector<std::string> shown;
};

// Only the first two characters of an answer count; "@" stands for a plot
// file in the test's folder.
const MenuCase CASES[] = {
    {"empty answer leaves", "\n", 1, 1, {}},
    {"c leaves", "c\n", 1, 1, {}},
    {"n leaves like c", "n\n", 1, 1, {}},
    {"C leaves", "C\n", 1, 1, {}},
    {"Y leaves", "Y\n", 1, 1, {}},
    {"y leaves", "y\n", 1, 1, {}},
    {"N leaves", "N\n", 1, 1, {}},
    {"a letter with more after it is unknown", "cx\nc\n", 1, 2, {UNKNOWN}},
    {"s saves without a window", "s\n@\nc\n", 1, 2, {SAVE_NOTE}},
    {"S saves too", "S\n@\nc\n", 1, 2, {SAVE_NOTE}},
    {"blanks in the number are ignored", " 5\n3\nc\n", 1, 2, {"select new curve color: [0-15] : "}},
    {"sa is not a save", "sa\nc\n", 1, 2, {UNKNOWN}},
    {"100 is option 10", "100\n0.5\nc\n", 1, 2, {"change y axis major tics from: "}},
    {"12 takes any interval for the z axis, which plot1 does not draw", "12\n5\nc\n", 1, 2,
     {"change z axis major tics from: "}},
    {"-1 is unknown", "-1\nc\n", 1, 2, {UNKNOWN}},
    {"26 is unknown", "26\nc\n", 1, 2, {UNKNOWN}},
    {"22 stores a value", "22\n5\n22\nx\nc\n", 1, 3,
     {"\n" + I15 + "change z2 axis max value from:    0.000\n" + std::string(13, ' ') + "to > ",
      "change z2 axis max value from:    5.000\n"}},
    {"23 stores a value", "23\n-2.5\n23\nx\nc\n", 1, 3,
     {"\n" + I15 + "change z2 axis min. value from:    0.000\n" + std::string(13, ' ') + "to > ",
      "change z2 axis min. value from:   -2.500\n"}},
    {"99 resets and redraws", "99\nc\n", 2, 2, {}},
    {"0 replots", "0\nc\n", 2, 2, {}},
    {"0 after a save opens the window again", "s\n@\n0\nc\n", 2, 3, {}},
    {"a blank plot file name is refused", "s\n   \nc\n", 1, 2, {NAME_ERROR}},
    {"a plot file name of - is refused", "s\n-\nc\n", 1, 2, {NAME_ERROR}},
    {"a plot file that cannot be created is refused", "s\nno/such/folder/p.ps\nc\n", 1, 2, {NAME_ERROR}},
};

TEST_F(MenuTest, Answers) {
  for (const MenuCase& c : CASES) {
    SCOPED_TRACE(c.name);
    std::string input = c.input;
    // Replaces the first "@" alone, so a row can name one plot file. The rows share the test's
    // folder, so a later save writes to the same path as an earlier one.
    if (std::size_t at = input.find('@'); at != std::string::npos) input.replace(at, 1, dir.file("plot.ps"));
    // Starts before the run so that the window opened ahead of the first menu is counted, and is
    // stopped before the count is read.
    Dismisser watch(display->name());
    std::string out = run(input);
    watch.stop();
    EXPECT_EQ(watch.windows(), c.windows);
    EXPECT_EQ(count(out, PROMPT), c.menus);
    for (const std::string& part : c.shown) EXPECT_NE(out.find(part), std::string::npos) << part;
    // One menu means the first answer left the screen, so no refusal may have been printed on the
    // way.
    if (c.menus == 1) {
      EXPECT_EQ(out.find(UNKNOWN), std::string::npos);
    }
  }
}

// Lines 6 to 9 of the box (the lines of options 4 to 7) of the screens
// besides plot1, and which of them offer options 22 and 23.
TEST_F(MenuTest, EachScreensOptionLinesAndExtraOptions) {
  const std::vector<std::string> CURVE_COLOR = {
      "| line color         [4]  min. x          [15] |", "| curve color        [5]  max. y          [16] |",
      "| line style         [-]  min. y          [17] |", "| curve width        [-]  max. z           [-] |"};
  const std::vector<std::string> TOP_BOTTOM = {
      "| line color(top)    [4]  min. x          [15] |", "| line color(bottom) [5]  max. y          [16] |",
      "| line style         [-]  min. y          [17] |", "| curve width        [-]  max. z           [-] |"};
  // two series of ten years, 1901-1910; a spectrum of five frequencies
  std::vector<float> m(20, 1.0f), none(10, NO_CURVE), one(1, 1.0f);
  // 1901 to 1910 inclusive makes ten years, which matches the last three entries of `years` and
  // the ten rows of `set`. The single entry of `npoints` matches the three rows given to scatplt.
  std::vector<int> years{1901, 1901, 1901, 1910, 1910, 1910, 10, 10, 10}, npoints{3};
  std::vector<float> spectra{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1};
  Mat<float> set{m.data(), 10, 2};
  Mat<int> table{years.data(), 3, 3};
  PlotTexts texts{"Year", "Index", "Box", "", ""};
  struct Case {
    const char* name;
    // Drawing is put off until the loop calls this, after the console has been bound. The lambdas
    // capture the data above by reference, so that data has to stay in scope until the loop ends.
    std::function<void()> draw;
    const std::vector<std::string>& lines;
    bool z2;
  };
  const Case cases[] = {
      {"spaghetti", [&] { spaghetti(set, Vec<float>{none.data(), 10}, 10, 2, 1901, texts, 0); }, CURVE_COLOR, false},
      {"linguine2", [&] { linguine2(set, set, Vec<float>{none.data(), 10}, 2, table, texts); }, CURVE_COLOR, false},
      {"plt2", [&] { plt2(set, 2, table, -999.0f, ""); }, TOP_BOTTOM, true},
      {"plt6", [&] { plt6(Mat<float>{spectra.data(), 5, 3}, 5, "RAW", "STD"); }, CURVE_COLOR, false},
      {"scatplt",
       [&] {
         // The offset of 5 skips the first five values, so this matrix holds 1, 2, 3 against three
         // ones in the other.
         scatplt(Mat<float>{m.data(), 3, 1}, Mat<float>{spectra.data() + 5, 3, 1}, Vec<float>{one.data(), 1},
                 Vec<float>{one.data(), 1}, Vec<int>{npoints.data(), 1}, 1, 0.5f, 1.0f, 1.0f);
       },
       CURVE_COLOR, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both inputs lead to three menus. A screen with the z2 options takes 5 and 6 as the new
    // values; the others refuse 22 and 23 outright. Feeding them the values too would have 5 and 6
    // read as option numbers.
    ConsoleFeed feed(c.z2 ? "22\n5\n23\n6\nc\n" : "22\n23\nc\n");
    c.draw();
    std::string out = feed.out.str();
    std::string lines;
    for (const std::string& line : c.lines) lines += I15 + line + "\n";
    // The line that follows options 4 to 7 in the box. Including it shows that nothing comes
    // between the block and the rest.
    lines += I15 + "| major ticks x      [8]  min. z           [-] |\n";
    // the box after lines 1 to 5, once per menu: three menus
    EXPECT_EQ(count(out, I15 + "| text color         [-]  max. x          [14] |\n" + lines), 3);
    EXPECT_EQ(count(out, "change z2 axis max value from: "), c.z2 ? 1 : 0);
    EXPECT_EQ(count(out, "change z2 axis min. value from: "), c.z2 ? 1 : 0);
    EXPECT_EQ(count(out, UNKNOWN), c.z2 ? 0 : 2);
  }
}

TEST_F(MenuTest, TheSavedFileHasTheNameAsTypedAndOnePage) {
  // left-aligned, trailing blanks dropped, no extension added
  std::string out = run("s\n   " + dir.file("myplot") + "  \nc\n");
  EXPECT_EQ(out.find(NAME_ERROR), std::string::npos);
  // A file that cannot be opened yields an empty PsPlot with 0 pages, so the page check also
  // proves that the file exists under exactly this name.
  PsPlot ps = read_ps(dir.file("myplot"));
  EXPECT_EQ(ps.pages, 1);
  EXPECT_TRUE(ps.has_text("Menu"));
  // the file device's page: 600 by 1000
  EXPECT_LE(ps.width, 600);
  EXPECT_LE(ps.height, 1000);
  // With no bounding box read, the height would stay 0 and pass the upper limit; this lower limit
  // catches that.
  EXPECT_GT(ps.height, 900);
}

TEST_F(MenuTest, ASaveDrawsTheChangesNotYetShown) {
  // curve colour 3 (green) and width 5 for the second curve
  run("5\n3\n7\n5\ns\n" + dir.file("changed.ps") + "\nc\n");
  PsPlot ps = read_ps(dir.file("changed.ps"));
  // Checked under the key "0,255,0 w5", so both changes must have reached the same pen. It also
  // proves the file was read, which the zero count below cannot do, since drawn() returns 0 for an
  // empty plot too.
  EXPECT_GT(ps.drawn(pen_of("0,255,0", 5)), 0);
  EXPECT_EQ(ps.drawn(pen_of(BLUE, 2)), 0);
}

TEST_F(MenuTest, TheEndOfConsoleInputAtTheMenuEndsTheRun) {
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. With
  // no input at all, the first read at the menu meets the end and run() never returns.
  EXPECT_EXIT(run(""), testing::ExitedWithCode(1), "");
}

}  // namespace
