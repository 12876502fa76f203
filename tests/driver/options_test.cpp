// The detrending options dialogue, fed from strings: the curve-fit menu and
// its questions, the run options of data set 1, and the output-log report.
#include "driver/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <tuple>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "tests/support/program.h"

namespace {

struct Dialogue {
  TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  RunState run;
  std::vector<int> pith = std::vector<int>(6, -1);  // offsets a file has not reached keep -1
  Vec<int> offsets{pith.data(), 6};
  Storage storage;  // the offsets, for a store without series
  explicit Dialogue(const std::string& input, int datasetno = 1) : in(input) {
    storage.pithoffset = offsets;
    console_bind(in, out);
    run.version = "OrvaloBatch    ";
    run.datasetno = datasetno;
    run.outlog = open_write(dir.file("log.txt"));
  }
  ~Dialogue() {
    console_bind(std::cin, std::cout);
    close_file(run.outlog);
  }
  std::vector<std::string> log() {
    close_file(run.outlog);
    return lines_of(dir.read("log.txt"));
  }
  // How often a console line was shown.
  int shown(const std::string& line) const {
    int count = 0;
    for (const std::string& l : lines_of(out.str())) count += l.find(line) != std::string::npos;
    return count;
  }
};

const std::string CRITERIA[] = {
    "",
    " KESH CONVERGENCE CRITERIA USED - SHOULD BE FASTER TO CONVERGE",
    "",
    " FOR SPLINE AND FRIEDMAN FLEXIBLE CURVE FITS A COUNT-WEIGHTED CONVERGENCE CRITERION IS USED.",
    " THIS SPEEDS CONVERGENCE AND REDUCES THE CHANCES OF EXCESSIVE SIGNAL FREE ITERATIONS.",
};

TEST(OptionsTest, EmptyAnswersTakeEveryDefault) {
  Dialogue d("\n\n\n\n\n\n\n");
  detrending_options(d.run, d.storage, 120);
  const Options& o = d.run.opt;
  EXPECT_EQ(o.fitopt, 8);
  EXPECT_EQ(o.splinestart, 50);
  EXPECT_EQ(o.endflag, 0);
  EXPECT_EQ(o.meantype, 2);
  EXPECT_EQ(o.rbarwindow, 51);
  EXPECT_EQ(o.stabopt, 1);
  EXPECT_FLOAT_EQ(o.cvthreshold, 0.0001f);
  EXPECT_EQ(o.fitlock, 'n');
  for (char c : {o.sfrescale, o.diffspline, o.fasttest, o.chronadjust, o.mediantest}) EXPECT_EQ(c, 'y');
  std::vector<std::string> expected = {
      "",
      " CURVE FIT OPTION AT THE BEGINNING:",
      " AGE-DEPENDENT SPLINE WITH END INCREASING ALLOWED AND START:  OPT    8   50 YEARS",
      "",
      " TUKEY ROBUST BIWEIGHT MEAN CHRONOLOGY CALCULATED:      2",
      "",
      " RUNNING RBAR WINDOW WIDTH FOR VARIANCE STABILIZATION:    51",
      "",
      " ADDITIONAL SPLINE VARIANCE STABILIZATION OPTION: AGE-DEPENDENT SPLINE",
  };
  expected.insert(expected.end(), std::begin(CRITERIA), std::end(CRITERIA));
  EXPECT_EQ(d.log(), expected);
}

TEST(OptionsTest, MenuLayoutPutsTheCodesAtTheirColumns) {
  Dialogue d("6\n\n\n\n\n");
  detrending_options(d.run, d.storage, 120);
  const auto lines = lines_of(d.out.str());
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " General Curve fit options:");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], " Spline percent N filter (variable)  .le.  -10");
  EXPECT_EQ(lines[4], " Friedman variable span smoother            -5");
  EXPECT_EQ(lines[6], " Raw data average, followed by Opt 6         0");
  EXPECT_EQ(lines[12], " Age-dependent spline smoothing             <8>");
  EXPECT_EQ(lines[14], " Spline filter in years (fixed .ge. 10)     10");
  EXPECT_EQ(lines[15].substr(0, 53), " Opt <8> is default, hit <RET> for it            ==> ");
  EXPECT_EQ(lines[15].find("==> "), 49u);
}

// The marks of the run-option menus and the spline end question stand at
// their columns, and each question's last line has "==> " at column 50.
TEST(OptionsTest, RunOptionMenusPutTheMarksAtTheirColumns) {
  Dialogue d("8\n\n\n\n\n\n\n");
  detrending_options(d.run, d.storage, 0);
  const auto lines = lines_of(d.out.str());
  auto line_of = [&](const std::string& start) {
    for (const std::string& l : lines)
      if (l.rfind(start, 0) == 0) return l;
    return std::string("(not shown) ") + start;
  };
  const std::tuple<const char*, const char*, int> marks[] = {
      {"Allow the spline to incease at the end", "<0>", 45}, {"Force the spline to be non-increasing", "1", 46},
      {"Non-robust arithmetic mean", " 1 ", 39},             {"Robust Tukey biweight mean", "<2>", 39},
      {"No additional spline stabilization", " 0 ", 39},     {"Age-dependent spline stabilization", "<1>", 39},
      {"Smoothing spline (percent N cutoff)", "<-9", 39},    {"Smoothing spline (fixed Yrs cutoff)", ">+9", 39},
  };
  for (auto [text, mark, col] : marks) {
    std::string expected = std::string(" ") + text;
    expected.resize(col - 1, ' ');
    expected += mark;
    EXPECT_EQ(line_of(std::string(" ") + text).substr(0, expected.size()), expected) << text;
  }
  const char* prompts[] = {"Enter your value, hit <RET> for 50", "Force the spline to be non-increasing",
                           "Robust is default, hit <RET> if you want it", "Default window width is 51 years, 0 to skip",
                           "Smoothing spline (fixed Yrs cutoff)", "  **** Roll Your Own ****   3  X.XXXX"};
  for (const char* text : prompts) EXPECT_EQ(line_of(std::string(" ") + text).find("==> "), 49u) << text;
}

// Only codes with a fit (and 9, the median segment length) are taken; any
// other number shows the menu again.
TEST(OptionsTest, MenuAsksAgainForCodesWithoutAFit) {
  for (int code : {-9, -4, -3, -1, 5, 7}) EXPECT_FALSE(fitopt_admissible(code)) << code;
  for (int code : {-100, -10, -5, -2, 0, 1, 2, 3, 4, 6, 8, 9, 10, 300}) EXPECT_TRUE(fitopt_admissible(code)) << code;
  Dialogue d("5\n7\n-4\nx\n3\n\n\n\n\n", 1);
  detrending_options(d.run, d.storage, 120);
  EXPECT_EQ(d.run.opt.fitopt, 3);
  EXPECT_EQ(d.shown(" General Curve fit options:"), 5);
  EXPECT_EQ(d.log()[2], " LINEAR REGRESSION ANY SLOPE:  OPT    3");
}

struct FitCase {
  const char* answers;  // the menu answer and its follow-up questions
  int medianseg;
  int fitopt;
  const char* report;  // the log line after "CURVE FIT OPTION AT THE BEGINNING:"
};

TEST(OptionsTest, FollowUpQuestionsAndReports) {
  const FitCase cases[] = {
      {"-5\n12\n3\n", 0, -5, " FRIEDMAN VARIABLE SPAN SMOOTHER AND ALPHA:  OPT   -5    3"},
      {"-5\n\n", 0, -5, " FRIEDMAN VARIABLE SPAN SMOOTHER AND ALPHA:  OPT   -5    7"},
      {"8\n30\n2\n1\n", 0, 8, " AGE-DEPENDENT SPLINE WITH NO END INCREASING ALLOWED AND START:  OPT    8   30 YEARS"},
      {"9\n", 137, 137, " SPLINE FILTER IN YEARS (FIXED) .GE. 10:  OPT  137"},
      {"9\n", 8, 10, " SPLINE FILTER IN YEARS (FIXED) .GE. 10:  OPT   10"},
      {"-33\n", 0, -33, " SPLINE PCT N FILTER (VARIABLE) .LE. -10:  OPT  -33"},
      {"0\n", 0, 0, " NO DETRENDING (MEAN OF RAW DATA):  OPT    0"},
      {"1\n", 0, 1, " NEG EXPON/LINEAR ANY SLOPE:  OPT    1"},
      {"2\n", 0, 2, " NEG EXPON/LINEAR NEG SLOPE:  OPT    2"},
      {"4\n", 0, 4, " LINEAR REGRESSION NEG SLOPE:  OPT    4"},
  };
  for (const FitCase& c : cases) {
    Dialogue d(c.answers, 2);  // a later data set: no run options asked
    d.run.rcsflag = 1;
    d.run.rcsagain = 1;
    detrending_options(d.run, d.storage, c.medianseg);
    EXPECT_EQ(d.run.opt.fitopt, c.fitopt) << c.answers;
    EXPECT_EQ(d.run.rcsflag, 0);
    EXPECT_EQ(d.run.rcsagain, 0);
    EXPECT_EQ(d.log()[2], c.report) << c.answers;
  }
}

TEST(OptionsTest, AlphaOutOfRangeAndSplineEndAreAskedAgain) {
  Dialogue d("-5\n12\n-1\n9\n", 2);
  fitmenu(d.run, d.storage, 0);
  EXPECT_FLOAT_EQ(d.run.opt.alpha, 9.0f);
  EXPECT_EQ(d.shown(" Friedman tweeter not in admissible range"), 2);
  Dialogue e("8\n\n2\nx\n1\n", 2);
  fitmenu(e.run, e.storage, 0);
  EXPECT_EQ(e.run.opt.endflag, 1);
  EXPECT_EQ(e.run.opt.savedendflag, 1);
  EXPECT_EQ(e.shown(" Allow the spline to incease at the end"), 3);
}

struct RbarCase {
  const char* answers;  // RBAR answers, then the stabilization answer if asked
  int rbarwindow;
  int stabopt;
  int refusals;  // "must be .ge. 25" messages
  int stabasks;  // times the stabilization question was shown
  const char* stablog;
};

TEST(OptionsTest, RbarWindowAndStabilization) {
  const RbarCase cases[] = {
      {" 30\n\n", 511, 1, 0, 1, " ADDITIONAL SPLINE VARIANCE STABILIZATION OPTION: AGE-DEPENDENT SPLINE"},
      {"30\n0\n", 31, 0, 0, 1, " ADDITIONAL SPLINE VARIANCE STABILIZATION OPTION - STANDARD SPLINE:     0"},
      {"25\n5\n-1\n-10\n", 25, -10, 0, 3, " ADDITIONAL SPLINE VARIANCE STABILIZATION OPTION - STANDARD SPLINE:   -10"},
      {"24\n-30\n101\n10\n", 101, 10, 2, 1, " ADDITIONAL SPLINE VARIANCE STABILIZATION OPTION - STANDARD SPLINE:    10"},
      {"0\n", 0, 0, 0, 0, " ADDITIONAL SPLINE VARIANCE STABILIZATION OPTION - STANDARD SPLINE:     0"},
  };
  for (const RbarCase& c : cases) {
    // Code 6, the mean, the RBAR questions, then the default convergence.
    Dialogue d(std::string("6\n\n") + c.answers + "\n");
    detrending_options(d.run, d.storage, 0);
    EXPECT_EQ(d.run.opt.rbarwindow, c.rbarwindow) << c.answers;
    EXPECT_EQ(d.run.opt.stabopt, c.stabopt) << c.answers;
    EXPECT_EQ(d.shown(" Running RBAR window width must be .ge. 25"), c.refusals) << c.answers;
    EXPECT_EQ(d.shown(" Running RBAR window width increased to make it odd: "), c.rbarwindow == 31 || c.rbarwindow == 511 ? 1 : 0);
    EXPECT_EQ(d.shown(" Running RBAR variance stabilization skipped"), c.rbarwindow == 0 ? 1 : 0);
    EXPECT_EQ(d.shown(" Additional spline variance stabilization?"), c.stabasks) << c.answers;
    const auto log = d.log();
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(log[8], c.stablog) << c.answers;
  }
}

TEST(OptionsTest, MeanJudgedByItsFirstCharacter) {
  for (auto [answer, meantype] : {std::pair{"12", 1}, {"2x", 2}, {"", 2}, {" 1", 2}}) {
    Dialogue d(std::string("6\n") + answer + "\n0\n\n");
    detrending_options(d.run, d.storage, 0);
    EXPECT_EQ(d.run.opt.meantype, meantype) << answer;
    EXPECT_EQ(d.log()[4], meantype == 1 ? " NON-ROBUST ARITHMETIC MEAN CHRONOLOGY CALCULATED:      1"
                                        : " TUKEY ROBUST BIWEIGHT MEAN CHRONOLOGY CALCULATED:      2");
  }
}

TEST(OptionsTest, ConvergenceMenu) {
  for (auto [answers, threshold] : {std::pair{"1\n", 0.0005f}, {"2\n", 0.0001f}, {"x\n3\nabc\n3\n\n0.002\n", 0.002f}}) {
    Dialogue d(std::string("6\n\n0\n") + answers);
    detrending_options(d.run, d.storage, 0);
    EXPECT_FLOAT_EQ(d.run.opt.cvthreshold, threshold) << answers;
  }
}

// A later data set is asked nothing but reports every option; its threshold
// goes back to 0.0001. "Same way" keeps the curve fit without the menu.
TEST(OptionsTest, LaterDataSetKeepsTheOptions) {
  Dialogue d("", 2);
  d.run.sameway = 'y';
  d.run.opt = Options{-5, 1, 0, 0, 4.0f, 50, 0, 1, 0, 0.0005f};
  detrending_options(d.run, d.storage, 0);
  EXPECT_EQ(d.out.str(), "");
  EXPECT_EQ(d.run.opt.fitopt, -5);
  EXPECT_FLOAT_EQ(d.run.opt.cvthreshold, 0.0001f);
  const auto log = d.log();
  EXPECT_EQ(log[2], " FRIEDMAN VARIABLE SPAN SMOOTHER AND ALPHA:  OPT   -5    4");
  EXPECT_EQ(log[4], " NON-ROBUST ARITHMETIC MEAN CHRONOLOGY CALCULATED:      1");
  EXPECT_EQ(log[6], " RUNNING RBAR WINDOW WIDTH FOR VARIANCE STABILIZATION:     0");
}

TEST(OptionsTest, ResetAfterADataSet) {
  Options o;
  o.stabopt = 20;
  o.endflag = 0;
  o.savedendflag = 1;
  reset_stabilization(o);
  EXPECT_EQ(o.stabopt, 1);
  EXPECT_EQ(o.endflag, 1);
}

// "/" quits the run (status 0); an inadmissible mean ends it as an error.
TEST(OptionsTest, EndsOfTheDialogue) {
  const std::pair<const char*, int> ends[] = {{"/\n", 0}, {"8\n/\n", 0}, {"6\n/\n", 0}, {"6\n\n/\n", 0},
                                              {"6\n\n\n/\n", 0}, {"6\n\n\n\n/\n", 0}, {"-2\n/\n", 0}, {"6\nx\n\n", 1}};
  for (auto [answers, status] : ends) {
    EXPECT_EXIT(
        {
          Dialogue d(answers);
          detrending_options(d.run, d.storage, 0);
        },
        testing::ExitedWithCode(status), "")
        << answers;
  }
}

// The message of an inadmissible mean, read from the error output.
TEST(OptionsTest, InadmissibleMeanMessage) {
  EXPECT_EXIT(
      {
        Dialogue d("6\nx\n\n");
        console_bind(d.in, std::cerr);
        detrending_options(d.run, d.storage, 0);
      },
      testing::ExitedWithCode(1),
      "\n Mean index choice not admissible\n\n Abnormal termination of program Orvalo_ OrvaloBatch    \n\n Hit "
      "RETURN to Quit$");
}

// Code -2: the regional curve with its stiffness and the pith offsets of
// the series, then the options section with the regional-curve report.
TEST(OptionsTest, RegionalCurveAsksItsStiffnessAndThePithOffsets) {
  for (auto [answers, stiffness] : {std::pair{"-2\n\n\n", 10}, {"-2\n25\nf\n", 25}, {"-2\nx\n-3\n\n", -3}}) {
    Dialogue d(answers, 2);
    detrending_options(d.run, d.storage, 120);
    EXPECT_EQ(d.run.opt.fitopt, -2) << answers;
    EXPECT_EQ(d.run.rcsflag, 1);
    EXPECT_EQ(d.run.opt.splinestart, stiffness) << answers;
    EXPECT_EQ(d.run.pithflag, 0);
    EXPECT_EQ(d.pith, std::vector<int>(6, 0));
    EXPECT_EQ(d.shown(" the mean biologically aged-aligned tree rings."), answers[3] == 'x' ? 2 : 1);
    EXPECT_EQ(d.shown(" Use a pith offset file? [T]rue or <[F]>alse"), 1);
    EXPECT_EQ(d.log()[2], " REGIONAL CURVE STANDARDIZATION (RCS):  OPT   -2") << answers;
  }
}

// The offset file is named relative to the working folder (a name that
// begins with "/" quits), as the user types it.
TEST(OptionsTest, RegionalCurveReadsAPithOffsetFile) {
  TempDir files;
  files.write("pith.txt", "site pith offsets\n   5\n  12\n   0\n");
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(files.path);
  Dialogue d("-2\n\nT\npith.txt\n1\n1\n", 2);
  d.run.dataname = fmt_a("site.rwl", 50);
  const bool options = fitmenu(d.run, d.storage, 0);
  std::filesystem::current_path(here);
  EXPECT_TRUE(options);
  EXPECT_EQ(d.run.pithflag, 1);
  EXPECT_EQ(d.pith, (std::vector<int>{5, 12, 0, -1, -1, -1}));
  EXPECT_EQ(d.shown(" of the file raw ring width records: site.rwl"), 1);
  EXPECT_EQ(d.shown("  1Title Line: site pith offsets"), 1);
}

struct SubmenuCase {
  const char* answers;
  bool taken;     // false: the answer was not a number
  int fitopt;
  float alpha;
  int rcswindow;
  int splinestart;
  int menus;      // times the sub-menu was shown
};

// Every choice of the regional-curve sub-menu, with its refused answers:
// an inadmissible window or a code without a regional curve shows the
// sub-menu again; a lowess window in percent is refused with a message.
TEST(OptionsTest, RegionalCurveSubmenu) {
  const SubmenuCase cases[] = {
      {"-5\n12\n4\n", true, -5, 4.0f, 4, 99, 1},
      {"-5\n\n", true, -5, 7.0f, 7, 99, 1},
      {"-4\n25\n", true, -4, 99.0f, 25, 99, 1},
      {"-4\n2\n-4\n-10\n-4\nx\n-4\n3\n", true, -4, 99.0f, 3, 99, 4},
      {"-3\n7\n", true, -3, 99.0f, 7, 99, 1},
      {"-3\n4\n-3\n-101\n-3\n2\n-3\n-100\n", true, -3, 99.0f, -100, 99, 4},
      {"-3\n-1\n", true, -3, 99.0f, -1, 99, 1},
      {"-2\n\n", true, -2, 99.0f, 99, 10, 1},
      {"-2\n40\n", true, -2, 99.0f, 99, 40, 1},
      {"0\n9\n-1\n-6\n-9\n5\n", true, 5, 99.0f, 99, 99, 6},
      {"7\n", true, 7, 99.0f, 99, 99, 1},
      {"10\n", true, 10, 99.0f, 99, 99, 1},
      {"-10\n", true, -10, 99.0f, 99, 99, 1},
      {"x\n", false, -2, 99.0f, 99, 99, 1},
  };
  for (const SubmenuCase& c : cases) {
    Dialogue d(c.answers, 1);
    d.run.rcsflag = 1;
    d.run.opt.fitopt = -2;
    d.run.opt.alpha = 99.0f;
    d.run.opt.rcswindow = 99;
    d.run.opt.splinestart = 99;
    EXPECT_EQ(rcs_submenu(d.run), c.taken) << c.answers;
    const Options& o = d.run.opt;
    EXPECT_EQ(o.fitopt, c.fitopt) << c.answers;
    EXPECT_FLOAT_EQ(o.alpha, c.alpha) << c.answers;
    EXPECT_EQ(o.rcswindow, c.rcswindow) << c.answers;
    EXPECT_EQ(o.splinestart, c.splinestart) << c.answers;
    EXPECT_EQ(d.shown(" Select RCS curve fit options:"), c.menus) << c.answers;
    const std::string answers = c.answers;
    EXPECT_EQ(d.shown(" Friedman tweeter not in admissible range"), answers.find("\n12\n") != std::string::npos);
    EXPECT_EQ(d.shown(" The lowess window in percent of series length is not available yet"),
              answers.find("-4\n-10") != std::string::npos);
    EXPECT_EQ(d.run.rcsflag, 1);
    EXPECT_TRUE(d.log().empty()) << c.answers;  // no report: the next pass follows at once
  }
}

TEST(OptionsTest, RegionalCurveSubmenuLayout) {
  Dialogue d("-4\n5\n", 1);
  ASSERT_TRUE(rcs_submenu(d.run));
  const auto lines = lines_of(d.out.str());
  ASSERT_EQ(lines.size(), 25u);
  const std::pair<std::size_t, const char*> shown[] = {
      {0, ""},
      {1, " Select RCS curve fit options:"},
      {2, ""},
      {3, ""},
      {4, "    -5:  friedman super smoother        lower alpha (0-9) gives more local fit"},
      {7, "    -2:  age-dependent spline smoothing"},
      {12, "     5:  linear regression (neg slope)  f(i) = -c*t(i) + d   "},
      {16, "    >9: cubic smoothing spline         fixed 50 pct variance cutoff"},
      {17, "   <-9: cubic smoothing spline         pct n 50 pct variance cutoff"},
      {18, ""},
      {19, " enter  option  (x to start over)  ==> "},  // the answer follows on this line
      {20, " Enter the lowess window width"},
      {21, " fixed for all series: a positive integer >2"},
  };
  for (auto [k, text] : shown) EXPECT_EQ(lines[k], text) << k;
  EXPECT_EQ(lines[24].substr(0, 31), " between -1 and -100, inclusive");
  EXPECT_EQ(lines[24].find("==> "), 44u);
}

// When the engine asked for another regional curve, -2 in the general menu
// shows the sub-menu at once: no stiffness question, no pith offsets, no
// options section. A non-number there comes back to the general menu, where
// another code leaves the regional curve.
TEST(OptionsTest, GeneralMenuAfterTheEnginesRequest) {
  Dialogue d("-2\n1\n", 2);
  d.run.rcsflag = 1;
  d.run.rcsagain = 1;
  curve_fit_dialogue(d.run, d.storage, 0);
  EXPECT_EQ(d.run.opt.fitopt, 1);
  EXPECT_EQ(d.run.rcsflag, 1);
  EXPECT_EQ(d.run.rcsagain, 1);
  EXPECT_EQ(d.shown(" Select RCS curve fit options:"), 1);
  EXPECT_EQ(d.shown(" the mean biologically aged-aligned tree rings."), 0);
  EXPECT_EQ(d.shown(" Use a pith offset file?"), 0);
  EXPECT_EQ(d.pith, std::vector<int>(6, -1));
  EXPECT_TRUE(d.log().empty());

  Dialogue e("-2\nx\n8\n\n\n", 2);
  e.run.rcsflag = 1;
  e.run.rcsagain = 1;
  curve_fit_dialogue(e.run, e.storage, 0);
  EXPECT_EQ(e.run.opt.fitopt, 8);
  EXPECT_EQ(e.run.rcsflag, 0);
  EXPECT_EQ(e.run.rcsagain, 0);
  EXPECT_EQ(e.shown(" General Curve fit options:"), 2);
  EXPECT_EQ(e.log()[2], " AGE-DEPENDENT SPLINE WITH END INCREASING ALLOWED AND START:  OPT    8   50 YEARS");
}

// A later data set detrended "the same way" after a regional curve keeps
// the code of the last pass, the regional-curve settings and the pith
// offsets: nothing is asked, pithy included.
TEST(OptionsTest, SameWayKeepsTheRegionalCurve) {
  for (int fitopt : {-2, -4}) {
    Dialogue d("", 2);
    d.run.sameway = 'Y';
    d.run.rcsflag = 1;
    d.run.pithflag = 1;
    d.pith = {5, 12, 0, 3, 3, 3};
    d.run.opt = Options{fitopt, 1, 0, 0, 0.3f, 10, 30, 2, 51, 0.0001f};
    detrending_options(d.run, d.storage, 0);
    EXPECT_EQ(d.out.str(), "");
    const Options& o = d.run.opt;
    EXPECT_EQ(o.fitopt, fitopt);
    EXPECT_FLOAT_EQ(o.alpha, 0.3f);
    EXPECT_EQ(o.splinestart, 10);
    EXPECT_EQ(o.rcswindow, 30);
    EXPECT_EQ(d.run.rcsflag, 1);
    EXPECT_EQ(d.run.pithflag, 1);
    EXPECT_EQ(d.pith, (std::vector<int>{5, 12, 0, 3, 3, 3}));
    // Code -4 has no report line of its own.
    EXPECT_EQ(d.log()[2], fitopt == -2 ? " REGIONAL CURVE STANDARDIZATION (RCS):  OPT   -2" : "");
  }
}

// The regional-curve sub-menu's ends: "/" at its text questions quits
// (status 0); the end of input at its free-format reads ends the run (1).
TEST(OptionsTest, EndsOfTheRegionalCurveSubmenu) {
  const std::pair<const char*, int> ends[] = {{"-2\n/\n", 0}, {"-5\n/\n", 0}, {"", 1}, {"-4\n", 1}, {"-3\n\n", 1}};
  for (auto [answers, status] : ends) {
    EXPECT_EXIT(
        {
          Dialogue d(answers);
          rcs_submenu(d.run);
        },
        testing::ExitedWithCode(status), "")
        << answers;
  }
}

}  // namespace
