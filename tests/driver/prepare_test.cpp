// Preparation of a loaded data set: the negative-value test, the two
// questions of data set 1, the removal of radial growth differences and the
// segment-length statistics. Expected values are worked out by hand (Tukey's
// hinges of the lengths, means of small series).
#include "driver/prepare.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "tests/support/program.h"

namespace {

// A small store and run state in a temporary folder (the output log and
// the rejection list are written there).
struct Prepared {
  // The constructor makes dir the working directory, because log files are opened by bare names.
  // Members are destroyed after the destructor body, so the old directory is restored before dir
  // goes away.
  TempDir dir;
  std::string oldcwd;
  Storage st;
  // One block backs both work vectors: curvevec takes elements 0 to 199, seriesvec 200 to 399.
  // Each half matches the 200 rows of the store.
  std::vector<float> work = std::vector<float>(400, 0.0f);
  RunState run;
  std::istringstream in;
  std::ostringstream out;

  Prepared(const std::vector<std::vector<float>>& series, const std::string& answers) : in(answers) {
    char cwd[4096];
    oldcwd = getcwd(cwd, sizeof cwd);
    EXPECT_EQ(chdir(dir.path.c_str()), 0);
    st.store = series_store(st.series_storage, 200, 8);
    st.curvevec = Vec<float>{work.data(), 200};
    st.seriesvec = Vec<float>{work.data() + 200, 200};
    SeriesSet& s = st.store;
    for (const std::vector<float>& values : series) {
      ++s.NS;
      s.seriesid(s.NS) = fmt_a('S' + std::to_string(s.NS), 8);
      s.yeartable(s.NS, 1) = 1900;
      s.yeartable(s.NS, 2) = 1900 + static_cast<int>(values.size()) - 1;
      s.yeartable(s.NS, 3) = static_cast<int>(values.size());
      for (std::size_t j = 0; j < values.size(); ++j) s.ringwidths(static_cast<int>(j) + 1, s.NS) = values[j];
      s.yeartable(s.NS + 1, 1) = 1900;
      s.yeartable(s.NS + 1, 2) = std::max(s.yeartable(s.NS + 1, 2), s.yeartable(s.NS, 2));
    }
    s.yeartable(s.NS + 1, 3) = s.yeartable(s.NS + 1, 2) - 1899;
    run.datasetno = 1;
    run.dataname = fmt_a("site.rwl", 50);
    run.outlog = open_write("site_out.txt");
    console_bind(in, out);
  }
  ~Prepared() {
    console_bind(std::cin, std::cout);
    close_file(run.outlog);
    close_file(run.rejectlist);
    EXPECT_EQ(chdir(oldcwd.c_str()), 0);
  }
  bool prepare() {
    bool ok = prepare_dataset(st, run);
    std::fflush(run.outlog);
    return ok;
  }
  std::string log() const { return dir.read("site_out.txt"); }
};

std::vector<float> constant(int n, float v) { return std::vector<float>(static_cast<std::size_t>(n), v); }

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A single MISSING in ring 10 of the second series refuses the whole set, since MISSING counts as
// negative. The data set number falls from 1 to 0 and the reject count rises to 1. No answers are
// supplied: the refusal comes before the questions.
TEST(PrepareTest, NegativeValuesRefuseTheDataSet) {
  std::vector<float> gap = constant(30, 1.0f);
  gap[9] = MISSING;
  Prepared p({constant(30, 1.0f), gap}, "");
  EXPECT_FALSE(p.prepare());
  EXPECT_EQ(p.run.datasetno, 0);
  EXPECT_EQ(p.run.rejectcount, 1);
  const std::string out = p.out.str();
  EXPECT_TRUE(has(out, "\n Regardless of the warning, test for missing data flags:\n"
                       " Series S2       has   1 missing (negative) values\n"
                       "\n Missing (negative) values encountered:         1\n"
                       " Run the data set through KALDER to fill the gaps and save the data.\n"))
      << out;
  EXPECT_FALSE(has(out, "Series S1 "));
  // The reject list is still an open stream here, so it is flushed before the file is read back.
  std::fflush(p.run.rejectlist);
  EXPECT_EQ(p.dir.read("BatchFile_Errors.txt"), " WARNING FILE Contains NEGATIVE VALUES: " + fmt_a("site.rwl", 50) + "\n");
}

// Both cases lose the data set number as a refusal does, but are not rejections: the count stays 0
// and no error list is created. The second case holds a good series, which shows that loaderr
// alone is enough to skip a set.
TEST(PrepareTest, DataSetWithoutSeriesOrFailedLoadIsSkipped) {
  struct Case {
    std::vector<std::vector<float>> series;
    int loaderr;
    const char* console;
    const char* log;
  };
  const Case cases[] = {
      {{}, 0, "\n The data set holds no series: it is skipped.\n", "\n THE DATA SET HOLDS NO SERIES: IT IS SKIPPED.\n"},
      {{constant(30, 1.0f)}, 1, "\n The data set could not be read: it is skipped.\n",
       "\n THE DATA SET COULD NOT BE READ: IT IS SKIPPED.\n"},
  };
  for (const Case& c : cases) {
    Prepared p(c.series, "");
    p.run.loaderr = c.loaderr;
    EXPECT_FALSE(p.prepare());
    EXPECT_EQ(p.run.datasetno, 0);
    EXPECT_EQ(p.run.rejectcount, 0);
    EXPECT_EQ(p.out.str(), c.console);
    EXPECT_TRUE(has(p.log(), c.log));
    EXPECT_FALSE(p.dir.exists("BatchFile_Errors.txt"));
  }
}

TEST(PrepareTest, TotalsAndSegmentLengthStatistics) {
  // Lengths 50, 50, 80, 120: median 65, hinges 50 and 100 (Tukey); MIN
  // counts only the two series of exactly 50.
  Prepared p({constant(50, 1.0f), constant(80, 1.0f), constant(50, 1.0f), constant(120, 1.0f)}, "\nR\n");
  ASSERT_TRUE(p.prepare());
  // Beyond MIN, a count is the number of series at least as long as the statistic: all 4 reach 50,
  // the 80 and the 120 reach 65, and just the 120 reaches 100 and 120.
  const int stats[5] = {50, 50, 65, 100, 120}, counts[5] = {2, 4, 2, 1, 1};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(p.run.segstats[k], stats[k]);
    EXPECT_EQ(p.run.segcounts[k], counts[k]);
  }
  EXPECT_EQ(p.run.IFY, 1900);
  EXPECT_EQ(p.run.ILY, 2019);
  EXPECT_EQ(p.run.NYR, 120);
  const std::string pad(29, ' ');
  EXPECT_TRUE(has(p.out.str(), "\n" + pad + "    NS   IFY   ILY   NYR\n"
                                    " Total series read in:            4  1900  2019   120\n"));
  EXPECT_TRUE(has(p.out.str(), "\n ORIGINAL DATA SET              MIN   25%   MED   75%   MAX\n"
                                    " Segment length statistics:      50    50    65   100   120\n"
                                    " Series .ge. segment length:      2     4     2     1     1\n"));
  EXPECT_TRUE(has(p.log(), "\n" + pad + "    NS   IFY   ILY   NYR\n"
                               " TOTAL SERIES READ IN:            4  1900  2019   120"
                               "  SERIES, FIRST YEAR, LAST YEAR, TOTAL YEARS\n"));
  EXPECT_TRUE(has(p.log(), "\n RADIAL GRWOTH DIFFERENCES HAVE BEEN LEFT IN THE DATA.\n"));
  EXPECT_TRUE(has(p.log(), "\n TREE-RING INDICES ARE CALCULATED AS RATIOS OF EXPECTED GROWTH\n"));
  EXPECT_TRUE(has(p.log(), "\n ORIGINAL DATA SET              MIN   25%   MED   75%   MAX\n"
                               " SEGMENT LENGTH STATISTICS:      50    50    65   100   120\n"
                               " SERIES .GE. SEGMENT LENGTH:      2     4     2     1     1\n"));
}

// Removing growth differences divides each ring by its series mean, so ring 1 of the rising series
// becomes 1 / 15.5 and ring 30 becomes 30 / 15.5. A series of mean 0 has no such quotient and is
// passed over with a message, without failing the data set.
TEST(PrepareTest, RadialGrowthRemovalLeavesASeriesOfMeanZero) {
  std::vector<float> rising(30);
  for (int j = 0; j < 30; ++j) rising[j] = static_cast<float>(j + 1);  // mean 15.5
  Prepared p({rising, constant(30, 0.0f)}, "1\nR\n");
  ASSERT_TRUE(p.prepare());
  EXPECT_EQ(p.run.radialflag, 1);
  for (int j = 1; j <= 30; ++j) {
    EXPECT_FLOAT_EQ(p.st.store.ringwidths(j, 1), j / 15.5f);
    // Compared exactly: a division by the zero mean would have left NaN here, which equals
    // nothing.
    EXPECT_EQ(p.st.store.ringwidths(j, 2), 0.0f);
  }
  EXPECT_TRUE(has(p.out.str(), "\n Series S2       has a mean of 0: it is left as it is.\n"));
  EXPECT_TRUE(has(p.out.str(), "\n Radial grwoth differences have been removed from the data.\n"));
  EXPECT_TRUE(has(p.log(), "\n SERIES S2       HAS A MEAN OF 0: IT IS LEFT AS IT IS.\n"));
  EXPECT_TRUE(has(p.log(), "\n RADIAL GRWOTH DIFFERENCES HAVE BEEN REMOVED FROM THE DATA.\n"));
}

struct AnswerCase {
  const char* answers;
  int radialflag;
  int residflag;
  int powerflag;
  // 1 for ratios, 2 for residuals of untransformed data, 3 for residuals after the power
  // transformation.
  int indexmethod;
  int radial_asked;  // how often the radial-growth question was shown
  bool error_line;   // "Error reading input [R] or [S]..." shown
};

// The first answer sets radialflag, the second chooses ratios (R) or residuals (S), and only
// residuals lead to the third, on the power transformation. An empty line takes the default, which
// for the second and third means residuals with transformation, hence 1, 1, 3 in the first row.
TEST(PrepareTest, QuestionsOfDataSetOne) {
  const AnswerCase cases[] = {
      {"\n\n\n", 0, 1, 1, 3, 1, false},      // empty answers: left in, residuals, power transformation
      {"1\ns\nf\n", 1, 1, 0, 2, 1, false},   // residuals without transformation
      {"2\nx\n0\nr\n", 0, 0, 0, 1, 3, false},  // 2 and x ask the whole question again
      {"0\nq\nR\n", 0, 0, 0, 1, 1, true},    // a wrong letter asks again
      {"0\nS\nno\n", 0, 1, 0, 2, 1, false},  // any text but T/t: no transformation
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.answers);
    Prepared p({constant(30, 1.0f)}, c.answers);
    ASSERT_TRUE(p.prepare());
    EXPECT_EQ(p.run.radialflag, c.radialflag);
    EXPECT_EQ(p.run.residflag, c.residflag);
    EXPECT_EQ(p.run.powerflag, c.powerflag);
    EXPECT_EQ(p.run.indexmethod, c.indexmethod);
    const std::string out = p.out.str();
    int asked = 0;
    // The search resumes one character past each hit, so the same question is not counted twice.
    for (std::size_t at = 0; (at = out.find("Remove radial growth differences between trees?", at)) != std::string::npos; ++at)
      ++asked;
    EXPECT_EQ(asked, c.radial_asked);
    // A wrong letter at the second question prints this; wrong answers to the first repeat that
    // question without it.
    EXPECT_EQ(has(out, "\n Error reading input [R] or [S]. Try again or enter / to exit\n"), c.error_line);
  }
}

// The flags are preset as if data set 1 had been answered, and the input is empty, so a question
// asked here would find no answer.
TEST(PrepareTest, LaterDataSetsReuseTheAnswers) {
  Prepared p({constant(30, 2.0f)}, "");
  p.run.datasetno = 2;
  p.run.radialflag = 1;
  p.run.residflag = 1;
  p.run.powerflag = 1;
  p.run.indexmethod = 3;
  ASSERT_TRUE(p.prepare());
  EXPECT_FALSE(has(p.out.str(), "Remove radial growth"));
  EXPECT_FALSE(has(p.out.str(), "Compute Indices"));
  // The kept radialflag is acted on: 2.0 divided by the series mean of 2.0 is 1.0.
  EXPECT_FLOAT_EQ(p.st.store.ringwidths(1, 1), 1.0f);
  EXPECT_TRUE(has(p.log(), "\n TREE-RING INDICES ARE CALCULATED AS RESIDUALS FROM EXPECTED GROWTH\n"
                           " ADAPTIVE POWER TRANSFORMATIONS APPLIED TO THE TREE-RING DATA\n"));
}

}  // namespace
