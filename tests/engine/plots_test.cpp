// A pass with plotting on, on a virtual display: every screen of the pass
// drawn, and the stabilization and final-detrending dialogues answered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/engine/engine_fixture.h"
#include "tests/support/dismisser.h"
#include "tests/support/xvfb.h"

TEST(SigfreePlots, EveryScreenAndDialogueOfAFirstPass) {
  XvfbDisplay x;
  ASSERT_TRUE(x.ok());
  setenv("DISPLAY", x.name().c_str(), 1);
  EngineData e;
  for (int i = 1; i <= 8; ++i) e.add_series('S' + std::to_string(i), 1901, wavy(90 + 5 * i, i));
  e.finish();
  e.opt.plotflag = 1;
  e.opt.fitopt = 6;
  e.opt.rbarwindow = 21;
  e.opt.stabopt = 1;
  // An empty answer leaves a plot's options menu.
  const std::string menu = "\n";
  std::string input;
  for (int k = 0; k < 7; ++k) input += menu;  // first pass: 7 screens up to the stabilization
  input += "x\n";                            // not an answer: asked again
  input += "n\n";                            // not happy: the menu
  input += "5\n";                            // not an option: the menu again
  input += "-20\n";                          // a spline of 20 % of the years
  input += menu + menu + "y\n";              // its two screens, accepted
  for (int k = 0; k < 9; ++k) input += menu;  // final series, chronologies, RBAR, EPS, spline screens
  input += "x\nN\n0\n";                      // not an answer, not happy, no stabilization
  input += "y\n5\n30\n" + menu + menu + "\n";  // the final detrending: 30 years, accepted
  for (int k = 0; k < 3; ++k) input += menu;    // convergence history
  input += std::string(20, '\n');
  TempDir dir;
  PassRun run;
  {
    Dismisser d(x.name());
    run = run_pass(e, dir, "site.rwl", input);
    d.stop();
    EXPECT_EQ(d.windows(), 23);
  }
  EXPECT_EQ(e.res.retrycount, 0);
  EXPECT_EQ(e.opt.stabopt, 0);
  EXPECT_NE(run.console.find("\n Y or <RET> for Yes or N for No, okay?\n"), std::string::npos);
  EXPECT_NE(run.console.find("\n Additional spline variance stabilization?\n"
                             " No additional spline stabilization   <0>\n"
                             " Age-dependent spline stabilization    1\n"
                             " Smoothing spline (percent N cutoff)  <-9\n"
                             " Smoothing spline (fixed Yrs cutoff)  >+9        ==> "),
            std::string::npos);
  // The signal-free chronology's question says "no" in lower case.
  EXPECT_NE(run.console.find("\n Y or <RET> for Yes or N for no, okay?\n"), std::string::npos);
  auto question = [](const std::string& q) { return "\n " + q + std::string(49 - 1 - q.size(), ' ') + "==> "; };
  for (const char* q : {"Happy with this spline stabilization? <Y>/N", "Final RCS chronology detrending? Y/<N>",
                        "Happy with the final RCS detrending? <Y>/N"})
    EXPECT_NE(run.console.find(question(q)), std::string::npos) << q;
  EXPECT_NE(run.console.find("\n Okay, enter spline detrending in years\n"), std::string::npos);
  const std::string stars = " " + std::string(55, '*');
  EXPECT_NE(run.log.find("\n\n" + stars + "\n\n DEFAULT SPLINE VARIANCE STABILIZATION CHANGED TO:   -20\n\n" + stars + "\n"),
            std::string::npos);
  // Only the standard chronology's stabilization is logged.
  EXPECT_EQ(run.log.find("CHANGED TO:     0"), std::string::npos);
}
