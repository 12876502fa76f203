#include "series/formathelp.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"

namespace {

const char* const UND_SO = "und so veite, und so veite, ... ";

// Screen lines are written with one blank before their text; "" is an
// empty line.
void screen(std::initializer_list<const char*> lines) {
  for (const char* line : lines) {
    // The first character is tested, not the pointer, so an empty text gives the empty line and a
    // null entry must not be passed.
    if (*line)
      say(std::string(" ") + line);
    else
      say_empty();
  }
}

// The rows for 2000 and 1790 show how a series ends: HBM01A has 178, 62 and 236 for 2000 to 2002,
// then -9999 in place of a value.
void screen_decade() {
  screen({"", " rrw - decade format", "", " Example:", "",
          "HBM01A  1940   176   198   164   188   214   148   188    66   150    88",
          "HBM01A  1950    94   156    96     2   232   150   208    84   216   136",
          "HBM01A  1960   150   386   126    96    86   204   132   314   112   106",
          "HBM01A  1970   206    66   180   190    82   100   110   154    76   238",
          "HBM01A  1980   138   206    90   218   144   150   198   176    36   158",
          "HBM01A  1990   118   116    78   116   198   108   320   108   116   198",
          "HBM01A  2000   178    62   236 -9999",
          "HBM01B  1740   220   248   272   110    58    46    50    92   104    32",
          "HBM01B  1750   198   282   200   128   144   132   190   152   146   206",
          "HBM01B  1760   192   130    70   188   154   174     0   180   112   188",
          "HBM01B  1770   208   398   164   252   182   298     0   192    56    58",
          "HBM01B  1780    20    64   230    42    24    74    14    52    92   220",
          "HBM01B  1790   156 -9999", UND_SO});
  pause("<Hit Return to continue>");
}

void screen_index() {
  const std::string title = "tst1a.raw -- no data title --                             ";
  const char* const nth[3] = {"1st", "2nd", "3rd"};
  // Values and counts stand in fixed columns of 4 and 3 characters after the identifier and year,
  // so they may touch: "505 329990  0" is 505 with 32, then 9990 with 0. Spacing inside these
  // texts must not be tidied.
  const char* const raw[6] = {
      "tst1a.1950 356 38 439 38 276 38 132 38 424 38 423 38 258 38 295 38 379 38 382 38  raw",
      "tst1a.1960 274 38 396 38 330 38 285 38 324 38 348 38 299 38 361 38 261 38 316 38  raw",
      "tst1a.1970 372 38 211 37 418 37 271 37 417 37 398 37 299 37 296 36 205 36 261 36  raw",
      "tst1a.1980 344 36 349 36 327 36 367 36 418 36 412 36 463 36 448 36 391 36 530 35  raw",
      "tst1a.1990 486 35 507 33 365 33 468 33 387 33 190 33 536 32 533 32 483 32 536 32  raw",
      "tst1a.2000 507 32 295 32 505 329990  09990  09990  09990  09990  09990  09990  0  raw"};
  const char* const std_[6] = {
      "tst1a.19501120 381264 38 903 38 306 381269 381307 38 806 38 812 381183 381229 38  std",
      "tst1a.1960 847 381261 381108 38 930 381109 381172 38 879 381125 38 902 38 939 38  std",
      "tst1a.19701200 38 593 371472 37 923 371318 371226 37 946 371002 36 645 36 787 36  std",
      "tst1a.19801042 361095 361140 361306 361231 361252 361461 361422 361213 361831 35  std",
      "tst1a.19901540 351597 331296 331498 331295 33 710 331770 321642 321462 321682 32  std",
      "tst1a.20001606 32 970 321608 329990  09990  09990  09990  09990  09990  09990  0  std"};
  screen({"", " chronology - index format", "", " Example:", ""});
  for (const char* tag : {"raw", "std"}) {
    for (const char* n : nth) say(" " + title + n + " itrdb line missing  " + tag);
    // Both tables need the same number of rows: only then do they have one type, and the
    // conditional yields an array the loop can run over. The tag is made a string so that its text
    // is compared and not its address.
    for (const char* line : std::string(tag) == "raw" ? raw : std_) say(std::string(" ") + line);
  }
  screen({UND_SO});
  pause("<Hit Return to continue>");
}

// The order is what rd1col expects: identifier, first year, then one value a line, so 0.1 belongs
// to 1771 and 0.2 to 1772. The next identifier ends the series.
void screen_single() {
  screen({"", " Single Column", "", " Example:", "", "abscdef", "1771", "0.1", "0.2", "0.3", "...", "..",
          "bbscdef", "1772", "0.2", "0.2", "0.4", "0.5", "0.6", "...", "..", "cbscdef", "1773", "0.3", "0.2",
          "0.5", "0.6", "...", "..", UND_SO});
  pause("<Hit Return to continue>");
}

// The two pages show similar tables with different sentinels. The 6 columns are the year and five
// series, the same count that rdmcol asks for.
void screen_columns() {
  screen({"", " Multiple Columns", " This format requires you to provide the total number ",
          " of columns in your file (e.g., 6 in the examples below)",
          " along with the sentinel value or character string used ",
          " as a spacer to keep the rows correctly aligned by year. ", "", " Example 1:  Sentinel = ******* ", "",
          " YEAR   HKTC01A  HKTC01B  HKTC01C  HKTC01D  HKTC25A ",
          " 1944  *******  *******   3.2260   6.0800  *******   ",
          " 1945   2.0860   3.2820   1.8860   2.8020  *******   ",
          " 1946   6.0860   6.0120   4.8920   6.6880  *******   ",
          " 1947   2.7720   3.1300   3.6180   5.1740  *******   ",
          " 1948   5.7480   3.5940   4.2900   4.2400  *******   ",
          " 1949   5.2300   2.1320   6.0520   5.4160  *******   ",
          " 1950   5.0280   4.2560   5.3640   4.2280  *******   ",
          " 1951  10.6580   6.7120   9.3440   7.4140  *******   ",
          " 1952   6.5420   5.0500   4.7300   4.4300  *******   ",
          " 1953   0.9300   0.8760   0.5200   0.5780   1.0140  ",
          " 1954   0.7320   0.4080  *******   0.4940   0.3020  ",
          " 1955   1.4780   0.7380  *******   2.0320   0.7840  ",
          " 1956   1.5100   1.4740  *******   0.9880   0.9040  ",
          " 1957   0.5700   0.9640  *******   2.0440   0.9040  ",
          " ....   ......  .......  .......  .......  .......  ", UND_SO});
  pause(" <Hit Return to continue>");
  screen({"", " Example 2:  Sentinel = -9.9 ", "", "  year   HKTC01A  HKTC01B  HKTC01C  HKTC01D  HKTC25A ",
          "  1941  -9.9     -9.9      2.8200   3.3580  -9.9  ", "  1942  -9.9     -9.9      2.0740   2.1740  -9.9  ",
          "  1943  -9.9     -9.9      1.9020   1.7040  -9.9  ", "  1944  -9.9     -9.9      3.2260   6.0800  -9.9  ",
          "  1945   2.0860   3.2820   1.8860   2.8020  -9.9  ", "  1946   6.0860   6.0120   4.8920   6.6880  -9.9  ",
          "  1947   2.7720   3.1300   3.6180   5.1740  -9.9  ", "  1948   5.7480   3.5940   4.2900   4.2400  -9.9  ",
          "  1949   5.2300   2.1320   6.0520   5.4160  -9.9  ", "  1950   5.0280   4.2560   5.3640   4.2280  -9.9  ",
          "  1951  10.6580   6.7120   9.3440   7.4140  -9.9  ", "  1952   6.5420   5.0500   4.7300   4.4300  -9.9  ",
          "  1953   2.5240   1.2340   4.4140   6.6740  -9.9  ", " ....   ......  .......  .......  .......  .....   ",
          UND_SO});
  pause("<Hit Return to continue>");
}

// Only prints; dathlp reads the answer and decides, so a new entry here needs a branch there as
// well.
void help_menu() {
  say_empty();
  say(" _____   Input Format Help Menu    _____");
  say(" Raw ring-widths (mm-decade)          [1] ");
  say(" Chronologies (index-decade)          [2] ");
  say(" Single Column                        [3]");
  say(" Multiple Columns                     [4]");
  say(" Enter zero when finished             [0]");
  say(" Enter H for further help");
  say(" ________________________________________");
  say_text(" Enter a value between  [0-4]       : ");
}

// The five leading blanks match what show_line puts before the text: a blank, three places for the
// line number and a blank. Nine dots then bring the 1 over column 10.
const std::string RULER1 =
    "     .........1.........2.........3.........4.........5.........6.........7.........8.........9.........10";
const std::string RULER2 =
    "     .........1.........2.........3.........4........5.........6.........7.........8.........9.........10";

// A line as the preview shows it: its line number and 100 characters, tabs
// as blanks.
void show_line(int count, std::string line) {
  line.resize(100, ' ');
  std::replace(line.begin(), line.end(), '\t', ' ');
  say(' ' + fmt_i(count, 3) + " " + line);
}

void snoop_end(TextFile* unit, int count) {
  line_back(unit, 0);
  say_empty();
  say(" end-of-snoop: " + fmt_i(count, 5) + " lines read");
}

// One pass over the file. True when the user asked to return at a pause.
bool snoop_pass(TextFile* unit, int& count) {
  std::string last[5];  // the last five lines, for a read to the end
  bool to_end = false;
  std::string line;
  count = 0;
  while (read_line(unit, line, 100)) {
    last[count % 5] = line;
    ++count;
    if (to_end) continue;
    show_line(count, line);
    if (count % 5 != 0) continue;
    say_empty();
    say_text(" more <ret>, read to end <e>, return to main program <m> ");
    std::string answer = read_answer();
    char c = answer.empty() ? ' ' : answer[0];
    if (c == 'e' || c == 'E') {
      to_end = true;
    } else if (c == 'm' || c == 'M') {
      snoop_end(unit, count);
      return true;
    } else {
      say(RULER2);
    }
  }
  if (to_end) {
    say_empty();
    say(" last 5 lines in file (first 80 characters):");
    say(RULER2);
    for (int k = std::max(1, count - 4); k <= count; ++k) show_line(k, last[(k - 1) % 5]);
  }
  return false;
}

}  // namespace

void snoop(TextFile* unit) {
  line_back(unit, 0);
  say_empty();
  say(" snooping in the data file (first 100 characters/line):");
  say(RULER1);
  for (;;) {
    int count = 0;
    if (snoop_pass(unit, count)) return;
    snoop_end(unit, count);
    say_empty();
    say_text(" more <ret> or return to main program <m> ");
    std::string answer = read_answer();
    if (!answer.empty() && (answer[0] == 'm' || answer[0] == 'M')) return;
  }
}

void dathlp(TextFile* unit) {
  say_empty();
  say(" Select a file type to see an example.");
  for (;;) {
    help_menu();
    std::string answer = read_answer();
    char c = answer.empty() ? ' ' : answer[0];
    if (c == ' ' || c == '0') return;
    if (c < '0' || c > '9') {
      snoop(unit);
    } else if (c == '1') {
      screen_decade();
    } else if (c == '2') {
      screen_index();
    } else if (c == '3') {
      screen_single();
    } else if (c == '4') {
      screen_columns();
    } else {
      say_empty();
      say(" You must enter a value between 0 and 4");
      say_empty();
    }
  }
}
