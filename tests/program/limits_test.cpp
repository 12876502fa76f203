// The program under the limits a shared machine sets: an address space too
// small for a data set, the processors it may run on, and a number of
// threads that is no number.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "bench/synthetic/synthetic.h"
#include "tests/support/process.h"
#include "tests/support/program.h"

namespace {

// The defaults up to "Turn Plotting OFF?" (asked after the one-series lead
// data set, which the engine refuses without a plot), its 2, and the return
// key at the end.
const std::string ANSWERS = "list.lst\n" + std::string(600, '\n') + "2\n" + std::string(20, '\n');

struct SmallList {
  TempDir dir;
  SmallList() {
    dir.write("list.lst", "lead.rwl\nsmall.rwl\n");
    write_synthetic(dir.file("lead.rwl"), {1, 1, 100, 100, 100, 1});
    write_synthetic(dir.file("small.rwl"), {8, 10, 50, 100, 100, 1801});
  }
};

// The program starts in 400 MiB of address space, but its storage for a
// data set, made at the limits of 3000 series over 6000 years, takes more:
// the run ends with the message, and the output log holds what was written
// before (flushed and closed).
TEST(LimitsTest, MemoryThatRunsOutEndsTheRunWithAMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' own storage needs far more address space";
#endif
  const SmallList whole, limited;
  ASSERT_EQ(run_orvalo(whole.dir, ANSWERS).status, 0);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  // the program inherits the limit; this process needs far less meanwhile
  rlimit small = before;
  small.rlim_cur = rlim_t{400} << 20;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
  const ProgramRun run = run_orvalo(limited.dir, ANSWERS);
  setrlimit(RLIMIT_AS, &before);
  EXPECT_EQ(run.status, 1);
  const std::string message = "\n Not enough memory for this data set: the run ends here.\n";
  ASSERT_GE(run.output.size(), message.size());
  EXPECT_EQ(run.output.substr(run.output.size() - message.size()), message);
  EXPECT_EQ(run.errors, "");
  const std::string log = limited.dir.read("small_out_vOrvaloBatch.txt");
  EXPECT_NE(log.find("THE OFFICIAL SIGNAL FREE PROGRAM OUTPUT FILE"), std::string::npos);
  EXPECT_EQ(whole.dir.read("small_out_vOrvaloBatch.txt").compare(0, log.size(), log), 0) << log;
}

// Without a valid ORVALO_THREADS the run takes the processors it may run on,
// here one, and says so on standard error once.
TEST(LimitsTest, ThreadsThatAreNoNumberTakeTheProcessorsOfTheProcess) {
  const SmallList list;
  ProgramRun run;
  {
    // the program inherits the processors and the environment
    const OneProcessor one;
    ASSERT_TRUE(one.set);
    setenv("ORVALO_THREADS", "abc", 1);
    run = run_orvalo(list.dir, ANSWERS);
    unsetenv("ORVALO_THREADS");
  }
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "ORVALO_THREADS=abc is not a whole number from 1 to 256: the run takes 1 thread.\n");
}

}  // namespace
