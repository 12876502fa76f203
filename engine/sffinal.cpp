// The final stage of a pass: the final signal-free chronology, the report
// of how the cycle ended, the scaling of the chronologies, the running RBAR
// and stabilization of the signal-free chronology, and the convergence
// history.
#include <cmath>

#include "engine/pass.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "plots/linguine2.h"
#include "plots/plot1.h"
#include "plots/spaghetti.h"
#include "stats/spline.h"

namespace {

void initial_and_final_series(Pass& p) {
  PassState& st = p.st;
  const std::string last = at_column("Iteration:", 12, fmt_i(p.res.sfiter, 3));
  const Mat<float> sets[3][2] = {{st.initialraw, st.finalraw},
                                 {st.initialcurve, st.finalcurve},
                                 {st.initialindex, st.finalindex}};
  const char* titles[3] = {"Original and Final Vodida Rure Raw Data", "Original and Final Vodida Rure Curvefits",
                           "Original and Final Vodida Rure Indices"};
  for (int s = 0; s < 3; ++s)
    linguine2(sets[s][0], sets[s][1], reference_of(p, s == 2 ? 1.0f : -999.9f), p.data.NS, p.data.yeartable,
              {"Years", "Measurements", titles[s], "Iteration:   0", last});
}

void closing_lines(Pass& p) {
  const std::string threshold = fmt_f(p.opt.cvthreshold, 6, 4);
  const int k = p.res.sfiter;
  if (p.st.cycleend == PassState::CycleEnd::gaveup) {
    report_after_empty(p, " Last iteration kept without convergence (<" + threshold + " change): " + fmt_i(k, 2));
  } else if (p.st.cycleend == PassState::CycleEnd::converged) {
    // (Converging in the hundredth iteration needs a third column.)
    report_after_empty(p, " Final iteration with convergence (<" + threshold + " change): " + fmt_i(k, k < 100 ? 2 : 3));
  } else {
    report_after_empty(p, " Maximum iterations used without converging (<" + threshold + " change): " + fmt_i(k, 3));
    report_after_empty(p, " If you are not satisfied, try a simpler (more monotonic) curve fit like a negative");
    report(p, " exponential curve, or if you were computing ratios, try computing power transformed");
    report(p, " residuals instead with the same curvefit option that did not converge. Often works.");
  }
}

// The standard and signal-free chronologies on a common level: centred on
// 1 over the test years, and after retries with the first pass's spread.
void scale_chronologies(Pass& p) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  Vec<float> stdc = res.stdchron.col(1), sfc = res.sfchron.col(1);
  float M0, S0, Ms, Ss, Mf, Sf;
  mean_sd_test_years(st, st.basechron, M0, S0);
  mean_sd_test_years(st, stdc, Ms, Ss);
  mean_sd_test_years(st, sfc, Mf, Sf);
  for (int t = 1; t <= st.NYR; ++t) {
    if (st.passretries == 0) {
      stdc(t) = st.basechron(t) - M0 + 1.0f;
      sfc(t) = sfc(t) - Mf + 1.0f;
    } else {
      stdc(t) = rescaled(stdc(t), Ms, Ss, S0);
      sfc(t) = std::max(rescaled(sfc(t), Mf, Sf, S0), 0.0f);
    }
    res.rbarchron(t, 1) = sfc(t);
  }
  const bool raw = st.entryfitopt == 0;
  const std::string title = p.opt.meantype == 1 ? "Original & Vodida Rure Chronology, Iter ="
                                                : "Robust Original & Vodida Rure Chronology, Iter =";
  screen(p, stdc, sfc,
         {"Years", "Indices", title + fmt_i(res.sfiter, 3), raw ? "Original RAW Chronology" : "Original STD Chronology",
          raw ? "Mean Adjust RAW Chron" : "Vodida Rure STD Chron"},
         reference_of(p, 1.0f), 2);
}

// Column 2 of stabchron: the signal-free chronology adjusted with the
// constant-sample RBAR, at the level of the iterations' chronology.
void rbar_signal_free(Pass& p) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  say_empty();
  say(" Perform signal free indices running rbar calculations");
  rbar_table(p, "_Ssf_RBAR.txt");
  rbar_screens(p, "Vodida Rure Indices Running Correlations", "Constant Sample RBAR");
  Vec<float> sfc = res.sfchron.col(1), stable = res.stabchron.col(2);
  for (int t = 1; t <= st.NYR; ++t) {
    res.rbarchron(t, 3) = std::max(rbar_adjusted(p, t), 0.0f);
    stable(t) = res.rbarchron(t, 3);
  }
  float M = mean_of(stable, 1, st.NYR);
  for (int t = 1; t <= st.NYR; ++t) stable(t) = std::max(stable(t) - M + st.sfchronmean, 0.0f);
  float Ma = mean_after_lead(st, sfc), Mb = mean_after_lead(st, stable);
  recentre(st, sfc, Ma, true);
  recentre(st, stable, Mb, true);
  const bool raw = st.entryfitopt == 0;
  screen(p, sfc, stable,
         {"Years", "Indices", "Original vs. Running RBAR Stabilized Vodida Rure Indices",
          raw ? "Orig Mean-Adjust RAW" : "Orig Vodida Rure STD", raw ? "Stab Mean-Adjust RAW" : "Stab Vodida Rure STD"},
         reference_of(p, 1.0f), 2);
}

// The stiffness of the final detrending in years: a value of -10 or
// below is a percentage of the chronology's length.
int final_stiffness(const PassState& st) {
  for (;;) {
    say_empty();
    say(" Okay, enter spline detrending in years");
    say(at_column(" Smoothing spline (percent N cutoff)", 39, "<-9"));
    say_text(at_column(at_column(" Smoothing spline (fixed Yrs cutoff)", 39, ">+9"), 50, "==> "));
    int value = 0;
    if (!read_ints({&value, 1}) || (value >= -9 && value <= 9)) continue;
    int stiffness = value <= -10 ? static_cast<int>(std::fabs(value / 100.0f * st.NYR)) : value;
    // A percentage of a very short chronology can come to no years at all.
    if (stiffness >= 1) return stiffness;
  }
}

// The final detrending of the stabilized signal-free chronology that the
// mean line and the age-dependent regional curve leave with its trend.
void final_detrending(Pass& p) {
  PassState& st = p.st;
  Vec<float> stable = p.res.stabchron.col(2), X = st.chroncopy, Y = st.result, c = p.work.curvevec;
  ask("Final RCS chronology detrending? Y/<N>");
  if (!is_yes(first_char(read_answer()))) return;
  for (;;) {
    int stiffness = final_stiffness(st);
    copy(stable, X, st.NYR);
    float smoothing;
    spline(st.NYR, X, c, smoothing, stiffness);
    screen(p, X, c,
           {"Years", "Indices", "Final Detrending of the RCS Vodida Rure Indices", " RCS tree-ring indices",
            at_column("Spline in Yrs:", 16, fmt_i(stiffness, 5))},
           reference_of(p, 1.0f), 1);
    float M = mean_after_lead(st, stable);
    for (int t = 1; t <= st.NYR; ++t) Y(t) = X(t) - c(t) + M;
    screen(p, X, Y,
           {"Years", "Indices", "Final Detrending of the RCS Vodida Rure Chronology", "Original RCS Crn",
            "Detrended RCS Crn"},
           reference_of(p, 1.0f), 2);
    ask("Happy with the final RCS detrending? <Y>/N");
    char answer = first_char(read_answer());
    if (answer != 'N' && answer != 'n') break;
  }
  copy(Y, stable, st.NYR);
}

// Both stabilized chronologies centred on 1 over the test years, with the
// first pass's spread after retries of ratios, else with the spread of the
// chronology each stabilizes.
void scale_stabilized(Pass& p) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  float M0, S0, M, Ss, Sf, M1, S1, M2, S2;
  mean_sd_test_years(st, st.basechron, M0, S0);
  mean_sd_test_years(st, res.stdchron.col(1), M, Ss);
  mean_sd_test_years(st, res.sfchron.col(1), M, Sf);
  Vec<float> one = res.stabchron.col(1), two = res.stabchron.col(2);
  mean_sd_test_years(st, one, M1, S1);
  mean_sd_test_years(st, two, M2, S2);
  const bool first = p.opt.residflag == 0 && st.passretries > 0;
  for (int t = 1; t <= st.NYR; ++t) {
    one(t) = std::max(rescaled(one(t), M1, S1, first ? S0 : Ss), 0.0f);
    two(t) = std::max(rescaled(two(t), M2, S2, first ? S0 : Sf), 0.0f);
  }
}

// The splines of every iteration's chronology: 10 years for a chronology
// of 100 years or less, 30 up to 500, 50 up to 2000, 100 above.
int iteration_spline(int NYR) {
  if (NYR <= 100) return 10;
  if (NYR <= 500) return 30;
  return NYR <= 2000 ? 50 : 100;
}

void convergence_history(Pass& p) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  const int K = res.sfiter;
  const bool shown = p.opt.plotflag == 1;
  if (shown)
    plot1(st.convhist.col(3), st.convhist.col(4), K, 1,
          {"Iterations", "Absolute Differences", "Iteration Convergence Statistics, Iter =" + fmt_i(K, 3),
           "   Mean ABS Diff Test", "Median ABS Diff Test"},
          reference_of(p, 0.0f), 2);
  // The differences of each iteration around 0, each earlier one 0.1 lower.
  for (int c = 0; c < K; ++c) {
    Vec<float> d = st.iterdiffs.col(K - c);
    float m = mean_of(d, 1, st.NYR);
    for (int t = 1; t <= st.NYR; ++t) d(t) = d(t) - m - 0.1f * c;
  }
  if (shown)
    spaghetti(st.iterdiffs, reference_of(p, -999.9f), st.NYR, K, st.IFY,
              {"Years", "Absolute Differences", "Vodida Rure Chronology Iteration Differences", "First Iteration",
               "   Final Iteration"},
              3);
  float B, D;
  mean_sd_test_years(st, res.iterchrons.col(1), B, D);
  const int S = iteration_spline(st.NYR);
  for (int c = 1; c <= K + 1; ++c) {
    Vec<float> X = res.iterchrons.col(c);
    if (c > 1 && st.passretries > 0) {
      float Mc, Sc;
      mean_sd_test_years(st, X, Mc, Sc);
      for (int t = 1; t <= st.NYR; ++t) X(t) = std::max(Sc > 0.0f ? (X(t) - Mc) / Sc * D + B : X(t) - Mc + B, 0.0f);
    }
    spline1(st.NYR, X, st.iterdiffs.col(c), S);
  }
  if (shown) {
    fill(st.unity, st.NYR, 1.0f);
    spaghetti(st.iterdiffs, st.unity, st.NYR, K + 1, st.IFY,
              {"Years", "Indices", "Vodida Rure Chronology Iterations: " + std::to_string(S) + "-Yr Splines",
               " Iteration:   0", at_column("  Iteration:", 14, fmt_i(K, 3))},
              4);
  }
}

}  // namespace

void final_stage(Pass& p) {
  PassState& st = p.st;
  SigfreeResults& res = p.res;
  chronology(p, st.sfindices, res.sfchron.col(1), res.sfchron.col(2), p.opt.meantype);
  // Under the regional curve its file and screens take the place of the
  // initial and final series.
  if (p.opt.rcsflag == 1)
    regional_curve_file(p);
  else if (p.opt.plotflag == 1)
    initial_and_final_series(p);
  closing_lines(p);
  scale_chronologies(p);
  if (st.rbarflag) {
    rbar_signal_free(p);
    spline_stabilization(p, res.stabchron.col(2),
                         {"Spline Detrending of RBAR Stabilized Vodida Rure Indices",
                          "RBAR Only Vs. Detrended RBAR Stabilized Sig Free Indices",
                          st.entryfitopt == 0 ? "RBAR Stablized RAW Crn" : "RBAR Stablized SSF Crn",
                          st.entryfitopt == 0 ? "DETR Stablized RAW Crn" : "DETR Stablized SSF Crn",
                          "Y or <RET> for Yes or N for no, okay?", false, true},
                         p.opt.plotflag == 1);
    if (p.opt.plotflag == 1 && (p.opt.fitopt == -2 || p.opt.fitopt == 6)) final_detrending(p);
    scale_stabilized(p);
  }
  convergence_history(p);
}
