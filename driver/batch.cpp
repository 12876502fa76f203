#include "driver/batch.h"

#include <algorithm>
#include <filesystem>

#include "driver/chronfiles.h"
#include "driver/options.h"
#include "driver/passes.h"
#include "driver/prepare.h"
#include "driver/selection.h"
#include "driver/chronpower.h"
#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/loaddat.h"
#include "series/texthelpers.h"

namespace {

const std::string STARS50(50, '*');
// File k receives block k of crns_blocks, so this order must stay the same as the order of the
// blocks there.
const char* const BATCHNAMES[4] = {"STD_Crns.txt", "SSF_Crns.txt", "STDSTB_Crns.txt", "SSFSTB_Crns.txt"};

std::string trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  // An all-blank name has no first character to cut from, and substr would throw on npos.
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// For an all-blank string npos + 1 wraps to 0, so the result is empty.
std::string without_trailing_blanks(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

void banner(const RunState& run) {
  const std::string pad(16, ' ');
  const char* const lines[] = {
      "***********************************", "***                             ***",
      "***      Program  Orvalo        ***", "***                             ***",
      "***        Creation Date:       ***", "***          02/12/2019         ***",
      "***                             ***", "***     List File Version to    ***",
      "***     Speed the Processing    ***", "***     of Multiple Data Sets   ***",
      "***                             ***"};
  say_empty();
  for (const char* line : lines) say(pad + line);
  say(pad + "***     Max Series:  " + fmt_i(MAXSERIES, 4) + "       ***");
  say(pad + "***     Max Years :  " + fmt_i(MAXYEARS, 4) + "       ***");
  say(pad + "***                             ***");
  say(pad + "****  Version " + run.version + "  ****");
  say(pad + "***********************************");
}

void gap_warning() {
  const std::string stars(67, '*');
  say_empty();
  say(" " + stars);
  say(" *** WARNING: THERE IS NO GAP FILLING CAPACITY IN THIS PROGRAM.  ***");
  say(" *** SO IF YOU HAVE GAPS INDICATED BY NEGATIVE VALUES (NO -9999) ***");
  say(" *** RUN THE DATA THROUGH KALDER FIRST AND USE THE SAVE SERIES   ***");
  say(" *** OPTION 18 AND THE TUCSON RWL FORMAT SAVE OPTION TO PROVIDE  ***");
  say(" *** THE GAP-FILLED DATA FOR USING IN THIS PROGRAM. CLEVER, HUH? ***");
  say(" " + stars);
}

// The files stay open for the whole run, so the blocks of each data set follow those of the one
// before.
void open_batch_files(RunState& run) {
  for (int k = 0; k < 4; ++k) {
    run.batchfiles[k] = open_write(BATCHNAMES[k]);
    if (!run.batchfiles[k]) io_failure(std::string(" Cannot open the batch chronology file ") + BATCHNAMES[k]);
  }
}

void open_list_file(RunState& run) {
  for (;;) {
    run.listname = std::string(50, ' ');
    ask("Vodida Rure list file name", 45);
    run.listname = read_answer(50);
    std::string name = without_trailing_blanks(run.listname);
    ReadRefusal refusal = READ_MISSING;
    run.listfile = name.empty() ? nullptr : open_read(name, &refusal);
    // a file too large to read has been named so; the name is asked again
    if (refusal == READ_TOO_LARGE) continue;
    say_empty();
    if (run.listfile) {
      say(" Vodida Rure list file opened: " + run.listname);
      return;
    }
    say(" Vodida Rure list file not found: " + run.listname);
  }
}

[[noreturn]] void normal_end(RunState& run) {
  say_empty();
  say(" Normal termination of program Orvalo_" + run.version);
  say_empty();
  say_text(" Hit RETURN to Quit");
  close_batch_files(run);
  // The run is complete here: a console that ends instead of giving the
  // return key still ends it normally.
  std::string key;
  read_answer_or_end(key);
  end_run(0);
}

// The log of the previous data set may still be open, as one_dataset can return early, so it is
// closed before its handle is replaced. run.stem must already belong to the new data set.
void open_log(RunState& run) {
  close_file(run.outlog);
  run.logname = log_name(run.stem, run.version);
  run.outlog = open_write(run.logname);
  if (!run.outlog) io_failure(" Cannot open the output log " + run.logname);
  log_line(run, "");
  log_line(run, " THE OFFICIAL SIGNAL FREE PROGRAM OUTPUT FILE");
}

void dataset_banner(RunState& run) {
  const std::string number = " Data set number " + fmt_i(run.datasetno, 3) + " being processed: " + run.dataname;
  for (const std::string& line : {" " + STARS50, number, " " + STARS50}) {
    say_empty();
    say(line);
    log_after_empty(run, line);
  }
  say_empty();
}

// Opens the data file of the list line; false when it is too large to be
// read (the console has said so), and the data set is passed over as one
// that could not be read.
bool open_data_file(RunState& run) {
  close_file(run.datafile);
  std::string name = trimmed(run.dataname);
  ReadRefusal refusal = READ_MISSING;
  run.datafile = name.empty() ? nullptr : open_read(name, &refusal);
  if (run.datafile) return true;
  if (refusal == READ_TOO_LARGE) return false;
  say_empty();
  say(" WTF! Error opening data file: " + run.dataname);
  close_batch_files(run);
  console_wait_return();
  end_run(1);
}

void ask_same_way(RunState& run) {
  // A bare return leaves the blank in place, and report_same_way turns that blank into a yes.
  run.sameway = ' ';
  say_empty();
  say(" " + STARS50);
  say_empty();
  say(" Detrend the next data set in the same way?");
  say(" => BE SURE TO PROCEED IN THE WAY YOU WANT!");
  prompt("This is your default now. So, Yes or No? <Y>/N");
  std::string answer = read_answer();
  if (!answer.empty()) run.sameway = answer[0];
  say_empty();
  say(" " + STARS50);
}

void report_same_way(RunState& run) {
  if (run.sameway == ' ') run.sameway = 'y';
  if (run.sameway == 'Y' || run.sameway == 'y') {
    say_empty();
    say(" Same signal free curve fit option used next: " + fmt_i(run.opt.fitopt, 5));
  } else if (run.sameway == 'N' || run.sameway == 'n') {
    say_empty();
    say(" Different signal free curve fit option used next");
  } else {
    return;
  }
  say_empty();
  say(" " + STARS50);
}

// Repeats the prompt until a number is read. Any number but 1 turns plotting off, and nothing in
// this file turns it on again.
void ask_plotting_off(RunState& run) {
  say_empty();
  say(" Turn Plotting OFF?");
  say(" [1] = NO");
  int answer = 0;
  do say_text(" [2] = YES ==>  ");
  while (!read_ints({&answer, 1}));
  if (answer != 1) run.plotflag = 0;
}

void questions_after_dataset(RunState& run) {
  // This comes before the plotting question, so the first data set is still asked about even if
  // plotting is then turned off. Later data sets with plotting off keep the answer already held.
  if (run.plotflag == 1) ask_same_way(run);
  report_same_way(run);
  reset_stabilization(run.opt);
  if (run.datasetno == 1) ask_plotting_off(run);
}

// The options, the passes (again for every other curve fit the user asks
// for) and the chronology files of a prepared data set.
void standardize(Storage& storage, RunState& run) {
  const int medianseg = run.segstats[2];
  detrending_options(run, storage, medianseg);
  if (!engine_accepts(storage, run)) {
    close_file(run.outlog);
    return;
  }
  do {
    pass_loop(storage, run);
    dataset_spectra(storage, run);
  } while (another_fit(run, storage, medianseg));
  chronfiles(storage, run);
}

// The output log's name as a path of the file system, so that names of one
// file ("site" and "./site", a folder through a link) compare equal.
std::string log_path(const std::string& logname) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(logname, error);
  if (!error) path = std::filesystem::weakly_canonical(path, error);
  return error ? logname : path.string();
}

// A list line whose stem an earlier list line of this run took up would
// write over that data set's files: it is skipped before any of its files
// is opened. Stems that differ only in blanks share the output log.
bool stem_taken(RunState& run) {
  const std::string logname = log_path(log_name(run.stem, run.version));
  if (std::find(run.usedlogs.begin(), run.usedlogs.end(), logname) == run.usedlogs.end()) {
    run.usedlogs.push_back(logname);
    return false;
  }
  say_empty();
  say(" Output stem already used in this run, data file skipped: " + run.dataname);
  return true;
}

// A data set that could not be read at all: no series and no title lines.
void unread_dataset(SeriesSet& s) {
  for (int k = 1; k <= s.titles.n; ++k) blank(s.titles(k));
  enter_totals(s, 0, YearSpan{});
}

// One list line from its name to the questions after it.
void one_dataset(Storage& storage, RunState& run) {
  run.stem = stem_of(run.dataname);
  if (stem_taken(run)) return;
  open_log(run);
  run.retrycount = 0;
  ++run.datasetno;
  dataset_banner(run);
  if (run.plotflag == 1) pause("Hit <RET> to continue and signal free your heart away");
  const bool opened = open_data_file(run);
  clear_matrices(storage);
  if (opened) {
    loaddat(storage.store, run.datafile, run.loaderr, run.inputfmt, run.datasetno);
  } else {
    unread_dataset(storage.store);
    run.loaderr = 1;
  }
  claim_matrices(storage);
  log_after_empty(run, "DATA TITLE: " + fmt_a(storage.store.titles(1), 100));
  // A data set refused for its gaps, or that could not be read, ends here.
  if (!prepare_dataset(storage, run)) return;
  select_series(storage, run);
  standardize(storage, run);
  questions_after_dataset(run);
}

}  // namespace

void clear_matrices(Storage& s) {
  lazy_reset(s.series_storage.widths);
}

void claim_matrices(Storage& s) {
  SeriesSet& d = s.store;
  LazyMat& widths = s.series_storage.widths;
  lazy_touched(widths, d.loadedrows, d.loadedcols);
  d.loadedrows = d.loadedcols = 0;
  for (int i = 1; i <= d.NS; ++i) lazy_holds(widths, i, d.yeartable(i, 2) - d.yeartable(i, 1) + 1);
  const int NYR = d.yeartable(d.NS + 1, 2) - d.yeartable(d.NS + 1, 1) + 1;
  lazy_claim(widths, NYR, d.NS);
  lazy_renew(s.index, NYR, d.NS);
}

std::string log_name(const std::string& stem, const std::string& version) {
  std::string name = fmt_a(stem + "_out_v" + version + ".txt", 80);
  stringclean(name, 80);
  return without_trailing_blanks(name);
}

void close_batch_files(RunState& run) {
  for (std::FILE*& f : run.batchfiles) close_file(f);
}

void log_line(RunState& run, const std::string& line) { write_line(run.outlog, line); }

void log_after_empty(RunState& run, const std::string& line) {
  log_line(run, "");
  log_line(run, line);
}

void orvalo_main(Storage& storage, RunState& run) {
  // Set before anything else, since the banner, the log names and the closing message all use it.
  run.version = fmt_a(VERSION, 15);
  banner(run);
  gap_warning();
  open_batch_files(run);
  open_list_file(run);
  std::string line;
  while (read_line(run.listfile, line)) {
    run.dataname = fmt_a(line, 50);
    one_dataset(storage, run);
  }
  normal_end(run);
}

namespace {

// The engine's arrays, each cut from one block.
void engine_storage_init(Storage& s) {
  const int Y = MAXYEARS;
  const int matcols[] = {2, 2, 2, 2, 101, 3, 7, 5};
  std::size_t reals = static_cast<std::size_t>(2001) * 3 + MAXSERIES;
  for (int c : matcols) reals += static_cast<std::size_t>(Y) * c;
  float* p = untouched_floats(reals);
  auto mat = [&p](int rows, int cols) {
    Mat<float> m{p, rows, cols};
    p += static_cast<std::size_t>(rows) * cols;
    return m;
  };
  s.stdchron = mat(Y, 2);
  s.firststdchron = mat(Y, 2);
  s.sfchron = mat(Y, 2);
  s.stabchron = mat(Y, 2);
  s.iterchrons = mat(Y, 101);
  s.rbarchron = mat(Y, 3);
  s.rbarwin = mat(Y, 7);
  s.rbaryear = mat(Y, 5);
  s.spectra = mat(2001, 3);
  s.curvefloor = mat(MAXSERIES, 1).col(1);
  int* ints = untouched_ints(2 * static_cast<std::size_t>(Y) + MAXSERIES);
  s.SSize = Vec<int>{ints, Y};
  s.stiffvec = Vec<int>{ints + Y, Y};
  s.pithoffset = Vec<int>{ints + 2 * Y, MAXSERIES};
}

}  // namespace

void storage_init(Storage& s) {
  s.store = series_store_unclaimed(s.series_storage);
  s.index = lazy_mat(MAXYEARS, MAXSERIES, MISSING);
  s.indexmatrix = s.index.m;
  s.savedwidths = Mat<float>{untouched_floats(static_cast<std::size_t>(MAXYEARS) * MAXSERIES), MAXYEARS, MAXSERIES};
  float* work = untouched_floats(2 * static_cast<std::size_t>(MAXYEARS));
  s.seriesvec = Vec<float>{work, MAXYEARS};
  s.curvevec = Vec<float>{work + MAXYEARS, MAXYEARS};
  engine_storage_init(s);
}
