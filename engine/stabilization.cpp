// The spline stabilization of a running-RBAR stabilized chronology, with
// the dialogue in which the user accepts it or picks another spline.
#include <cmath>

#include "engine/pass.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/texthelpers.h"
#include "stats/stabit.h"

namespace {

// Smooths the variance of a chronology with a spline and, when interactive, repeats with other
// splines until the user accepts one. Each round works on scratch copies held in the pass state,
// and the caller's chronology is overwritten only on acceptance or in a run without dialogue. The
// chosen option is stored in the pass options, so later calls start from it.
const std::string STARS55(55, '*');

void log_after_empty(Pass& p, const std::string& line) {
  log_only(p, "");
  log_only(p, " " + line);
}

// stabit for the age-dependent option 1, stabit1 for a spline of years or
// percent. A chronology without spread has no deviations to smooth: when
// the division by their smooth leaves no finite result, it stays as it is.
void stabilize(Pass& p, Vec<float> chron, Vec<float> deviations, Vec<float> result) {
  PassState& st = p.st;
  if (p.opt.stabopt == 1) {
    stabit(deviations, p.work.curvevec, result, p.res.SSize, st.NYR);
  } else {
    // stabit1 takes a stiffness per year, so the single option is spread over the whole vector;
    // its first element also supplies the number in the plot note.
    for (int t = 1; t <= p.work.stiffvec.n; ++t) p.work.stiffvec(t) = p.opt.stabopt;
    stabit1(deviations, p.work.curvevec, result, p.res.SSize, st.NYR, p.work.stiffvec);
  }
  // One value that is not finite discards the whole result, not just that year.
  for (int t = 1; t <= st.NYR; ++t)
    if (!std::isfinite(result(t))) return copy(chron, result, st.NYR);
}

bool happy(std::string_view okay, bool blankfirst) {
  for (;;) {
    ask("Happy with this spline stabilization? <Y>/N");
    std::string answer = read_answer();
    char c = first_char(answer);
    if (answer.empty() || (blankfirst && c == ' ') || is_yes(c)) return true;
    if (c == 'N' || c == 'n') return false;
    say_empty();
    say(' ' + std::string(okay));
  }
}

// The menu of stabilization options; "/" ends the run.
int stabilization_menu(bool blankfirst) {
  for (;;) {
    say_empty();
    say(" Additional spline variance stabilization?");
    say(at_column(" No additional spline stabilization", 39, "<0>"));
    say(at_column(" Age-dependent spline stabilization", 39, " 1"));
    say(at_column(" Smoothing spline (percent N cutoff)", 39, "<-9"));
    say_text(at_column(at_column(" Smoothing spline (fixed Yrs cutoff)", 39, ">+9"), 50, "==> "));
    std::string answer = read_answer(10);
    if (answer[0] == '/') end_run(0);
    if (answer[0] == ' ') {
      if (blankfirst) return 0;
      // Without blankfirst a blank is turned into the digit 0 and goes through the normal number
      // check, so it also selects no stabilization.
      answer[0] = '0';
    }
    int value;
    if (!menu_number(answer, value)) continue;
    // Leaves 0, 1, 10 and above as years, and -10 and below as percent; 5 or -5 brings the menu
    // back.
    if ((value >= 2 && value <= 9) || (value >= -9 && value <= -1)) continue;
    return value;
  }
}

}  // namespace

void spline_stabilization(Pass& p, Vec<float> chron, const StabilizationTexts& tx, bool interactive) {
  PassState& st = p.st;
  const int n = st.NYR;
  for (;;) {
    Vec<float> deviations = st.chroncopy, result = st.result;
    // Copied afresh in each round, so a second choice is applied to the original chronology and
    // not on top of a rejected result.
    copy(chron, deviations, n);
    copy(chron, result, n);
    if (p.opt.stabopt != 0) {
      stabilize(p, chron, deviations, result);
      if (tx.logged) log_after_empty(p, "DEFAULT AGE-DEPENDENT SPLINE VARIANCE STABILIZATION APPLIED");
      std::string note2 = p.opt.stabopt == 1 ? "Age-Dependent Spline"
                                             : at_column("Spline in Yrs:", 16, fmt_i(p.work.stiffvec(1), 5));
      if (interactive)
        screen(p, deviations, p.work.curvevec, {"Years", "Indices", tx.curvetitle, "  Absolute Differences", note2},
               reference_of(p, 0.0f), 1);
    }
    recentre(st, result, mean_after_lead(st, result), true);
    // Option 0, given at entry or picked from the menu, leaves chron untouched: the recentred
    // result is dropped.
    if (p.opt.stabopt == 0) return;
    if (!interactive) return copy(result, chron, n);
    screen(p, chron, result, {"Years", "Indices", tx.comparetitle, tx.note1, tx.note2}, reference_of(p, 1.0f), 2);
    if (happy(tx.okay, tx.blankfirst)) return copy(result, chron, n);
    // The loop then starts over with the new option, and its result is shown for approval again
    // unless it is 0.
    p.opt.stabopt = stabilization_menu(tx.blankfirst);
    if (tx.logged) {
      log_after_empty(p, STARS55);
      log_after_empty(p, "DEFAULT SPLINE VARIANCE STABILIZATION CHANGED TO: " + fmt_i(p.opt.stabopt, 5));
      log_after_empty(p, STARS55);
    }
  }
}
