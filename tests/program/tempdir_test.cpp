// The test folders leave the temporary folder as they found it, also when a
// death test ends in its child process before any destructor runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/program.h"

namespace {

TEST(TempDirTest, AChildThatExitsRemovesItsOwnFolderAndNotItsParents) {
  TempDir outer;
  EXPECT_EXIT(
      {
        TempDir inner;
        outer.write("inner", inner.path);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  const std::string inner = outer.read("inner");
  ASSERT_FALSE(inner.empty());
  EXPECT_FALSE(std::filesystem::exists(inner)) << inner;
  EXPECT_TRUE(std::filesystem::exists(outer.path));
}

}  // namespace
