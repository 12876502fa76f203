// Whole runs through the pass loop of one data set with plots on, each
// prompt answered when it appears: the offer of another curve fit, the
// regional-curve sub-menu, the regional curve's ring plots, and the passes
// that add a constant to the data until the engine gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>

#include "tests/program/files.h"
#include "tests/program/search.h"
#include "tests/support/dismisser.h"
#include "tests/support/program.h"
#include "tests/support/xvfb.h"

namespace {

const std::string STARS = " " + std::string(50, '*');
const std::string MENU_INDENT(15, ' ');

// A question with "==> " at column 50.
std::string question(const std::string& text) { return pad(" " + text, 49) + "==> "; }

const std::string RATIOS = question("Compute Indices by [R]atios or residual<[S]>");
const std::string FIT_MENU = question("Opt <8> is default, hit <RET> for it");
const std::string RERUN = question("Want to try a different curve fit option? y/<n>");
const std::string OTHER_RCS = question("Different RCS detrending? [T]rue or <[F]>alse");
const std::string RING_PLOTS = question("Plot lots of tree rings?  [T]rue or <[F]>alse");
const std::string RCS_MENU = " enter  option  (x to start over)  ==> ";
const std::string RCS_WINDOW = pad(" between -1 and -100, inclusive", 44) + "==> ";
const std::string SAME_WAY = " Same signal free curve fit option used next: ";
const std::string WIDE_BOX_TOP = "|******************** plot options menu *******************|";
const std::string NARROW_BOX_TOP = "|************* plot options menu **************|";
// The end of the ring plot's menu, where it waits.
const std::string WIDE_MENU = MENU_INDENT + "|__________________________________________________________|\n\n" +
                              MENU_INDENT + " enter option number > ";

std::string fixed(double v, int width, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

std::string integer(int v, int width) { return fixed(v, width, 0); }

// The names of the markers in the order their texts stand in `text`.
std::vector<std::string> in_order(const std::string& text,
                                  const std::vector<std::pair<std::string, std::string>>& markers) {
  std::vector<std::pair<std::size_t, std::string>> found;
  for (const auto& [name, part] : markers)
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      found.emplace_back(at, name);
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (const auto& f : found) names.push_back(f.second);
  return names;
}

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

double sd(const std::vector<double>& v) {
  const double m = mean(v);
  double s = 0.0;
  for (double x : v) s += (x - m) * (x - m);
  return std::sqrt(s / (v.size() - 1));
}

// A series file's records of one kind, in thousandths.
std::vector<Rwl> records(const TempDir& dir, const std::string& name) { return read_rwl(dir.read(name), 1); }

class PassLoopTest : public testing::Test {
 protected:
  XvfbDisplay display;
  // co021.rwl as the one data set of the list: `rules` first, then the
  // list file, the pause before the data set, plotting off after it, every
  // plot screen left and every other question at its default, and the
  // last pause.
  DialogueRun run(const TempDir& dir, std::vector<Rule> rules) {
    EXPECT_TRUE(display.ok());
    dir.copy_data("co021.rwl");
    dir.write("list.lst", "co021.rwl\n");
    for (const Rule& r : {Rule{"Vodida Rure list file name", "list.lst", 1},
                          Rule{" Hit <RET> to continue and signal free your heart away", "", 1},
                          Rule{"[2] = YES ==>", "2", 1}, Rule{" Hit RETURN to Quit", "", 1}, LEAVE_PLOTS, DEFAULTS})
      rules.push_back(r);
    Dismisser dismisser(display.name());
    return run_dialogue(dir, rules, display.name());
  }
  // The chronology files of co021 (788 years from 1176, an RBAR window),
  // and each batch chronology file holding one block: the one of the
  // decadal file in its place.
  static void check_chronologies_written_once(const TempDir& dir) {
    check_chronology_files(dir, "co021", {788, 1176, true, false});
    const auto tuc = lines_of(dir.read("co021_crns_tuc.txt"));
    const std::size_t block = tuc.size() / 4;
    const char* const batch[] = {"STD_Crns.txt", "SSF_Crns.txt", "STDSTB_Crns.txt", "SSFSTB_Crns.txt"};
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(lines_of(dir.read(batch[k])),
                std::vector<std::string>(tuc.begin() + static_cast<long>(k * block),
                                         tuc.begin() + static_cast<long>((k + 1) * block)))
          << batch[k];
  }
};

// Ratios with code 2, then the offer of another curve fit: only "y" (or
// "Y") alone is a rerun, which takes the curve-fit menu and, on data set 1,
// every question of the options again; the mean line (code 6) of the rerun
// is what the engine's files and the chronology files hold, written once.
TEST_F(PassLoopTest, OfferOfAnotherCurveFit) {
  struct Case {
    const char* answer;
    bool rerun;
  };
  for (const Case c : {Case{"y", true}, Case{"yes", false}}) {
    SCOPED_TRACE(std::string("answer ") + c.answer);
    TempDir dir;
    DialogueRun r =
        run(dir, {{RATIOS, "R", 1}, {FIT_MENU, "2", 1}, {FIT_MENU, "6", 1}, {RERUN, c.answer, 1}, {RERUN, "", 1}});
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string& out = r.output;
    const int runs = c.rerun ? 2 : 1;
    EXPECT_EQ(count_of(out, RERUN), runs);
    const std::string changed = "\n" + STARS + "\n\n" + STARS +
                                "\n\n Signal free curve fit option changed for data set:   1\n\n" + STARS + "\n";
    const std::string done = "\n" + STARS + "\n\n" + STARS + "\n\n Detrend the next data set in the same way?\n";
    EXPECT_EQ(count_of(out, RERUN + changed), runs - 1);
    EXPECT_EQ(count_of(out, RERUN + done), 1);
    for (const char* asked :
         {"\n General Curve fit options:\n", "\n How to calculate the mean chronology (/ to stop):\n",
          "\n Enter running RBAR window width for variance\n", "\n Enter the signal free convergence test\n",
          "\n Okay, let us begin:\n"})
      EXPECT_EQ(count_of(out, asked), runs) << asked;
    EXPECT_TRUE(has(out, "\n" + SAME_WAY + integer(c.rerun ? 6 : 2, 5) + "\n"));

    const auto log = lines_of(dir.read("co021_out_vOrvaloBatch.txt"));
    EXPECT_EQ(count_lines(log, " SIGNAL FREE CURVE FIT OPTION CHANGED FOR DATA SET:   1"), runs - 1);
    EXPECT_EQ(count_lines(log, " CURVE FIT OPTION AT THE BEGINNING:"), runs);
    EXPECT_EQ(count_lines(log, " NEG EXPON/LINEAR NEG SLOPE:  OPT    2"), 1);
    EXPECT_EQ(count_lines(log, " HORIZONTAL LINE THROUGH MEAN:  OPT    6"), runs - 1);
    check_chronologies_written_once(dir);

    // The standard curves of the last run: with the mean line, each
    // series' curve is its mean at every ring.
    const std::vector<Rwl> raw = records(dir, "co021_STD_RAW_Data.txt");
    const std::vector<Rwl> curves = records(dir, "co021_STD_RAW_Curves.txt");
    ASSERT_EQ(curves.size(), raw.size());
    int flat = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
      const std::vector<int>& v = curves[i].values;
      if (std::all_of(v.begin(), v.end(), [&](int x) { return x == v[0]; })) ++flat;
      if (c.rerun) {
        const std::vector<double> x(raw[i].values.begin(), raw[i].values.end());
        EXPECT_NEAR(v[0], mean(x), 1.0) << curves[i].id;
      }
    }
    EXPECT_EQ(flat == static_cast<int>(curves.size()), c.rerun) << flat << " flat curves";
  }
}

// The regional curve (-2) asked for again twice at the engine's question:
// the sub-menu comes back after a window it refuses, "x" goes to the
// curve-fit menu, where -2 shows the sub-menu at once (no stiffness, no
// pith offsets, no options); each choice starts a new first pass, and -2
// in the sub-menu asks the stiffness again.
TEST_F(PassLoopTest, RegionalCurveSubMenuLoop) {
  TempDir dir;
  DialogueRun r = run(dir, {{FIT_MENU, "-2", 2},
                            {OTHER_RCS, "T", 2},
                            {RCS_MENU, "-3", 1},
                            {RCS_WINDOW, "4", 1},  // a median window must be odd
                            {RCS_MENU, "x", 1},
                            {RCS_MENU, "-4", 1},
                            {RCS_WINDOW, "10", 1},
                            {RCS_MENU, "-2", 1}});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::vector<std::string> steps =
      in_order(r.output, {{"menu", "\n General Curve fit options:\n"},
                          {"stiffness", "\n For using the age-dependent spline with RCS\n"},
                          {"pith", "Use a pith offset file? [T]rue or <[F]>alse"},
                          {"mean", "\n How to calculate the mean chronology (/ to stop):\n"},
                          {"begin", "\n Okay, let us begin:\n"},
                          {"other", OTHER_RCS},
                          {"submenu", "\n Select RCS curve fit options:\n"},
                          {"median", "\n Enter the median window width\n"},
                          {"lowess", "\n Enter the lowess window width\n"},
                          {"truncate", "Truncate Regional Curve?  [T]rue or <[F]>alse"},
                          {"rings", RING_PLOTS},
                          {"rerun", RERUN}});
  EXPECT_EQ(steps,
            (std::vector<std::string>{"menu",    "stiffness", "pith",  "mean",    "begin",    "other", "submenu",
                                      "median",  "submenu",   "menu",  "submenu", "lowess",   "begin", "other",
                                      "submenu", "stiffness", "begin", "other",   "truncate", "rings", "rerun"}));
  EXPECT_TRUE(has(r.output, "\n" + SAME_WAY + "   -2\n"));
  const auto log = lines_of(dir.read("co021_out_vOrvaloBatch.txt"));
  EXPECT_EQ(count_lines(log, " CURVE FIT OPTION AT THE BEGINNING:"), 1);
  EXPECT_EQ(count_lines(log, " REGIONAL CURVE STANDARDIZATION (RCS):  OPT   -2"), 1);
  EXPECT_EQ(count_lines(log, " CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE:          0.000"), 3);
  EXPECT_TRUE(dir.exists("co021_RCScurves.txt"));
  check_chronologies_written_once(dir);
}

// Residuals of power-transformed measurements under the regional curve,
// with the ring plots asked for: the first iteration shows its regional
// fit, then one ring plot per series until "n" ends them for the pass.
// The last iteration's residual indices are the measurements less the
// curve, scaled to the mean and spread of their ratios, none below 0.
TEST_F(PassLoopTest, ResidualsUnderTheRegionalCurveWithRingPlots) {
  TempDir dir;
  DialogueRun r = run(dir, {{FIT_MENU, "-2", 1}, {RING_PLOTS, "T", 1}, {WIDE_MENU, "c", 1}, {WIDE_MENU, "n", 1}});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string& out = r.output;
  EXPECT_EQ(count_of(out, WIDE_BOX_TOP), 2);
  // Before the first ring plot, after the stabilization of the standard
  // chronology: the regional fit of iteration 1.
  const std::size_t first = out.find(WIDE_BOX_TOP);
  const std::size_t stabilized = out.rfind(question("Happy with this spline stabilization? <Y>/N"), first);
  ASSERT_LT(out.find(RING_PLOTS), stabilized);
  EXPECT_EQ(count_of(out.substr(stabilized, first - stabilized), NARROW_BOX_TOP), 1);
  // One pass: the standard series file holds the measurements of the
  // iterations.
  EXPECT_EQ(count_of(out, " Constant added to all measurements to aid convergence: "), 1);

  const std::vector<Rwl> x = records(dir, "co021_STD_PTR_Data.txt");
  const std::vector<Rwl> c = records(dir, "co021_SSF_PTR_Curves.txt");
  const std::vector<Rwl> w = records(dir, "co021_SSF_PTR_Resids.txt");
  ASSERT_EQ(c.size(), x.size());
  ASSERT_EQ(w.size(), x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(x[i].id);
    ASSERT_EQ(c[i].values.size(), x[i].values.size());
    ASSERT_EQ(w[i].values.size(), x[i].values.size());
    std::vector<double> ratio, residual;
    for (std::size_t j = 0; j < x[i].values.size(); ++j) {
      ratio.push_back(static_cast<double>(x[i].values[j]) / c[i].values[j]);
      residual.push_back((x[i].values[j] - c[i].values[j]) / 1000.0);
    }
    for (std::size_t j = 0; j < ratio.size(); ++j) {
      const double index = (residual[j] - mean(residual)) / sd(residual) * sd(ratio) + mean(ratio);
      EXPECT_NEAR(w[i].values[j] / 1000.0, std::max(index, 0.0), 0.005) << "ring " << j + 1;
    }
  }
  check_chronologies_written_once(dir);
}

// Passes that add a constant: a rise of the convergence test from
// iteration 7 on asks for another pass with 0.1 more, up to ten times; the
// eleventh rise gives up, waits, and finishes the pass. Code 0 (no
// detrending) becomes the mean line for the iterations, and a retry pass
// takes it as its code, so the data set ends with code 6.
TEST_F(PassLoopTest, PassesThatAddAConstant) {
  struct Case {
    const char* index;  // ratios or residuals
    const char* code;
    int retries;
    bool gives_up;
    int final_code;
    const char* std_index;  // the file of the standard indices
    bool std_indices;       // made by the first pass: not under code 0
  };
  const Case cases[] = {
      {"", "0", 1, false, 6, "co021_STD_PTR_Resids.txt", false},
      {"R", "10", 10, true, 10, "co021_STD_RAW_Ratios.txt", true},
  };
  const std::string warning = pad(" WARNING: Convergence tests are not monotonic decreasing, Iter:", 66);
  const std::string give_up =
      "\n\n Okay, adding a constant to the data usually results in convergence\n"
      " eventually when using flexible data-adaptive curve fits like the\n"
      " spline or friedman smoother. but not this time. Even so, the final\n"
      " convergence trace may be close enough to flat to be acceptable.\n\n Hit return to continue ...\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("code ") + c.code);
    TempDir dir;
    DialogueRun r = run(dir, {{RATIOS, c.index, 1}, {FIT_MENU, c.code, 1}, {" Hit return to continue ...", "", 1}});
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string& out = r.output;
    const auto lines = lines_of(out);
    // One line per pass with its constant; each retry follows the warning
    // of the pass before at once.
    std::vector<std::string> constants;
    int warnings = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].rfind(warning, 0) == 0) {
        ++warnings;
        ASSERT_EQ(lines[k].size(), 69u);
        EXPECT_GE(std::stoi(lines[k].substr(66)), 7);
      }
      if (lines[k].rfind(" Constant added to all measurements to aid convergence:", 0) != 0) continue;
      constants.push_back(lines[k]);
      if (constants.size() > 1) {
        EXPECT_EQ(lines[k - 1].rfind(warning, 0), 0u) << lines[k - 1];
      }
    }
    ASSERT_EQ(static_cast<int>(constants.size()), c.retries + 1);
    for (int p = 0; p <= c.retries; ++p)
      EXPECT_EQ(constants[p],
                pad(" Constant added to all measurements to aid convergence: ", 62) + fixed(0.1 * p, 8, 3));
    EXPECT_EQ(warnings, c.retries + (c.gives_up ? 1 : 0));
    EXPECT_TRUE(has(out, "\n" + constants[0] + "\n\n Okay, let us begin:\n"));
    EXPECT_EQ(count_of(out, "Okay, let us begin:"), 1);
    EXPECT_EQ(count_of(out, give_up), c.gives_up ? 1 : 0);
    EXPECT_EQ(r.answered[2], c.gives_up ? 1 : 0);  // the pause waited for its answer
    // The running RBAR reports itself on the first pass (standard indices)
    // and at the end of a last pass that did not give up (signal-free ones).
    EXPECT_EQ(count_of(out, " Running RBAR window length: "), c.gives_up ? 1 : 2);
    EXPECT_TRUE(has(out, "\n" + SAME_WAY + integer(c.final_code, 5) + "\n"));

    const auto log = lines_of(dir.read("co021_out_vOrvaloBatch.txt"));
    EXPECT_EQ(count_lines(log, " CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE: "), c.retries + 1);
    EXPECT_EQ(count_lines(log, " WARNING: CONVERGENCE TESTS ARE NOT MONOTONIC DECREASING, ITER:"), warnings);
    EXPECT_EQ(dir.exists(c.std_index), c.std_indices);
    EXPECT_EQ(lines_of(dir.read("co021_spectra.txt")).at(0), " FREQUENCY   POWER_STD_CRN   POWER_SSF_CRN");
    check_chronologies_written_once(dir);
  }
}

}  // namespace
