// Stems and output-log names of data-file names as the list file gives them.
#include <gtest/gtest.h>

#include "driver/batch.h"
#include "platform/fields.h"
#include "series/texthelpers.h"

namespace {

struct StemCase {
  const char* dataname;
  const char* stem;
  const char* logname;
};

TEST(StemTest, StemsAndLogNames) {
  const StemCase cases[] = {
      {"site.rwl", "site", "site_out_vOrvaloBatch.txt"},
      {"my site.rwl", "my site", "mysite_out_vOrvaloBatch.txt"},
      {"site", "site", "site_out_vOrvaloBatch.txt"},
      {"a.b.rwl", "a", "a_out_vOrvaloBatch.txt"},
      {"", " ", "_out_vOrvaloBatch.txt"},  // an all-blank name counts as one blank
      {".hidden", "", "_out_vOrvaloBatch.txt"},
      {"./site.rwl", "./site", "./site_out_vOrvaloBatch.txt"},
      {"data/a.b/site.rwl", "data/a.b/site", "data/a.b/site_out_vOrvaloBatch.txt"},
      {"old.runs/wa082", "old.runs/wa082", "old.runs/wa082_out_vOrvaloBatch.txt"},
  };
  const std::string version = fmt_a("OrvaloBatch", 15);
  for (const auto& c : cases) {
    std::string name = fmt_a(c.dataname, 50);
    EXPECT_EQ(stem_of(name), c.stem) << c.dataname;
    EXPECT_EQ(log_name(stem_of(name), version), c.logname) << c.dataname;
  }
}

}  // namespace
