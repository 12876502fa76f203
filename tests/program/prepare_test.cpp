// Whole runs through the preparation of a data set: the refusal of a data
// set with a gap (wa082.rwl holds one -999 inside series 712011), the
// number it gives back, and the totals and statistics of ca533.rwl (34
// series, 626-1983; its five-number summary of segment lengths computed
// with R's fivenum: 229, 504, 627.5, 903, 1343).
#include <gtest/gtest.h>

#include "tests/program/search.h"
#include "tests/support/program.h"

namespace {

const std::string INPUT_MENU = "__ Input Data Format Menu __";
const std::string RADIAL = " Remove radial growth differences between trees?";
const std::string INDICES = " Compute Indices by [R]atios or residual<[S]>";
const std::string SELECTION_MENU = " Series processing options (/ to exit):";

// The answers that take ca533.rwl as data set 1 through its preparation
// with the differences left in and ratios: the pause, the input-format
// menu, the radial-growth and the index questions.
const std::string DATASET1 = "\n\n\nR\n";

TEST(PrepareProgramTest, RejectedSecondLineGivesItsNumberBack) {
  TempDir dir;
  for (const char* name : {"ca533.rwl", "wa082.rwl", "co021.rwl"}) dir.copy_data(name);
  dir.write("list.lst", "ca533.rwl\nwa082.rwl\nco021.rwl\n");
  // Data set 1 keeps only series of at least 1300 rings (one series, which
  // the engine refuses, so no pass runs); empty answers take the defaults
  // of the detrending options and "Detrend the next data set in the same
  // way?" (surplus ones are passed over by "Turn Plotting OFF?", answered
  // 2). The input ends at the kept selection's prompt of co021.
  ProgramRun run = run_orvalo(dir, "list.lst\n" + DATASET1 + "2\n1300\n" + std::string(12, '\n') + "2\n");
  EXPECT_EQ(run.status, 1);
  const std::string& out = run.output;
  EXPECT_TRUE(has(out, " Data set number   1 being processed: " + pad("ca533.rwl", 50)));
  EXPECT_TRUE(has(out, " Data set number   2 being processed: " + pad("wa082.rwl", 50)));
  const std::size_t third = out.find(" Data set number   2 being processed: " + pad("co021.rwl", 50));
  ASSERT_NE(third, std::string::npos) << out;
  EXPECT_EQ(dir.read("BatchFile_Errors.txt"), " WARNING FILE Contains NEGATIVE VALUES: " + pad("wa082.rwl", 50) + "\n");
  // The later data set keeps the choices: only the value of its selection
  // is asked.
  const std::string later = out.substr(third);
  EXPECT_FALSE(has(later, RADIAL));
  EXPECT_FALSE(has(later, INDICES));
  EXPECT_FALSE(has(later, SELECTION_MENU));
  EXPECT_TRUE(has(later, '\n' + pad(" Enter the MINIMUM segment length", 49) + "==> ")) << later;
  EXPECT_TRUE(has(dir.read("co021_out_vOrvaloBatch.txt"),
                  "\n TREE-RING INDICES ARE CALCULATED AS RATIOS OF EXPECTED GROWTH\n"));
}

TEST(PrepareProgramTest, RejectedFirstLinesGiveTheirNumberBack) {
  TempDir dir;
  dir.copy_data("wa082.rwl");
  dir.copy_data("ca533.rwl");
  dir.write("copy.rwl", dir.read("wa082.rwl"));
  dir.write("list.lst", "wa082.rwl\ncopy.rwl\nca533.rwl\n");
  // wa082 twice (the second a copy under another stem): the pause and the
  // input-format menu each time; then ca533
  // as data set 1, its selection menu answered, and the input ends in the
  // next dialogue.
  ProgramRun run = run_orvalo(dir, "list.lst\n\n\n\n\n" + DATASET1 + "\n");
  EXPECT_EQ(run.status, 1);
  const std::string& out = run.output;
  EXPECT_TRUE(has(out, "\n Regardless of the warning, test for missing data flags:\n"
                       " Series 712011   has   1 missing (negative) values\n"
                       "\n Missing (negative) values encountered:         1\n"
                       " Run the data set through KALDER to fill the gaps and save the data.\n"))
      << out;
  EXPECT_EQ(count_of(out, " Data set number   1 being processed: "), 3);
  EXPECT_TRUE(has(out, " Data set number   1 being processed: " + pad("ca533.rwl", 50)));
  // The second line meets every question of data set 1.
  EXPECT_EQ(count_of(out, INPUT_MENU), 3);
  EXPECT_EQ(count_of(out, RADIAL), 1);
  EXPECT_EQ(count_of(out, INDICES), 1);
  EXPECT_EQ(count_of(out, SELECTION_MENU), 1);
  EXPECT_LT(out.find("Missing (negative) values encountered"), out.find(RADIAL));
  const std::string line = " WARNING FILE Contains NEGATIVE VALUES: ";
  EXPECT_EQ(dir.read("BatchFile_Errors.txt"), line + pad("wa082.rwl", 50) + "\n" + line + pad("copy.rwl", 50) + "\n");
  // The refused data set's log keeps its first lines and title only.
  EXPECT_FALSE(has(dir.read("wa082_out_vOrvaloBatch.txt"), "TOTAL SERIES READ IN"));
}

TEST(PrepareProgramTest, TotalsQuestionsAndStatisticsOfDataSetOne) {
  TempDir dir;
  dir.copy_data("ca533.rwl");
  dir.write("list.lst", "ca533.rwl\n");
  dir.write("BatchFile_Errors.txt", "an earlier run's list\n");
  // Residuals with the power transformation by empty answers.
  ProgramRun run = run_orvalo(dir, "list.lst\n\n\n\n\n\n\n");
  EXPECT_EQ(run.status, 1);
  const std::string& out = run.output;
  const std::string header = "\n" + std::string(29, ' ') + "    NS   IFY   ILY   NYR\n";
  EXPECT_TRUE(has(out, "\n No missing data flags (negative numbers) encountered. Proceed!\n" + header +
                           " Total series read in:           34   626  1983  1358\n"))
      << out;
  EXPECT_TRUE(has(out, " to longer term changes in the climate signal.\n\n"
                       " So what now? If in doubt try both and compare!\n"
                       "    Leave in radial growth differences  <0>\n" +
                           pad("    Remove in radial growth differences  1 ", 49) + "==> "));
  EXPECT_TRUE(has(out, "\n Radial grwoth differences have been left in the data.\n"));
  EXPECT_TRUE(has(out, '\n' + pad(INDICES, 49) + "==> \n" + pad(" Power transform data? <[T]>rue or [F]alse", 49) + "==> "));
  EXPECT_TRUE(has(out, "\n ORIGINAL DATA SET              MIN   25%   MED   75%   MAX\n"
                       " Segment length statistics:     229   504   627   903  1343\n"
                       " Series .ge. segment length:      1    26    18     9     1\n"));
  const std::string log = dir.read("ca533_out_vOrvaloBatch.txt");
  EXPECT_TRUE(has(log, header + " TOTAL SERIES READ IN:           34   626  1983  1358"
                                "  SERIES, FIRST YEAR, LAST YEAR, TOTAL YEARS\n"));
  EXPECT_TRUE(has(log, "\n RADIAL GRWOTH DIFFERENCES HAVE BEEN LEFT IN THE DATA.\n"));
  EXPECT_TRUE(has(log, "\n TREE-RING INDICES ARE CALCULATED AS RESIDUALS FROM EXPECTED GROWTH\n"
                       " ADAPTIVE POWER TRANSFORMATIONS APPLIED TO THE TREE-RING DATA\n"));
  EXPECT_TRUE(has(log, "\n ORIGINAL DATA SET              MIN   25%   MED   75%   MAX\n"
                       " SEGMENT LENGTH STATISTICS:     229   504   627   903  1343\n"
                       " SERIES .GE. SEGMENT LENGTH:      1    26    18     9     1\n"));
  // A run without refusals leaves an earlier rejection list alone.
  EXPECT_EQ(dir.read("BatchFile_Errors.txt"), "an earlier run's list\n");
}

TEST(PrepareProgramTest, SlashEndsTheRun) {
  TempDir dir;
  dir.copy_data("ca533.rwl");
  dir.write("list.lst", "ca533.rwl\n");
  struct Case {
    std::string answers;
    bool terminating;  // "Program Terminating" shown
  };
  const Case cases[] = {
      {"list.lst\n\n\n/\n", false},      // at the radial-growth question: silently
      {"list.lst\n\n\n\n/\n", true},     // at the ratios-or-residuals question
      {"list.lst\n\n\n\nR\n/\n", false},  // at the series processing menu: silently
  };
  for (const Case& c : cases) {
    ProgramRun run = run_orvalo(dir, c.answers);
    EXPECT_EQ(run.status, 0) << c.answers;
    EXPECT_EQ(has(run.output, "\n Program Terminating\n"), c.terminating) << c.answers;
    EXPECT_FALSE(has(run.output, "End of console input")) << c.answers;
  }
}

}  // namespace
