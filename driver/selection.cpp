#include "driver/selection.h"

#include <cstdio>
#include <vector>

#include "driver/batch.h"
#include "driver/options.h"
#include "driver/prepare.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/censor.h"
#include "series/savcen.h"

namespace {

const std::vector<std::string>& menu_lines() {
  static const std::vector<std::string> lines = {
      "Series processing options (/ to exit):",
      marked("All series processed as read in", "<1>", 45),
      marked("Keep series with MINIMUM SEGMENT length", "2", 46),
      marked("Keep series BEFORE a MAXIMUM start year", "3", 46),
      marked("Keep series AFTER a MINIMUM start year", "4", 46),
      marked("Truncate BEFORE a MINIMUM start year", "5", 46),
      marked("Truncate AFTER a MAXIMUM end year", "6", 46),
      marked("Keep series over a COMMON PERIOD only", "7", 46),
  };
  return lines;
}

void selection_menu(RunState& run) {
  for (;;) {
    char c = text_question(menu_lines())[0];
    if (c == ' ') c = '1';
    if (c >= '1' && c <= '7') {
      run.cencode = c;
      return;
    }
  }
}

// One whole number, asked again until it is one.
int ask_value(const char* question) {
  int v = 0;
  do ask(question);
  while (!read_ints({&v, 1}));
  return v;
}

// Both years of the common period; a period that ends before it starts is
// asked again from its start.
void ask_period(RunState& run) {
  for (;;) {
    run.comstart = 0;
    run.comend = 0;
    ask("Enter the common start year");
    if (!read_ints({&run.comstart, 1})) continue;
    prompt("Enter the common end year");
    if (!read_ints({&run.comend, 1})) continue;
    if (run.comend >= run.comstart) return;
    say_empty();
    say(" The common end year is before the start year. Try again.");
  }
}

// True when the selection kept series; otherwise the warning and the pause,
// and the caller shows the menu again.
bool found(int kept, const std::string& which) {
  if (kept > 0) return true;
  say_empty();
  say(" *** Warning: No series were found " + which);
  say("     Try again or quit the program.");
  say_empty();
  pause("Hit Return to continue");
  return false;
}

// The choices that take one value: the prompt, the warning when nothing is
// kept (choices 2 to 4) and the log line.
struct ValueChoice {
  char code;
  const char* question;
  const char* none;
  const char* logline;
};

const ValueChoice VALUE_CHOICES[] = {
    {'2', "Enter the MINIMUM segment length", "with a MINIMUM segment length of ",
     " DATA ARE CENSORED BY MINIMUM SEGMENT LENGTH: "},
    {'3', "Enter the MAXIMUM starting year", "that start ON or BEFORE ", " DATA ARE CENSORED BY MAXIMUM START YEAR: "},
    {'4', "Enter the MINIMUM start year", "that start ON or AFTER ", " DATA ARE CENSORED BY MINIMUM START YEAR: "},
    {'5', "Truncate series BEFORE a MINIMUM start year", "that end ON or AFTER ",
     " DATA ARE TRUNCATED BEFORE MINIMUM START YEAR: "},
    {'6', "Truncate series AFTER a MAXIMUM end year", "that start ON or BEFORE ",
     " DATA ARE TRUNCATED AFTER MAXIMUM END YEAR: "},
};

// The number of series the choice keeps (0: the store is unchanged).
int apply_value(char code, int v, SeriesSet& s) {
  switch (code) {
    case '2': return cenbyseg(v, s);
    case '3': return cenbyify(v, s);
    case '4': return cenayify(v, s);
    case '5': return truncate_before(s, v);
    case '6': return truncate_after(s, v);
  }
  return s.NS;
}

bool value_choice(RunState& run, SeriesSet& s, const ValueChoice& c) {
  run.selvalue = ask_value(c.question);
  if (!found(apply_value(c.code, run.selvalue, s), c.none + fmt_i(run.selvalue, 5))) return false;
  log_after_empty(run, c.logline + fmt_i(run.selvalue, 5));
  return true;
}

bool period_choice(RunState& run, SeriesSet& s) {
  ask_period(run);
  const std::string years = fmt_i(run.comstart, 5) + fmt_i(run.comend, 6);
  if (!found(cenbycom(run.comstart, run.comend, s), "that cover the COMMON PERIOD " + years)) return false;
  log_after_empty(run, " DATA ARE CENSORED BY COMMON START AND END YEARS: " + years);
  return true;
}

// Runs the kept choice on the store and writes the censored-data file.
// False when the choice kept no series (the store is then unchanged).
bool run_choice(RunState& run, SeriesSet& s) {
  if (run.cencode == '1') return true;
  if (run.cencode == '7') {
    if (!period_choice(run, s)) return false;
  } else {
    for (const ValueChoice& c : VALUE_CHOICES)
      if (c.code == run.cencode && !value_choice(run, s, c)) return false;
  }
  run.IFY = s.yeartable(s.NS + 1, 1);
  run.ILY = s.yeartable(s.NS + 1, 2);
  run.NYR = run.ILY - run.IFY + 1;
  if (run.cencode == '5' || run.cencode == '6') s.yeartable(s.NS + 1, 3) = run.NYR;
  if (run.cencode == '7')
    savcen(run.cencode, run.comstart, run.comend, s, run.dataname);
  else
    savcen(run.cencode, run.selvalue, 0, s, run.dataname);
  return true;
}

// The store as every engine pass will start from it.
void save_widths(Storage& storage) {
  const SeriesSet& s = storage.store;
  for (int i = 1; i <= s.NS; ++i) {
    Vec<float> from = s.ringwidths.col(i), to = storage.savedwidths.col(i);
    for (int j = 1, n = s.yeartable(i, 2) - s.yeartable(i, 1) + 1; j <= n; ++j) to(j) = from(j);
  }
}

// A truncation that leaves a series too short to detrend ends the run as a
// failure (status 1: the data set was not processed); the series cut before
// it are not restored.
[[noreturn]] void too_short(const SeriesSet& s, int i, const char* which, int Y, int count) {
  say_empty();
  say(" Series  " + fmt_a(s.seriesid(i), 8) + which + fmt_i(Y, 4) + " only leaves " + fmt_i(count, 4) +
      "  values for analysis.");
  say_empty();
  say(" Please evaluate your truncation choice and see if it is");
  say(" appropriate for your data. You might want to consider deleting");
  say(" these series from further analysis if you want to truncate.");
  console_flush();
  std::fputs(" Review your truncation choice!\n", stderr);
  end_run(1);
}

// Cuts every series that starts before Y (`before`) or ends after it to Y.
// A year beyond every series' years on the side that is kept would leave
// nothing: the store stays as it is and 0 is returned. Only years within
// the series' own span reach the arithmetic, so no count can overflow.
int truncate(SeriesSet& s, int Y, bool before) {
  bool keeps = false;
  for (int i = 1; i <= s.NS; ++i) keeps = keeps || (before ? s.yeartable(i, 2) >= Y : s.yeartable(i, 1) <= Y);
  if (!keeps) return 0;
  for (int i = 1; i <= s.NS; ++i) {
    const int f = s.yeartable(i, 1), l = s.yeartable(i, 2);
    if (before ? f >= Y : l <= Y) continue;
    const int first = before ? Y : f, last = before ? l : Y;
    const int count = last - first + 1;
    s.yeartable(i, 1) = first;
    s.yeartable(i, 2) = last;
    s.yeartable(i, 3) = count;
    s.yeartable(s.NS + 1, before ? 1 : 2) = Y;
    if (count < 20) too_short(s, i, before ? "  truncation before " : "  truncation after ", Y, count);
    // The values of the years kept move to the first rows.
    Vec<float> col = s.ringwidths.col(i);
    for (int j = 1; j <= count; ++j) col(j) = col(j + first - f);
    for (int j = count + 1; j <= l - f + 1; ++j) col(j) = MISSING;
  }
  return s.NS;
}

}  // namespace

void select_series(Storage& storage, RunState& run) {
  bool menu = run.datasetno == 1;
  for (;;) {
    if (menu) selection_menu(run);
    if (run_choice(run, storage.store)) break;
    menu = true;
  }
  save_widths(storage);
  if (run.cencode != '1') segment_statistics(storage, run, "Censored Data Set", "CENSORED DATA SET");
}

int truncate_before(SeriesSet& s, int Y) { return truncate(s, Y, true); }

int truncate_after(SeriesSet& s, int Y) { return truncate(s, Y, false); }
