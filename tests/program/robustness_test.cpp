// A long batch survives what one data set or one answer brings: each row is
// a list of three lines, a good data set drawn on a virtual display, then
// one that used to stop the run or write outside an array, then a good one,
// with plotting off after the first as in a long batch of archive files.
// Every row ends normally, the data set after the troublesome one is
// processed with all its files, and the refusals say what they refused.
#include <gtest/gtest.h>

#include <functional>

#include "tests/program/files.h"
#include "tests/program/search.h"
#include "tests/support/dismisser.h"
#include "tests/support/program.h"
#include "tests/support/xvfb.h"

namespace {

// A series in the decadal ring-width layout: identifier, decade lines of
// up to ten 6-column values in hundredths, the end mark 999 after the last.
std::string decadal(const std::string& id, int first, int last) {
  std::string text, line;
  for (int y = first; y <= last + 1; ++y) {
    if (line.empty()) line = pad(id, 8) + std::string(4 - std::to_string(y).size(), ' ') + std::to_string(y);
    const std::string v = y <= last ? std::to_string(50 + (y * 7) % 60) : "999";
    line += std::string(6 - v.size(), ' ') + v;
    if (y % 10 == 9 || y == last + 1) {
      text += line + "\n";
      line.clear();
    }
  }
  return text;
}

// The prompts the rows answer otherwise than by their defaults.
const std::string SELECTION = " Keep series over a COMMON PERIOD only       7   ==> ";
const std::string BEFORE = " Truncate series BEFORE a MINIMUM start year     ==> ";
const std::string AFTER = " Truncate series AFTER a MAXIMUM end year        ==> ";
const std::string FIT_MENU = " Opt <8> is default, hit <RET> for it            ==> ";
const std::string OPTION = " Enter option number                             ==> ";
const std::string HEADER_LINES = " Enter number of header lines to skip [none=0]   ==> ";

// Around a row's own answers: the list file, the pause before data set 1
// (ca533.rwl with plots), "n" to "Detrend the next data set in the same
// way?" so that every later data set gets the curve-fit menu, plotting off
// after data set 1, every plot screen left, every other question at its
// default, and the last pause.
std::vector<Rule> dialogue(std::vector<Rule> rules) {
  for (const Rule& r : {Rule{"Vodida Rure list file name", "list.lst", 1},
                        Rule{" Hit <RET> to continue and signal free your heart away", "", 1},
                        Rule{" This is your default now. So, Yes or No? <Y>/N  ==> ", "n", 1},
                        Rule{"[2] = YES ==>", "2", 1}, Rule{" Hit RETURN to Quit", "", 1}, LEAVE_PLOTS, DEFAULTS})
    rules.push_back(r);
  return rules;
}

struct Row {
  const char* name;
  const char* list;                             // the three list lines
  std::function<void(const TempDir&)> files;    // the data files beyond ca533.rwl
  std::vector<Rule> rules;                      // the answers beyond the defaults, in the order asked
  const char* last;                             // the stem of the good data set after the troublesome one
  ChronFiles lastfiles;                         // its chronology years
  std::vector<std::string> sites;               // the batch chronology blocks
  std::function<void(const TempDir&, const std::string&)> check;  // what the row itself shows
};

const ChronFiles CA533{1358, 626, true, false};
const ChronFiles CO021{788, 1176, true, false};

void copy_of_ca533(const TempDir& dir) { dir.write("again.rwl", dir.read("ca533.rwl")); }

const Row ROWS[] = {
    {"YearsNoSeriesCovers", "ca533.rwl\ngap.rwl\nco021.rwl\n",
     [](const TempDir& dir) {
       dir.copy_data("co021.rwl");
       dir.write("gap.rwl", decadal("GAP01", 1901, 1950) + decadal("GAP02", 1905, 1950) +
                                decadal("GAP03", 1961, 2000) + decadal("GAP04", 1965, 2000));
     },
     {}, "co021", CO021, {"ca533.", "co021."},
     [](const TempDir& dir, const std::string& out) {
       // after the last prompt's line, as an empty line would follow a line
       EXPECT_TRUE(has(out, "==> \n This data set cannot be standardized: no series covers the year 1951.\n"));
       EXPECT_TRUE(has(dir.read("gap_out_vOrvaloBatch.txt"),
                       "\n\n THIS DATA SET CANNOT BE STANDARDIZED: NO SERIES COVERS THE YEAR 1951.\n"));
       EXPECT_FALSE(dir.exists("gap_crns_col.txt"));
       EXPECT_FALSE(dir.exists("gap_STD_PTR_Data.txt"));
     }},
    // co021.rwl under the regional curve: the first column of the offset
    // file holds a negative offset and is refused; the second, read with a
    // layout of the user's, is used.
    {"NegativePithOffsets", "ca533.rwl\nco021.rwl\nagain.rwl\n",
     [](const TempDir& dir) {
       dir.copy_data("co021.rwl");
       copy_of_ca533(dir);
       std::string pith = "co021 pith offsets: estimated, checked\n";
       for (int k = 1; k <= 35; ++k) {
         const std::string a = std::to_string(k == 3 ? -12 : k), b = std::to_string(k * 3 % 40);
         pith += std::string(4 - a.size(), ' ') + a + std::string(4 - b.size(), ' ') + b + "\n";
       }
       dir.write("pith.txt", pith);
     },
     {{FIT_MENU, "", 1},  // data set 1
      {FIT_MENU, "-2", 1},
      {" Use a pith offset file? [T]rue or <[F]>alse     ==> ", "T", 1},
      {" Okay? So enter pith offset file name here       ==> ", "pith.txt", 1},
      {OPTION, "1", 1},
      {OPTION, "2", 1},
      {HEADER_LINES, "1", 2},
      {"          enter [\\] to quit  : ", "again", 1},
      {" [e.g.,(2x,i3)]                                  ==> ", "(4x,i4)", 1}},
     "again", CA533,
     {"ca533.", "co021.", "again."},
     [](const TempDir& dir, const std::string& out) {
       EXPECT_EQ(count_of(out, "\n          There was an error reading the pith offset \n"
                               "          values in file  : pith.txt\n"),
                 1);
       EXPECT_EQ(count_of(out, " Reading offset file: pith.txt"), 2);
       EXPECT_TRUE(dir.exists("co021_RCScurves.txt"));
       check_chronology_files(dir, "co021", CO021);
     }},
    // co021.rwl with one more series of three rings. Its curve cannot be a
    // spline; whatever the curve, the run goes on.
    {"SeriesOfThreeRings", "ca533.rwl\nshort.rwl\nagain.rwl\n",
     [](const TempDir& dir) {
       dir.copy_data("co021.rwl");
       copy_of_ca533(dir);
       dir.write("short.rwl", dir.read("co021.rwl") + decadal("SHORT3", 1900, 1902));
     },
     {}, "again", CA533, {"ca533.", "short.", "again."},
     [](const TempDir& dir, const std::string&) { check_chronology_files(dir, "short", CO021); }},
    // Truncation years at the ends of the integers: before the smallest
    // (nothing to cut), before the largest and after the smallest (nothing
    // would be left: the warning and the menu again), after the largest.
    {"ExtremeTruncationYears", "ca533.rwl\nco021.rwl\nagain.rwl\n",
     [](const TempDir& dir) {
       dir.copy_data("co021.rwl");
       copy_of_ca533(dir);
     },
     {{SELECTION, "5", 1},
      {BEFORE, "-2147483647", 1},
      {BEFORE, "2147483647", 1},
      {" Hit Return to continue", "", 2},
      {SELECTION, "6", 2},
      {AFTER, "-2147483647", 1},
      {AFTER, "1900", 1},
      {AFTER, "2147483647", 1}},
     "again", CA533, {"ca533.", "co021.", "again."},
     [](const TempDir& dir, const std::string& out) {
       const std::string warning = "\n *** Warning: No series were found that ";
       const std::string after = " *****\n     Try again or quit the program.\n\n Hit Return to continue\n";
       EXPECT_EQ(count_of(out, warning + "end ON or AFTER" + after), 1);
       EXPECT_EQ(count_of(out, warning + "start ON or BEFORE" + after), 1);
       for (const char* name : {"ca533_trunb=-2147483647.txt", "co021_truna=1900.txt", "again_truna=2147483647.txt"})
         EXPECT_TRUE(dir.exists(name)) << name;
       EXPECT_TRUE(has(dir.read("ca533_out_vOrvaloBatch.txt"), "\n DATA ARE TRUNCATED BEFORE MINIMUM START YEAR: *****\n"));
       EXPECT_TRUE(has(dir.read("co021_out_vOrvaloBatch.txt"), "\n DATA ARE TRUNCATED AFTER MAXIMUM END YEAR:  1900\n"));
       check_chronology_files(dir, "co021", {725, 1176, true, false});
       check_chronology_files(dir, "ca533", CA533);
     }},
    // ca533.dat holds co021's series: had it been read, ca533's files would
    // hold co021's years.
    {"TwoLinesWithOneStem", "ca533.rwl\nca533.dat\nco021.rwl\n",
     [](const TempDir& dir) {
       dir.copy_data("co021.rwl");
       dir.write("ca533.dat", dir.read("co021.rwl"));
     },
     {}, "co021", CO021, {"ca533.", "co021."},
     [](const TempDir& dir, const std::string& out) {
       EXPECT_TRUE(has(out, "\n Output stem already used in this run, data file skipped: " + pad("ca533.dat", 50) +
                                "\n\n " + std::string(50, '*') +
                                "\n\n Data set number   2 being processed: " + pad("co021.rwl", 50)));
       EXPECT_EQ(count_of(out, " being processed: "), 2);
       check_chronology_files(dir, "ca533", CA533);
       check_engine_files(dir, "ca533", 1358);
     }},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class RobustnessTest : public testing::TestWithParam<Row> {};

TEST_P(RobustnessTest, LaterDataSetsAreProcessed) {
  const Row& row = GetParam();
  XvfbDisplay display;
  ASSERT_TRUE(display.ok());
  TempDir dir;
  dir.copy_data("ca533.rwl");
  row.files(dir);
  dir.write("list.lst", row.list);
  const std::vector<Rule> rules = dialogue(row.rules);
  DialogueRun r;
  {
    Dismisser dismisser(display.name());
    r = run_dialogue(dir, rules, display.name());
  }
  const std::string tail = r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
  ASSERT_EQ(r.status, 0) << tail << r.errors;
  EXPECT_FALSE(has(r.output, "End of console input"));
  for (std::size_t k = 0; k < rules.size(); ++k) {
    if (rules[k].times < 0) continue;
    EXPECT_EQ(r.answered[k], rules[k].times) << rules[k].prompt;
  }
  EXPECT_TRUE(has(r.output, "\n Normal termination of program Orvalo_OrvaloBatch    \n\n Hit RETURN to Quit")) << tail;
  check_chronology_files(dir, row.last, row.lastfiles);
  check_engine_files(dir, row.last, row.lastfiles.nyr);
  EXPECT_TRUE(dir.exists(std::string(row.last) + "_spectra.txt"));
  for (const char* name : {"STD_Crns.txt", "SSF_Crns.txt", "STDSTB_Crns.txt", "SSFSTB_Crns.txt"})
    EXPECT_EQ(batch_sites(dir, name), row.sites) << name;
  row.check(dir, r.output);
}

INSTANTIATE_TEST_SUITE_P(Rows, RobustnessTest, testing::ValuesIn(ROWS),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
