// The frame of a run: banner, list-file dialogue, the ends of the run.
#include <gtest/gtest.h>

#include "tests/support/program.h"

namespace {

std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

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

TEST(BatchTest, EmptyListFileEndsNormallyAtOnce) {
  TempDir dir;
  dir.write("empty.lst", "");
  ProgramRun run = run_orvalo(dir, "empty.lst\n\n");
  EXPECT_EQ(run.status, 0);
  auto lines = lines_of(run.output);
  ASSERT_GE(lines.size(), BANNER_LINES + 4);
  for (std::size_t k = 0; k < BANNER_LINES; ++k) EXPECT_EQ(lines[k], BANNER[k]) << "line " << k + 1;
  EXPECT_EQ(lines[BANNER_LINES], LIST_PROMPT);
  EXPECT_EQ(lines[BANNER_LINES + 1], " Vodida Rure list file opened: " + pad("empty.lst", 50));
  EXPECT_EQ(lines[BANNER_LINES + 2], "");
  EXPECT_EQ(lines[BANNER_LINES + 3], " Normal termination of program Orvalo_OrvaloBatch    ");
  EXPECT_EQ(lines[BANNER_LINES + 4], "");
  EXPECT_EQ(lines[BANNER_LINES + 5], " Hit RETURN to Quit");
  EXPECT_EQ(lines.size(), BANNER_LINES + 6);
  for (const char* name : {"STD_Crns.txt", "SSF_Crns.txt", "STDSTB_Crns.txt", "SSFSTB_Crns.txt"})
    EXPECT_TRUE(dir.exists(name)) << name;
}

TEST(BatchTest, MissingListFileIsAskedAgain) {
  TempDir dir;
  dir.write("good.lst", "");
  ProgramRun run = run_orvalo(dir, "nothere.lst\n\ngood.lst\n\n");
  EXPECT_EQ(run.status, 0);
  auto lines = lines_of(run.output);
  ASSERT_GE(lines.size(), BANNER_LINES + 8);
  const std::size_t b = BANNER_LINES;
  EXPECT_EQ(lines[b], LIST_PROMPT);
  EXPECT_EQ(lines[b + 1], " Vodida Rure list file not found: " + pad("nothere.lst", 50));
  EXPECT_EQ(lines[b + 2], "");
  EXPECT_EQ(lines[b + 3], LIST_PROMPT);
  EXPECT_EQ(lines[b + 4], " Vodida Rure list file not found: " + std::string(50, ' '));
  EXPECT_EQ(lines[b + 5], "");
  EXPECT_EQ(lines[b + 6], LIST_PROMPT);
  EXPECT_EQ(lines[b + 7], " Vodida Rure list file opened: " + pad("good.lst", 50));
}

TEST(BatchTest, BlankListLineOpensAnEmptyStemLogThenStops) {
  TempDir dir;
  dir.write("blank.lst", "   \r\n");
  ProgramRun run = run_orvalo(dir, "blank.lst\n\n\n");
  EXPECT_EQ(run.status, 1);
  auto lines = lines_of(run.output);
  const std::size_t b = BANNER_LINES + 2;
  ASSERT_GE(lines.size(), b + 10);
  EXPECT_EQ(lines[b], "");
  EXPECT_EQ(lines[b + 1], " " + std::string(50, '*'));
  EXPECT_EQ(lines[b + 3], " Data set number   1 being processed: " + std::string(50, ' '));
  EXPECT_EQ(lines[b + 5], " " + std::string(50, '*'));
  EXPECT_EQ(lines[b + 6], "");
  EXPECT_EQ(lines[b + 7], " Hit <RET> to continue and signal free your heart away");
  EXPECT_EQ(lines[b + 8], "");
  EXPECT_EQ(lines[b + 9], " WTF! Error opening data file: " + std::string(50, ' '));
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

TEST(BatchTest, OutputFilesHoldOnlyThisRun) {
  TempDir dir;
  dir.write("STD_Crns.txt", "an older run's chronology\n");
  dir.write("empty.lst", "");
  ProgramRun run = run_orvalo(dir, "empty.lst\n\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.read("STD_Crns.txt"), "");
}

}  // namespace
