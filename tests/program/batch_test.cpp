// The frame of a run: banner, list-file dialogue, the ends of the run.
#include <gtest/gtest.h>

#include "tests/program/search.h"
#include "tests/support/program.h"

namespace {

const char* const BANNER[] = {
    "",
    "                ***********************************",
    "                ***                             ***",
    "                ***      Program  Orvalo        ***",
    "                ***                             ***",
    "                ***        Creation Date:       ***",
    "                ***          02/12/2019         ***",
    "                ***                             ***",
    "                ***     List File Version to    ***",
    "                ***     Speed the Processing    ***",
    "                ***     of Multiple Data Sets   ***",
    "                ***                             ***",
    "                ***     Max Series:  3000       ***",
    "                ***     Max Years :  6000       ***",
    "                ***                             ***",
    "                ****  Version OrvaloBatch      ****",
    "                ***********************************",
    "",
    " *******************************************************************",
    " *** WARNING: THERE IS NO GAP FILLING CAPACITY IN THIS PROGRAM.  ***",
    " *** SO IF YOU HAVE GAPS INDICATED BY NEGATIVE VALUES (NO -9999) ***",
    " *** RUN THE DATA THROUGH KALDER FIRST AND USE THE SAVE SERIES   ***",
    " *** OPTION 18 AND THE TUCSON RWL FORMAT SAVE OPTION TO PROVIDE  ***",
    " *** THE GAP-FILLED DATA FOR USING IN THIS PROGRAM. CLEVER, HUH? ***",
    " *******************************************************************",
    "",
};
const std::size_t BANNER_LINES = sizeof BANNER / sizeof BANNER[0];
const std::string LIST_PROMPT = pad(" Vodida Rure list file name", 44) + "==> ";

// The console lines from line `first` on (0-based) are exactly `want`.
void expect_lines(const std::vector<std::string>& lines, std::size_t first, const std::vector<std::string>& want) {
  ASSERT_GE(lines.size(), first + want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(lines[first + k], want[k]) << "line " << first + k + 1;
}

TEST(BatchTest, EmptyListFileEndsNormallyAtOnce) {
  TempDir dir;
  dir.write("empty.lst", "");
  ProgramRun run = run_orvalo(dir, "empty.lst\n\n");
  EXPECT_EQ(run.status, 0);
  auto lines = lines_of(run.output);
  expect_lines(lines, 0, std::vector<std::string>(BANNER, BANNER + BANNER_LINES));
  expect_lines(lines, BANNER_LINES,
               {LIST_PROMPT, " Vodida Rure list file opened: " + pad("empty.lst", 50), "",
                " Normal termination of program Orvalo_OrvaloBatch    ", "", " Hit RETURN to Quit"});
  EXPECT_EQ(lines.size(), BANNER_LINES + 6);
  for (const char* name : {"STD_Crns.txt", "SSF_Crns.txt", "STDSTB_Crns.txt", "SSFSTB_Crns.txt"})
    EXPECT_TRUE(dir.exists(name)) << name;
}

TEST(BatchTest, MissingListFileIsAskedAgain) {
  TempDir dir;
  dir.write("good.lst", "");
  ProgramRun run = run_orvalo(dir, "nothere.lst\n\ngood.lst\n\n");
  EXPECT_EQ(run.status, 0);
  expect_lines(lines_of(run.output), BANNER_LINES,
               {LIST_PROMPT, " Vodida Rure list file not found: " + pad("nothere.lst", 50), "", LIST_PROMPT,
                " Vodida Rure list file not found: " + std::string(50, ' '), "", LIST_PROMPT,
                " Vodida Rure list file opened: " + pad("good.lst", 50)});
}

TEST(BatchTest, BlankListLineOpensAnEmptyStemLogThenStops) {
  TempDir dir;
  dir.write("blank.lst", "   \r\n");
  ProgramRun run = run_orvalo(dir, "blank.lst\n\n\n");
  EXPECT_EQ(run.status, 1);
  const std::string stars = " " + std::string(50, '*');
  expect_lines(lines_of(run.output), BANNER_LINES + 2,
               {"", stars, "", " Data set number   1 being processed: " + std::string(50, ' '), "", stars, "",
                " Hit <RET> to continue and signal free your heart away", "",
                " WTF! Error opening data file: " + std::string(50, ' ')});
  auto log = lines_of(dir.read("_out_vOrvaloBatch.txt"));
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0], "");
  EXPECT_EQ(log[1], " THE OFFICIAL SIGNAL FREE PROGRAM OUTPUT FILE");
  EXPECT_EQ(log[5], " Data set number   1 being processed: " + std::string(50, ' '));
}

TEST(BatchTest, EndOfInputAtTheListPromptEndsWithStatusOne) {
  TempDir dir;
  ProgramRun run = run_orvalo(dir, "", 20);
  EXPECT_EQ(run.status, 1);
  ProgramRun again = run_orvalo(dir, "missing.lst\n", 20);
  EXPECT_EQ(again.status, 1);
}

// Two data sets of ca533.rwl (the second a copy under another stem) cut to
// its one series of 1300 rings or more, which the engine refuses: no plots,
// but every question after a data set.
// Data set 1 answers the pause, the input-format menu, the radial-growth,
// index and selection questions and seven detrending options with their
// defaults; data set 2 is asked the pause only with plotting on, the
// selection value, and the curve fit with its two spline questions unless it
// is detrended the same way.
TEST(BatchTest, QuestionsAfterADataSet) {
  const std::string stars = " " + std::string(50, '*');
  const std::string same_way = "\n" + stars + "\n\n Detrend the next data set in the same way?\n"
                               " => BE SURE TO PROCEED IN THE WAY YOU WANT!\n" +
                               pad(" This is your default now. So, Yes or No? <Y>/N", 49) + "==> \n" + stars + "\n";
  const std::string same = "\n Same signal free curve fit option used next:     8\n\n" + stars + "\n";
  const std::string different = "\n Different signal free curve fit option used next\n\n" + stars + "\n";
  const std::string plotting_off = "\n Turn Plotting OFF?\n [1] = NO\n [2] = YES ==>  \n";
  const std::string end = "\n Normal termination of program Orvalo_OrvaloBatch    \n\n Hit RETURN to Quit";
  const std::string refused = " This data set cannot be standardized: it holds fewer than two series.\n";
  struct Case {
    const char* sameway;   // the answer after data set 1
    const char* plotting;  // the answer to "Turn Plotting OFF?"
    std::string message;   // what the answer shows
    bool plots_on;         // plotting stays on
    bool menu;             // data set 2 gets the curve-fit menu
  };
  const Case cases[] = {
      {"", "2", same, false, false},      // an empty answer means yes
      {"n", "1", different, true, true},  // plotting stays on: data set 2 is asked again
      {"x", "0", "", false, true},        // no message; the standing answer shows nothing later
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("same way \"") + c.sameway + "\", plotting " + c.plotting);
    TempDir dir;
    dir.copy_data("ca533.rwl");
    dir.write("copy.rwl", dir.read("ca533.rwl"));
    dir.write("list.lst", "ca533.rwl\ncopy.rwl\n");
    std::string input = "list.lst\n\n\n\nR\n2\n1300\n" + std::string(7, '\n') + c.sameway + "\n" + c.plotting + "\n";
    if (c.plots_on) input += "\n";
    input += "1300\n";
    if (c.menu) input += "\n\n\n";
    if (c.plots_on) input += "\n";
    ProgramRun run = run_orvalo(dir, input + "\n");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    const std::size_t second = out.find(" Data set number   2 being processed: ");
    ASSERT_NE(second, std::string::npos) << out;
    // After data set 1: the question, the message of the answer, the
    // plotting question, then the banner of data set 2.
    const std::string after1 = same_way + c.message + plotting_off + stars + "\n\n";
    ASSERT_GE(second, after1.size());
    EXPECT_EQ(out.substr(second - after1.size(), after1.size()), after1);
    EXPECT_TRUE(out.compare(second - after1.size() - refused.size(), refused.size(), refused) == 0);
    const std::string later = out.substr(second);
    EXPECT_EQ(has(later, " Hit <RET> to continue and signal free your heart away"), c.plots_on);
    EXPECT_EQ(has(later, " General Curve fit options:"), c.menu);
    EXPECT_FALSE(has(later, " Turn Plotting OFF?"));
    // After data set 2: with plotting on the question again (answered
    // empty), with plotting off the standing answer's message; then the end.
    const std::string tail = later.substr(later.rfind(refused) + refused.size());
    EXPECT_EQ(tail, (c.plots_on ? same_way + same : c.message) + end);
  }
}

// A later list line with the stem of an earlier one, or a stem that differs
// only in blanks (the output log drops them), is skipped before any of its
// files is opened (a missing data file is not even looked for), and the
// earlier data set's log stays as it was written.
TEST(BatchTest, ListLineWithAStemAlreadyUsedIsSkipped) {
  TempDir dir;
  dir.copy_data("wa082.rwl");
  dir.write("list.lst", "wa082.rwl\nwa082.dat\nwa 082.rwl\n./wa082.rwl\n");
  // The pause and the input-format menu of wa082.rwl, which is refused for
  // its gap; then the end of the list.
  ProgramRun run = run_orvalo(dir, "list.lst\n\n\n\n");
  EXPECT_EQ(run.status, 0) << run.output;
  auto skipped = [](const std::string& name) {
    return "\n Output stem already used in this run, data file skipped: " + pad(name, 50) + "\n";
  };
  EXPECT_TRUE(has(run.output, " Run the data set through KALDER to fill the gaps and save the data.\n" +
                                  skipped("wa082.dat") + skipped("wa 082.rwl") + skipped("./wa082.rwl") +
                                  "\n Normal termination of program Orvalo_OrvaloBatch    \n"))
      << run.output;
  EXPECT_EQ(count_of(run.output, " being processed: "), 1);
  EXPECT_FALSE(has(run.output, "WTF!"));
  EXPECT_EQ(dir.read("BatchFile_Errors.txt"), " WARNING FILE Contains NEGATIVE VALUES: " + pad("wa082.rwl", 50) + "\n");
  const auto log = lines_of(dir.read("wa082_out_vOrvaloBatch.txt"));
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[5], " Data set number   1 being processed: " + pad("wa082.rwl", 50));
  EXPECT_EQ(count_of(dir.read("wa082_out_vOrvaloBatch.txt"), " being processed: "), 1);
}

TEST(BatchTest, OutputFilesHoldOnlyThisRun) {
  TempDir dir;
  dir.write("STD_Crns.txt", "an older run's chronology\n");
  dir.write("empty.lst", "");
  ProgramRun run = run_orvalo(dir, "empty.lst\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.read("STD_Crns.txt"), "");
}

}  // namespace
