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

// Data set 1, ca533.rwl with plots: every question takes its default but
// the series processing menu (`selection`); the empty answers reach past
// the last stabilization question into the final screens, where "n" only
// goes on, then answer "n" to the rerun offer and to "Detrend the next data
// set in the same way?", so that every later data set gets the curve-fit
// menu; "Turn Plotting OFF?" asks again after each "n" until its 2.
std::string first_dataset(const std::string& selection = "\n") {
  std::string answers = "list.lst\n" + std::string(5, '\n') + selection + std::string(28, '\n');
  for (int k = 0; k < 10; ++k) answers += "n\n";
  return answers + "2\n";
}

// The later data sets' answers: the curve-fit menu and the two spline
// questions by their defaults (surplus empty lines go to the next data
// set, whose first question passes over them or takes them as defaults).
const std::string DEFAULTS(20, '\n');

struct Row {
  const char* name;
  const char* list;                             // the three list lines
  std::function<void(const TempDir&)> files;    // the data files beyond ca533.rwl
  std::string answers;                          // the whole console input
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
     first_dataset() + DEFAULTS, "co021", CO021, {"ca533.", "co021."},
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
     first_dataset() + "-2\n\nT\npith.txt\n1\n1\nagain\n2\n1\n(4x,i4)\n" + DEFAULTS, "again", CA533,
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
     first_dataset() + DEFAULTS, "again", CA533, {"ca533.", "short.", "again."},
     [](const TempDir& dir, const std::string&) { check_chronology_files(dir, "short", CO021); }},
    // Truncation years at the ends of the integers: before the smallest
    // (nothing to cut), before the largest and after the smallest (nothing
    // would be left: the warning and the menu again), after the largest.
    {"ExtremeTruncationYears", "ca533.rwl\nco021.rwl\nagain.rwl\n",
     [](const TempDir& dir) {
       dir.copy_data("co021.rwl");
       copy_of_ca533(dir);
     },
     first_dataset("5\n-2147483647\n") + "2147483647\n\n6\n-2147483647\n\n6\n1900\n" + DEFAULTS + "2147483647\n" +
         DEFAULTS,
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
     first_dataset() + DEFAULTS, "co021", CO021, {"ca533.", "co021."},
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
  ProgramRun r;
  {
    Dismisser dismisser(display.name());
    r = run_orvalo(dir, row.answers, 600, display.name());
  }
  const std::string tail = r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
  ASSERT_EQ(r.status, 0) << tail << r.errors;
  EXPECT_FALSE(has(r.output, "End of console input"));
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
