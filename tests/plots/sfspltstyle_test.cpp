// The style record's reset and option prompts, answered from strings. The
// expected texts are the dialogue's own prompts and tables.
#include "plots/plotstyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/plots/console_feed.h"

namespace {

// Runs sfspltstyle as a console dialogue and checks both what it prints and what it stores. Each
// test takes a record from drawn(), loads the typed answers into a ConsoleFeed, sets the option
// and calls sfspltstyle, then compares feed.out and the record's fields. The feed has to exist
// before that call, because the prompts and answers pass through it. The text constants and
// change() build the expected output, which is compared exactly, so spaces, spellings and line
// ends all count.
const std::string I13(13, ' ');
const std::string COLOURS = "\n" + I13 + "color table ______________________________________________\n" + I13 +
                            "white(0) red(1)  yellow(2)  green(3)  aquamarine(4) pink(5) \n" + I13 +
                            "wheat(6)  grey(7)  browm(8)  blue(9)  blueviolet(10)\n" + I13 +
                            "cyan(11)  turquoise(12)  magenta(13)  salmon(14)  black(15)\n" + I13 +
                            "___________________________________________________________\n\n";
const std::string BACKGROUNDS = "\n" + I13 + "color table (background only) ____________________________\n" + I13 +
                                "black(0) white(1)  user defined (2)\n" + I13 +
                                "___________________________________________________________\n\n";

// A "change" prompt: the current value ends the line, the answer follows "to > ".
std::string change(const std::string& text, const std::string& value) {
  // Ends without a newline because the typed answer does not appear in the captured output. Text
  // printed after the answer therefore follows "to > " directly.
  return "\n" + I13 + text + value + "\n" + I13 + "to > ";
}

// A record after reset with ticks and limits as a screen would leave them.
PlotStyle drawn() {
  // Value-initialised first, because the reset leaves some fields as they were, among them the
  // ticks and spare1.
  PlotStyle s{};
  s.option = 99;
  sfspltstyle(s);
  // Must come after the reset, which sets every upper limit to -99999 and every lower one to
  // 99999. These values also appear as the current values in the expected prompts, so changing one
  // means changing its row in OPTIONS.
  s.xmin = 1900, s.xmax = 2000, s.ymin = 0, s.ymax = 2, s.zmin = 0, s.zmax = 100;
  s.xmajor = 40, s.ymajor = 2, s.zmajor = 10;
  s.xminor = 5, s.yminor = 4, s.zminor = 2;
  return s;
}

// One row per option: the answer typed, the exact console text and the one field that should
// change.
struct OptionCase {
  int option;
  std::string input;
  std::string output;
  // Returns double so that integer and float fields can share one table.
  std::function<double(const PlotStyle&)> field;
  double value;
};

// Free-format answers skip empty lines; four-character integer answers
// ignore blanks ("1 5" is 15, an empty answer 0) and look at four columns.
const OptionCase OPTIONS[] = {
    {2, "7\n", COLOURS + I13 + "select new frame color [0-15] : ", [](auto& s) { return s.framecolor; }, 7},
    {3, "8\n", COLOURS + "\n" + I13 + "select new text color: [0-15] : ", [](auto& s) { return s.textcolor; }, 8},
    {4, "1 5\n", COLOURS + I13 + "select new line color: [0-15] : ", [](auto& s) { return s.colors[0]; }, 15},
    {5, "\n", COLOURS + I13 + "select new curve color: [0-15] : ", [](auto& s) { return s.colors[1]; }, 0},
    {6, "3\n", "\n" + I13 + "select new line style: [0-8] : ", [](auto& s) { return s.widths[0]; }, 3},
    {7, "20\n", "\n" + I13 + "select new curve width: [0-8]  : ", [](auto& s) { return s.widths[1]; }, 20},
    {8, "25\n", change("change x axis major tics from: ", "   40."), [](auto& s) { return s.xmajor; }, 25},
    {9, "\n 3\n", change("change x axis minor tics from: ", "   5"), [](auto& s) { return s.xminor; }, 3},
    {10, "0.5\n", change("change y axis major tics from: ", "    2."), [](auto& s) { return s.ymajor; }, 0.5},
    {11, "12345\n", change("change y axis minor tics from: ", "   4"), [](auto& s) { return s.yminor; }, 1234},
    {12, "20\n", change("change z axis major tics from: ", "   10."), [](auto& s) { return s.zmajor; }, 20},
    {13, "7\n", change("change z axis minor tics from: ", "   2"), [](auto& s) { return s.zminor; }, 7},
    {14, "2010\n", change("change x axis max value from: ", "2000.000"), [](auto& s) { return s.xmax; }, 2010},
    {15, "1890.5\n", change("change x axis min value from: ", "1900.000"), [](auto& s) { return s.xmin; }, 1890.5},
    {16, "3\n", change("change y axis max value from: ", "   2.000"), [](auto& s) { return s.ymax; }, 3},
    {17, "-1\n", change("change y axis min value from: ", "   0.000"), [](auto& s) { return s.ymin; }, -1},
    {18, "150\n", change("change z axis max value from: ", " 100.000"), [](auto& s) { return s.zmax; }, 150},
    {19, "5\n", change("change z axis min value from: ", "   0.000"), [](auto& s) { return s.zmin; }, 5},
    {20, "32\n", change("change symbol [0-126, 32 = no symbol]: ", "  20"), [](auto& s) { return s.symbol; }, 32},
    {21, "3\n", COLOURS + change("change symbol color from: ", "   9"),
     [](auto& s) { return s.symbolcolor; }, 3},
};

// Every row starts from a fresh drawn(), so the value a prompt shows never depends on the row
// before it. Option 11 shows the four-column rule: "12345" is stored as 1234. Option 7 stores 20
// as typed.
TEST(SfspltstyleTest, EachOptionPromptsReadsAndSetsItsField) {
  for (const OptionCase& c : OPTIONS) {
    SCOPED_TRACE("option " + std::to_string(c.option));
    PlotStyle s = drawn();
    ConsoleFeed feed(c.input);
    s.option = c.option;
    sfspltstyle(s);
    EXPECT_EQ(feed.out.str(), c.output);
    // Both sides are narrowed to float, the precision in which limits such as xmax are held.
    EXPECT_FLOAT_EQ(static_cast<float>(c.field(s)), static_cast<float>(c.value));
  }
}

TEST(SfspltstyleTest, AnAnswerThatIsNotANumberLeavesTheFieldAlone) {
  // The rows cover both ways of reading: options 4 and 11 take four-character integers, 14 a
  // free-format real and 9 a free-format integer. For option 9 "1.5" counts as not a number; it is
  // not cut to 1.
  const std::pair<int, std::string> cases[] = {{4, "ab\n"}, {11, "x\n"}, {14, "abc\n"}, {9, "1.5\n"}};
  for (const auto& [option, input] : cases) {
    SCOPED_TRACE(option);
    PlotStyle s = drawn();
    PlotStyle before = s;
    ConsoleFeed feed(input);
    s.option = option;
    sfspltstyle(s);
    // All four fields are checked for every row, so a refused answer that lands in another row's
    // field is noticed too.
    EXPECT_EQ(s.colors, before.colors);
    EXPECT_EQ(s.yminor, before.yminor);
    EXPECT_EQ(s.xmax, before.xmax);
    EXPECT_EQ(s.xminor, before.xminor);
  }
}

TEST(SfspltstyleTest, BackgroundAnswers) {
  struct Case {
    std::string input;
    int flag, red, green, blue;
  };
  // 0: black with white drawing; 1: white; 2: the typed colour with black
  // drawing; another number or not a number: nothing changes
  const Case cases[] = {{"0\n", 1, 0, 0, 0},
                        {"1\n", 0, 255, 255, 255},
                        {"2\n10\n20\n30\n", 0, 10, 20, 30},
                        {"5\n", 1, 1, 2, 3},
                        {"z\n", 1, 1, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    PlotStyle s = drawn();
    // The colour 1, 2, 3 differs from the result of every accepted answer, so an untouched record
    // can be told from a changed one.
    s.bgflag = 1, s.bgred = 1, s.bggreen = 2, s.bgblue = 3;
    ConsoleFeed feed(c.input);
    s.option = 1;
    sfspltstyle(s);
    EXPECT_EQ(s.bgflag, c.flag);
    EXPECT_EQ(s.bgred, c.red);
    EXPECT_EQ(s.bggreen, c.green);
    EXPECT_EQ(s.bgblue, c.blue);
    std::string shown = BACKGROUNDS + "\n" + I13 + "select new background color [0/1/2] : ";
    // Only answer 2 asks for the components. Their prompts run together on one line because the
    // typed line ends are not part of the output.
    if (c.input[0] == '2')
      shown += I13 + "enter red value [0-255] > " + I13 + "enter green value [0-255] > " + I13 +
               "enter blue value [0-255] > ";
    EXPECT_EQ(feed.out.str(), shown);
  }
}

TEST(SfspltstyleTest, ATickIntervalTooSmallForItsAxisIsAskedAgain) {
  // 100 years in steps of 0.001 would be 100000 ticks
  PlotStyle s = drawn();
  ConsoleFeed feed("0.001\n10\n");
  s.option = 8;
  sfspltstyle(s);
  EXPECT_EQ(s.xmajor, 10.0f);
  // Used for both prompts: the second still shows 40, which proves that the refused 0.001 was not
  // stored in between.
  std::string ask = change("change x axis major tics from: ", "   40.");
  EXPECT_EQ(feed.out.str(),
            ask + "\n" + I13 + "That interval gives too many ticks for this axis: enter a larger one.\n" + ask);
}

TEST(SfspltstyleTest, AnIntervalForAnAxisWithoutLimitsIsTakenAsTyped) {
  // the z axis of a screen that does not draw it keeps the reset limits
  // (99999 above -99999), or the upper one rounded by the ticks; its
  // interval is stored at the first answer
  for (float zmax : {-99999.0f, -99998.5f}) {
    SCOPED_TRACE(zmax);
    PlotStyle s = drawn();
    // Either upper limit lies far below the lower one, giving a span of about -200000, so there is
    // no tick count to hold the interval against. The feed has one answer only, and a second
    // prompt would show up in the output comparison.
    s.zmin = 99999.0f, s.zmax = zmax;
    ConsoleFeed feed("5\n");
    s.option = 12;
    sfspltstyle(s);
    EXPECT_EQ(s.zmajor, 5.0f);
    EXPECT_EQ(feed.out.str(), change("change z axis major tics from: ", "   10."));
  }
}

TEST(SfspltstyleTest, ResetGivesTheStartValuesAndKeepsTheTicks) {
  PlotStyle s = drawn();
  // Values that differ from the start values, so that each check below fails if the reset skips
  // its field. The exception is spare1, which has to survive as 6.
  s.device = "psc", s.colors = {3, 4, 5}, s.widths = {7, 8}, s.bgflag = 1, s.bgred = 0, s.textcolor = 2;
  s.framecolor = 2, s.symbol = 1, s.symbolcolor = 1, s.spare1 = 6, s.spare2 = 20;
  // The reset asks nothing, so there is no answer to supply.
  ConsoleFeed feed("");
  s.option = 99;
  sfspltstyle(s);
  EXPECT_EQ(feed.out.str(), "");
  EXPECT_EQ(s.device, "xwin");
  EXPECT_EQ(s.option, 99);
  EXPECT_EQ(s.spare1, 6);
  // 765 is reached with components up to 255 only when all three are 255, which is white.
  EXPECT_EQ(s.bgred + s.bggreen + s.bgblue, 3 * 255);
  EXPECT_EQ(s.bgflag, 0);
  EXPECT_EQ(s.widths, (std::array<int, 2>{1, 2}));
  EXPECT_EQ(s.colors, (std::array<int, 3>{15, 1, 9}));
  EXPECT_EQ(s.textcolor, 15);
  EXPECT_EQ(s.framecolor, 15);
  EXPECT_EQ(s.symbol, 20);
  EXPECT_EQ(s.symbolcolor, 9);
  // Upper limits start below lower ones on all three axes, the state that the test of an axis
  // without limits builds by hand for z.
  EXPECT_EQ(s.xmax, -99999.0f);
  EXPECT_EQ(s.xmin, 99999.0f);
  EXPECT_EQ(s.ymax, -99999.0f);
  EXPECT_EQ(s.ymin, 99999.0f);
  EXPECT_EQ(s.zmax, -99999.0f);
  EXPECT_EQ(s.zmin, 99999.0f);
  // ticks as the screen left them
  EXPECT_EQ(s.xmajor, 40.0f);
  EXPECT_EQ(s.yminor, 4);
}

TEST(SfspltstyleTest, OtherOptionNumbersDoNothing) {
  // 0 and 22 lie just outside the prompting options 1 to 21, and 98 just below the reset's 99.
  for (int option : {0, 22, 98}) {
    PlotStyle s = drawn();
    // An answer is waiting, so an option that wrongly read one as the line colour would turn
    // colors[0] from its reset value 15 into 5.
    ConsoleFeed feed("5\n");
    s.option = option;
    sfspltstyle(s);
    EXPECT_EQ(feed.out.str(), "");
    EXPECT_EQ(s.colors[0], 15);
  }
}

}  // namespace
