// Whole runs over small files that hold what real archive files hold and
// that were once misread. Each file is data set 2 of its run, after a data
// set of one series that the engine refuses, so that plotting is off
// before it: it goes through its selection, which writes the censored-data
// file compared here line by line, and through the engine to the end of
// the run. The expected lines are laid out by hand from the decadal
// ring-width layout (values written in thousandths, a 999 as 1000). A long
// real data set runs in the same way under the regional curve.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/program/search.h"
#include "tests/support/program.h"

namespace {

const std::string ONE_SERIES =
    "ONE     1900   100   110   120   130   140   150   160   170   180   190\n"
    "ONE     1910   100   110   120   130   140   150   160   170   180   190\n"
    "ONE     1920   100   110   120   130   140   150   160   170   180   190\n"
    "ONE     1930   999\n";

// Data set 1: the pause, the input-format menu, differences left in,
// ratios, minimum segment length 1, the seven detrending defaults, the same
// way next, plotting off. Data set 2: minimum segment length 1; the empty
// answers after it wait at the engine's warnings and at the end.
const std::string ANSWERS = "list.lst\n\n\n\nR\n2\n1\n" + std::string(7, '\n') + "\n2\n1\n" + std::string(30, '\n');

const std::string TITLES[3] = {"1st", "2nd", "3rd"};

std::string missing_title(const std::string& nth) {
  std::string t(100, ' ');
  const std::string text = nth + " itrdb line missing";
  t.replace(0, 22, text);
  t.replace(58, 22, text);
  t.replace(84, 4, "MNSL");
  return t;
}

// zeropad.rwl: each series ends with a 999 whose line is filled up with
// zeros (ZP01, ZP03) or with 999 and zeros (ZP02), as brit3 and its
// collection end theirs: padding, not rings.
const std::vector<std::string> ZEROPAD_LINES = {
    "ZP01    1900  1000  1100  1200  1300  1400  1500  1600  1700  1800  1900  mnsl  ",
    "ZP01    1910  2000  2100  2200  2300  2400  2500  2600  2700  2800  2900  mnsl  ",
    "ZP01    1920  3000 -9999",
    "ZP02    1905  4000  4100  4200  4300  4400",
    "ZP02    1910  4500  4600  4700  4800  4900  5000  5100  5200  5300  5400  mnsl  ",
    "ZP02    1920  5500  5600  5700  5800  5900  6000  6100  6200  6300  6400  mnsl  ",
    "ZP02    1930  6500  6600  6700 -9999",
    "ZP03    1912  7000  7100  7200  7300  7400  7500  7600  7700",
    "ZP03    1920  8000  8100  8200  8300  8400  8500  8600  8700  8800  8900  mnsl  ",
    "ZP03    1930 -9999"};
const std::string ZEROPAD_TOTALS = "     3  1900  1932    33";

TEST(RealFilesProgramTest, CensoredDataFileHoldsTheSeriesAsMeant) {
  struct Case {
    const char* file;
    const char* censored;
    std::string totals;              // NS, IFY, ILY, NYR of the selection
    std::vector<std::string> lines;  // after the three title lines
  };
  const Case cases[] = {
      {"zeropad.rwl", "zeropad_mnsl= 1.txt", ZEROPAD_TOTALS, ZEROPAD_LINES},
      // Lines ending in CR CR LF, an empty line after each: CC01's 999 in
      // the last field of its 1900 line is a ring of 9.99 mm, since its
      // next data line goes on from 1910; CC02's is its end marker, the
      // next data line being CC03's.
      {"crcrlf999.rwl",
       "crcrlf999_mnsl= 1.txt",
       "     3  1890  1921    32",
       {"CC01    1900  1000  1100  1200  1300  1400  1500  1600  1700  1800  9990  mnsl  ",
        "CC01    1910  2000  2100  2200  2300  2400  2500  2600  2700  2800  2900  mnsl  ",
        "CC01    1920  3000  3100 -9999",
        "CC02    1890  4000  4100  4200  4300  4400  4500  4600  4700  4800  4900  mnsl  ",
        "CC02    1900  5000  5100  5200  5300  5400  5500  5600  5700  5800 -9999  mnsl  ",
        "CC03    1910  6000  6100  6200  6300  6400  6500  6600  6700  6800  6900  mnsl  ",
        "CC03    1920  7000 -9999"}},
      // Rings of 999: 0.999 mm in thousandths is written 1000, 9.99 mm in
      // hundredths 9990; the 999 ending R999D's last line is its marker.
      {"ring999.rwl",
       "ring999_mnsl= 1.txt",
       "     4  1880  1959    80",
       {"R999A   1900   100   101   102   103   104   105   106   107   108   109  mnsl  ",
        "R999A   1910   110   111   112   113   114   115   116   117   118   119  mnsl  ",
        "R999A   1920   120   121   122   123   124   125   126   127   128   129  mnsl  ",
        "R999A   1930   130   131   132   133   134   135   136   137   138   139  mnsl  ",
        "R999A   1940   140   141   142   143   144   145   146   147   148   149  mnsl  ",
        "R999A   1950   150   151   152   153   154   155   156   157   158   159  mnsl  ",
        "R999A   1960 -9999",
        "R999D   1880   500   510   520   530  9990   550   560   570   580   590  mnsl  ",
        "R999D   1890   600   610   620   630   640   650   660   670   680   690  mnsl  ",
        "R999D   1900   700   710   720   730   740   750   760   770   780   790  mnsl  ",
        "R999D   1910   800   810   820   830   840   850   860   870   880 -9999  mnsl  ",
        "R999B   1900   200   201   202   203   204   205   206   207   208   209  mnsl  ",
        "R999B   1910   210   211   212  1000   214   215   216   217   218   219  mnsl  ",
        "R999B   1920   220   221   222   223   224   225   226   227   228   229  mnsl  ",
        "R999B   1930   230   231   232   233   234   235   236   237   238   239  mnsl  ",
        "R999B   1940   240   241   242   243   244   245   246   247   248   249  mnsl  ",
        "R999B   1950   250   251   252   253   254   255   256   257   258   259  mnsl  ",
        "R999B   1960 -9999",
        "R999C   1900   300   301   302   303   304   305   306   307   308   309  mnsl  ",
        "R999C   1910   310   311   312   313   314   315   316   317   318  1000  mnsl  ",
        "R999C   1920   320   321   322   323   324   325   326   327   328   329  mnsl  ",
        "R999C   1930   330   331   332   333   334   335   336   337   338   339  mnsl  ",
        "R999C   1940   340   341   342   343   344   345   346   347   348   349  mnsl  ",
        "R999C   1950   350   351   352   353   354   355   356   357   358   359  mnsl  ",
        "R999C   1960 -9999"}},
      // Identifiers with a "-" in column 7 keep their eight characters.
      {"hyphen.rwl",
       "hyphen_mnsl= 1.txt",
       "     2  1900  1959    60",
       {"10ALAN-A1900  1000  1010  1020  1030  1040  1050  1060  1070  1080  1090  mnsl  ",
        "10ALAN-A1910  1100  1110  1120  1130  1140  1150  1160  1170  1180  1190  mnsl  ",
        "10ALAN-A1920  1200  1210  1220  1230  1240  1250  1260  1270  1280  1290  mnsl  ",
        "10ALAN-A1930  1300  1310  1320  1330  1340  1350  1360  1370  1380  1390  mnsl  ",
        "10ALAN-A1940  1400  1410  1420  1430  1440  1450  1460  1470  1480  1490  mnsl  ",
        "10ALAN-A1950 -9999",
        "NCFL06-N1905  2000  2010  2020  2030  2040",
        "NCFL06-N1910  2050  2060  2070  2080  2090  2100  2110  2120  2130  2140  mnsl  ",
        "NCFL06-N1920  2150  2160  2170  2180  2190  2200  2210  2220  2230  2240  mnsl  ",
        "NCFL06-N1930  2250  2260  2270  2280  2290  2300  2310  2320  2330  2340  mnsl  ",
        "NCFL06-N1940  2350  2360  2370  2380  2390  2400  2410  2420  2430  2440  mnsl  ",
        "NCFL06-N1950  2450  2460  2470  2480  2490  2500  2510  2520  2530  2540  mnsl  ",
        "NCFL06-N1960 -9999"}},
      // A data set wholly before the year -9999: identifiers of 6
      // characters, years of 6 columns.
      {"farbc.rwl",
       "farbc_mnsl= 1.txt",
       "     3-10200-10131    70",
       {"FBC01 -10200  1000  1010  1020  1030  1040  1050  1060  1070  1080  1090  mnsl  ",
        "FBC01 -10190  1100  1110  1120  1130  1140  1150  1160  1170  1180  1190  mnsl  ",
        "FBC01 -10180  1200  1210  1220  1230  1240  1250  1260  1270  1280  1290  mnsl  ",
        "FBC01 -10170  1300  1310  1320  1330  1340  1350  1360  1370  1380  1390  mnsl  ",
        "FBC01 -10160  1400  1410  1420  1430  1440  1450  1460  1470  1480  1490  mnsl  ",
        "FBC01 -10150  1500  1510  1520  1530  1540  1550  1560  1570  1580  1590  mnsl  ",
        "FBC01 -10140 -9999",
        "FBC02 -10195  2000  2010  2020  2030  2040",
        "FBC02 -10190  2050  2060  2070  2080  2090  2100  2110  2120  2130  2140  mnsl  ",
        "FBC02 -10180  2150  2160  2170  2180  2190  2200  2210  2220  2230  2240  mnsl  ",
        "FBC02 -10170  2250  2260  2270  2280  2290  2300  2310  2320  2330  2340  mnsl  ",
        "FBC02 -10160  2350  2360  2370  2380  2390  2400  2410  2420  2430  2440  mnsl  ",
        "FBC02 -10150  2450  2460  2470  2480  2490  2500  2510  2520  2530  2540  mnsl  ",
        "FBC02 -10140 -9999",
        "FBC03 -10180  3000  3010  3020  3030  3040  3050  3060  3070  3080  3090  mnsl  ",
        "FBC03 -10170  3100  3110  3120  3130  3140  3150  3160  3170  3180  3190  mnsl  ",
        "FBC03 -10160  3200  3210  3220  3230  3240  3250  3260  3270  3280  3290  mnsl  ",
        "FBC03 -10150  3300  3310  3320  3330  3340  3350  3360  3370  3380  3390  mnsl  ",
        "FBC03 -10140  3400  3410  3420  3430  3440  3450  3460  3470  3480  3490  mnsl  ",
        "FBC03 -10130 -9999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    dir.write("one.rwl", ONE_SERIES);
    dir.copy_data(c.file);
    dir.write("list.lst", std::string("one.rwl\n") + c.file + "\n");
    const ProgramRun run = run_orvalo(dir, ANSWERS);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string selected = pad(" Min segment length series:", 29) + c.totals + "  Years total time span";
    EXPECT_TRUE(has(run.output, "\n" + selected + "\n")) << run.output;
    EXPECT_FALSE(has(run.output, "fatal error"));
    EXPECT_TRUE(has(run.output, "\n Normal termination of program Orvalo_")) << run.output;
    ASSERT_TRUE(dir.exists(c.censored)) << run.output;
    const std::vector<std::string> lines = lines_of(dir.read(c.censored));
    ASSERT_EQ(lines.size(), c.lines.size() + 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)], missing_title(TITLES[k]));
    for (std::size_t k = 0; k < c.lines.size(); ++k) EXPECT_EQ(lines[k + 3], c.lines[k]);
  }
}

// brit3 (CR CR LF line ends, every series ended by a 999 and zero-filled
// fields): its 14 series from 811 to 1265, each ended where its 999 stands.
TEST(RealFilesProgramTest, ZeroPaddedEndMarkersOfARealFile) {
  TempDir dir;
  dir.write("one.rwl", ONE_SERIES);
  dir.copy_data("brit3.rwl");
  dir.write("list.lst", "one.rwl\nbrit3.rwl\n");
  const ProgramRun run = run_orvalo(dir, ANSWERS);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, '\n' + pad(" Total series read in:", 29) + "    14   811  1265   455\n")) << run.output;
  const std::string censored = dir.read("brit3_mnsl= 1.txt");
  // the end of TSW020 ("TSW020  1020    16   999     0 ...") and the start
  // of TSW027; the end of the last series, TSW038
  EXPECT_TRUE(has(censored, "\nTSW020  1020   160 -9999\nTSW027   817   420   700   380\n")) << censored;
  EXPECT_TRUE(has(censored, "\nTSW038  1080    70    70    50 -9999\n")) << censored;
  EXPECT_EQ(count_of(censored, " -9999"), 14);
}

// A data file that is a named pipe, fed by a writer and starting with a
// byte-order mark, reads as the same file on disk.
TEST(RealFilesProgramTest, DataFileThatIsANamedPipe) {
  TempDir dir;
  dir.write("one.rwl", ONE_SERIES);
  dir.copy_data("zeropad.rwl");
  const PipeFeed feed(dir.file("pipe.rwl"), "\xEF\xBB\xBF" + dir.read("zeropad.rwl"));
  dir.write("list.lst", "one.rwl\npipe.rwl\n");
  const ProgramRun run = run_orvalo(dir, ANSWERS);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, '\n' + pad(" Min segment length series:", 29) + ZEROPAD_TOTALS + "  Years total time span\n"))
      << run.output;
  std::vector<std::string> expected = {missing_title("1st"), missing_title("2nd"), missing_title("3rd")};
  expected.insert(expected.end(), ZEROPAD_LINES.begin(), ZEROPAD_LINES.end());
  EXPECT_EQ(lines_of(dir.read("pipe_mnsl= 1.txt")), expected);
}

// A list file saved with a byte-order mark names its first data file as
// written.
TEST(RealFilesProgramTest, ListFileWithAByteOrderMark) {
  TempDir dir;
  dir.copy_data("ca533.rwl");
  dir.write("list.lst", "\xEF\xBB\xBF" "ca533.rwl\n");
  const ProgramRun run = run_orvalo(dir, "list.lst\n\nq\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(has(run.output, "\n Data set number   1 being processed: " + pad("ca533.rwl", 50) + "\n")) << run.output;
  EXPECT_FALSE(has(run.output, "Error opening data file"));
}

// Under the regional curve. Data set 1: the pause, then every answer at
// its default (residuals of power-transformed measurements, all series)
// but the regional curve (-2), the same way next, plotting off; the empty
// answers after it wait at the engine's warnings and at the end.
const std::string REGIONAL_ANSWERS =
    "list.lst\n" + std::string(6, '\n') + "-2\n" + std::string(7, '\n') + "2\n" + std::string(30, '\n');

// nv521 (Pearl Peak, bristlecone pine, -2649 to 2002): its signal-free
// iterations rise from iteration 7 on, so the pass is tried again with a
// constant of 0.1 added, and again with 0.2, which converges. The
// signal-free chronology then has a value in every year of five series or
// more (a cycle that settles on a degenerate chronology leaves 0.000 in
// most of them).
TEST(RealFilesProgramTest, Nv521UnderTheRegionalCurveRetriesAndKeepsItsSignalFreeChronology) {
  TempDir dir;
  dir.write("one.rwl", ONE_SERIES);
  dir.copy_data("nv521.rwl");
  dir.write("list.lst", "one.rwl\nnv521.rwl\n");
  const ProgramRun run = run_orvalo(dir, REGIONAL_ANSWERS, 300);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(count_of(run.output, "\n WARNING: Convergence tests are not monotonic decreasing, Iter:"), 2);
  const std::string constant = "\n Constant added to all measurements to aid convergence:          ";
  for (const char* c : {"0.000\n", "0.100\n", "0.200\n"}) EXPECT_EQ(count_of(run.output, constant + c), 1) << c;
  const auto rows = lines_of(dir.read("nv521_crns_col.txt"));
  ASSERT_EQ(rows.size(), 4652u + 1);
  EXPECT_EQ(rows[0].substr(0, 30), "  Year  SSize  StdCrn  SsfCrn ");
  int checked = 0;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    std::istringstream row(rows[k]);
    int year = 0, ssize = 0;
    double std_crn = 0, ssf_crn = 0;
    ASSERT_TRUE(row >> year >> ssize >> std_crn >> ssf_crn) << rows[k];
    EXPECT_EQ(year, -2649 + static_cast<int>(k) - 1);
    if (ssize < 5) continue;
    ++checked;
    EXPECT_GT(ssf_crn, 0.0005) << rows[k];
  }
  EXPECT_GT(checked, 3000);  // of 4652 years
}

}  // namespace
