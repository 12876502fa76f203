// The parallel loop: every index exactly once, whether the loop is spread
// over the workers, too small to be, or started from inside another loop;
// the number of threads; and a step that ends the run.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "tests/support/process.h"

namespace {

struct Case {
  const char* name;
  int n;
  double work;
};

const Case CASES[] = {
    {"spread over the workers", 10000, 1e9},
    {"too small to spread", 7, 10.0},
    {"no indices", 0, 1e9},
};

TEST(ParallelTest, EveryIndexRunsOnce) {
  EXPECT_GE(worker_count(), 1);
  for (const Case& c : CASES) {
    std::vector<std::atomic<int>> runs(c.n);
    parallel_for(c.n, c.work, [&](int i) { runs[i].fetch_add(1); });
    for (int i = 0; i < c.n; ++i) ASSERT_EQ(runs[i].load(), 1) << c.name << ", index " << i;
  }
}

TEST(ParallelTest, ALoopInsideALoopRunsWhole) {
  constexpr int OUTER = 64, INNER = 100;
  std::vector<unsigned long long> sums(OUTER, 0);
  parallel_for(OUTER, 1e9, [&](int i) {
    // the inner loop runs on the thread of its outer index, in order
    unsigned long long s = 0;
    parallel_for(INNER, 1e9, [&](int j) { s = s * 3 + j; });
    sums[i] = s + i;
  });
  unsigned long long expected = 0;
  for (int j = 0; j < INNER; ++j) expected = expected * 3 + j;
  for (int i = 0; i < OUTER; ++i) EXPECT_EQ(sums[i], expected + i);
}


// ORVALO_THREADS: a whole number from 1 to 256 is taken as it stands;
// anything else gets one line that names it and the number taken instead,
// the processors the process may run on.
TEST(ParallelTest, ThreadsFromTheEnvironment) {
  struct Case {
    const char* value;
    int processors, threads;
    const char* complaint;
  } cases[] = {
      {nullptr, 12, 12, ""},
      {"1", 12, 1, ""},
      {"7", 12, 7, ""},
      {"256", 12, 256, ""},
      {"0016", 12, 16, ""},
      {nullptr, 300, 256, ""},
      {"0", 12, 12, "ORVALO_THREADS=0 is not a whole number from 1 to 256: the run takes 12 threads."},
      {"-1", 12, 12, "ORVALO_THREADS=-1 is not a whole number from 1 to 256: the run takes 12 threads."},
      {"abc", 1, 1, "ORVALO_THREADS=abc is not a whole number from 1 to 256: the run takes 1 thread."},
      {"257", 4, 4, "ORVALO_THREADS=257 is not a whole number from 1 to 256: the run takes 4 threads."},
      {"99999999999", 4, 4, "ORVALO_THREADS=99999999999 is not a whole number from 1 to 256: the run takes 4 threads."},
      {"2.5", 4, 4, "ORVALO_THREADS=2.5 is not a whole number from 1 to 256: the run takes 4 threads."},
      {" 3", 4, 4, "ORVALO_THREADS= 3 is not a whole number from 1 to 256: the run takes 4 threads."},
      {"", 4, 4, "ORVALO_THREADS= is not a whole number from 1 to 256: the run takes 4 threads."},
  };
  for (const Case& c : cases) {
    std::string complaint = "left over";
    EXPECT_EQ(threads_for(c.value, c.processors, complaint), c.threads) << (c.value ? c.value : "not set");
    EXPECT_EQ(complaint, c.complaint) << (c.value ? c.value : "not set");
  }
}

// The processors are those of the affinity mask, not of the machine.
TEST(ParallelTest, ProcessorsAreThoseTheProcessMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(processors(), CPU_COUNT(&all));
  const OneProcessor one;
  ASSERT_TRUE(one.set);
  EXPECT_EQ(processors(), 1);
}

// A worker that the system cannot start (its stack finds no address space)
// leaves its share to the threads that did start, down to the calling one.
// Each case runs in a process of its own, whose address space is limited to
// what it has mapped so far and a little more: room for no stack, or for two.
void indices_under_limit(long more_mib) {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                   (static_cast<rlim_t>(more_mib) << 20);
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
  std::vector<std::atomic<int>> runs(10000);
  parallel_for(10000, 1e9, [&](int i) { runs[i].fetch_add(1); });
  for (const std::atomic<int>& r : runs)
    if (r.load() != 1) std::exit(2);
  std::exit(0);
}

TEST(ParallelDeathTest, WorkersThatCannotStartLeaveTheLoopToTheOthers) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' own storage needs far more address space";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (long more : {4L, 20L}) EXPECT_EXIT(indices_under_limit(more), testing::ExitedWithCode(0), "") << more;
}

// A step that ends the run (a fatal stop of a kernel, memory that runs out)
// may run on any thread: the run ends as on one thread, with the lines of
// the steps before it, its own lines and pause, and status 1; the steps
// after it show nothing.
void fatal_stop(int i) {
  say(" stop at " + std::to_string(i));
  pause("");
  end_run(1);
}

// What operator new does when the system refuses storage (the program's
// runs under a small address space show the refusal itself).
void memory_runs_out(int) { std::get_new_handler()(); }

void steps_ending_at(std::initializer_list<int> ends, void (*end)(int)) {
  static std::istringstream in("\n");
  console_bind(in, std::cerr);
  guard_memory();
  parallel_for(1000, 1e9, [&](int i) {
    // some work, so that the steps spread over the threads
    volatile double s = 0;
    for (int k = 0; k < 20000; ++k) s = s + k;
    say(" step " + std::to_string(i));
    for (int e : ends)
      if (i == e) end(i);
  });
}

// What the steps up to `last` say, after the line on ORVALO_THREADS that the
// environment of the test may bring.
std::string steps_up_to(int last) {
  std::string lines;
  threads_for(std::getenv("ORVALO_THREADS"), processors(), lines);
  if (!lines.empty()) lines += "\n";
  for (int i = 0; i <= last; ++i) lines += " step " + std::to_string(i) + "\n";
  return lines;
}

TEST(ParallelDeathTest, AStepThatEndsTheRunEndsItAsOnOneThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  using Text = testing::Matcher<const std::string&>;
  EXPECT_EXIT(steps_ending_at({600, 137, 138, 999}, fatal_stop), testing::ExitedWithCode(1),
              Text(steps_up_to(137) + " stop at 137\n \n"));
  EXPECT_EXIT(steps_ending_at({700, 251}, memory_runs_out), testing::ExitedWithCode(1),
              Text(steps_up_to(251) + "\n Not enough memory for this data set: the run ends here.\n"));
}

}  // namespace
