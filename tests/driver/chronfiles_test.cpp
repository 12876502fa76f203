// The chronology files: the column table's header and rows, and the
// decadal blocks with their title lines and tags, written to a temporary
// folder and compared with lines laid out by hand.
#include "driver/chronfiles.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/program.h"

namespace {

// Three years from 1900: a year of four series, a year of none, a year of one.
struct Fixture {
  std::vector<float> std{1.0f, MISSING, 0.9876f, 0.5f, MISSING, 0.1f};
  std::vector<float> sf{1.1f, MISSING, 0.95f, 0.3f, MISSING, 0.2f};
  std::vector<float> stab{0.99f, MISSING, 1.2345f, 1.01f, MISSING, -0.5f};
  std::vector<int> depth{4, 0, 1};
  Chronologies c{{std.data(), 3, 2}, {sf.data(), 3, 2}, {stab.data(), 3, 2}, {depth.data(), 3}};
};

TEST(ChronfilesTest, HeaderByCodeAndWindow) {
  EXPECT_EQ(crns_col_header(0, 0), "  Year  SSize  RawCrn  AdjCrn  RawSig  AdjSig  RawSee  AdjSee");
  EXPECT_EQ(crns_col_header(0, 51), "  Year  SSize  RawCrn  AdjCrn  RawSig  AdjSig  RawSee  AdjSee  RawStb  AdjStb");
  EXPECT_EQ(crns_col_header(8, 0), "  Year  SSize  StdCrn  SsfCrn  StdSig  SsfSig  StdSee  SsfSee");
  EXPECT_EQ(crns_col_header(-5, 25), "  Year  SSize  StdCrn  SsfCrn  StdSig  SsfSig  StdSee  SsfSee  StdStb  SsfStb");
}

// Standard errors: 0.5/sqrt(4) = 0.25, 0.3/2 = 0.15, 0.1/1, 0.2/1; a year
// without series has no standard error and shows the missing value.
TEST(ChronfilesTest, RowsAndStandardErrors) {
  Fixture f;
  EXPECT_EQ(crns_col_row(f.c, 1, 1900, 51),
            "  1900     4    1.000   1.100   0.500   0.300   0.250   0.150   0.990   1.010");
  EXPECT_EQ(crns_col_row(f.c, 2, 1900, 51),
            "  1901     0 -999.000-999.000-999.000-999.000-999.000-999.000-999.000-999.000");
  EXPECT_EQ(crns_col_row(f.c, 3, 1900, 0), "  1902     1    0.988   0.950   0.100   0.200   0.100   0.200");
  EXPECT_EQ(crns_col_row(f.c, 3, 1900, 51).size(), 77u);
  EXPECT_EQ(crns_col_row(f.c, 3, 1900, 0).size(), 61u);
}

TEST(ChronfilesTest, ColumnFileHasTheHeaderAndOneRowAYear) {
  Fixture f;
  TempDir dir;
  crns_col(dir.file("x_crns_col.txt"), f.c, -1, 3, 0, 0);
  const auto lines = lines_of(dir.read("x_crns_col.txt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], crns_col_header(0, 0));
  EXPECT_EQ(lines[1].substr(0, 12), "    -1     4");
  EXPECT_EQ(lines[3].substr(0, 12), "     1     1");
  crns_col(dir.file("y_crns_col.txt"), f.c, 1900, 0, 8, 51);
  EXPECT_EQ(dir.read("y_crns_col.txt"), crns_col_header(8, 51) + "\n");
}

// Twelve years 1903-1914 (the same values in every chronology): a first
// line with three empty positions, a second with five values and five empty
// positions.
struct BlockRun {
  TempDir dir;
  std::vector<float> chron = std::vector<float>(24, 0.0f);
  std::vector<int> depth = std::vector<int>(12, 3);
  std::vector<std::string> titlelines;
  Chronologies c;
  explicit BlockRun(int fitopt, int rbarwindow) {
    for (std::size_t j = 0; j < 24; ++j) chron[j] = 1.0f + 0.001f * static_cast<float>(j % 12);
    c = {{chron.data(), 12, 2}, {chron.data(), 12, 2}, {chron.data(), 12, 2}, {depth.data(), 12}};
    titlelines = {std::string(84, 'A') + "0002", "second title", std::string(100, 'C')};
    std::FILE* tuc = open_write(dir.file("tuc.txt"));
    std::FILE* batch[4];
    for (int k = 0; k < 4; ++k) batch[k] = open_write(dir.file('b' + std::to_string(k)));
    crns_blocks(tuc, batch, c, Vec<std::string>{titlelines.data(), 3}, "abcdefgh.rwl", 1903, 12, fitopt, rbarwindow);
    close_file(tuc);
    for (std::FILE*& b : batch) close_file(b);
  }
};

std::string title_with(std::string line, const std::string& tag) {
  line.resize(100, ' ');
  return line.replace(82, 6, tag);
}

TEST(ChronfilesTest, BlocksCarryTitlesTagsAndDecadalLines) {
  BlockRun r(8, 51);
  const auto tuc = lines_of(r.dir.read("tuc.txt"));
  const char* tags[] = {"stdcrn", "ssfcrn", "stdstb", "ssfstb"};
  ASSERT_EQ(tuc.size(), 4u * 5);
  for (int k = 0; k < 4; ++k) {
    const std::size_t b = 5u * static_cast<std::size_t>(k);
    EXPECT_EQ(tuc[b], std::string(84, 'A') + "0002" + std::string(12, ' '));  // line 1 never tagged
    EXPECT_EQ(tuc[b + 1], title_with("second title", tags[k]));
    EXPECT_EQ(tuc[b + 2], title_with(std::string(100, 'C'), tags[k]));
    EXPECT_EQ(tuc[b + 3], std::string("abcdef1903") + "9990  09990  09990  0" + "1000  31001  31002  31003  3" +
                              "1004  31005  31006  3" + "  " + tags[k]);
    EXPECT_EQ(tuc[b + 4], std::string("abcdef1910") + "1007  31008  31009  31010  31011  3" +
                              "9990  09990  09990  09990  09990  0" + "  " + tags[k]);
    // Each batch chronology file gets its own block, the same lines.
    const auto batch = lines_of(r.dir.read('b' + std::to_string(k)));
    ASSERT_EQ(batch.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(batch[i], tuc[b + i]);
  }
}

TEST(ChronfilesTest, WithoutWindowTwoRawBlocks) {
  BlockRun r(0, 0);
  const auto tuc = lines_of(r.dir.read("tuc.txt"));
  ASSERT_EQ(tuc.size(), 2u * 5);
  EXPECT_EQ(tuc[1].substr(82, 6), "rawcrn");
  EXPECT_EQ(tuc[8].substr(82, 6), "adjcrn");
  EXPECT_EQ(r.dir.read("b2"), "");
  EXPECT_EQ(r.dir.read("b3"), "");
}

}  // namespace
