// Whole runs over a list of data sets, answered on standard input, with the
// plot windows of the first data set on a virtual display: the chronology
// files of every processed data set, the engine's files, the batch
// chronology files with one block per data set, and the questions a later
// data set is asked once plotting is off.
#include <gtest/gtest.h>

#include "tests/program/files.h"
#include "tests/program/search.h"
#include "tests/support/dismisser.h"
#include "tests/support/program.h"
#include "tests/support/xvfb.h"

namespace {

// Every question of data set 1 up to "Turn Plotting OFF?" takes its
// default; the free-format read of that question passes over the surplus
// empty lines and takes the 2. `head` are the answers before the defaults.
std::string answers(const std::string& head, const std::string& after_plotting_off) {
  return head + std::string(600, '\n') + "2\n" + after_plotting_off + std::string(20, '\n');
}

class RoadTest : public testing::Test {
 protected:
  XvfbDisplay display;
  TempDir dir;
  void list(const std::string& content) {
    dir.write("road.lst", content);
    for (const char* name : {"ca533.rwl", "wa082.rwl", "co021.rwl"}) dir.copy_data(name);
  }
  ProgramRun run(const std::string& input) {
    EXPECT_TRUE(display.ok());
    Dismisser dismisser(display.name());
    return run_orvalo(dir, input, 600, display.name());
  }
};

TEST_F(RoadTest, ThreeDataSetsWithDefaults) {
  list("ca533.rwl\nwa082.rwl\nco021.rwl\n");
  ProgramRun r = run(answers("road.lst\n", ""));
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0) << r.errors;
  check_chronology_files(dir, "ca533", {1358, 626, true, false});
  check_chronology_files(dir, "co021", {788, 1176, true, false});
  EXPECT_FALSE(dir.exists("wa082_crns_col.txt"));
  EXPECT_NE(dir.read("BatchFile_Errors.txt").find("wa082.rwl"), std::string::npos);
  for (const char* name : {"STD_Crns.txt", "SSF_Crns.txt", "STDSTB_Crns.txt", "SSFSTB_Crns.txt"})
    EXPECT_EQ(batch_sites(dir, name), (std::vector<std::string>{"ca533.", "co021."})) << name;
  // The engine's files of both data sets (residuals of power-transformed
  // measurements by default).
  for (const std::string stem : {"ca533", "co021"}) {
    check_engine_files(dir, stem, stem == "ca533" ? 1358 : 788);
    const auto log = lines_of(dir.read(stem + "_out_vOrvaloBatch.txt"));
    EXPECT_EQ(count_lines(log, " AGE-DEPENDENT SPLINE WITH END INCREASING ALLOWED AND START:  OPT    8   50 YEARS"), 1);
    EXPECT_EQ(count_lines(log, " CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE:          0.000"), 1);
  }
}

TEST_F(RoadTest, RawCodeWithoutWindow) {
  list("ca533.rwl\n");
  // List, pause, input format, radial growth, ratios or residuals, power,
  // selection; then code 0, the mean, RBAR window 0 and the convergence.
  ProgramRun r = run(answers("road.lst\n\n\n\n\n\n\n0\n\n0\n\n", ""));
  ASSERT_EQ(r.status, 0) << r.errors;
  check_chronology_files(dir, "ca533", {1358, 626, false, true});
  EXPECT_EQ(dir.read("STDSTB_Crns.txt"), "");
  EXPECT_EQ(dir.read("SSFSTB_Crns.txt"), "");
  EXPECT_EQ(batch_sites(dir, "STD_Crns.txt"), std::vector<std::string>{"ca533."});
}

// With plotting off and "same way" standing, a later data set is asked only
// the value of the kept series selection.
TEST_F(RoadTest, LaterDataSetAsksOnlyTheSelectionValue) {
  list("ca533.rwl\nco021.rwl\n");
  ProgramRun r = run(answers("road.lst\n\n\n\n\n\n2\n100\n", "150\n"));
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::size_t second = r.output.find(" Data set number   2 being processed: co021.rwl");
  ASSERT_NE(second, std::string::npos);
  const std::string later = r.output.substr(second);
  std::vector<std::string> prompts;
  for (std::size_t at = later.find("==> "); at != std::string::npos; at = later.find("==> ", at + 1))
    prompts.push_back(later.substr(later.rfind('\n', at) + 1, at - later.rfind('\n', at) - 1));
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], std::string(" Enter the MINIMUM segment length").append(16, ' '));
  EXPECT_NE(later.find(" Same signal free curve fit option used next:     8"), std::string::npos);
  EXPECT_NE(later.find(" Hit RETURN to Quit"), std::string::npos);
  const auto log = lines_of(dir.read("co021_out_vOrvaloBatch.txt"));
  EXPECT_EQ(count_lines(log, " DATA ARE CENSORED BY MINIMUM SEGMENT LENGTH:   150"), 1);
  EXPECT_EQ(count_lines(log, " RUNNING RBAR WINDOW WIDTH FOR VARIANCE STABILIZATION:    51"), 1);
}

// A selection that leaves one series: the engine cannot standardize it, so
// the data set gets no passes and no chronology files, and the run goes on.
TEST_F(RoadTest, DataSetTheEngineRefuses) {
  list("ca533.rwl\n");
  ProgramRun r = run(answers("road.lst\n\n\n\n\n\n2\n1300\n", ""));
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string refusal = " This data set cannot be standardized: it holds fewer than two series.";
  EXPECT_NE(r.output.find("\n" + refusal + "\n"), std::string::npos);
  EXPECT_EQ(r.output.find("Okay, let us begin:"), std::string::npos);
  EXPECT_EQ(count_lines(lines_of(dir.read("ca533_out_vOrvaloBatch.txt")),
                        " THIS DATA SET CANNOT BE STANDARDIZED: IT HOLDS FEWER THAN TWO SERIES."),
            1);
  EXPECT_FALSE(dir.exists("ca533_crns_col.txt"));
  EXPECT_EQ(dir.read("STD_Crns.txt"), "");
  EXPECT_NE(r.output.find(" Turn Plotting OFF?"), std::string::npos);
}

// The regional curve: code -2 with its stiffness and no pith offset file;
// at the engine's first "Different RCS detrending?" the user asks for
// another configuration and takes the super smoother from the regional-curve
// sub-menu, which starts a new first pass at once; the later passes keep it,
// and it is the code the data set ends with.
TEST_F(RoadTest, RegionalCurveWithAnotherConfiguration) {
  list("ca533.rwl\n");
  // List, pause, input format, radial growth, ratios or residuals, power,
  // selection; code -2, its stiffness, the pith offset file; the mean, RBAR
  // window, stabilization and convergence; the options menus of the pass's
  // first two screens; then true, and code -5 with the default alpha.
  ProgramRun r = run(answers("road.lst\n\n\n\n\n\n\n-2\n\n\n\n\n\n\n\n\nT\n-5\n\n", ""));
  ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0) << r.errors;
  const auto out = lines_of(r.output);
  EXPECT_EQ(count_lines(out, " Select RCS curve fit options:"), 1);
  EXPECT_EQ(count_lines(out, " For using the age-dependent spline with RCS"), 1);
  EXPECT_EQ(count_lines(out, " Use a pith offset file? [T]rue or <[F]>alse"), 1);
  EXPECT_EQ(count_lines(out, " Okay, let us begin:"), 2);
  EXPECT_EQ(count_lines(out, " Same signal free curve fit option used next:    -5"), 1);
  const auto log = lines_of(dir.read("ca533_out_vOrvaloBatch.txt"));
  EXPECT_EQ(count_lines(log, " REGIONAL CURVE STANDARDIZATION (RCS):  OPT   -2"), 1);
  EXPECT_EQ(count_lines(log, " CURVE FIT OPTION AT THE BEGINNING:"), 1);
  EXPECT_EQ(count_lines(log, " CONSTANT ADDED TO ALL MEASUREMENTS TO AID CONVERGENCE:          0.000"), 2);
  EXPECT_TRUE(dir.exists("ca533_RCScurves.txt"));
  check_chronology_files(dir, "ca533", {1358, 626, true, false});
}

}  // namespace
