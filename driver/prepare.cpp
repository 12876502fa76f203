/*
 * Checks a loaded data set and makes it ready for detrending. prepare_dataset first turns away a
 * failed load, a set without series and one with negative values; for the rest it closes the data
 * file, reports the totals, divides out mean growth if wanted, settles the index method and
 * computes the segment statistics. The answers given on data set 1 stay in RunState and are
 * applied to later sets without asking. A set that is turned away gives its number back, so the
 * questions tied to number 1 wait for the first usable set.
 */
#include "driver/prepare.h"

#include "driver/batch.h"
#include "driver/options.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/censor.h"
#include "stats/curvefits.h"
#include "stats/robsum.h"

namespace {

const char* const REJECTLIST = "BatchFile_Errors.txt";

// Both end years count: 1900 to 1949 is 50 rings.
int series_length(const SeriesSet& s, int i) { return s.yeartable(i, 2) - s.yeartable(i, 1) + 1; }

// The first line after an empty line, the others right after it; on the
// console and, with their own texts, in the output log.
void report(RunState& run, std::initializer_list<std::string> console, std::initializer_list<std::string> log) {
  say_empty();
  for (const std::string& line : console) say(line);
  log_line(run, "");
  for (const std::string& line : log) log_line(run, line);
}

// Counts the values below 0 (the missing value included) series by series.
int negative_values(const SeriesSet& s) {
  // Reports each series that has such values and returns the sum over the series, so one run shows
  // all the places to mend.
  say_empty();
  say(" Regardless of the warning, test for missing data flags:");
  int total = 0;
  for (int i = 1; i <= s.NS; ++i) {
    Vec<float> col = s.ringwidths.col(i);
    int count = 0;
    // Only the rows of the series' own span are looked at. A ring of exactly 0 is not counted, so
    // a zero width passes as a measurement.
    for (int j = 1, n = series_length(s, i); j <= n; ++j)
      if (col(j) < 0.0f) ++count;
    if (count > 0) say(" Series " + fmt_a(s.seriesid(i), 8) + " has" + fmt_i(count, 4) + " missing (negative) values");
    total += count;
  }
  return total;
}

// The data set goes to the rejection list, which the first refusal of the
// run opens, and gives its number back.
void reject(RunState& run, int total) {
  say_empty();
  say(" Missing (negative) values encountered: " + fmt_i(total, 9));
  say(" Run the data set through KALDER to fill the gaps and save the data.");
  // Counted before the test below, so the list is opened at the first refusal alone and later
  // refusals add their lines to the same open file.
  ++run.rejectcount;
  // Without this step a refused first set would use up number 1, and the questions asked only on
  // that number would never be put.
  --run.datasetno;
  if (run.rejectcount == 1) {
    run.rejectlist = open_write(REJECTLIST);
    if (!run.rejectlist) io_failure(std::string(" Cannot open the rejection list ") + REJECTLIST);
  }
  write_line(run.rejectlist, " WARNING FILE Contains NEGATIVE VALUES: " + fmt_a(run.dataname, 50));
}

// A load that failed, or found no series, leaves nothing to detrend: the
// data set is passed over and its number given back.
bool unusable(RunState& run, const SeriesSet& s) {
  // Both conditions matter: a load can succeed and still bring no series, and the later steps need
  // at least one.
  if (run.loaderr == 0 && s.NS >= 1) return false;
  if (run.loaderr != 0)
    report(run, {" The data set could not be read: it is skipped."}, {" THE DATA SET COULD NOT BE READ: IT IS SKIPPED."});
  else
    report(run, {" The data set holds no series: it is skipped."}, {" THE DATA SET HOLDS NO SERIES: IT IS SKIPPED."});
  --run.datasetno;
  return true;
}

void report_totals(RunState& run, const SeriesSet& s) {
  // The row after the last series holds the first and last year of the whole data set. With 1500
  // and 1990 there, NYR becomes 491.
  run.IFY = s.yeartable(s.NS + 1, 1);
  run.ILY = s.yeartable(s.NS + 1, 2);
  run.NYR = run.ILY - run.IFY + 1;
  const int totals[] = {s.NS, run.IFY, run.ILY, run.NYR};
  report(run, {totals_header(), table_line("Total series read in:", totals)},
         {totals_header(), table_line("TOTAL SERIES READ IN:", totals) + "  SERIES, FIRST YEAR, LAST YEAR, TOTAL YEARS"});
}

const std::string RADIAL[] = {
    "Remove radial growth differences between trees?",
    "This might be needed if there is a relationship",
    "between average tree growth and tree longevity",
    "that is not due to the expected climate signal.",
    "Old trees can live longer simply because they",
    "grow more slowly and are smaller for a given",
    "age class or cohort. The risk of size-related",
    "mortality is thus reduced compared to that of",
    "larger faster growing trees. See Oskery and",
    "Tamsel for details. Signal free detrending",
    "can be sensitive to this bias if mean growth",
    "systematically declines back in time as the",
    "older trees become an increasing fraction of",
    "the chronology sample size. It is a common",
    "signal that SF loves to preserve, but it may",
    "be worth keeping because it could also be due",
    "to longer term changes in the climate signal.",
    "",
    "So what now? If in doubt try both and compare!",
    "   Leave in radial growth differences  <0>",
    "   Remove in radial growth differences  1 ",
};

void radial_question(RunState& run) {
  // Starts from a value that is not an answer, so the question is put at least once and repeated
  // until 0 or 1 comes.
  int v = -1;
  while (v != 0 && v != 1) v = numbered_question(RADIAL, "0");
  run.radialflag = v;
}

// Divides every series by its own mean. A series whose mean is 0 (all its
// rings 0) cannot be divided: it is left as it is, and the user told so.
void remove_radial_growth(RunState& run, SeriesSet& s) {
  // Works in place on the measurements, so whatever reads them afterwards sees the relative
  // widths.
  for (int i = 1; i <= s.NS; ++i) {
    const int n = series_length(s, i);
    Vec<float> col = s.ringwidths.col(i);
    float mean = 0.0f;
    xmean2(col, n, mean);
    // Negative values were refused earlier, so an exact 0 is the mean of a series of zeros.
    // Dividing by it would fill the series with NaN.
    if (mean == 0.0f) {
      const std::string id = fmt_a(s.seriesid(i), 8);
      report(run, {" Series " + id + " has a mean of 0: it is left as it is."},
             {" SERIES " + id + " HAS A MEAN OF 0: IT IS LEFT AS IT IS."});
      continue;
    }
    // Widths of 1.0, 2.0 and 3.0 have the mean 2.0 and become 0.5, 1.0 and 1.5. The series now has
    // a mean of 1 and keeps its shape.
    for (int j = 1; j <= n; ++j) col(j) /= mean;
  }
}

void radial_growth(RunState& run, SeriesSet& s) {
  if (run.radialflag == 1) {
    remove_radial_growth(run, s);
    report(run, {" Radial grwoth differences have been removed from the data."},
           {" RADIAL GRWOTH DIFFERENCES HAVE BEEN REMOVED FROM THE DATA."});
  } else {
    report(run, {" Radial grwoth differences have been left in the data."},
           {" RADIAL GRWOTH DIFFERENCES HAVE BEEN LEFT IN THE DATA."});
  }
}

// Guards the index: an empty answer counts as a blank, which the callers turn into their default.
char first_char(const std::string& answer) { return answer.empty() ? ' ' : answer[0]; }

// Relies on index_question having set the method to 2 and the power flag to 0. Any answer but T or
// a blank leaves them so, which means residuals without a transformation.
void power_question(RunState& run) {
  ask("Power transform data? <[T]>rue or [F]alse");
  char c = first_char(read_answer());
  if (c == ' ') c = 'T';
  if (c == 'T' || c == 't') {
    run.powerflag = 1;
    run.indexmethod = 3;
  }
}

void index_question(RunState& run) {
  for (;;) {
    // Both flags are cleared on every round, so the choice of ratios, which sets neither, cannot
    // inherit a value from before.
    run.residflag = 0;
    run.powerflag = 0;
    ask("Compute Indices by [R]atios or residual<[S]>");
    char c = first_char(read_answer());
    if (c == ' ') c = 'S';
    if (c == 'R' || c == 'r') {
      run.indexmethod = 1;
      return;
    }
    // Only residuals lead on to the power question. The method ends as 1 for ratios, 2 for plain
    // residuals and 3 for residuals of transformed data.
    if (c == 'S' || c == 's') {
      run.residflag = 1;
      run.indexmethod = 2;
      power_question(run);
      return;
    }
    say_empty();
    if (c == '/') {
      say(" Program Terminating");
      end_run(0);
    }
    say(" Error reading input [R] or [S]. Try again or enter / to exit");
  }
}

void report_index_method(RunState& run) {
  if (run.indexmethod == 1) {
    log_after_empty(run, " TREE-RING INDICES ARE CALCULATED AS RATIOS OF EXPECTED GROWTH");
    return;
  }
  // Methods 2 and 3 are both residuals and share this line; method 3 adds the one on the
  // transformation.
  log_after_empty(run, " TREE-RING INDICES ARE CALCULATED AS RESIDUALS FROM EXPECTED GROWTH");
  if (run.indexmethod == 3) log_line(run, " ADAPTIVE POWER TRANSFORMATIONS APPLIED TO THE TREE-RING DATA");
}

}  // namespace

bool prepare_dataset(Storage& storage, RunState& run) {
  SeriesSet& s = storage.store;
  if (unusable(run, s)) return false;
  // Must come before the radial growth step, where negative flags would distort the mean of their
  // series.
  const int total = negative_values(s);
  if (total > 0) {
    reject(run, total);
    return false;
  }
  say_empty();
  say(" No missing data flags (negative numbers) encountered. Proceed!");
  close_file(run.datafile);
  report_totals(run, s);
  if (run.datasetno == 1) radial_question(run);
  radial_growth(run, s);
  if (run.datasetno == 1) index_question(run);
  report_index_method(run);
  segment_statistics(storage, run, "ORIGINAL DATA SET", "ORIGINAL DATA SET");
  return true;
}

void segment_statistics(Storage& storage, RunState& run, const std::string& console_header,
                        const std::string& log_header) {
  const SeriesSet& s = storage.store;
  // The curve vector is borrowed as work space for the lengths, so its former contents are lost.
  Vec<float> seglen = storage.curvevec;
  for (int i = 1; i <= s.NS; ++i) seglen(i) = static_cast<float>(s.yeartable(i, 3));
  float median, upper, lower, spread, smallest, largest;
  mfs(seglen, s.NS, median, upper, lower, spread, smallest, largest);
  // The integer parts, as the table shows them.
  const float values[5] = {smallest, lower, median, upper, largest};
  for (int k = 0; k < 5; ++k) {
    // The fraction is dropped: a median of 84.5 is stored as 84, and series of 84 years then count
    // as reaching it.
    run.segstats[k] = static_cast<int>(values[k]);
    run.segcounts[k] = 0;
  }
  for (int i = 1; i <= s.NS; ++i) {
    const int c = s.yeartable(i, 3);
    // The two ends count the series of exactly that length, the three middle columns those at
    // least as long. For lengths 50, 80, 80 and 120 the minimum counts 1, the median of 80 counts
    // 3 and the maximum 1.
    run.segcounts[0] += c == run.segstats[0];
    for (int k = 1; k <= 3; ++k) run.segcounts[k] += c >= run.segstats[k];
    run.segcounts[4] += c == run.segstats[4];
  }
  const std::string columns = "   MIN   25%   MED   75%   MAX";
  report(run,
         {fmt_a(" " + console_header, 29) + columns, table_line("Segment length statistics:", run.segstats),
          table_line("Series .ge. segment length:", run.segcounts)},
         {fmt_a(" " + log_header, 29) + columns, table_line("SEGMENT LENGTH STATISTICS:", run.segstats),
          table_line("SERIES .GE. SEGMENT LENGTH:", run.segcounts)});
}
