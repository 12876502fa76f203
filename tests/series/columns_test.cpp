// The column formats. Expected stores are worked out by hand from the
// format help's examples and small files; the console texts are the
// readers' own.
#include "series/columns.h"

#include <gtest/gtest.h>

#include "tests/series/console_file.h"

namespace {

// Feeds small text files to the two column readers and checks the store and the console text they
// leave. The text goes into a temporary file, the answers to the reader's questions are queued
// beforehand, and the reader then gets the store and the open file. The storage is declared ahead
// of the set because the set is built on it and members are initialized in that order. Successful
// reads are checked series by series and then by the totals row, failures by the series count and
// the message.
struct Reader : ConsoleFile {
  SeriesStorage storage;
  SeriesSet s;

  // The base class binds the console first, then the store is made and the file opened. The two
  // limits are parameters so that a case can fill the store with a few lines.
  Reader(const std::string& text, const std::string& answers, int maxyears = 100, int maxseries = 8)
      : ConsoleFile(answers), s(series_store(storage, maxyears, maxseries)) {
    open_text(text);
  }
  // Series k: identifier, first year, values.
  void expect_series(int k, const std::string& id, int first, const std::vector<float>& values) {
    // The identifier must be given padded to 8 characters, as the store holds it.
    SCOPED_TRACE(id);
    EXPECT_EQ(s.seriesid(k), id);
    int n = static_cast<int>(values.size());
    EXPECT_EQ(s.yeartable(k, 1), first);
    EXPECT_EQ(s.yeartable(k, 2), first + n - 1);
    EXPECT_EQ(s.yeartable(k, 3), n);
    for (int i = 1; i <= n; ++i) EXPECT_FLOAT_EQ(s.ringwidths(i, k), values[static_cast<std::size_t>(i - 1)]) << i;
    // The ring behind the last value must be empty, which catches a value too many. The store
    // therefore needs room for at least one ring more than the series has.
    EXPECT_EQ(s.ringwidths(n + 1, k), MISSING);
  }
  // Call this after NS is final, since the totals row is found from it. The first year is the
  // earliest start and the last the latest end, which may come from different series.
  void expect_totals(int first, int last) {
    EXPECT_EQ(s.yeartable(s.NS + 1, 1), first);
    EXPECT_EQ(s.yeartable(s.NS + 1, 2), last);
    EXPECT_EQ(s.yeartable(s.NS + 1, 3), last - first + 1);
  }
};

TEST(Rd1col, ReadsTheHelpExample) {
  // Values end at the next identifier; a second number on a value line and
  // empty lines are passed over; the last series ends at the end of the file.
  Reader r("abscdef\n1771\n0.1\n0.2  9.9\n0.3\nbbscdef\n\n1772\n0.2,0.7\n0.2\n0.4\n0.5\n0.6\n"
           "cbscdef\n1773\n0.3\n0.2\n0.5\n0.6",
           "");
  ASSERT_TRUE(rd1col(r.s, r.unit));
  ASSERT_EQ(r.s.NS, 3);
  r.expect_series(1, "abscdef ", 1771, {0.1f, 0.2f, 0.3f});
  r.expect_series(2, "bbscdef ", 1772, {0.2f, 0.2f, 0.4f, 0.5f, 0.6f});
  r.expect_series(3, "cbscdef ", 1773, {0.3f, 0.2f, 0.5f, 0.6f});
  r.expect_totals(1771, 1776);
  EXPECT_EQ(r.out.str(), "");
}

TEST(Rd1col, Failures) {
  struct Case {
    const char* name;
    const char* text;
    int maxyears, maxseries;
    int NS;
    const char* message;
  };
  // NS counts the series completed before the failure, while the number in the message is that of
  // the failing one: with abc stored and xyz broken, NS is 1 and the message says 2. The two
  // overflow cases return false without a text. A store of 2 columns takes one series and refuses
  // the second.
  const Case cases[] = {
      {"a first year that is no integer", "abc\n1771\n0.1\nxyz\n17.5\n0.1\n", 100, 8, 1,
       " Rd1col: Error reading series IYR value\n        Series: xyz      Number:     2\n Hit return to continue \n"},
      {"the file ends before the first year", "abc\n", 100, 8, 0,
       " Rd1col: Error reading series IYR value\n        Series: abc      Number:     1\n Hit return to continue \n"},
      {"a series without values", "abc\n1771\nxyz\n1772\n0.1\n", 100, 8, 0,
       " Rd1col: No values for the series\n        Series: abc      Number:     1\n Hit return to continue \n"},
      {"more values than the store holds", "abc\n1771\n0.1\n0.2\n0.3\n", 2, 8, 0, ""},
      {"more series than the store holds", "a\n1771\n0.1\nb\n1771\n0.1\n", 100, 2, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The single empty line answers the pause that follows an error message.
    Reader r(c.text, "\n", c.maxyears, c.maxseries);
    EXPECT_FALSE(rd1col(r.s, r.unit));
    EXPECT_EQ(r.s.NS, c.NS);
    EXPECT_EQ(r.out.str(), c.message);
  }
}

// Neither question ends its line, because the answer is typed behind it. Typed answers do not
// appear in the captured text, so a repeated question follows directly on the one before.
const std::string COUNT_QUESTION =
    "\n Enter the total number of columns in your file\n [Program assumes Col_1 contains the X values] : ";
const std::string SENTINEL_QUESTION =
    "\n Enter the sentinal value or character used to \n pad the records [can not be spaces, if ******* enter *] : ";

// Six columns, counting the years. A cell of asterisks marks a missing value, and the rows jump
// from 1946 to 1953.
const char* const EXAMPLE1 =
    " YEAR   HKTC01A  HKTC01B  HKTC01C  HKTC01D  HKTC25A \n"
    " 1944  *******  *******   3.2260   6.0800  *******   \n"
    " 1945   2.0860   3.2820   1.8860   2.8020  *******   \n"
    " 1946   6.0860   6.0120   4.8920   6.6880  *******   \n"
    " 1953   0.9300   0.8760   0.5200   0.5780   1.0140  \n"
    " 1954   0.7320   0.4080  *******   0.4940   0.3020  \n";

TEST(Rdmcol, ReadsTheHelpExample) {
  // Rows of the example (its years need not follow each other: only the
  // year of a series' first value counts).
  Reader r(EXAMPLE1, "6\n*\n");
  // The one asterisk typed stands for the whole cell of seven. HKTC01A has no value in 1944, so it
  // starts in 1945, and its four values are numbered up to 1948 although the last row is 1954. The
  // total's last year comes from HKTC25A, which starts in 1953 with two values.
  ASSERT_TRUE(rdmcol(r.s, r.unit));
  ASSERT_EQ(r.s.NS, 5);
  r.expect_series(1, "HKTC01A ", 1945, {2.086f, 6.086f, 0.93f, 0.732f});
  r.expect_series(2, "HKTC01B ", 1945, {3.282f, 6.012f, 0.876f, 0.408f});
  r.expect_series(3, "HKTC01C ", 1944, {3.226f, 1.886f, 4.892f, 0.52f});
  r.expect_series(4, "HKTC01D ", 1944, {6.08f, 2.802f, 6.688f, 0.578f, 0.494f});
  r.expect_series(5, "HKTC25A ", 1953, {1.014f, 0.302f});
  r.expect_totals(1944, 1954);
  EXPECT_EQ(r.out.str(), COUNT_QUESTION + SENTINEL_QUESTION);
}

TEST(Rdmcol, CountsAndSentinelsAreAskedAgain) {
  // Below 2, above the store's columns, not a number, blank sentinel.
  Reader r("year,\"A1\",B1\n1900,1.5,NA\n1901,123456789,2.5\n", "1\n9\nab\n3\n   \n NA\n");
  // The answers 1, 9 and ab are turned down before 3 is taken, hence four count questions, and the
  // blank line costs a second sentinel question. The blank before NA does no harm, and the quotes
  // around A1 are not part of the identifier.
  ASSERT_TRUE(rdmcol(r.s, r.unit));
  ASSERT_EQ(r.s.NS, 2);
  // Only the first 8 characters of a cell count.
  r.expect_series(1, "A1      ", 1900, {1.5f, 12345678.0f});
  r.expect_series(2, "B1      ", 1901, {2.5f});
  EXPECT_EQ(r.out.str(),
            COUNT_QUESTION + COUNT_QUESTION + COUNT_QUESTION + COUNT_QUESTION + SENTINEL_QUESTION + SENTINEL_QUESTION);
}

TEST(Rdmcol, EmptyCellsAreSentinelCells) {
  // Between two commas (blanks or not), and after a comma ending the line:
  // passed over whatever the sentinel, as "NA" is. Lines of empty cells only,
  // as spreadsheets write at the end of a sheet, are blank lines.
  Reader r("Y,A,B,C\n1900,1.0,,2.0\n1901,1.5,3.0,\n1902, ,4.0,NA\n1903,,, 2.5\n,,,\n , ,,\n", "4\nNA\n");
  ASSERT_TRUE(rdmcol(r.s, r.unit));
  ASSERT_EQ(r.s.NS, 3);
  r.expect_series(1, "A       ", 1900, {1.0f, 1.5f});
  r.expect_series(2, "B       ", 1901, {3.0f, 4.0f});
  r.expect_series(3, "C       ", 1900, {2.0f, 2.5f});
  r.expect_totals(1900, 1902);
}

TEST(Rdmcol, AtMost3000Columns) {
  Reader r("Y A\n1 1\n", "3001\n2\nNA\n", 5, MAXSERIES);
  // 3001 is asked again and 2 is taken, so the count question appears twice.
  ASSERT_TRUE(rdmcol(r.s, r.unit));
  EXPECT_EQ(r.s.NS, 1);
  EXPECT_EQ(r.out.str(), COUNT_QUESTION + COUNT_QUESTION + SENTINEL_QUESTION);
}

TEST(Rdmcol, Failures) {
  const std::string bad_value = "\n Error reading y values check sentinel if ******* enter *\n";
  struct Case {
    const char* name;
    const char* text;
    const char* message;  // after the two questions
  };
  const Case cases[] = {
      {"a cell that is no number", "Y A B\n1900 1.0 x\n", " Error reading y values check sentinel if ******* enter *"},
      {"numbers must be whole", "Y A B\n1900 1.0 12AB\n", " Error reading y values check sentinel if ******* enter *"},
      {"not a number: inf", "Y A B\n1900 1.0 inf\n", " Error reading y values check sentinel if ******* enter *"},
      {"not a number: nan", "Y A B\n1900 1.0 nan\n", " Error reading y values check sentinel if ******* enter *"},
      {"not a number: 0x1A", "Y A B\n1900 1.0 0x1A\n", " Error reading y values check sentinel if ******* enter *"},
      {"a year that is no integer", "Y A B\n1900.5 1.0 2.0\n", " Error reading time steps"},
      {"a column of sentinels only", "Y A B\n1900 1.0 NA\n1901 1.0 NA\n",
       " Error reading y values check sentinel if ******* enter *"},
      {"the file ends inside a row", "Y A B\n1900 1.0 2.0\n1901 1.0\n",
       " Error reading y values check sentinel if ******* enter *"},
      {"a short row is not completed from the next line", "Y A B\n1900 1.0\n1901 1.0 2.0 3.0\n",
       " Error reading y values check sentinel if ******* enter *"},
      {"the file ends inside the identifiers", "Y A\n", nullptr},
      {"more rows than the store holds", "Y A B\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reader r(c.text, "3\nNA\n", 3);
    EXPECT_FALSE(rdmcol(r.s, r.unit));
    EXPECT_EQ(r.s.NS, 0);
    EXPECT_EQ(r.out.str(),
              COUNT_QUESTION + SENTINEL_QUESTION + (c.message ? '\n' + std::string(c.message) + "\n" : std::string()));
  }
}

}  // namespace
