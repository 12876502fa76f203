// A data set gives the same files whatever the list ran before it: the
// matrices a data set reads are missing wherever it holds no value, though
// the program resets only what the data set before it used. Each data set
// is run after a larger one (more series, longer span: a synthetic set of
// 600 series, the real ca533) and after a tiny one, and every file of it,
// its console lines and its blocks of the batch chronology files must be
// the same byte for byte.
#include <gtest/gtest.h>

#include "bench/synthetic/synthetic.h"
#include "tests/support/program.h"

namespace {

// The defaults up to "Turn Plotting OFF?" (asked after the one-series lead
// data set, which the engine refuses without a plot), its 2, and the return
// key at the end.
const std::string ANSWERS = "list.lst\n" + std::string(600, '\n') + "2\n" + std::string(20, '\n');

const char* const OUTPUTS[] = {"_crns_col.txt",        "_crns_tuc.txt",        "_out_vOrvaloBatch.txt",
                               "_spectra.txt",         "_Std_RBAR.txt",        "_Ssf_RBAR.txt",
                               "_STD_PTR_Data.txt",    "_STD_PTR_Curves.txt",  "_STD_PTR_Resids.txt",
                               "_SSF_PTR_Data.txt",    "_SSF_PTR_Curves.txt",  "_SSF_PTR_Resids.txt"};
const char* const BATCHFILES[] = {"STD_Crns.txt", "SSF_Crns.txt", "STDSTB_Crns.txt", "SSFSTB_Crns.txt"};

struct ListRun {
  TempDir dir;
  ProgramRun run;
  explicit ListRun(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += name + ".rwl\n";
    dir.write("list.lst", list);
    write_synthetic(dir.file("lead.rwl"), {1, 1, 100, 100, 100, 1});
    write_synthetic(dir.file("large.rwl"), {7, 600, 100, 400, 3000, 1});
    write_synthetic(dir.file("small.rwl"), {8, 10, 50, 100, 100, 1801});
    write_synthetic(dir.file("tiny1.rwl"), {9, 3, 60, 80, 80, 1901});
    write_synthetic(dir.file("tiny2.rwl"), {10, 3, 60, 80, 80, 1901});
    dir.copy_data("ca533.rwl");
    dir.copy_data("co021.rwl");
    run = run_orvalo(dir, ANSWERS, 300);
  }
  // The console lines of data set `number`.
  std::string console(int number) const {
    auto at = [&](int k) { return run.output.find(" Data set number " + std::string(k < 10 ? "  " : " ") + std::to_string(k)); };
    const std::size_t from = at(number);
    return from == std::string::npos ? "" : run.output.substr(from, at(number + 1) - from);
  }
  // The lines of a batch chronology file that belong to the data set.
  std::vector<std::string> batch_lines(const std::string& file, const std::string& stem) const {
    std::vector<std::string> kept;
    for (const std::string& line : lines_of(dir.read(file)))
      if (line.compare(0, 5, stem.substr(0, 5)) == 0) kept.push_back(line);
    return kept;
  }
};

TEST(ReuseTest, ADataSetAfterALargerOneGivesTheFilesItGivesAfterATinyOne) {
  const ListRun after_large({"lead", "large", "small", "ca533", "co021"});
  const ListRun after_tiny({"lead", "tiny1", "small", "tiny2", "co021"});
  ASSERT_EQ(after_large.run.status, 0) << after_large.run.errors;
  ASSERT_EQ(after_tiny.run.status, 0) << after_tiny.run.errors;
  ASSERT_TRUE(after_large.dir.exists("large_crns_col.txt"));
  for (const auto& [stem, number] : {std::pair<std::string, int>{"small", 3}, {"co021", 5}}) {
    for (const char* suffix : OUTPUTS) {
      ASSERT_TRUE(after_tiny.dir.exists(stem + suffix)) << stem + suffix;
      EXPECT_EQ(after_large.dir.read(stem + suffix), after_tiny.dir.read(stem + suffix)) << stem + suffix;
    }
    const std::string console = after_large.console(number);
    EXPECT_NE(console.find(stem + ".rwl"), std::string::npos);
    EXPECT_EQ(console, after_tiny.console(number)) << stem;
    for (const char* file : BATCHFILES) {
      EXPECT_FALSE(after_tiny.batch_lines(file, stem).empty()) << file;
      EXPECT_EQ(after_large.batch_lines(file, stem), after_tiny.batch_lines(file, stem)) << file << " " << stem;
    }
  }
}

}  // namespace
