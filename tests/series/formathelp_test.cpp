// The format help menu and the preview of a data file: the console texts
// are the help's own, line numbers and counts worked out from the files.
#include "series/formathelp.h"

#include <gtest/gtest.h>

#include "platform/fields.h"
#include "tests/series/console_file.h"

namespace {

// Plays typed answers to the preview and to the help menu and compares all that they print. The
// expected screens are put together from the constants and small functions here, so a case reads
// as the sequence of blocks a user would see. The answers must match the questions in number and
// order, since each pause takes a line of input. The preview is also checked for where it leaves
// the file.
const std::string RULER1 =
    "     .........1.........2.........3.........4.........5.........6.........7.........8.........9.........10\n";
// Not a copy of RULER1: there are eight dots, not nine, between 4 and 5. The texts are compared
// character by character, so the two cannot be merged. This one follows the pauses, the other
// belongs to the heading.
const std::string RULER2 =
    "     .........1.........2.........3.........4........5.........6.........7.........8.........9.........10\n";
// Printed once per call of the preview; a pass started over from the closing question does not
// show it again.
const std::string HEADING = "\n snooping in the data file (first 100 characters/line):\n" + RULER1;
// Has no line end, because the answer is typed behind it. The answer is not in the captured text,
// so the next block follows directly.
const std::string MORE = "\n more <ret>, read to end <e>, return to main program <m> ";
const std::string CLOSING = " more <ret> or return to main program <m> ";

struct Help : ConsoleFile {
  Help(const std::string& text, const std::string& answers) : ConsoleFile(answers) { open_text(text); }
  // The file is at its start: its first line comes next.
  std::string next_line() {
    std::string line;
    read_line(unit, line);
    return line;
  }
};

std::string twelve_lines() {
  std::string text;
  for (int k = 1; k <= 12; ++k) text += "line " + std::to_string(k) + (k == 7 ? "\twith a tab" : "") + "\n";
  return text;
}

std::string shown(int k) {
  std::string line = "line " + std::to_string(k) + (k == 7 ? " with a tab" : "");
  line.resize(100, ' ');
  return ' ' + fmt_i(k, 3) + " " + line + "\n";
}

// Both ends are included, so 8 to 12 gives the last five lines.
std::string shown_lines(int from, int to) {
  std::string s;
  for (int k = from; k <= to; ++k) s += shown(k);
  return s;
}

std::string end_of_snoop(int count) { return "\n end-of-snoop: " + fmt_i(count, 5) + " lines read\n"; }

TEST(Snoop, Previews) {
  struct Case {
    const char* name;
    const char* answers;
    std::string expected;
  };
  const Case cases[] = {
      {"the return key at each pause", "\n\nm\n",
       HEADING + shown_lines(1, 5) + MORE + RULER2 + shown_lines(6, 10) + MORE + RULER2 + shown_lines(11, 12) +
           end_of_snoop(12) + "\n" + CLOSING},
      {"read to the end at the first pause", "e\nm\n",
       HEADING + shown_lines(1, 5) + MORE + "\n last 5 lines in file (first 80 characters):\n" + RULER2 +
           shown_lines(8, 12) + end_of_snoop(12) + "\n" + CLOSING},
      {"back to the help at the first pause", "m\n", HEADING + shown_lines(1, 5) + MORE + end_of_snoop(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Help h(twelve_lines(), c.answers);
    // The preview starts at the first line wherever the file stands.
    h.next_line();
    snoop(h.unit);
    EXPECT_EQ(h.out.str(), c.expected);
    // The file must be back at its first line, whichever way the preview was left, even in the
    // case that stops after five lines.
    EXPECT_EQ(h.next_line(), "line 1");
  }
  // "Anything else" at the closing question starts over without the heading.
  Help h("a\nb\n", "x\nm\n");
  // The file has two lines, fewer than a block, so there is no pause and the first answer already
  // goes to the closing question.
  snoop(h.unit);
  // The text of one pass, each letter followed by 99 blanks to make 100 characters. It is expected
  // twice behind a single heading.
  const std::string pass =
      "   1 a" + std::string(99, ' ') + "\n   2 b" + std::string(99, ' ') + "\n" + end_of_snoop(2) + "\n" + CLOSING;
  EXPECT_EQ(h.out.str(), HEADING + pass + pass);
}

const std::string HELP_MENU =
    "\n _____   Input Format Help Menu    _____\n"
    " Raw ring-widths (mm-decade)          [1] \n"
    " Chronologies (index-decade)          [2] \n"
    " Single Column                        [3]\n"
    " Multiple Columns                     [4]\n"
    " Enter zero when finished             [0]\n"
    " Enter H for further help\n"
    " ________________________________________\n"
    " Enter a value between  [0-4]       : ";
// Shown on entry only. When the menu returns after a wrong answer or a preview, it comes without
// this line.
const std::string SELECT = "\n Select a file type to see an example.\n";

TEST(Dathlp, MenuAnswers) {
  struct Case {
    const char* name;
    const char* answers;
    std::string expected;
  };
  // In the last case m answers the preview's closing question, as one line causes no pause. That
  // leads back to the menu, where a line of one blank leaves just as an empty one does.
  const Case cases[] = {
      {"an empty answer leaves", "\n", SELECT + HELP_MENU},
      {"0 leaves", "0\n", SELECT + HELP_MENU},
      {"9 is no format", "9\n\n",
       SELECT + HELP_MENU + "\n You must enter a value between 0 and 4\n\n" + HELP_MENU},
      {"H opens the preview", "H\nm\n \n",
       SELECT + HELP_MENU + HEADING + "   1 x" + std::string(99, ' ') + "\n" + end_of_snoop(1) + "\n" + CLOSING +
           HELP_MENU},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Help h("x\n", c.answers);
    dathlp(h.unit);
    EXPECT_EQ(h.out.str(), c.expected);
  }
}

TEST(Dathlp, ExampleScreens) {
  // Screen 1 in full; the others by their first, last and pause lines.
  Help h("x\n", "1\n\n2\n\n4\n\n\n0\n");
  dathlp(h.unit);
  const std::string out = h.out.str();
  const std::string screen1 =
      "\n  rrw - decade format\n\n  Example:\n\n"
      " HBM01A  1940   176   198   164   188   214   148   188    66   150    88\n"
      " HBM01A  1950    94   156    96     2   232   150   208    84   216   136\n"
      " HBM01A  1960   150   386   126    96    86   204   132   314   112   106\n"
      " HBM01A  1970   206    66   180   190    82   100   110   154    76   238\n"
      " HBM01A  1980   138   206    90   218   144   150   198   176    36   158\n"
      " HBM01A  1990   118   116    78   116   198   108   320   108   116   198\n"
      " HBM01A  2000   178    62   236 -9999\n"
      " HBM01B  1740   220   248   272   110    58    46    50    92   104    32\n"
      " HBM01B  1750   198   282   200   128   144   132   190   152   146   206\n"
      " HBM01B  1760   192   130    70   188   154   174     0   180   112   188\n"
      " HBM01B  1770   208   398   164   252   182   298     0   192    56    58\n"
      " HBM01B  1780    20    64   230    42    24    74    14    52    92   220\n"
      " HBM01B  1790   156 -9999\n"
      " und so veite, und so veite, ... \n"
      " <Hit Return to continue>\n";
  // Compares just the beginning of the output, up to the end of the first screen.
  EXPECT_EQ(out.substr(0, (SELECT + HELP_MENU + screen1).size()), SELECT + HELP_MENU + screen1);
  // Listed in the order of display, since the search below does not go back.
  const char* const pieces[] = {
      "\n  chronology - index format\n\n  Example:\n\n"
      " tst1a.raw -- no data title --                             1st itrdb line missing  raw\n",
      " tst1a.raw -- no data title --                             3rd itrdb line missing  std\n"
      " tst1a.19501120 381264 38 903 38 306 381269 381307 38 806 38 812 381183 381229 38  std\n",
      " tst1a.20001606 32 970 321608 329990  09990  09990  09990  09990  09990  09990  0  std\n"
      " und so veite, und so veite, ... \n <Hit Return to continue>\n",
      "\n  Multiple Columns\n  This format requires you to provide the total number \n",
      "  .......  .......  \n und so veite, und so veite, ... \n  <Hit Return to continue>\n"
      "\n  Example 2:  Sentinel = -9.9 \n\n   year   HKTC01A  HKTC01B  HKTC01C  HKTC01D  HKTC25A \n",
      "   1953   2.5240   1.2340   4.4140   6.6740  -9.9  \n"
      "  ....   ......  .......  .......  .......  .....   \n"
      " und so veite, und so veite, ... \n <Hit Return to continue>\n",
  };
  std::size_t at = 0;
  for (const char* piece : pieces) {
    std::size_t found = out.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    // The next search starts where this piece was found, so a piece that appears only earlier in
    // the output counts as missing.
    at = found;
  }
  // The output must end with the menu, shown once more before the 0 is read.
  EXPECT_EQ(out.substr(out.size() - HELP_MENU.size()), HELP_MENU);
}

}  // namespace
