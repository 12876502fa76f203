#include "series/loaddat.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "series/columns.h"
#include "series/formathelp.h"
#include "series/texthelpers.h"
#include "series/trrw.h"

namespace {

const std::string B18(18, ' ');
const std::string UNDERSCORES(29, '_');
const std::string CONTINUE = "            Hit RETURN to Continue";

void show_menu() {
  say_empty();
  say(B18 + "__ Input Data Format Menu __");
  say(B18 + UNDERSCORES);
  say_empty();
  say(B18 + "Raw ring-widths (Decade) <[1]>");
  say(B18 + "Chronologies (Index)      [2]");
  say(B18 + "Single Column             [3]");
  say(B18 + "Multiple Columns          [4]");
  say(B18 + "Enter zer0 for HELP       [0]");
  say(B18 + std::string(29, ' '));
  say(B18 + "Hit <RET> for optn 1 LTRR RWL");
  say(B18 + UNDERSCORES);
  ask("Enter a value [0-4], <RET> for [1], or [Q]uit", 50);
}

// The menu until its answer is a digit or empty; "Q" ends the run. Only the
// first character of the answer counts.
void input_format_menu(int& inputfmt) {
  for (;;) {
    show_menu();
    std::string answer = read_answer();
    char c = answer.empty() ? ' ' : answer[0];
    if (c == ' ') {
      inputfmt = 1;
      return;
    }
    if (c >= '0' && c <= '9') {
      inputfmt = c - '0';
      return;
    }
    if (c == 'Q' || c == 'q') end_run(0);
  }
}

// Asks how many header lines the column formats skip, and skips them.
// False when the file ends first.
bool skip_header_lines(TextFile* unit) {
  int count = 0;
  for (;;) {
    say_empty();
    say(" Enter number of file header lines to skip");
    say(" before reading data or columns. If none then");
    prompt("enter a zer[0] for none", 50);
    if (read_ints(std::span<int>(&count, 1)) && count >= 0) break;
  }
  std::string line;
  for (int k = 0; k < count; ++k)
    if (!read_line(unit, line)) return false;
  return true;
}

void read_succeeded() {
  say_empty();
  say(" Input data read successfully");
}

void read_failed() {
  say_empty();
  say(" Input data not read in successfully");
  pause(CONTINUE);
}

void fatal_read_warning() {
  say_empty();
  say(" WARNING: Fatal error reading data from input file.");
  say("          Suggest checking file format and/or file type");
  say("          Unix/Dos/Mac?");
  pause("Hit Return to Continue");
}

// A decadal ring-width file without header lines still names its title
// lines, so that every output file carries three of them.
void missing_titles(SeriesSet& s) {
  const char* const texts[3] = {"1st itrdb line missing", "2nd itrdb line missing", "3rd itrdb line missing"};
  for (int k = 1; k <= 3 && k <= s.titles.n; ++k) {
    std::string& t = s.titles(k);
    t.resize(100, ' ');
    if (t.compare(0, 6, "      ") != 0) continue;
    blank(t);
    t.replace(0, 22, texts[k - 1]);
    t.replace(58, 22, texts[k - 1]);
  }
}

// The limits of the store a decadal read can reach.
enum StoreLimit {
  LIMIT_YEARS,   // the data set's span: the store's rows
  LIMIT_SERIES,  // the series: one column fewer than the store's (the totals row)
  LIMIT_VALUES,  // the values of one series: the store's rows
};

// Names the limit that made a read fail, so that the fatal-read warning
// after it does not send the user looking for a broken file.
void limit_reached(const SeriesSet& s, StoreLimit limit) {
  const std::string rows = std::to_string(s.ringwidths.rows);
  say_empty();
  if (limit == LIMIT_YEARS) say(" This data set spans more than " + rows + " years, the most the program holds.");
  if (limit == LIMIT_SERIES)
    say(" This data set holds more than " + std::to_string(s.ringwidths.cols - 1) +
        " series, the most the program holds.");
  if (limit == LIMIT_VALUES)
    say(" A series of this data set holds more than " + rows + " values, the most the program holds.");
}

// Reads every series of a decadal file. False on a failed read: a call
// without values before the end of the file, or a series beyond the limits
// of the store, which the console is told. The store then holds the series
// read completely.
bool read_decadal(SeriesSet& s, TextFile* unit, bool index) {
  const int maxyears = s.ringwidths.rows, maxseries = s.ringwidths.cols;
  // Work arrays for one series, allocated once for the run.
  static std::vector<float> values;
  static std::vector<int> depth;
  values.resize(static_cast<std::size_t>(maxyears));
  depth.resize(static_cast<std::size_t>(maxyears));
  TrrwArgs a;
  a.in = unit;
  a.values = Vec<float>{values.data(), maxyears};
  a.depth = Vec<int>{depth.data(), maxyears};
  a.titles = s.titles;
  a.capacity = maxyears;
  YearSpan span;
  for (int NS = 1;; ++NS) {
    trrw(a, index ? "ir" : "mr");
    if (!index) missing_titles(s);
    if (a.state == -999) {
      enter_totals(s, NS - 1, span);
      return true;
    }
    if (a.n < 1 || NS > maxseries - 1) {
      if (a.overfull)
        limit_reached(s, LIMIT_VALUES);
      else if (a.n >= 1)
        limit_reached(s, LIMIT_SERIES);
      enter_totals(s, NS - 1, span);
      return false;
    }
    for (int i = 1; i <= a.n; ++i) put_width(s, i, NS, a.values(i));
    s.seriesid(NS) = a.id;
    if (!enter_series(s, NS, a.firstyear, a.n, span)) {
      limit_reached(s, LIMIT_YEARS);
      enter_totals(s, NS - 1, span);
      return false;
    }
  }
}

}  // namespace

bool enter_series(SeriesSet& s, int k, int firstyear, int n, YearSpan& span) {
  int last = firstyear + n - 1;
  int first = firstyear <= span.first ? firstyear : span.first;
  int latest = last >= span.last ? last : span.last;
  if (static_cast<long long>(latest) - first + 1 > s.ringwidths.rows) return false;
  s.yeartable(k, 1) = firstyear;
  s.yeartable(k, 2) = last;
  s.yeartable(k, 3) = n;
  span.first = first;
  span.last = latest;
  return true;
}

void enter_totals(SeriesSet& s, int NS, const YearSpan& span) {
  s.NS = NS;
  const bool empty = span.first > span.last;
  s.yeartable(NS + 1, 1) = empty ? 0 : span.first;
  s.yeartable(NS + 1, 2) = empty ? 0 : span.last;
  s.yeartable(NS + 1, 3) = empty ? 0 : span.last - span.first + 1;
}

void loaddat(SeriesSet& s, TextFile* unit, int& loaderr, int& inputfmt, int datasetno) {
  loaderr = 0;
  bool menu = datasetno == 1;
  for (;; menu = true) {
    if (menu) input_format_menu(inputfmt);
    if (inputfmt == 3 || inputfmt == 4) {
      // The column formats have no title lines of their own.
      for (int k = 1; k <= s.titles.n; ++k) blank(s.titles(k));
      if (!skip_header_lines(unit)) {
        enter_totals(s, 0, YearSpan{});
        read_failed();
        loaderr = 1;
        return;
      }
    }
    switch (inputfmt) {
      case 0:
        dathlp(unit);
        continue;
      case 1:
      case 2:
        if (read_decadal(s, unit, inputfmt == 2)) {
          read_succeeded();
        } else {
          fatal_read_warning();
          loaderr = 1;
        }
        return;
      case 3:
      case 4:
        if (inputfmt == 3 ? rd1col(s, unit) : rdmcol(s, unit)) {
          read_succeeded();
        } else {
          read_failed();
          loaderr = 1;
        }
        return;
      default:
        pause(CONTINUE);
        continue;
    }
  }
}
