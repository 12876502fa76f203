// Loading data sets through the input-format menu. The counts, years and
// values of the real files were worked out with a separate reader of the
// decadal format (a few lines of Python over the files' columns); the
// console texts are the menu's own.
#include "series/loaddat.h"

#include <gtest/gtest.h>

#include "tests/series/console_file.h"

namespace {

// The left margin of the menu's lines. The prompt that closes the menu starts with one blank
// instead.
const std::string B18(18, ' ');

// Tests compare whole console texts with this one, so trailing blanks count: the line after the
// HELP entry is 18 + 29 = 47 blanks, not an empty line. The text ends without a line break because
// the answer is typed behind the prompt. Answers come from the bound input and don't appear in the
// output, so the next message follows directly.
std::string menu_text() {
  const std::string u(29, '_');
  return "\n" + B18 + "__ Input Data Format Menu __\n" + B18 + u + "\n\n" + B18 + "Raw ring-widths (Decade) <[1]>\n" +
         B18 + "Chronologies (Index)      [2]\n" + B18 + "Single Column             [3]\n" + B18 +
         "Multiple Columns          [4]\n" + B18 + "Enter zer0 for HELP       [0]\n" + B18 + std::string(29, ' ') +
         "\n" + B18 + "Hit <RET> for optn 1 LTRR RWL\n" + B18 + u + "\n\n" +
         " Enter a value [0-4], <RET> for [1], or [Q]uit   ==> ";
}

// The leading line break ends the prompt line that is still open when the message comes.
const std::string SUCCESS = "\n Input data read successfully\n";
// The text of a failed column read. Failed decadal and index reads end with FATAL instead. After
// either one the call waits for a RETURN, which the typed answers must supply.
const std::string FAILED = "\n Input data not read in successfully\n             Hit RETURN to Continue\n";
const std::string FATAL =
    "\n WARNING: Fatal error reading data from input file.\n"
    "          Suggest checking file format and/or file type\n"
    "          Unix/Dos/Mac?\n"
    " Hit Return to Continue\n";
const std::string HEADER_QUESTION =
    "\n Enter number of file header lines to skip\n before reading data or columns. If none then\n"
    " enter a zer[0] for none                         ==> ";

// Blank-pads to n characters, and cuts a longer text to n. The default 100 is the length of a
// stored title line.
std::string pad(const std::string& s, std::size_t n = 100) {
  std::string t = s;
  t.resize(n, ' ');
  return t;
}

// A store, a data file and the console bound to the answers.
struct Load : ConsoleFile {
  // Must stay declared before s: members are initialised in the order of declaration, and s is
  // made from this storage.
  SeriesStorage storage;
  SeriesSet s;
  // Starts at a value that is neither 0 (read) nor 1 (failed), so a call that leaves it unset
  // fails the checks.
  int loaderr = -1;
  // Goes both ways: the menu sets it for data set 1, while a later data set is read in the format
  // found here.
  int inputfmt = 0;

  // The defaults hold the largest files used here: ca533.rwl spans 626 to 1983, which is 1358
  // years, and co021.rwl has 35 series plus the totals row of the year table.
  explicit Load(int maxyears = 2000, int maxseries = 40) : s(series_store(storage, maxyears, maxseries)) {}
  // typed must hold an answer for each question the call will ask, including an empty line for
  // each pause.
  void run(const std::string& typed, int datasetno = 1) {
    answers(typed);
    loaddat(s, unit, loaderr, inputfmt, datasetno);
  }
  std::string title(int k) const { return s.titles(k); }
};

// The text is 22 characters for a three-letter nth, for example "1st itrdb line missing", so both
// replacements keep the line at 100. The copies stand in columns 1-22 and 59-80.
std::string missing(const char* nth) {
  std::string t(100, ' ');
  std::string text = std::string(nth) + " itrdb line missing";
  t.replace(0, 22, text);
  t.replace(58, 22, text);
  return t;
}

// Reads three real files through the default menu option and checks the number of series, the
// totals, the first and last series and the whole console text.
TEST(Loaddat, RealDecadalFilesLoad) {
  struct Case {
    const char* file;
    int NS, IFY, ILY;
    const char* firstid;
    int firstyear, firstn;
    float firstvalues[3];
    const char* lastid;
    int lastyear, lastn;
    float lastvalues[3];  // the last three values
    std::string shown;    // the header lines shown on the console
  };
  // Header lines are shown blank-padded to 100 characters, each behind a line break and one blank.
  const std::string wa082_headers =
      "\n title of data:\n " + pad("712    1 Hurricane Ridge WIDTH_RING ABAM -") + "\n " +
      pad("712    2 United States of America   Pacific silver fir 1560  4757-12328 1698 1983 -") + "\n " +
      pad("712    3 FRITZ SCHWEINGRUBER -") + "\n";
  // First year and count give the last year: CAM011 has 454 values from 1530, so it ends in 1530 +
  // 454 - 1 = 1983. The co021.rwl and ca533.rwl entries have an empty text because no header lines
  // are shown for them.
  const Case cases[] = {
      {"ca533.rwl", 34, 626, 1983, "CAM011  ", 1530, 454, {1.04f, 0.89f, 1.03f}, "CAM211  ", 626, 1343,
       {0.71f, 0.68f, 0.73f}, ""},
      {"co021.rwl", 35, 1176, 1963, "641114  ", 1270, 694, {1.48f, 2.33f, 1.32f}, "646244  ", 1483, 481,
       {0.18f, 0.12f, 0.11f}, ""},
      {"wa082.rwl", 23, 1698, 1983, "712011  ", 1811, 173, {1.53f, 1.38f, 1.42f}, "712122  ", 1698, 286,
       {0.53f, 0.38f, 0.45f}, wa082_headers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh store for each file, so values left by one file can't satisfy the checks of the
    // next.
    Load l;
    l.open_data(c.file);
    // A bare RETURN takes option 1, the decadal format.
    l.run("\n");
    EXPECT_EQ(l.inputfmt, 1);
    EXPECT_EQ(l.loaderr, 0);
    ASSERT_EQ(l.s.NS, c.NS);
    // Row NS + 1 of the year table describes the whole data set: first year, last year and span.
    // For ca533.rwl row 35 holds 626, 1983 and 1358.
    EXPECT_EQ(l.s.yeartable(c.NS + 1, 1), c.IFY);
    EXPECT_EQ(l.s.yeartable(c.NS + 1, 2), c.ILY);
    EXPECT_EQ(l.s.yeartable(c.NS + 1, 3), c.ILY - c.IFY + 1);
    EXPECT_EQ(l.s.seriesid(1), c.firstid);
    EXPECT_EQ(l.s.yeartable(1, 1), c.firstyear);
    EXPECT_EQ(l.s.yeartable(1, 2), c.firstyear + c.firstn - 1);
    EXPECT_EQ(l.s.yeartable(1, 3), c.firstn);
    EXPECT_EQ(l.s.seriesid(c.NS), c.lastid);
    EXPECT_EQ(l.s.yeartable(c.NS, 1), c.lastyear);
    EXPECT_EQ(l.s.yeartable(c.NS, 3), c.lastn);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(l.s.ringwidths(k + 1, 1), c.firstvalues[k], 1e-6);
      // k = 0, 1, 2 gives the rows lastn - 2 to lastn, for example 1341 to 1343 of CAM211.
      EXPECT_NEAR(l.s.ringwidths(c.lastn - 2 + k, c.NS), c.lastvalues[k], 1e-6);
    }
    // Nothing beyond a series is touched.
    EXPECT_EQ(l.s.ringwidths(c.firstn + 1, 1), MISSING);
    // Full equality also fixes the order, with the header lines between the menu and the success
    // message, and shows that nothing else was printed.
    EXPECT_EQ(l.out.str(), menu_text() + c.shown + SUCCESS);
  }
}

// Small files of the faults real files show. Each series is given as the
// integers written in its file; hundredths are stored as v x 0.01 and
// thousandths as v x 0.01 x 0.1, in single precision.
struct Written {
  std::string id;
  int first;
  std::vector<int> values;
  bool thousandths;
};

std::vector<int> run_of(int start, int n, std::initializer_list<std::pair<int, int>> replaced = {}) {
  std::vector<int> v;
  for (int k = 0; k < n; ++k) v.push_back(start + k);
  for (auto [index, value] : replaced) v[static_cast<std::size_t>(index - 1)] = value;
  return v;
}

TEST(Loaddat, FixturesOfRealFileFaults) {
  struct Case {
    const char* file;
    std::vector<Written> series;
    int IFY, ILY;
  };
  const Case cases[] = {
      // Rings of 999 a value: in thousandths the 14th value of R999B (more
      // values after it on its line) and the 20th of R999C (the last field,
      // the next line going on); in hundredths the 5th of R999D, whose 999
      // in the last field of its last line is its end marker.
      {"ring999.rwl",
       {{"R999A   ", 1900, run_of(100, 60), true},
        {"R999D   ", 1880, run_of(50, 39, {{5, 999}}), false},
        {"R999B   ", 1900, run_of(200, 60, {{14, 999}}), true},
        {"R999C   ", 1900, run_of(300, 60, {{20, 999}}), true}},
       1880, 1959},
      // Identifiers with a "-" in column 7.
      {"hyphen.rwl",
       {{"10ALAN-A", 1900, run_of(100, 50), false}, {"NCFL06-N", 1905, run_of(200, 55), false}},
       1900, 1959},
      // A data set wholly before the year -9999 (identifiers of 6
      // characters, years in columns 7-12).
      {"farbc.rwl",
       {{"FBC01   ", -10200, run_of(100, 60), false},
        {"FBC02   ", -10195, run_of(200, 55), false},
        {"FBC03   ", -10180, run_of(300, 50), false}},
       -10200, -10131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Load l;
    l.open_data(c.file);
    l.run("\n");
    EXPECT_EQ(l.loaderr, 0);
    ASSERT_EQ(l.s.NS, static_cast<int>(c.series.size()));
    for (int k = 1; k <= l.s.NS; ++k) {
      const Written& w = c.series[static_cast<std::size_t>(k - 1)];
      SCOPED_TRACE(w.id);
      const int n = static_cast<int>(w.values.size());
      EXPECT_EQ(l.s.seriesid(k), w.id);
      EXPECT_EQ(l.s.yeartable(k, 1), w.first);
      EXPECT_EQ(l.s.yeartable(k, 2), w.first + n - 1);
      EXPECT_EQ(l.s.yeartable(k, 3), n);
      for (int i = 1; i <= n; ++i) {
        const float v = static_cast<float>(w.values[static_cast<std::size_t>(i - 1)]) * 0.01f;
        ASSERT_EQ(l.s.ringwidths(i, k), w.thousandths ? v * 0.1f : v) << i;
      }
    }
    EXPECT_EQ(l.s.yeartable(l.s.NS + 1, 1), c.IFY);
    EXPECT_EQ(l.s.yeartable(l.s.NS + 1, 2), c.ILY);
    EXPECT_EQ(l.s.yeartable(l.s.NS + 1, 3), c.ILY - c.IFY + 1);
  }
}

// What some files carry beyond their text shifts nothing of it: a
// byte-order mark that an editor put at the start of the file (in every
// format, and after the help has started the file over), and a line far
// longer than any reader uses (3 MB without a line end), of which the first
// characters are kept and the rest passed over.
TEST(Loaddat, MarksAndOverlongLinesShiftNothing) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string junk = "Site title " + std::string(3u << 20, 'x');
  const std::string series = "A       1805   100   999\n";
  struct Case {
    const char* name;
    std::string text;
    const char* answers;
    std::string title;  // title line 1, when it is checked
  };
  const Case cases[] = {
      {"a mark before a decadal series", mark + series, "\n", ""},
      {"a mark before a decadal title line", mark + "Site title\n" + series, "\n", pad("Site title")},
      {"a mark, after the help and its preview", mark + series, "0\nH\nm\n\n\n", ""},
      {"a mark before multiple columns", mark + "Y,A,B\n1805,1.0,NA\n1806,2.0,3.0\n", "4\n0\n3\nNA\n", ""},
      {"a mark before a single column", mark + "A\n1805\n1.0\n", "3\n0\n", ""},
      {"an overlong decadal header line", junk + "\n" + series, "\n", junk.substr(0, 100)},
      {"an overlong line of a column file skipped as a header", junk + "\nA\n1805\n1.0\n", "3\n1\n",
       std::string(100, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load l;
    l.open_text(c.text);
    l.run(c.answers);
    EXPECT_EQ(l.loaderr, 0);
    ASSERT_GE(l.s.NS, 1);
    EXPECT_EQ(l.s.seriesid(1), "A       ");
    EXPECT_EQ(l.s.yeartable(1, 1), 1805);
    if (!c.title.empty()) { EXPECT_EQ(l.title(1), c.title); }
  }
}

// The three titles are filled whatever the file holds: with its header lines in order, then with a
// text that names the line that is missing.
TEST(Loaddat, TitleLines) {
  {
    // No header lines: the three missing-line texts.
    Load l;
    l.open_data("ca533.rwl");
    l.run("1\n");
    EXPECT_EQ(l.title(1), missing("1st"));
    EXPECT_EQ(l.title(2), missing("2nd"));
    EXPECT_EQ(l.title(3), missing("3rd"));
  }
  {
    Load l;
    l.open_data("wa082.rwl");
    l.run("1\n");
    EXPECT_EQ(l.title(1), pad("712    1 Hurricane Ridge WIDTH_RING ABAM -"));
    EXPECT_EQ(l.title(3), pad("712    3 FRITZ SCHWEINGRUBER -"));
  }
  {
    // One header line: the two others are missing.
    Load l;
    // The second line parses as data (identifier, year, values, 999), so the header ends after one
    // line.
    l.open_text("Site title of the data set\nA       1800   100   999\n");
    l.run("\n");
    EXPECT_EQ(l.title(1), pad("Site title of the data set"));
    EXPECT_EQ(l.title(2), missing("2nd"));
  }
}

// Files small enough to count by hand, with the complete rows of the year table.
TEST(Loaddat, SmallDecadalFiles) {
  struct Case {
    const char* name;
    const char* text;
    const char* answer;
    int NS;
    int table[3][3];  // rows 1..NS+1 of the year table (up to 3)
  };
  // In the second case series A has five full lines and one more value, 51 in all, so 1800 to
  // 1850. Series B ends with 999 and C with -9999, and both markers close a series without being
  // counted. In the index case the line belongs to the decade 1900: three empty positions stand
  // before 1903, and the values 500, 600 and 700 give 1903 to 1905.
  const Case cases[] = {
      {"one series of 3 values", "A       1805   100   110   120   999\n", "1\n", 1,
       {{1805, 1807, 3}, {1805, 1807, 3}}},
      {"two series: the totals span both",
       "A       1800   100   100   100   100   100   100   100   100   100   100\n"
       "A       1810   100   100   100   100   100   100   100   100   100   100\n"
       "A       1820   100   100   100   100   100   100   100   100   100   100\n"
       "A       1830   100   100   100   100   100   100   100   100   100   100\n"
       "A       1840   100   100   100   100   100   100   100   100   100   100\n"
       "A       1850   100   999\n"
       "B       1820   100   999\n"
       "C       1900   100 -9999\n",
       "1\n", 3, {{1800, 1850, 51}, {1820, 1820, 1}, {1900, 1900, 1}}},
      {"only header lines", "Title line one\nTitle line two\n", "\n", 0, {}},
      {"index format", "tst1a 19039990  09990  09990  0 500  1 600  2 700  39990  0\n", "2\n", 1, {{1903, 1905, 3}, {1903, 1905, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load l;
    l.open_text(c.text);
    l.run(c.answer);
    EXPECT_EQ(l.loaderr, 0);
    ASSERT_EQ(l.s.NS, c.NS);
    // The totals row is compared along with the series rows, up to the three rows a case can hold.
    // Without series no row is compared, and the file of header lines is checked by its count,
    // error flag and message.
    for (int k = 1; k <= c.NS + (c.NS > 0 ? 1 : 0) && k <= 3; ++k)
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(l.s.yeartable(k, j), c.table[k - 1][j - 1]) << k << "," << j;
    EXPECT_NE(l.out.str().find(SUCCESS), std::string::npos);
  }
  // The index file again, now for its contents: the identifier is blank-padded to 8 characters and
  // 600 thousandths become 0.6.
  Load l;
  l.open_text("tst1a 19039990  09990  09990  0 500  1 600  2 700  39990  0\n");
  l.run("2\n");
  EXPECT_EQ(l.s.seriesid(1), "tst1a   ");
  EXPECT_FLOAT_EQ(l.s.ringwidths(2, 1), 0.6f);
}

TEST(Loaddat, FailedDecadalReads) {
  std::string headers;
  for (int k = 1; k <= 26; ++k) headers += "header line " + std::to_string(k) + "\n";
  std::string long_series = "A       1800";
  for (int k = 0; k < 10; ++k) long_series += "   100";
  long_series += "\nA       1810   100   100   100   999\n";
  struct Case {
    const char* name;
    std::string text;
    const char* answer;
    int maxyears, maxseries;
    int NS;  // the series read completely
  };
  const Case cases[] = {
      {"more than 25 header lines", headers + "A       1800   100   999\n", "1\n\n", 100, 5, 0},
      {"a series beyond the last column of the year table",
       "A       1800   100   999\nB       1800   100   999\nC       1800   100   999\n", "1\n\n", 100, 3, 2},
      {"a series longer than the store", "B       1800   100   999\n" + long_series, "1\n\n", 12, 5, 1},
      {"a data set spanning more years than the store",
       "A       1800   100   999\nB       1805   100   110   999\n", "1\n\n", 6, 5, 1},
      {"an index series without values", "tst1a 19009990  0\n", "2\n\n", 100, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load l(c.maxyears, c.maxseries);
    l.open_text(c.text);
    l.run(c.answer);
    EXPECT_EQ(l.loaderr, 1);
    EXPECT_EQ(l.s.NS, c.NS);
    const std::string out = l.out.str();
    EXPECT_EQ(out.substr(out.size() - FATAL.size()), FATAL);
    if (c.NS > 0) { EXPECT_EQ(l.s.yeartable(c.NS + 1, 1), 1800); }
  }
}

// A read that fails at a limit of the store names the limit it reached
// first, just before the fatal-read warning; the numbers are the store's
// own (6000 years, 2999 series and 6000 values in the program's store).
TEST(Loaddat, ReadsPastALimitNameIt) {
  std::string headers;
  for (int k = 1; k <= 26; ++k) headers += "header line " + std::to_string(k) + "\n";
  const std::string hash = std::string(79, 'T') + "#\n";
  struct Case {
    const char* name;
    std::string text;
    int maxyears, maxseries;
    const char* named;  // nullptr: a failure at no limit
  };
  const Case cases[] = {
      {"a span of 11 years in a store of 6", "A       1800   100   999\nB       1810   100   999\n", 6, 5,
       " This data set spans more than 6 years, the most the program holds."},
      {"a third series in a store of 3 columns",
       "A       1800   100   999\nB       1800   100   999\nC       1800   100   999\n", 100, 3,
       " This data set holds more than 2 series, the most the program holds."},
      {"the span, reached before a third series",
       "A       1800   100   999\nB       1810   100   999\nC       1800   100   999\n", 6, 3,
       " This data set spans more than 6 years, the most the program holds."},
      {"13 values in a store of 12 rows, reached before their span of 13 years",
       "A       1800   100   100   100   100   100   100   100   100   100   100\n"
       "A       1810   100   100   100   999\n",
       12, 5, " A series of this data set holds more than 12 values, the most the program holds."},
      {"a block of 13 values", hash + "n       13      1950  (13F4.0)\n" + std::string(52, '1') + "\n", 12, 5,
       " A series of this data set holds more than 12 values, the most the program holds."},
      {"26 header lines reach no limit", headers + "A       1800   100   999\n", 100, 5, nullptr},
  };
  const std::string holds = "the most the program holds";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load l(c.maxyears, c.maxseries);
    l.open_text(c.text);
    l.run("1\n\n");
    EXPECT_EQ(l.loaderr, 1);
    const std::string out = l.out.str();
    const std::string end = c.named ? "\n" + std::string(c.named) + "\n" + FATAL : FATAL;
    ASSERT_GE(out.size(), end.size());
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
    // one limit named, or none
    EXPECT_EQ(out.find(holds) == std::string::npos, c.named == nullptr);
    EXPECT_EQ(out.find(holds), out.rfind(holds));
  }
}

// A 999 is an end marker when only blanks, zeros and 999s follow it on its
// line (zero-padded lines, as a whole collection of real files ends its
// series); it is a ring when a value other than those follows, or when it
// fills its line and the next line taken as data goes on with the series,
// whatever ends the file's lines.
TEST(Loaddat, End999AndTheLinesAfterIt) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> counts;  // values of each series read
    int ring;                 // the row of series 1 that holds the ring of 9.99 mm; 0 for none
  };
  auto last_field = [](const std::string& end) {
    return "A       1905   100   110   120   130   999" + end + "A       1910   140   999" + end;
  };
  const Case cases[] = {
      {"zeros after it", "A       1900   100   999     0     0     0\nB       1900   200   999\n", {1, 1}, 0},
      {"a 999, a blank and a zero after it", "A       1900   100   999   999           0\nB       1900   200   999\n",
       {1, 1}, 0},
      {"a zero and a value after it", "A       1900   100   999     0   120   999\n", {4}, 2},
      {"the last field, LF", last_field("\n"), {6}, 5},
      {"the last field, CR LF", last_field("\r\n"), {6}, 5},
      {"the last field, CR", last_field("\r"), {6}, 5},
      {"the last field, CR CR LF", last_field("\r\r\n"), {6}, 5},
      {"the last field, a line of blank year fields between",
       "A       1905   100   110   120   130   999\nA\nA       1910   140   999\n", {6}, 5},
      {"the last field, the next data line another series'",
       "A       1905   100   110   120   130   999\r\r\nB       1910   140   999\r\r\n", {4, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load l;
    l.open_text(c.text);
    l.run("1\n");
    EXPECT_EQ(l.loaderr, 0);
    ASSERT_EQ(l.s.NS, static_cast<int>(c.counts.size()));
    for (int k = 1; k <= l.s.NS; ++k) EXPECT_EQ(l.s.yeartable(k, 3), c.counts[static_cast<std::size_t>(k - 1)]) << k;
    for (int row = 1; row <= l.s.yeartable(1, 3); ++row)
      EXPECT_EQ(l.s.ringwidths(row, 1) == 999 * 0.01f, row == c.ring) << row;
  }
}

// A self-describing block that cannot be read in full fails the load after
// its message; nothing of it is stored, and the lines of a block whose
// layout is refused are not read as a series.
TEST(Loaddat, BlocksNotReadInFullFailTheLoad) {
  const std::string hash = std::string(79, 'T') + "#\n";
  const std::string ring = "A       1800   100   999\n";
  const std::string index = "tst1a 1900 500  19990  0\n";
  // count in columns 3-10, first year in 13-20, layout in 23-30
  auto count_line = [](const char* n, const char* layout) {
    return std::string("n ") + n + "      1950  " + layout + "\n";
  };
  struct Case {
    const char* name;
    std::string text;
    const char* answers;
    const char* message;
  };
  const Case cases[] = {
      {"a value that is no number", ring + hash + count_line("       3", "(3F5.1)") + "  1.0  abc  3.0\n", "1\n\n",
       ">> sbr datar:  error reading data"},
      {"the file ends inside the values", ring + hash + count_line("       3", "(F5.1)") + "  1.0\n", "1\n\n",
       ">> sbr datar:  unexpected end reading data"},
      {"a refused layout before a line like a series",
       ring + hash + count_line("       1", "(Z5.1)") + "B       1805   120   999\n", "1\n\n",
       ">> sbr datar:  error reading data"},
      {"the index format", index + hash + count_line("       3", "(3F5.1)") + "  1.0  abc  3.0\n", "2\n\n",
       ">> sbr datar:  error reading data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load l;
    l.open_text(c.text);
    l.run(c.answers);
    EXPECT_EQ(l.loaderr, 1);
    EXPECT_EQ(l.s.NS, 1);
    EXPECT_EQ(l.s.ringwidths(1, 2), MISSING);
    const std::string out = l.out.str();
    const std::string end = std::string(c.message) + "\n" + FATAL;
    ASSERT_GE(out.size(), end.size());
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
    EXPECT_EQ(out.find(SUCCESS), std::string::npos);
  }
}

TEST(Loaddat, MenuAnswers) {
  const std::string pause = "             Hit RETURN to Continue\n";
  struct Case {
    const char* name;
    const char* answers;
    int inputfmt;
    std::string expected;  // the whole console text
  };
  // With 7 the extra empty line answers the pause before the menu returns. With x the menu returns
  // at once, so no such line is needed.
  const Case cases[] = {
      {"only the first character counts", "12\n", 1, menu_text() + SUCCESS},
      {"7: the pause, then the menu again", "7\n\n\n", 1, menu_text() + pause + menu_text() + SUCCESS},
      {"an answer that is no format: the menu again", "x\n1\n", 1, menu_text() + menu_text() + SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load l;
    l.open_text("A       1805   100   110   120   999\n");
    l.run(c.answers);
    EXPECT_EQ(l.inputfmt, c.inputfmt);
    EXPECT_EQ(l.s.NS, 1);
    EXPECT_EQ(l.out.str(), c.expected);
  }
}

TEST(Loaddat, HelpLeavesTheFileAtItsStart) {
  Load l;
  l.open_text("A       1805   100   110   120   999\n");
  // Help, the preview and back ("H", "m"), leave the help (""), then load.
  l.run("0\nH\nm\n\n\n");
  EXPECT_EQ(l.loaderr, 0);
  ASSERT_EQ(l.s.NS, 1);
  // The preview has already read this line. The series is found because the file is back at its
  // start when loading begins.
  EXPECT_EQ(l.s.yeartable(1, 1), 1805);
  const std::string out = l.out.str();
  EXPECT_EQ(out.substr(0, menu_text().size()), menu_text());
  EXPECT_NE(out.find("\n Select a file type to see an example.\n"), std::string::npos);
  // The preview puts the line's number in front of its text.
  EXPECT_NE(out.find("   1 A       1805   100   110   120   999"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - (menu_text() + SUCCESS).size()), menu_text() + SUCCESS);
}

TEST(Loaddat, LaterDataSetsKeepTheFormat) {
  Load l;
  // Stands for the choice made at the first data set. With data set number 2 the menu isn't shown,
  // and the first question is the one about header lines.
  l.inputfmt = 3;
  l.open_text("skip me\nabc\n1771\n0.1\n");
  // One header line is skipped. Then the column gives the identifier abc, the first year 1771 and
  // one value.
  l.run("1\n", 2);
  EXPECT_EQ(l.out.str(), HEADER_QUESTION + SUCCESS);
  EXPECT_EQ(l.s.NS, 1);
  EXPECT_EQ(l.inputfmt, 3);
  // A header-line count that is no number is asked again; a file that ends
  // inside its header lines is a failed read.
  l.open_text("abc\n1771\n0.1\n");
  // "two" is rejected and asked again, 5 is more than the file's three lines, and the empty line
  // answers the pause.
  l.run("two\n5\n\n", 2);
  EXPECT_EQ(l.out.str(), HEADER_QUESTION + HEADER_QUESTION + FAILED);
  EXPECT_EQ(l.loaderr, 1);
  // The series of the earlier successful load is gone as well: a failed read leaves an empty data
  // set.
  EXPECT_EQ(l.s.NS, 0);
}

TEST(Loaddat, ColumnFormatsBlankTheTitles) {
  Load l;
  l.open_data("wa082.rwl");
  l.run("1\n");
  // Makes sure the titles are filled first. Otherwise the blanks checked below could have been
  // there from the start.
  ASSERT_EQ(l.title(1).substr(0, 8), "712    1");
  l.open_text("abc\n1771\n0.1\n");
  l.inputfmt = 3;
  l.run("0\n", 2);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(l.title(k), std::string(100, ' ')) << k;
}

// ca533.csv as written (missing cells "NA"), and with those cells left
// empty, which count as missing whatever the sentinel typed.
TEST(Loaddat, MultipleColumnsMatchTheDecadalFile) {
  Load rwl;
  rwl.open_data("ca533.rwl");
  rwl.run("1\n");
  TempDir data;
  data.copy_data("ca533.csv");
  std::string emptied = data.read("ca533.csv");
  for (std::size_t at = 0; (at = emptied.find(",NA", at)) != std::string::npos;) emptied.erase(at + 1, 2);
  struct Case {
    const char* name;
    std::string text;
    const char* sentinel;
  };
  const Case cases[] = {{"NA cells", data.read("ca533.csv"), "NA"}, {"empty cells", emptied, "*"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load csv;
    csv.open_text(c.text);
    csv.run(std::string("4\n0\n35\n") + c.sentinel + "\n");
    EXPECT_EQ(csv.loaderr, 0);
    ASSERT_EQ(csv.s.NS, rwl.s.NS);
    for (int k = 1; k <= rwl.s.NS + 1; ++k)
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(csv.s.yeartable(k, j), rwl.s.yeartable(k, j)) << k << "," << j;
    for (int k = 1; k <= rwl.s.NS; ++k) {
      EXPECT_EQ(csv.s.seriesid(k), rwl.s.seriesid(k));
      for (int i = 1; i <= rwl.s.yeartable(k, 3) + 1; ++i)
        ASSERT_NEAR(csv.s.ringwidths(i, k), rwl.s.ringwidths(i, k), 1e-6) << k << "," << i;
    }
  }
}

}  // namespace
