#include "driver/options.h"

#include <algorithm>
#include <array>

#include "driver/batch.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/pithy.h"
#include "series/texthelpers.h"

namespace {

// The last entry is the prompt, not a menu line. The marks start at column 45 or 46 so that the
// last digit of each code stands in column 46: "-5", "<8>" and "10" start one column earlier than
// "0" or "6".
const std::string FITMENU[] = {
    "General Curve fit options:",
    "",
    "Spline percent N filter (variable)  .le.  -10",
    marked("Friedman variable span smoother", "-5", 45),
    marked("Regional Curve Standardization (RCS)", "-2", 45),
    marked("Raw data average, followed by Opt 6", "0", 46),
    marked("Neg Expon/linear any slope", "1", 46),
    marked("Neg Expon/linear neg slope", "2", 46),
    marked("Linear regression any slope", "3", 46),
    marked("Linear regression neg slope", "4", 46),
    marked("Horizontal line through mean", "6", 46),
    marked("Age-dependent spline smoothing", "<8>", 45),
    marked("Median segment length spline", "9", 46),
    marked("Spline filter in years (fixed .ge. 10)", "10", 45),
    "Opt <8> is default, hit <RET> for it",
};

// The default named in the last line is only text. The value really used is the "7" that
// friedman_alpha passes to numbered_question, so the two must be changed together; the other menus
// with a default work the same way.
const std::string ALPHA[] = {
    "Enter the Friedman tweeter (alpha) 0-9",  "An alpha=7 is suggested to begin with.",
    "It imparts moderate flexibility to the",  "super smoother. Alpha=9 is the stiffest",
    "and alpha=0 is the most flexible curve.", "Enter your value, hit <RET> for 7",
};

const std::string SPLINESTART[] = {
    "For the age-dependent spline you must",    "enter a starting spline stiffness. For",
    "detrending individual series, an initial", "value that appears work well is 50 yrs.",
    "Enter your value, hit <RET> for 50",
};

const std::string SPLINEEND[] = {
    "The end of the age-dependent spline will",
    "increase to follow the ring widths. This",
    "may reduce the potential for end-effect",
    "bias in the final chronology, but it may",
    "also result in the loss of signal due to",
    "e.g. climate warming. You can force the",
    "spline to not increase at the end if you",
    "think you know best. Choose your poison.",
    marked("Allow the spline to incease at the end", "<0>", 45),
    marked("Force the spline to be non-increasing", "1", 46),
};

const std::string RCSSTIFFNESS[] = {
    "For using the age-dependent spline with RCS",    "enter an initial spline stiffness to smooth",
    "the mean biologically aged-aligned tree rings.", "A suggested initial value to try is 10 yrs.",
    "Enter your value, hit <RET> for 10",
};

// The regional-curve sub-menu's choices, each line from column 3.
const std::string RCSMENU[] = {
    "  -5:  friedman super smoother" "        lower alpha (0-9) gives more local fit",
    "  -4:  robust lowess smoother" "         integer percent of series length <Not Yet>",
    "  -3:  median smoothing" "               must have odd window length <full length only>",
    "  -2:  age-dependent spline smoothing",
    "   1:  neg expon curve, " "no = opt 4    f(i) = a*exp(-b*t(i)) + d    (d>0)",
    "   2:  neg expon curve, " "no = opt 5    f(i) = a*exp(-b*t(i)) + d    (d>0)",
    "   3:  neg expon curve  " "(general)     f(i) = a*exp(-b*t(i+p)) + d (any d)",
    "   4:  linear regression " "(any slope)  f(i) = +/-c*t(i) + d",
    "   5:  linear regression " "(neg slope)  f(i) = -c*t(i) + d   ",
    "   6:  horizontal line through " "mean   f(i) = mean(y(i)) = d",
    "   7:  hugershoff growth " "function     f(i) = a*t(i+p)**b * exp(-c*t(i+p)) + d",
    "   8:  general exponential (b = 1)    " "f(i) = a*t(i+p)**b * exp(-c*t(i+p)) + d",
    "  >9: cubic smoothing " "spline         fixed 50 pct variance cutoff",
    " <-9: cubic smoothing " "spline         pct n 50 pct variance cutoff",
};

const std::string MEAN[] = {
    "How to calculate the mean chronology (/ to stop):",
    marked("Non-robust arithmetic mean", " 1 ", 39),
    marked("Robust Tukey biweight mean", "<2>", 39),
    "Robust is default, hit <RET> if you want it",
};

const std::string RBARWINDOW[] = {
    "Enter running RBAR window width for variance",
    "stabilization. Must be .ge. 25 years and odd.",
    "Default window width is 51 years, 0 to skip",
};

const std::string STABILIZATION[] = {
    "Additional spline variance stabilization?",
    marked("No additional spline stabilization", " 0 ", 39),
    marked("Age-dependent spline stabilization", "<1>", 39),
    marked("Smoothing spline (percent N cutoff)", "<-9", 39),
    marked("Smoothing spline (fixed Yrs cutoff)", ">+9", 39),
};

const std::string CONVERGENCE[] = {
    "Enter the signal free convergence test",
    "based on minimizing the mean absolute",
    "differences between the current and",
    "preceeding chronologies:   ",
    "  Original Tamsel setting   1  0.0005",
    "  Current default setting  <2> 0.0001",
    "  **** Roll Your Own ****   3  X.XXXX",
};

// A message of the dialogue: an empty line, then the text after one blank.
void say_message(const std::string& line) {
  say_empty();
  say(" " + line);
}

// Asks until the number lies in 0 to 9. The answer is a whole number, kept as a float because
// alpha is a real value in the options.
void friedman_alpha(Options& opt) {
  for (;;) {
    int v = numbered_question(ALPHA, "7");
    if (v >= 0 && v <= 9) {
      opt.alpha = static_cast<float>(v);
      return;
    }
    say_message("Friedman tweeter not in admissible range");
  }
}

// The start value is taken as entered, while the end choice is repeated until it is 0 or 1.
void agespline_questions(Options& opt) {
  opt.splinestart = numbered_question(SPLINESTART, "50");
  for (;;) {
    int v = numbered_question(SPLINEEND, "0");
    if (v == 0 || v == 1) {
      opt.endflag = v;
      // The second copy outlives changes to endflag: reset_stabilization restores the user's
      // answer from it.
      opt.savedendflag = v;
      return;
    }
  }
}

// Shares splinestart with the age-dependent spline of code 8, so whichever question is asked last
// sets the stiffness for both uses.
void rcs_stiffness(Options& opt) { opt.splinestart = numbered_question(RCSSTIFFNESS, "10"); }

// Prints the menu and leaves the cursor to the caller's read. The "x" of the prompt has no test of
// its own: it works because it is not a number, which makes read_ints fail in rcs_submenu.
void show_rcs_menu() {
  say_empty();
  say(" Select RCS curve fit options:");
  say_empty();
  say_empty();
  for (const std::string& line : RCSMENU) say("  " + line);
  say_empty();
  say_text(" enter  option  (x to start over)  ==> ");
}

// The window of the lowess (-4) or the median (-3) regional curve: false
// when it is refused, and the sub-menu is shown again. The percent form
// (-100 to -1) is taken for the median only: a lowess over a negative
// fraction of the curve would be a fit of two points.
bool rcs_window(Options& opt, bool median) {
  // Cleared before the question, so a refused or unreadable answer leaves 0 and not the window of
  // an earlier choice.
  opt.rcswindow = 0;
  say_empty();
  say(median ? " Enter the median window width" : " Enter the lowess window width");
  say(median ? " fixed for all series: a positive odd integer >2" : " fixed for all series: a positive integer >2");
  say(" and less then the shortest series length, or");
  say(" percent of series length: a negative integer");
  prompt("between -1 and -100, inclusive", 45);
  int w = 0;
  if (!read_ints({&w, 1})) return false;
  const bool percent = w >= -100 && w <= -1;
  // A median window needs a middle value, hence the odd length: 7 passes for both smoothers, 8 for
  // the lowess only, and 2 for neither.
  const bool fixed = w >= 3 && (!median || w % 2 == 1);
  if (percent && !median) {
    say_message("The lowess window in percent of series length is not available yet");
    return false;
  }
  // Catches what is neither form, such as 0, 2, -101 or an even median window. No message is
  // given; the caller shows the sub-menu again.
  if (!fixed && !percent) return false;
  opt.rcswindow = w;
  return true;
}

// The regional curve chosen in the general menu: its stiffness and the
// pith offsets of the data set's series.
void regional_curve(RunState& run, Storage& storage) {
  rcs_stiffness(run.opt);
  pithy(storage.pithoffset.n, storage.pithoffset, run.pithflag, run.dataname, storage.store);
}

// Code 9: a spline as stiff as the median segment length. A length below
// 10 years would read as another curve-fit code, so it is raised to 10.
int median_spline(int medianseg) {
  // The result goes into fitopt, where 10 and above means a fixed spline of that many years. A
  // median of 84 gives code 84, but a median of 8 left as it is would select the age-dependent
  // spline.
  if (medianseg >= 10) return medianseg;
  say_message("Median segment length below 10 years: a 10-year spline is used");
  return 10;
}

// The label of the curve-fit report; empty for a code without one.
std::string fit_label(const Options& opt) {
  // The two open ranges are tested first, so the switch only sees -9 to 9. Codes that exist in the
  // regional-curve sub-menu alone, such as -3 or 7, end in the default and get an empty label.
  const int c = opt.fitopt;
  if (c <= -10) return "SPLINE PCT N FILTER (VARIABLE) .LE. -10:";
  if (c >= 10) return "SPLINE FILTER IN YEARS (FIXED) .GE. 10:";
  switch (c) {
    case -5: return "FRIEDMAN VARIABLE SPAN SMOOTHER AND ALPHA:";
    case -2: return "REGIONAL CURVE STANDARDIZATION (RCS):";
    case 0: return "NO DETRENDING (MEAN OF RAW DATA):";
    case 1: return "NEG EXPON/LINEAR ANY SLOPE:";
    case 2: return "NEG EXPON/LINEAR NEG SLOPE:";
    case 3: return "LINEAR REGRESSION ANY SLOPE:";
    case 4: return "LINEAR REGRESSION NEG SLOPE:";
    case 6: return "HORIZONTAL LINE THROUGH MEAN:";
    case 8:
      return opt.endflag == 0 ? "AGE-DEPENDENT SPLINE WITH END INCREASING ALLOWED AND START:"
                              : "AGE-DEPENDENT SPLINE WITH NO END INCREASING ALLOWED AND START:";
    default: return "";
  }
}

// The heading is logged for every code, the detail line only for a code with a label. Codes -5 and
// 8 add the value that belongs to them, alpha or the starting stiffness.
void report_fit(RunState& run) {
  const Options& opt = run.opt;
  log_after_empty(run, " CURVE FIT OPTION AT THE BEGINNING:");
  std::string label = fit_label(opt);
  if (label.empty()) return;
  std::string line = " " + label + "  OPT" + fmt_i(opt.fitopt, 5);
  if (opt.fitopt == -5) line += fmt_i(static_cast<int>(opt.alpha), 5);
  if (opt.fitopt == 8) line += fmt_i(opt.splinestart, 5) + " YEARS";
  log_line(run, line);
}

// An inadmissible mean choice ends the run as an error.
[[noreturn]] void abnormal_end(RunState& run) {
  say_message("Mean index choice not admissible");
  say_message("Abnormal termination of program Orvalo_ " + run.version);
  say_empty();
  say_text(" Hit RETURN to Quit");
  // The batch files are closed before the wait, so they are not held open while the program sits
  // at the prompt. The run then ends with status 1.
  close_batch_files(run);
  console_wait_return();
  end_run(1);
}

void mean_question(RunState& run) {
  // Only the first character counts. Indexing is possible without a length check because the
  // answer comes back filled with blanks, so an empty reply shows up as ' ' and takes the robust
  // mean.
  switch (text_question(MEAN)[0]) {
    case ' ':
    case '2': run.opt.meantype = 2; break;
    case '1': run.opt.meantype = 1; break;
    default: abnormal_end(run);
  }
}

void report_mean(RunState& run) {
  const char* label = run.opt.meantype == 1 ? " NON-ROBUST ARITHMETIC MEAN CHRONOLOGY CALCULATED:"
                                            : " TUKEY ROBUST BIWEIGHT MEAN CHRONOLOGY CALCULATED:";
  log_after_empty(run, label + std::string("  ") + fmt_i(run.opt.meantype, 5));
}

void rbar_question(Options& opt) {
  for (;;) {
    int v = numbered_question(RBARWINDOW, "51");
    // Zero has to be tested before the lower limit, or the answer that skips the stabilization
    // would be refused as too narrow. Values from 1 to 24 and negative ones are asked again.
    if (v == 0) {
      say_message("Running RBAR variance stabilization skipped");
    } else if (v < 25) {
      say_message("Running RBAR window width must be .ge. 25");
      continue;
    } else if (v % 2 == 0) {
      // A running window is centred on a year, so an even width grows by one: 50 becomes 51. The
      // limit of 25 was checked before, and adding one cannot break it.
      ++v;
      say_message("Running RBAR window width increased to make it odd: " + fmt_i(v, 5));
    }
    opt.rbarwindow = v;
    return;
  }
}

void stabilization_question(Options& opt) {
  for (;;) {
    int v = numbered_question(STABILIZATION, "1");
    // The values between the forms, 2 to 9 and -9 to -1, are asked again without a message. The
    // menu's "<-9" and ">+9" thus mean -10 and below or 10 and above.
    if (v == 0 || v == 1 || v >= 10 || v <= -10) {
      opt.stabopt = v;
      return;
    }
  }
}

void report_stabilization(RunState& run) {
  if (run.opt.stabopt == 1)
    log_after_empty(run, " ADDITIONAL SPLINE VARIANCE STABILIZATION OPTION: AGE-DEPENDENT SPLINE");
  else
    log_after_empty(run, " ADDITIONAL SPLINE VARIANCE STABILIZATION OPTION - STANDARD SPLINE: " +
                             fmt_i(run.opt.stabopt, 5));
}

void convergence_question(Options& opt) {
  for (;;) {
    switch (text_question(CONVERGENCE)[0]) {
      case '1': opt.cvthreshold = 0.0005f; return;
      case ' ':
      case '2': opt.cvthreshold = 0.0001f; return;
      // The user's own threshold is stored only when a real number could be read.
      case '3': {
        ask("Okay, enter YOUR convergence test");
        float v = 0.0f;
        if (read_reals({&v, 1})) {
          opt.cvthreshold = v;
          return;
        }
        // Leaves the switch, not the loop: after an unreadable number the whole menu is shown
        // again, as it is for an unknown choice.
        break;
      }
      default: break;
    }
  }
}

void report_convergence(RunState& run) {
  log_after_empty(run, " KESH CONVERGENCE CRITERIA USED - SHOULD BE FASTER TO CONVERGE");
  log_after_empty(run, " FOR SPLINE AND FRIEDMAN FLEXIBLE CURVE FITS A COUNT-WEIGHTED CONVERGENCE CRITERION IS USED.");
  log_line(run, " THIS SPEEDS CONVERGENCE AND REDUCES THE CHANCES OF EXCESSIVE SIGNAL FREE ITERATIONS.");
}

}  // namespace

// The codes refused here are -9 to -6, -4, -3, -1, 5 and 7. Of these, -4, -3, 5 and 7 are open to
// the regional-curve sub-menu, so the two tests must stay separate.
bool fitopt_admissible(int code) {
  return code <= -10 || code == -5 || code == -2 || (code >= 0 && code <= 4) || code == 6 || code >= 8;
}

// Codes 0, 9, -1 and -9 to -6 have no regional curve of their own (they
// would fit a spline of no stiffness): the sub-menu is shown again.
bool rcs_admissible(int code) {
  return code <= -10 || (code >= -5 && code <= -2) || (code >= 1 && code <= 8) || code >= 10;
}

std::string marked(std::string_view text, std::string_view mark, int col) {
  // The text is filled to col - 2 characters because the printed line starts with one blank. With
  // col 45 the text fills columns 2 to 44 and the mark begins in column 45.
  return fmt_a(text, col - 2) + std::string(mark);
}

std::string text_question(std::span<const std::string> lines) {
  say_empty();
  // Stops before the last entry, which is the prompt. The form k + 1 < size avoids the wrap-around
  // that size() - 1 would give for an empty span, but back() below still needs at least one line.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (lines[k].empty())
      say_empty();
    else
      say(" " + lines[k]);
  }
  prompt(lines.back());
  std::string answer = read_answer(10);
  if (answer[0] == '/') end_run(0);
  return answer;
}

int numbered_question(std::span<const std::string> lines, std::string_view dflt) {
  for (;;) {
    std::string answer = text_question(lines);
    if (answer[0] == ' ') std::copy(dflt.begin(), dflt.end(), answer.begin());
    int value = 0;
    if (menu_number(answer, value)) return value;
  }
}

bool fitmenu(RunState& run, Storage& storage, int medianseg) {
  Options& opt = run.opt;
  for (;;) {
    int code = 0;
    do code = numbered_question(FITMENU, "8");
    while (!fitopt_admissible(code));
    opt.fitopt = code;
    if (code == -2) {
      run.rcsflag = 1;
      if (run.rcsagain == 0) {
        regional_curve(run, storage);
        return true;
      }
      if (rcs_submenu(run)) return false;
      continue;  // a non-number at the sub-menu: this menu again
    }
    run.rcsflag = 0;
    run.rcsagain = 0;
    if (code == -5) friedman_alpha(opt);
    if (code == 8) agespline_questions(opt);
    if (code == 9) opt.fitopt = median_spline(medianseg);
    return true;
  }
}

bool rcs_submenu(RunState& run) {
  Options& opt = run.opt;
  for (;;) {
    show_rcs_menu();
    int code = 0;
    if (!read_ints({&code, 1})) return false;
    if (!rcs_admissible(code)) continue;
    // Stored before the follow-up questions, so it can hold a code whose window was then refused.
    // That does no harm: the next choice overwrites it, and after a false return both callers go
    // to the general menu, which sets it anew.
    opt.fitopt = code;
    switch (code) {
      case -5:
        friedman_alpha(opt);
        // For the Friedman curve the window field carries alpha as an integer, so an answer of 7
        // gives a rcswindow of 7.
        opt.rcswindow = static_cast<int>(opt.alpha);
        return true;
      case -4:
      case -3:
        // A refused window falls through to the break and the sub-menu is shown again.
        if (rcs_window(opt, code == -3)) return true;
        break;
      case -2: rcs_stiffness(opt); return true;
      default: return true;
    }
  }
}

void options_section(RunState& run) {
  Options& opt = run.opt;
  // The number of the data set decides, not the pass: when the user tries another curve fit on
  // data set 1, the questions are asked again. Each question comes before its report, so the log
  // shows the value just chosen.
  const bool first = run.datasetno == 1;
  report_fit(run);
  if (first) mean_question(run);
  report_mean(run);
  if (first) rbar_question(opt);
  log_after_empty(run, " RUNNING RBAR WINDOW WIDTH FOR VARIANCE STABILIZATION: " + fmt_i(opt.rbarwindow, 5));
  // Asked only when the running window is in use. After an answer of 0 the question is left out
  // and stabopt keeps its present value.
  if (first && opt.rbarwindow >= 25) stabilization_question(opt);
  report_stabilization(run);
  // The one-letter switches here and below have no question. They are set on each call, before
  // engine_options copies them for the engine.
  opt.fitlock = 'n';
  opt.sfrescale = 'y';
  opt.diffspline = 'y';
  opt.cvthreshold = 0.0001f;
  if (first) convergence_question(opt);
  opt.fasttest = 'y';
  opt.chronadjust = 'y';
  opt.mediantest = 'y';
  report_convergence(run);
}

void curve_fit_dialogue(RunState& run, Storage& storage, int medianseg) {
  if (fitmenu(run, storage, medianseg)) options_section(run);
}

void detrending_options(RunState& run, Storage& storage, int medianseg) {
  if (run.sameway != 'Y' && run.sameway != 'y')
    curve_fit_dialogue(run, storage, medianseg);
  else
    options_section(run);
}

void reset_stabilization(Options& opt) {
  // A pass may leave another value here through take_back, and after data set 1 no question would
  // set it afresh.
  opt.stabopt = 1;
  opt.endflag = opt.savedendflag;
}
