// Whole runs through the series selection of ca533.rwl: every choice of the
// series processing menu, with the censored-data file's name and content
// checked against the series of the input file (read here by a reader of
// the decadal ring-width layout of its own), the warnings that send the
// user back to the menu, and the truncation that ends the run.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/program/files.h"
#include "tests/program/search.h"
#include "tests/support/program.h"

namespace {

// The series of the input cut to the years f-l (hundredths become
// thousandths in the censored file).
Rwl cut(const Rwl& s, int f, int l) {
  Rwl r{s.id, f, {}};
  for (int y = f; y <= l; ++y) r.values.push_back(10 * s.values[static_cast<std::size_t>(y - s.first)]);
  return r;
}

using Expect = std::function<std::vector<Rwl>(const std::vector<Rwl>&)>;

Expect keep_if(std::function<bool(const Rwl&)> keep) {
  return [keep](const std::vector<Rwl>& in) {
    std::vector<Rwl> out;
    for (const Rwl& s : in)
      if (keep(s)) out.push_back(cut(s, s.first, s.last()));
    return out;
  };
}

struct ChoiceCase {
  const char* answers;  // at the series processing menu
  const char* file;
  const char* stamp;
  const char* tag;
  const char* logline;
  Expect expect;
};

const ChoiceCase CHOICES[] = {
    {"2\n600\n", "ca533_mnsl=600.txt", "MNSL", "mnsl  ", " DATA ARE CENSORED BY MINIMUM SEGMENT LENGTH:   600",
     keep_if([](const Rwl& s) { return s.values.size() >= 600; })},
    {"3\n1000\n", "ca533_mxsy=1000.txt", "MXSY", "mxsy  ", " DATA ARE CENSORED BY MAXIMUM START YEAR:  1000",
     keep_if([](const Rwl& s) { return s.first <= 1000; })},
    {"4\n1500\n", "ca533_mnsy=1500.txt", "MNSY", "mnsy  ", " DATA ARE CENSORED BY MINIMUM START YEAR:  1500",
     keep_if([](const Rwl& s) { return s.first >= 1500; })},
    {"5\n1200\n", "ca533_trunb=1200.txt", "TRNB", "trnb  ", " DATA ARE TRUNCATED BEFORE MINIMUM START YEAR:  1200",
     [](const std::vector<Rwl>& in) {
       std::vector<Rwl> out;
       for (const Rwl& s : in) out.push_back(cut(s, std::max(s.first, 1200), s.last()));
       return out;
     }},
    {"6\n1800\n", "ca533_truna=1800.txt", "TRNA", "trna  ", " DATA ARE TRUNCATED AFTER MAXIMUM END YEAR:  1800",
     [](const std::vector<Rwl>& in) {
       std::vector<Rwl> out;
       for (const Rwl& s : in) out.push_back(cut(s, s.first, std::min(s.last(), 1800)));
       return out;
     }},
    {"7\n1300\n1900\n", "ca533_comm=1300-1900.txt", "COMM", "comm  ",
     " DATA ARE CENSORED BY COMMON START AND END YEARS:  1300  1900",
     [](const std::vector<Rwl>& in) {
       std::vector<Rwl> out;
       for (const Rwl& s : in)
         if (s.first <= 1300 && s.last() >= 1900) out.push_back(cut(s, 1300, 1900));
       return out;
     }},
};

// ca533.rwl as data set 1 up to its selection menu: list file, pause,
// input-format menu, differences left in, ratios.
const std::string TO_MENU = "list.lst\n\n\n\nR\n";

struct Ca533 {
  TempDir dir;
  Ca533() {
    dir.copy_data("ca533.rwl");
    dir.write("list.lst", "ca533.rwl\n");
  }
};

TEST(SelectionProgramTest, EveryChoiceWritesItsCensoredFile) {
  TempDir data;
  data.copy_data("ca533.rwl");
  const std::vector<Rwl> input = read_rwl(data.read("ca533.rwl"), 0);
  ASSERT_EQ(input.size(), 34u);
  for (const ChoiceCase& c : CHOICES) {
    SCOPED_TRACE(c.answers);
    Ca533 run;
    // The input ends in the dialogue after the selection.
    ProgramRun r = run_orvalo(run.dir, TO_MENU + c.answers);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.output, "\n File for censored data created: " + pad(c.file, 80) + "\n")) << r.output;
    ASSERT_TRUE(run.dir.exists(c.file));
    const std::string text = run.dir.read(c.file);
    const auto lines = lines_of(text);
    ASSERT_GT(lines.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(lines[k].size(), 100u);
      EXPECT_EQ(lines[k].substr(84, 4), c.stamp);
    }
    for (std::size_t k = 3; k < lines.size(); ++k)
      if (lines[k].size() > 72) { EXPECT_EQ(lines[k].substr(72), std::string("  ") + c.tag) << lines[k]; }
    const std::vector<Rwl> expected = c.expect(input);
    const std::vector<Rwl> written = read_rwl(text, 3);
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(written[k].id, expected[k].id);
      EXPECT_EQ(written[k].first, expected[k].first) << expected[k].id;
      EXPECT_EQ(written[k].values, expected[k].values) << expected[k].id;
    }
    const std::string log = run.dir.read("ca533_out_vOrvaloBatch.txt");
    EXPECT_TRUE(has(log, std::string("\n") + c.logline + "\n")) << log;
    EXPECT_TRUE(has(r.output, "\n Censored Data Set              MIN   25%   MED   75%   MAX\n"));
    EXPECT_TRUE(has(log, "\n CENSORED DATA SET              MIN   25%   MED   75%   MAX\n"));
  }
}

TEST(SelectionProgramTest, MinimumSegmentLengthReport) {
  // Lengths of at least 600: 18 series; R's fivenum gives 627, 758, 886.5,
  // 984, 1343.
  Ca533 run;
  ProgramRun r = run_orvalo(run.dir, TO_MENU + "2\nabc\n600\n");
  EXPECT_EQ(r.status, 1);
  // A value that is not a number asks again.
  EXPECT_EQ(count_of(r.output, pad(" Enter the MINIMUM segment length", 49) + "==> "), 2);
  // The span stays 626-1983: no shortening line.
  EXPECT_FALSE(has(r.output, "Total chronology length shortened"));
  EXPECT_TRUE(has(r.output, "\n" + std::string(29, ' ') + "    NS   IFY   ILY   NYR\n" +
                                " Min segment length series:      18   626  1983  1358  Years total time span\n"))
      << r.output;
  EXPECT_TRUE(has(r.output, "\n Censored Data Set              MIN   25%   MED   75%   MAX\n"
                            " Segment length statistics:     627   758   886   984  1343\n"
                            " Series .ge. segment length:      1    14     9     6     1\n"));
  EXPECT_TRUE(has(run.dir.read("ca533_out_vOrvaloBatch.txt"),
                  "\n CENSORED DATA SET              MIN   25%   MED   75%   MAX\n"
                  " SEGMENT LENGTH STATISTICS:     627   758   886   984  1343\n"
                  " SERIES .GE. SEGMENT LENGTH:      1    14     9     6     1\n"));
}

TEST(SelectionProgramTest, MenuAndPrompts) {
  Ca533 run;
  ProgramRun r = run_orvalo(run.dir, TO_MENU + "9\n\n");
  EXPECT_EQ(r.status, 1);
  std::string full = "\n Series processing options (/ to exit):\n" + pad(" All series processed as read in", 44) + "<1>\n";
  const char* const labels[] = {"Keep series with MINIMUM SEGMENT length", "Keep series BEFORE a MAXIMUM start year",
                                "Keep series AFTER a MINIMUM start year", "Truncate BEFORE a MINIMUM start year",
                                "Truncate AFTER a MAXIMUM end year", "Keep series over a COMMON PERIOD only"};
  for (int k = 0; k < 6; ++k) full += pad(' ' + std::string(labels[k]), 45) + std::to_string(k + 2) + (k < 5 ? "\n" : "   ==> ");
  // "9" shows the menu again; an empty answer keeps every series.
  EXPECT_EQ(count_of(r.output, full), 2) << r.output;
  EXPECT_FALSE(has(r.output, "File for censored data created"));
  EXPECT_FALSE(has(r.output, "Censored Data Set"));
  EXPECT_FALSE(has(run.dir.read("ca533_out_vOrvaloBatch.txt"), "DATA ARE"));
}

TEST(SelectionProgramTest, SelectionsThatKeepNothingGoBackToTheMenu) {
  struct Case {
    std::string answers;
    std::string warning;
  };
  const Case cases[] = {
      {"3\n600\n\n1\n", " *** Warning: No series were found that start ON or BEFORE   600"},
      {"4\n1800\n\n1\n", " *** Warning: No series were found that start ON or AFTER  1800"},
      {"2\n2000\n\n1\n", " *** Warning: No series were found with a MINIMUM segment length of  2000"},
      {"7\n600\n1990\n\n1\n", " *** Warning: No series were found that cover the COMMON PERIOD   600  1990"},
      // Truncation years beyond the data's span (626-1983) on the side that
      // would leave nothing; years too wide for the field show asterisks.
      {"5\n1984\n\n1\n", " *** Warning: No series were found that end ON or AFTER  1984"},
      {"5\n2147483647\n\n1\n", " *** Warning: No series were found that end ON or AFTER *****"},
      {"6\n625\n\n1\n", " *** Warning: No series were found that start ON or BEFORE   625"},
      {"6\n-2147483647\n\n1\n", " *** Warning: No series were found that start ON or BEFORE *****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Ca533 run;
    ProgramRun r = run_orvalo(run.dir, TO_MENU + c.answers);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.output, "\n" + c.warning + "\n     Try again or quit the program.\n\n Hit Return to continue\n"))
        << r.output;
    EXPECT_EQ(count_of(r.output, " Series processing options (/ to exit):"), 2);
    EXPECT_FALSE(has(r.output, "File for censored data created"));
    // The store was left whole: no statistics of a censored data set.
    EXPECT_FALSE(has(r.output, "Censored Data Set"));
  }
}

TEST(SelectionProgramTest, CommonPeriodEndingBeforeItsStartIsAskedAgain) {
  Ca533 run;
  ProgramRun r = run_orvalo(run.dir, TO_MENU + "7\n1900\n1300\n1300\nx\n1300\n1900\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(count_of(r.output, "\n The common end year is before the start year. Try again.\n"), 1);
  // Three times the start year: after the refusal and after "x".
  EXPECT_EQ(count_of(r.output, pad(" Enter the common start year", 49) + "==> "), 3);
  EXPECT_TRUE(run.dir.exists("ca533_comm=1300-1900.txt"));
}

TEST(SelectionProgramTest, TruncationLeavingTooFewValuesEndsTheRun) {
  Ca533 run;
  // Surplus answers: the run must end at the truncation, not at the end of
  // the input. An end that reports an error has status 1.
  ProgramRun r = run_orvalo(run.dir, TO_MENU + "5\n1975\n" + std::string(20, '\n'));
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(has(r.output, "End of console input"));
  EXPECT_TRUE(has(r.output, "\n Series  CAM011    truncation before 1975 only leaves    9  values for analysis.\n"
                            "\n Please evaluate your truncation choice and see if it is\n"
                            " appropriate for your data. You might want to consider deleting\n"
                            " these series from further analysis if you want to truncate.\n"))
      << r.output;
  EXPECT_EQ(r.errors, " Review your truncation choice!\n");
  EXPECT_FALSE(run.dir.exists("ca533_trunb=1975.txt"));
}

TEST(SelectionProgramTest, StartYearZeroThatSelectsIsNoWarning) {
  // bcad.rwl: BC01 from -40 to 20, AD01 from 5 to 60 (hundredths).
  TempDir dir;
  dir.copy_data("bcad.rwl");
  dir.write("list.lst", "bcad.rwl\n");
  ProgramRun r = run_orvalo(dir, "list.lst\n\n\n\nR\n3\n0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(has(r.output, "Warning: No series"));
  EXPECT_TRUE(has(r.output, " Max starting year series:        1   -40    20    61  Years total time span\n")) << r.output;
  const std::vector<Rwl> written = read_rwl(dir.read("bcad_mxsy=   0.txt"), 3);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].id, "BC01    ");
  EXPECT_EQ(written[0].first, -40);
  EXPECT_EQ(written[0].values.size(), 61u);
  EXPECT_TRUE(has(dir.read("bcad_out_vOrvaloBatch.txt"), "\n DATA ARE CENSORED BY MAXIMUM START YEAR:     0\n"));
}

}  // namespace
