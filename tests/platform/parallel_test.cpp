// The parallel loop: every index exactly once, whether the loop is spread
// over the workers, too small to be, or started from inside another loop.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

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

}  // namespace
